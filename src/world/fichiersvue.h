#ifndef VORLANE_FICHIERSVUE_H
#define VORLANE_FICHIERSVUE_H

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

#endif
