#ifndef VORLANE_DESSINEDITION_H
#define VORLANE_DESSINEDITION_H

// What the edit mode draws over a view's scene: the collision boxes as
// wireframes, the selected object's in a colour of its own.

#include "vecteur.h"

#include <vector>

class Objet;

namespace edition {

// The colours of the wireframes, red, green, blue.
inline constexpr unsigned char couleurSelection[3] = {255, 255, 0};  // bright yellow
inline constexpr unsigned char couleurBoite[3] = {0, 255, 255};      // cyan

} // namespace edition

// The ends of the wireframes' lines and their colours, as the arrays they
// are drawn from; a view keeps its own from one frame to the next, so that
// their room is allocated once and not at every frame.
struct TraitsEdition
{
    std::vector<float> sommets;           // x, y, z of each end
    std::vector<unsigned char> couleurs;  // red, green, blue of each end
};

// Draws into the current GL context, the camera transform loaded, the
// collision box of every object of 'objets' that has one, visible or not
// (they all stop the player), and of 'joueur' when given, as lines tested
// against the depth of the scene, unlit and untextured. The object at place
// 'selection' (-1: none) is drawn in the selection colour: its collision
// box, or when it has none the box its drawn mesh fills, or when it has no
// mesh either a cross on its position. 'oeil' is the camera's eye: the
// lines are drawn a hair towards it, on the same pixels, so that a box lying
// on the faces of its mesh shows on them. All the lines go in one call,
// from arrays written over 'traits'. Every GL state it changes is restored,
// and nothing of the objects changes.
void dessinerBoitesEdition(const Objet *const *objets, int nbObjets, const Objet *joueur, int selection,
                           const Vecteur &oeil, TraitsEdition &traits);

#endif
