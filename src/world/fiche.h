#ifndef VORLANE_FICHE_H
#define VORLANE_FICHE_H

#include "vecteur.h"

#include <QString>
#include <cstring>

// The map's record of an object or of the player: every value its block
// gives, as the map writes it (the box before its quarter turn, the repeats
// once truncated). The game moves, hides and sinks objects; their record
// stays what the map says until the user edits it, and it is what a save
// writes.

// Two floats with the same bits: a value written and read back is the same
// one, a sign of zero included.
inline bool memeReel(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
inline bool memeVecteur(const Vecteur &a, const Vecteur &b)
{
    return memeReel(a.x, b.x) && memeReel(a.y, b.y) && memeReel(a.z, b.z);
}

struct FicheObjet
{
    QString nomObjet;
    bool isVisible = false;
    Vecteur position;
    Vecteur orientation;
    bool possedeCollisionBox = false;
    Vecteur diagCollisionBox;
    bool rotation90degCollisionBox = false;
    QString fichierMesh;
    QString fichierTexture;
    bool isTextureUVmap = false;
    int repeatTextX = 1;
    int repeatTextY = 1;

    friend bool operator==(const FicheObjet &a, const FicheObjet &b)
    {
        return a.nomObjet == b.nomObjet && a.isVisible == b.isVisible &&
               memeVecteur(a.position, b.position) && memeVecteur(a.orientation, b.orientation) &&
               a.possedeCollisionBox == b.possedeCollisionBox &&
               memeVecteur(a.diagCollisionBox, b.diagCollisionBox) &&
               a.rotation90degCollisionBox == b.rotation90degCollisionBox &&
               a.fichierMesh == b.fichierMesh && a.fichierTexture == b.fichierTexture &&
               a.isTextureUVmap == b.isTextureUVmap && a.repeatTextX == b.repeatTextX &&
               a.repeatTextY == b.repeatTextY;
    }
    friend bool operator!=(const FicheObjet &a, const FicheObjet &b) { return !(a == b); }
};

// The player's block: the values "!FinJoueur" builds it from. Its start
// place and view, speed and sensitivity are what a user edits.
struct FicheJoueur
{
    bool isVisible = false;
    Vecteur position;       // where it starts
    Vecteur cibleCamera;    // where it looks at the start
    Vecteur orientation;
    bool possedeCollisionBox = false;
    Vecteur diagCollisionBox;
    bool rotation90degCollisionBox = false;
    float vitesseJoueur = 0.0f;
    float sensivity = 0.0f;
    QString fichierMesh;
    QString fichierTexture;
    bool isTextureUVmap = false;

    friend bool operator==(const FicheJoueur &a, const FicheJoueur &b)
    {
        return a.isVisible == b.isVisible && memeVecteur(a.position, b.position) &&
               memeVecteur(a.cibleCamera, b.cibleCamera) && memeVecteur(a.orientation, b.orientation) &&
               a.possedeCollisionBox == b.possedeCollisionBox &&
               memeVecteur(a.diagCollisionBox, b.diagCollisionBox) &&
               a.rotation90degCollisionBox == b.rotation90degCollisionBox &&
               memeReel(a.vitesseJoueur, b.vitesseJoueur) && memeReel(a.sensivity, b.sensivity) &&
               a.fichierMesh == b.fichierMesh && a.fichierTexture == b.fichierTexture &&
               a.isTextureUVmap == b.isTextureUVmap;
    }
    friend bool operator!=(const FicheJoueur &a, const FicheJoueur &b) { return !(a == b); }
};

#endif
