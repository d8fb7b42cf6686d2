#include "objet.h"

#include "imagegl.h"
#include "journal.h"
#include "lecturefichier.h"
#include "tempschargement.h"

#include <algorithm>
#include <climits>

void Objet::chargerTexture()
{
    ChronoChargement chrono(tempsChargement().lectureImages);
    // Read whole first, so that a picture being saved is known to have
    // changed while it was read. A folder or an unreadable path fails like
    // a missing file.
    const FichierLu lu = lireFichier(fichierTexture);
    textureStable = !lu.ouvert || lu.stable;
    textureRecente = lu.ouvert && lu.avant.recent();
    textureChargee = lu.ouvert &&
                     imageTexture.loadFromData(reinterpret_cast<const uchar *>(lu.donnees()),
                                               int(std::min<std::size_t>(lu.taille, INT_MAX)), "PNG");
    if (textureChargee) {
        imageTextureGL = imageAuFormatGL(imageTexture);
        journal() << "+ Chargement texture objet " << nomObjet << " : OK";
    } else {
        imageTexture = QImage();
        journal() << "----->ERREUR 02 ; Chargement texture " << nomObjet << " = FAILED";
    }
}
