#ifndef VORLANE_IMAGESVUE_H
#define VORLANE_IMAGESVUE_H

// The views' own pictures of pics/ (regles::imagesVue), read as every
// picture of a world is read (lireImage): each one refused writes its line,
// once, and stays null. The game reads them into its world, the views
// upload them from there, the checker judges them.

#include "lectures.h"
#include "monde.h"
#include "regles.h"

#include <array>

using ImagesVueLues = std::array<ImageLue, regles::nbImagesVue>;

// Every picture in the order of regles::ImageVue, relative to the working
// directory.
ImagesVueLues lireImagesVue();
// The same, the pictures alone, into the world (Monde::imagesVue).
void lireImagesVue(Monde &monde);

#endif
