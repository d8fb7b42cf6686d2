#include "objet.h"

#include "imagegl.h"
#include "journal.h"
#include "tempschargement.h"

#include <QFileInfo>

void Objet::chargerTexture()
{
    ChronoChargement chrono(tempsChargement().lectureImages);
    // A folder or an unreadable path fails like a missing file.
    textureChargee = !QFileInfo(fichierTexture).isDir() && imageTexture.load(fichierTexture, "PNG");
    if (textureChargee) {
        imageTextureGL = imageAuFormatGL(imageTexture);
        journal() << "+ Chargement texture objet " << nomObjet << " : OK";
    } else {
        imageTexture = QImage();
        journal() << "----->ERREUR 02 ; Chargement texture " << nomObjet << " = FAILED";
    }
}
