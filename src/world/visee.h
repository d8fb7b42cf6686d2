#ifndef VORLANE_VISEE_H
#define VORLANE_VISEE_H

// Picking: the ray a pixel of a view stands for, and the object of the world
// that a ray meets first. The geometry is the views' own: a view's camera as
// it hands it to gluLookAt and gluPerspective, an object's faces turned and
// placed the way the drawing places them. No OpenGL here.

#include "camerasvues.h"
#include "vecteur.h"

class GrilleObjets;
class Objet;
struct Monde;

// A half-line: the points origine + t * direction for t >= 0. A ray whose
// direction is null or not finite meets nothing.
struct Rayon
{
    Vecteur origine;
    Vecteur direction;
};

// Which objects a ray may meet.
enum class ModeVisee {
    // What the views draw in play: a visible object whose mesh and picture
    // are loaded, by its faces turned and placed as drawn (a hit object
    // where its sinking puts it). An object not drawn is not met.
    Dessine,
    // What the views draw in edit mode: the same, and besides an object that
    // is not drawn (hidden, or its mesh or picture not loaded) by its
    // collision box, which the edit mode draws, if it has one.
    Edition
};

// Where a mesh point of an object stands when the object is drawn, as
// placementObjet gives it (placement.h): turned, moved to its position, and
// lowered by its sinking when it is hit.
struct PlacementObjet
{
    double rotation[3][3];
    double translation[3];

    explicit PlacementObjet(const Objet &o);
    // Object's frame to the world's, and back.
    Vecteur versMonde(const Vecteur &local) const;
    Rayon versObjet(const Rayon &rayon) const;
};

// Whether the ray meets the triangle (a, b, c), either face, edges
// included; 'distance' is then t, in lengths of the direction (the distance
// itself for a unit direction). A ray in the triangle's plane, a flat
// triangle or a NaN anywhere meets nothing.
bool rayonTriangle(const Rayon &rayon, const Vecteur &a, const Vecteur &b, const Vecteur &c, double &distance);

// Whether the ray meets the box min .. max (its faces: from inside, the
// face it leaves by); 'distance' as above.
bool rayonBoite(const Rayon &rayon, const Vecteur &min, const Vecteur &max, double &distance);

// Whether the ray meets the object as a view shows it in the given mode
// (see ModeVisee), and at what distance. The faces are those the drawing
// sends: triangles and quads (two triangles), no more than its arrays hold.
bool rayonObjet(const Objet &o, const Rayon &rayon, ModeVisee mode, double &distance);

// The place of the object the ray meets first among the first nbObjets of
// 'objets' (null entries skipped), or -1 for none. At equal distances the
// first in that order wins. The projectile (place 0) counts only while it
// is visible. With a grid (see grille.h), which then follows the list, only
// the objects it gives along the ray are tested: the result is the same.
int objetSousRayon(const Objet *const *objets, int nbObjets, const Rayon &rayon,
                   ModeVisee mode = ModeVisee::Dessine, GrilleObjets *grille = nullptr);
// The same over all the world's objects, in the map's order, through the
// world's grid.
int objetSousRayon(const Monde &monde, const Vecteur &origine, const Vecteur &direction,
                   ModeVisee mode = ModeVisee::Dessine);

// The ray of the point (x, y) of a view, in the view's pixels (x to the
// right, y downwards; pixel (i, j) covers [i, i+1) x [j, j+1), so its centre
// is (i + 0.5, j + 0.5)): it starts where the point's line of sight crosses
// the near plane and goes away from the eye, with a unit direction. It is
// the line gluUnProject of the view's matrices gives at depths 0 and 1. A
// camera that makes no picture (eye on the target, up along the line of
// sight, an empty viewport, a NaN) gives a ray with a null direction.
Rayon rayonPixel(const CameraVue &camera, double x, double y);

// Where the world point is drawn, in the same pixels; false when it lies
// on or behind the eye's plane, or the camera makes no picture.
bool projeterPoint(const CameraVue &camera, const Vecteur &point, double &x, double &y);

// The point where the ray meets the horizontal plane z = hauteur; false when
// it never does (parallel to it, or going away from it).
bool pointSurPlan(const Rayon &rayon, double hauteur, Vecteur &point);

// The world box holding the object's faces as drawn (turned, placed,
// sunk); false when it has no face to draw or a corner is not finite.
bool etendueMesh(const Objet &o, Vecteur &min, Vecteur &max);

#endif
