#ifndef VORLANE_REGLES_H
#define VORLANE_REGLES_H

// The rules of the game that more than one part of the program applies: the
// game itself, the views and the world checker all read them from here.

#include "vecteur.h"

namespace regles {

// Where degrees and radians meet, pi is taken as this.
inline constexpr double pi = 3.141592653589793;

// The world's first object is the projectile the weapon fires.
inline constexpr int indiceProjectile = 0;

// The player's eye, from its position (the lower corner of its box).
inline const Vecteur decalageOeil(1.0f, 1.0f, 6.0f);
inline Vecteur pointOeil(const Vecteur &position) { return position + decalageOeil; }

// Coordinate limit of the terrain on one axis, from 0: 4 world units per
// terrain unit. The product is taken in 64 bits so that no map size can
// overflow it.
inline float limiteTerrain(int taille) { return static_cast<float>(4LL * taille); }

// A hit object sinks a little more at each view drawn: from the depth of
// this draw to the next one's, about 5 % deeper each time; past
// profondeurDisparition it is hidden (the draw that reached it still shows
// it).
inline constexpr float profondeurDisparition = 30.0f;
inline float enfoncementSuivant(float enfoncement)
{
    const float somme = static_cast<float>(static_cast<double>(enfoncement) + 0.01);
    return static_cast<float>(static_cast<double>(somme) * 1.05);
}

// The files of a world folder that no map line names: the views' own
// pictures, which the views draw and a reload reads again, and the sound of
// a shot. Paths are relative to the world's folder.
enum ImageVue { ImageCanon1, ImageCanon2, ImageSol, ImageFeu, ImageVueInactive, nbImagesVue };

inline constexpr const char *imagesVue[nbImagesVue] = {
    "pics/metalGun1.png",   // the gun's barrels
    "pics/metalGun2.png",   // the gun's body
    "pics/floor.png",       // the floor's tiles
    "pics/whisp.png",       // the lights' markers
    "pics/vueInactive.png"  // drawn over a view that does not have the focus
};

inline constexpr const char *sonDuTir = "sounds/light_torpedo_low.wav";

// The map's file, in the world's folder.
inline constexpr const char *fichierCarte = "listeObjetsMap.txt";

} // namespace regles

#endif
