#ifndef VORLANE_REGLESCARTE_H
#define VORLANE_REGLESCARTE_H

#include "fiche.h"
#include "nombres.h"
#include "vecteur.h"

#include <QString>

#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

// How a line of the map reads, shared by the loader, which builds the world
// from it, and the writer, which reads its own text back: the keys, how a
// line is cut into key and value, how each value converts, and the one set
// of current values that key lines overwrite and markers read.
namespace reglescarte {

enum class Cle {
    TailleTerrainX,
    TailleTerrainY,
    NbParamParObjet,
    NouvelObjet,
    NomObjet,
    IsVisible,
    PosX,
    PosY,
    PosZ,
    OrientationX,
    OrientationY,
    OrientationZ,
    PossedeCollisionBox,
    DiagCollisionBoxX,
    DiagCollisionBoxY,
    DiagCollisionBoxZ,
    Rotation90degCollisionBox,
    FichierMesh,
    FichierTexture,
    IsTextureUVmap,
    RepeatTextX,
    RepeatTextY,
    CibleCameraX,
    CibleCameraY,
    CibleCameraZ,
    VitesseJoueur,
    Sensivity,
    FinObjet,
    FinJoueur
};

struct EntreeCle
{
    std::string_view nom;
    Cle cle;
    bool comptee; // adds one to compteurParam
};

// The counted keys come in the order a block usually gives them.
inline constexpr EntreeCle tableCles[] = {
    {"tailleTerrainX", Cle::TailleTerrainX, false},
    {"tailleTerrainY", Cle::TailleTerrainY, false},
    {"nbParamParObjet", Cle::NbParamParObjet, false},
    {"!NouvelObjet", Cle::NouvelObjet, false},
    {"nomObjet", Cle::NomObjet, true},
    {"isVisible", Cle::IsVisible, true},
    {"posX", Cle::PosX, true},
    {"posY", Cle::PosY, true},
    {"posZ", Cle::PosZ, true},
    {"orientationX", Cle::OrientationX, true},
    {"orientationY", Cle::OrientationY, true},
    {"orientationZ", Cle::OrientationZ, true},
    {"possedeCollisionBox", Cle::PossedeCollisionBox, true},
    {"diagCollisionBoxX", Cle::DiagCollisionBoxX, true},
    {"diagCollisionBoxY", Cle::DiagCollisionBoxY, true},
    {"diagCollisionBoxZ", Cle::DiagCollisionBoxZ, true},
    {"rotation90degCollisionBox", Cle::Rotation90degCollisionBox, true},
    {"fichierMesh", Cle::FichierMesh, true},
    {"fichierTexture", Cle::FichierTexture, true},
    {"isTextureUVmap", Cle::IsTextureUVmap, true},
    {"repeatTextX", Cle::RepeatTextX, true},
    {"repeatTextY", Cle::RepeatTextY, true},
    {"cibleCameraX", Cle::CibleCameraX, false},
    {"cibleCameraY", Cle::CibleCameraY, false},
    {"cibleCameraZ", Cle::CibleCameraZ, false},
    {"vitesseJoueur", Cle::VitesseJoueur, false},
    {"sensivity", Cle::Sensivity, false},
    {"!FinObjet", Cle::FinObjet, false},
    {"!FinJoueur", Cle::FinJoueur, false},
};

inline const EntreeCle *trouverCle(std::string_view cle)
{
    for (const EntreeCle &e : tableCles)
        if (e.nom == cle)
            return &e;
    return nullptr;
}

inline const EntreeCle &entree(Cle cle)
{
    for (const EntreeCle &e : tableCles)
        if (e.cle == cle)
            return e;
    return tableCles[0];
}

// The markers, whose value is not read.
inline bool estMarqueur(Cle cle)
{
    return cle == Cle::NouvelObjet || cle == Cle::FinObjet || cle == Cle::FinJoueur;
}

// Longest value a map line can give, in bytes; the rest of a longer one is
// not read (no name, path or number of the world comes near it).
inline constexpr int longueurValeurMax = 1 << 24;

// One line of the map as the loader cuts it. [debut, fin) is the line
// without its '\n'; one '\r' before the end is dropped. A line starting with
// '#', and one whose field 1 is no key, have no entree.
struct LigneCarte
{
    const EntreeCle *entree = nullptr;
    const char *egal = nullptr;      // the first '=', null when none
    const char *valeur = nullptr;    // field 2, as read: [valeur, finValeur)
    const char *finValeur = nullptr;
    const char *finChamp = nullptr;  // the end of field 2 in the line, past a cut
    bool coupee = false;             // field 2 is longer than longueurValeurMax
};

inline LigneCarte couperLigne(const char *debut, const char *fin)
{
    LigneCarte ligne;
    if (fin > debut && fin[-1] == '\r')
        --fin;
    if (debut < fin && *debut == '#')
        return ligne;

    const std::size_t longueur = static_cast<std::size_t>(fin - debut);
    const char *egal = static_cast<const char *>(std::memchr(debut, '=', longueur));
    const char *finCle = egal ? egal : fin;
    ligne.entree = trouverCle(std::string_view(debut, static_cast<std::size_t>(finCle - debut)));
    if (!ligne.entree)
        return ligne;

    // Field 2: up to the next '=' or the end; absent (no '=') reads as empty.
    ligne.egal = egal;
    ligne.valeur = ligne.finValeur = ligne.finChamp = finCle;
    if (egal) {
        ligne.valeur = egal + 1;
        const char *egal2 = static_cast<const char *>(
            std::memchr(ligne.valeur, '=', static_cast<std::size_t>(fin - ligne.valeur)));
        ligne.finValeur = ligne.finChamp = egal2 ? egal2 : fin;
        if (ligne.finValeur - ligne.valeur > longueurValeurMax) {
            ligne.finValeur = ligne.valeur + longueurValeurMax;
            ligne.coupee = true;
        }
    }
    return ligne;
}

// A real of the map as a float. Texts that QString::toFloat still turns into
// a value that is not finite ("nan", "inf", an overflow like "1e39") count as
// not a number: 0, so that no position, angle or speed starts as NaN or inf.
inline float reelFini(const char *debut, const char *fin)
{
    const float v = lireReel(debut, fin);
    return std::isfinite(v) ? v : 0.0f;
}

// A repeat count truncated toward zero, first clamped to the range of int
// (NaN gives 0), so the conversion is always defined.
inline int tronquerRepetition(float valeur)
{
    if (std::isnan(valeur))
        return 0;
    const double d = valeur;
    if (d >= 2147483648.0)
        return std::numeric_limits<int>::max();
    if (d <= -2147483648.0)
        return std::numeric_limits<int>::min();
    return static_cast<int>(d);
}

// The loader's current values: every number 0, every flag false, every text
// empty at the start; a key line overwrites its value and nothing else.
struct ValeursCourantes
{
    int compteurParam = 0;
    int nbParamParObjet = 0;
    bool isVisible = false;
    bool possedeCollisionBox = false;
    bool rotation90degCollisionBox = false;
    bool isTextureUVmap = false;
    QString nomObjet;
    QString fichierMesh;
    QString fichierTexture;
    float repeatTextX = 0.0f;
    float repeatTextY = 0.0f;
    float vitesseJoueur = 0.0f;
    float sensivity = 0.0f;
    Vecteur position;
    Vecteur orientation;
    Vecteur diagCollisionBox;
    Vecteur cibleCamera;

