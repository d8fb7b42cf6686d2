#ifndef VORLANE_FICHETEST_H
#define VORLANE_FICHETEST_H

// A map record of the tests: a crate with a value of its own on every key.
#include "fiche.h"

#include <QString>

inline FicheObjet ficheCaisse(const QString &nom, float x)
{
    FicheObjet f;
    f.nomObjet = nom;
    f.isVisible = true;
    f.position = Vecteur(x, 3.0f, 0.0f);
    f.orientation = Vecteur(0.0f, 0.0f, 90.0f);
    f.possedeCollisionBox = true;
    f.diagCollisionBox = Vecteur(2.0f, 1.0f, 1.5f);
    f.rotation90degCollisionBox = true;
    f.fichierMesh = QStringLiteral("meshes/caisse.obj");
    f.fichierTexture = QStringLiteral("textures/caisse.png");
    f.isTextureUVmap = false;
    f.repeatTextX = 2;
    f.repeatTextY = 3;
    return f;
}

#endif
