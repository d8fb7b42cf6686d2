#include "objet.h"

#include "journal.h"

#include <QFileInfo>
#include <QGLWidget>

void Objet::chargerTexture()
{
    // A folder or an unreadable path fails like a missing file.
    textureChargee = !QFileInfo(fichierTexture).isDir() && imageTexture.load(fichierTexture, "PNG");
    if (textureChargee) {
        imageTextureGL = QGLWidget::convertToGLFormat(imageTexture);
        journal() << "+ Chargement texture objet " << nomObjet << " : OK";
    } else {
        imageTexture = QImage();
        journal() << "----->ERREUR 02 ; Chargement texture " << nomObjet << " = FAILED";
    }
}