    // Takes a key line other than the terrain sizes and the end markers:
    // a counted key adds one to the count, "!NouvelObjet" resets it, a value
    // key stores its value.
    void lire(const LigneCarte &ligne)
    {
        const char *v = ligne.valeur;
        const char *finV = ligne.finValeur;
        auto entier = [&] { return lireEntier(v, finV); };
        auto drapeau = [&] { return lireEntier(v, finV) != 0; };
        auto reel = [&] { return reelFini(v, finV); };
        auto texte = [&] { return QString::fromLocal8Bit(v, static_cast<int>(finV - v)); };

        if (ligne.entree->comptee)
            ++compteurParam;

        switch (ligne.entree->cle) {
        case Cle::NbParamParObjet: nbParamParObjet = entier(); break;
        case Cle::NouvelObjet: compteurParam = 0; break;
        case Cle::NomObjet: nomObjet = texte(); break;
        case Cle::IsVisible: isVisible = drapeau(); break;
        case Cle::PosX: position.x = reel(); break;
        case Cle::PosY: position.y = reel(); break;
        case Cle::PosZ: position.z = reel(); break;
        case Cle::OrientationX: orientation.x = reel(); break;
        case Cle::OrientationY: orientation.y = reel(); break;
        case Cle::OrientationZ: orientation.z = reel(); break;
        case Cle::PossedeCollisionBox: possedeCollisionBox = drapeau(); break;
        case Cle::DiagCollisionBoxX: diagCollisionBox.x = reel(); break;
        case Cle::DiagCollisionBoxY: diagCollisionBox.y = reel(); break;
        case Cle::DiagCollisionBoxZ: diagCollisionBox.z = reel(); break;
        case Cle::Rotation90degCollisionBox: rotation90degCollisionBox = drapeau(); break;
        case Cle::FichierMesh: fichierMesh = texte(); break;
        case Cle::FichierTexture: fichierTexture = texte(); break;
        case Cle::IsTextureUVmap: isTextureUVmap = drapeau(); break;
        // Kept raw: the clamp at construction handles what is not finite.
        case Cle::RepeatTextX: repeatTextX = lireReel(v, finV); break;
        case Cle::RepeatTextY: repeatTextY = lireReel(v, finV); break;
        case Cle::CibleCameraX: cibleCamera.x = reel(); break;
        case Cle::CibleCameraY: cibleCamera.y = reel(); break;
        case Cle::CibleCameraZ: cibleCamera.z = reel(); break;
        case Cle::VitesseJoueur: vitesseJoueur = reel(); break;
        case Cle::Sensivity: sensivity = reel(); break;
        case Cle::TailleTerrainX:
        case Cle::TailleTerrainY:
        case Cle::FinObjet:
        case Cle::FinJoueur: break;
        }
    }

