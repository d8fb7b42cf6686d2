#ifndef VORLANE_VUEFENETRE_H
#define VORLANE_VUEFENETRE_H

// What the main view of a test window shows at a point of the world.
#include "../render/test_outilsrendu.h"
#include "fenetretest.h"

#include <QVector3D>

// High on the red crate's front face (above the gun), as the player of
// mondetest::joueurFaceALaCaisse sees it.
inline const QVector3D faceCaisse(20.0f, 11.5f, 2.5f);

// The pixel of the main view where a world point is drawn, from where the
// player stands and looks.
inline QPoint pixelDe(const FenetreTest &f, const QVector3D &point)
{
    return rendu::projeter(rendu::cameraJoueur(*f->getJoueur()), point, f->getVuePrincipale()->size());
}

// The hue the main view shows at a world point, drawn now.
inline QString teinteEn(const FenetreTest &f, const QVector3D &point)
{
    return rendu::teinte(rendu::image(f->getVuePrincipale()), pixelDe(f, point));
}

#endif
