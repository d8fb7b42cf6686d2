#ifndef VORLANE_LISTEDESSIN_H
#define VORLANE_LISTEDESSIN_H

// What a view draws of the world's objects in one frame, and in what order:
// each object the camera can see, with the sinking and the placement the
// frame draws it at and the version of its mesh it draws. A view makes its
// list once a frame, over the one of its last frame, so that a list
// allocates nothing once the world has stopped growing. No OpenGL.

#include "camerasvues.h"
#include "elagage.h"
#include "placement.h"

#include <QtGlobal>
#include <unordered_map>
#include <vector>

class Objet;

// One object of the frame.
struct ObjetDessine
{
    const Objet *objet = nullptr;
    // Its place in the view's list of objects; the player's is after the
    // last object.
    int place = 0;
    // The sinking the frame draws it at, and its placement at that sinking.
    float enfoncement = 0.0f;
    PlacementDessin placement;
    // Its mesh or picture did not load: it is reported, not drawn.
    bool casse = false;
    // The version of its mesh drawn: 0 the mesh itself, k its simplified
    // version niveaux[k - 1] (see niveaudetail.h).
    int niveau = 0;
};

// What the list leaves out, for comparisons: both on when a view draws.
struct ChoixDessin
{
    // Objects the camera cannot see are not listed.
    bool elaguer = true;
    // Heavy meshes far enough away draw a simplified version.
    bool niveaux = true;
};

// 1. objets[0, nbOpaques): the objects not hit, in the list's order;
// 2. objets[nbOpaques, end): the hit ones, translucent, in the list's order,
//    drawn after all the others and leaving the depth buffer alone, so
//    what lies behind them stays visible;
// 3. the minimap only: the player, translucent, hauteurMarqueur above its
//    place (the main view shows the gun instead).
// An object is listed when it is visible and some of its box, placed as
// drawn, lies in the camera's frustum; a broken one is listed whatever its
// place or visibility (it is reported at every frame).
struct ListeDessin
{
    static constexpr double hauteurMarqueur = 5.0;

    std::vector<ObjetDessine> objets;
    int nbOpaques = 0;
    bool avecMarqueur = false;
    ObjetDessine marqueur;
    // The camera's matrix, world to clip (vueValide false: the camera makes
    // no picture, and nothing is left out); the drawing tests the pieces of
    // a heavy mesh with it.
    Matrice4 vue{};
    bool vueValide = false;
    // The visible objects the camera could not see, this frame.
    int nbHorsVue = 0;

    // The box of each reading's faces (key: see listedessin.cpp), taken at
    // its first frame.
    std::unordered_map<quint64, BoiteAlignee> boites;
};

// The list of a frame of a view of the kind 'type' seen by 'camera', over
// the first nbObjets of 'objets' (null entries skipped) and the player (may
// be null), with each object's visibility and sinking as they stand,
// written over 'liste'.
void listerDessins(TypeVue type, const CameraVue &camera, const Objet *const *objets, int nbObjets,
                   const Objet *joueur, ListeDessin &liste, const ChoixDessin &choix = ChoixDessin());

// The matrix that takes the object's own frame to clip coordinates, for an
// object of the list drawn 'leve' above its place (the player in the
// minimap: hauteurMarqueur).
Matrice4 versClip(const ListeDessin &liste, const ObjetDessine &dessin, double leve = 0.0);

#endif