    // "!FinObjet" builds an object when its block held this many counted
    // lines.
    bool compteJuste() const { return compteurParam == nbParamParObjet; }

    // The record of an object built now, and of a player built now.
    FicheObjet ficheObjet() const
    {
        FicheObjet f;
        f.nomObjet = nomObjet;
        f.isVisible = isVisible;
        f.position = position;
        f.orientation = orientation;
        f.possedeCollisionBox = possedeCollisionBox;
        f.diagCollisionBox = diagCollisionBox;
        f.rotation90degCollisionBox = rotation90degCollisionBox;
        f.fichierMesh = fichierMesh;
        f.fichierTexture = fichierTexture;
        f.isTextureUVmap = isTextureUVmap;
        f.repeatTextX = tronquerRepetition(repeatTextX);
        f.repeatTextY = tronquerRepetition(repeatTextY);
        return f;
    }
    FicheJoueur ficheJoueur() const
    {
        FicheJoueur f;
        f.isVisible = isVisible;
        f.position = position;
        f.cibleCamera = cibleCamera;
        f.orientation = orientation;
        f.possedeCollisionBox = possedeCollisionBox;
        f.diagCollisionBox = diagCollisionBox;
        f.rotation90degCollisionBox = rotation90degCollisionBox;
        f.vitesseJoueur = vitesseJoueur;
        f.sensivity = sensivity;
        f.fichierMesh = fichierMesh;
        f.fichierTexture = fichierTexture;
        f.isTextureUVmap = isTextureUVmap;
        return f;
    }
};

} // namespace reglescarte

#endif
