#ifndef VORLANE_PLACEMENT_H
#define VORLANE_PLACEMENT_H

// Where the views put an object's mesh: the steps the drawing applies, in
// its order, from the world's frame to the object's, and the matrix they
// make. Written once for drawing and picking. No OpenGL.

#include "camerasvues.h"
#include "vecteur.h"

class Objet;

// One turn about an axis of the frame it is applied in (0: X, 1: Y, 2: Z).
struct TourPlacement
{
    int axe = 0;
    double degres = 0.0;
};

// 1. A hit object is lowered by its sinking (enfonce, then 'enfoncement');
// 2. moved to its position;
// 3. turned about X, then Y, then Z, by its orientation's angles in
//    degrees, an angle of 0 being no step: a mesh point is thus turned
//    about Z first.
struct PlacementDessin
{
    bool enfonce = false;
    double enfoncement = 0.0;
    Vecteur position;
    TourPlacement tours[3];
    int nbTours = 0;
};

// The placement of the object drawn at the sinking 'enfoncement' (what a
// frame noted; the object's own by default).
PlacementDessin placementObjet(const Objet &o, float enfoncement);
PlacementDessin placementObjet(const Objet &o);

// The matrix of the steps (column-major), object's frame to world's: its
// turn is the product of the turns, its translation the position lowered by
// the sinking, each computed in double.
Matrice4 matricePlacement(const PlacementDessin &placement);

#endif
