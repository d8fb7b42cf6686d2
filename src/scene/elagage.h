#ifndef VORLANE_ELAGAGE_H
#define VORLANE_ELAGAGE_H

// What a view can see of the world: boxes tested against its frustum, so
// that an object, a piece of a heavy mesh or a block of the floor that
// cannot put a pixel on the picture is not drawn. The test is conservative:
// a box goes only when every one of its corners lies beyond one same plane
// of the frustum, and a margin beyond it, so that nothing OpenGL would draw
// a pixel of is ever left out. No OpenGL.

#include "boitealignee.h"
#include "camerasvues.h"
#include "vecteur.h"

#include <vector>

class Objet;

// The box of the corners of every face the object draws, in its own frame
// (before its placement).
BoiteAlignee boiteFaces(const Objet &o);

// Whether nothing of the box, taken to clip coordinates by versClip (its
// frame to clip, column-major), can reach the picture. An empty box is out;
// a box that is not finite, never.
bool horsVue(const Matrice4 &versClip, const BoiteAlignee &boite);

// The distance from p to the nearest point of the box (0 inside); NaN when
// the box is not finite.
double distanceBoite(const Vecteur &p, const BoiteAlignee &boite);

// The box in world coordinates that holds the box of frame 'repere' (its
// frame to world, column-major).
BoiteAlignee boiteDansMonde(const Matrice4 &repere, const BoiteAlignee &boite);

// The floor is cut in square blocks of this many tiles a side, tested one
// by one: tiles [bx * tuilesParBloc, (bx + 1) * tuilesParBloc) on x, the
// same on y, cut at the floor's last tile.
inline constexpr int tuilesParBloc = 16;

// A block of the floor: its first and last tiles on each axis, bounds
// included.
struct BlocSol
{
    int bx = 0, by = 0;
    long long iMin = 0, iMax = -1, jMin = 0, jMax = -1;
};

// The blocks of the floor of tiles [0, tailleX] x [0, tailleY] (tile (i, j)
// spans [i, i + 1] x [j, j + 1] at height 0) that the camera can see, row
// after row, written over 'blocs'. Only blocks within reach of the eye (the
// far plane's corners in the ground plane) are looked at, so a huge floor
// costs what its visible part does. With 'elaguer' false (or a camera that
// makes no picture), every block within reach.
void blocsSolVisibles(int tailleX, int tailleY, const CameraVue &camera, bool elaguer, std::vector<BlocSol> &blocs);

#endif
