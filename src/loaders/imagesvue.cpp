// The views' own pictures of pics/.
#include "imagesvue.h"

#include "journal.h"

#include <QString>

ImagesVueLues lireImagesVue()
{
    // Slots follow the indices of regles::imagesVue; a refused picture leaves its own null,
    // shifting no other.
    ImagesVueLues lues;
    for (int i = 0; i < regles::nbImagesVue; ++i) {
        lues[std::size_t(i)] = lireImage(QLatin1String(regles::imagesVue[i]), "PNG");
        if (lues[std::size_t(i)].image.isNull())
            journal() << "----->ERREUR 02 ; Chargement textureGun = FAILED";
    }
    return lues;
}

void lireImagesVue(Monde &monde)
{
    const ImagesVueLues lues = lireImagesVue();
    for (std::size_t i = 0; i < lues.size(); ++i)
        monde.imagesVue[i] = lues[i].image;
    // Set even when pictures were refused: it tells that the reading took place, not that it
    // succeeded.
    monde.imagesVueLues = true;
}
