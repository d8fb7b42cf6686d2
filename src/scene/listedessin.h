#ifndef VORLANE_LISTEDESSIN_H
#define VORLANE_LISTEDESSIN_H

// What a view draws of the world's objects in one frame, and in what order:
// each object with the sinking and the placement the frame draws it at. A
// view makes its list once a frame, over the one of its last frame, so that
// a list allocates nothing once the world has stopped growing. No OpenGL.

#include "camerasvues.h"
#include "placement.h"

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
};

// 1. objets[0, nbOpaques): the objects not hit, in the list's order;
// 2. objets[nbOpaques, end): the hit ones, translucent, in the list's order,
//    drawn after all the others and leaving the depth buffer alone, so
//    what lies behind them stays visible;
// 3. the minimap only: the player, translucent, hauteurMarqueur above its
//    place (the main view shows the gun instead).
// An object is listed when it is visible or broken (a broken one is
// reported at every frame, hidden or not).
struct ListeDessin
{
    static constexpr double hauteurMarqueur = 5.0;

    std::vector<ObjetDessine> objets;
    int nbOpaques = 0;
    bool avecMarqueur = false;
    ObjetDessine marqueur;
};

// The list of a frame of a view of the kind 'type' over the first nbObjets
// of 'objets' (null entries skipped) and the player (may be null), with each
// object's visibility and sinking as they stand, written over 'liste'.
void listerDessins(TypeVue type, const Objet *const *objets, int nbObjets, const Objet *joueur, ListeDessin &liste);

#endif
