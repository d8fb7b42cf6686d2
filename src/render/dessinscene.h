#ifndef VORLANE_DESSINSCENE_H
#define VORLANE_DESSINSCENE_H

// What a view draws besides the objects: the lights and their markers, the
// axes marker, the floor, the gun with its sight, and the inactive screen.
// Each draws into the current GL context, the camera transform loaded, from
// what it is given; the display lists it makes are kept by the caller, one
// set a context.

#include "elagage.h"
#include "vecteur.h"

#include <vector>

class Objet;

// The display lists of one context (0: not made yet): the floor's blocks
// (see BlocSol; nbBlocsX x nbBlocsY of them, row after row, for the floor
// they were made for) and the light markers' spheres.
struct ListesScene
{
    std::vector<unsigned int> blocsSol;
    long long nbBlocsX = 0;
    long long nbBlocsY = 0;
    unsigned int spherePoints = 0;
    unsigned int spherePleine = 0;
};

// Light 0 circling the vertical axis through (24, 26), turned by
// angleLumiere degrees, with its markers; the two spot lights; light 3 at
// the projectile while it is visible (none: off).
void dessinerLumieres(int angleLumiere, const Objet *projectile, ListesScene &listes);
// The axes marker at the world's origin.
void dessinerRepere();
// The floor's unit tiles [0, tailleX + 1] x [0, tailleY + 1] with the
// texture: of its blocks, those given (see blocsSolVisibles), each tile as
// always. A block is compiled into a display list at its first draw, unless
// the floor has too many blocks for that; the lists follow the floor's
// size.
void dessinerSol(int tailleX, int tailleY, unsigned int texture, const std::vector<BlocSol> &blocs,
                 ListesScene &listes);
// The gun at the eye, turned by the gun angles (degrees), its barrels by
// angleCanon, and its sight; over everything drawn before.
void dessinerArme(const Vecteur &oeil, float angleArmeZ, float angleArmeX, int angleCanon, unsigned int textureCorps,
                  unsigned int textureCanons);
// The inactive screen: the picture seen upright over the whole frame.
void dessinerVueInactive(unsigned int texture);

#endif
