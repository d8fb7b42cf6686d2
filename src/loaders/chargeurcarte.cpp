#include "chargeurcarte.h"

#include "journal.h"
#include "nombres.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

// The map is read as bytes: lines are cut at '\n' (a '\r' before it is
// dropped), a line starting with '#' is a comment, and every other line is
// cut at '=' into key, value and ignored further fields. Keys and numbers are
// ASCII; text values are decoded with the local 8-bit codec. One set of
// current values is overwritten by the key lines and read by the markers.

namespace {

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

constexpr EntreeCle tableCles[] = {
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

const EntreeCle *trouverCle(std::string_view cle)
{
    for (const EntreeCle &e : tableCles)
        if (e.nom == cle)
            return &e;
    return nullptr;
}

// The markers, whose value is not read.
bool estMarqueur(Cle cle)
{
    return cle == Cle::NouvelObjet || cle == Cle::FinObjet || cle == Cle::FinJoueur;
}

// A real of the map as a float. Texts that QString::toFloat still turns into
// a value that is not finite ("nan", "inf", an overflow like "1e39") count as
// not a number: 0, so that no position, angle or speed starts as NaN or inf.
float reelFini(const char *debut, const char *fin)
{
    const float v = lireReel(debut, fin);
    return std::isfinite(v) ? v : 0.0f;
}

// A repeat count truncated toward zero, first clamped to the range of int
// (NaN gives 0), so the conversion is always defined.
int tronquerRepetition(float valeur)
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

// Why the loader refuses something, as its log line and its record say it.
const char *const texteNombreParametres = "nombre parametre incorrect";
static_assert(Carte::nbObjetsMax == 50, "the text below names the limit");
const char *const texteNombreMaximum = "nombre maximum d'objets atteint (50)";
const char *const texteLectureInterrompue = "Lecture du fichier map interrompue : la suite du fichier est perdue";
const char *const texteFichierIllisible = "Chargement du fichier map : FAILED";

QString texteValeurCoupee()
{
    return QString::fromUtf8("Valeur trop longue, coupée à %1 octets").arg(Carte::longueurValeurMax);
}

// Writes the log line of a refusal of the map and keeps the same in the
// Carte: "Erreur 01 : Erreur chargement Objet, <texte>" for a block,
// "----->ERREUR 01 ; <texte>" for the rest, then ": <cle>" when a key is
// concerned.
void refuser(Carte &carte, RefusCarte::Genre genre, int ligne, const QString &cle, const QString &texte)
{
    const bool bloc = genre == RefusCarte::NombreParametres || genre == RefusCarte::NombreMaximum;
    const QByteArray octets = texte.toUtf8();
    Journal message = journal();
    message << (bloc ? "Erreur 01 : Erreur chargement Objet," : "----->ERREUR 01 ;") << octets.constData();
    if (!cle.isEmpty())
        message << ":" << cle;
    RefusCarte r;
    r.genre = genre;
    r.ligne = ligne;
    r.cle = cle;
    r.texte = texte;
    carte.refus.append(r);
}

class LecteurCarte
{
public:
    LecteurCarte(Carte &c, Lectures &l) : carte(c), lectures(l) {}

    void lireLigne(const char *debut, const char *fin);
    // After the last line: the terrain sizes the map did not give.
    void terminer();
    // The lines handed to lireLigne so far.
    int lignesLues() const { return numeroLigne; }

private:
    void finObjet();
    void finJoueur();

    Carte &carte;
    Lectures &lectures;
    int numeroLigne = 0;  // of the line being read, from 1
    bool tailleXLue = false;
    bool tailleYLue = false;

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
};

void LecteurCarte::lireLigne(const char *debut, const char *fin)
{
    ++numeroLigne;
    if (fin > debut && fin[-1] == '\r')
        --fin;
    if (debut < fin && *debut == '#')
        return;

    const std::size_t longueur = static_cast<std::size_t>(fin - debut);
    const char *egal = static_cast<const char *>(std::memchr(debut, '=', longueur));
    const char *finCle = egal ? egal : fin;
    const EntreeCle *entree = trouverCle(std::string_view(debut, static_cast<std::size_t>(finCle - debut)));
    if (!entree)
        return;

    // Field 2: up to the next '=' or the end; absent (no '=') reads as empty.
    const char *v = finCle;
    const char *finV = finCle;
    if (egal) {
        v = egal + 1;
        const char *egal2 = static_cast<const char *>(std::memchr(v, '=', static_cast<std::size_t>(fin - v)));
        finV = egal2 ? egal2 : fin;
        if (finV - v > Carte::longueurValeurMax) {
            finV = v + Carte::longueurValeurMax;
            // Markers ignore their value: nothing of theirs is lost.
            if (!estMarqueur(entree->cle))
                refuser(carte, RefusCarte::ValeurCoupee, numeroLigne,
                        QString::fromLatin1(entree->nom.data(), static_cast<int>(entree->nom.size())),
                        texteValeurCoupee());
        }
    }
    auto entier = [&] { return lireEntier(v, finV); };
    auto drapeau = [&] { return lireEntier(v, finV) != 0; };
    auto reel = [&] { return reelFini(v, finV); };
    auto texte = [&] { return QString::fromLocal8Bit(v, static_cast<int>(finV - v)); };

    if (entree->comptee)
        ++compteurParam;

    switch (entree->cle) {
    case Cle::TailleTerrainX: carte.monde.tailleTerrainX = entier(); tailleXLue = true; break;
    case Cle::TailleTerrainY: carte.monde.tailleTerrainY = entier(); tailleYLue = true; break;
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
    case Cle::FinObjet: finObjet(); break;
    case Cle::FinJoueur: finJoueur(); break;
    }
}

void LecteurCarte::finObjet()
{
    // compteurParam keeps its value: only "!NouvelObjet" resets it.
    if (compteurParam != nbParamParObjet) {
        refuser(carte, RefusCarte::NombreParametres, numeroLigne, QString(),
                QString::fromUtf8(texteNombreParametres));
        return;
    }
    if (carte.monde.nbObjets() >= Carte::nbObjetsMax) {
        // Refused before construction: its mesh and image are not even read.
        refuser(carte, RefusCarte::NombreMaximum, numeroLigne, QString(),
                QString::fromUtf8(texteNombreMaximum));
        return;
    }
    auto objet = std::make_unique<Objet>(isVisible, position, orientation, possedeCollisionBox, diagCollisionBox,
                                         rotation90degCollisionBox, nomObjet, fichierMesh, fichierTexture,
                                         isTextureUVmap, tronquerRepetition(repeatTextX),
                                         tronquerRepetition(repeatTextY));
    lectures.charger(*objet);
    objet->setOrigineCarte(carte.monde.nbObjets(), carte.monde.numeroTexte);
    carte.monde.objets.push_back(std::move(objet));
}

void LecteurCarte::finJoueur()
{
    // A later player replaces the earlier one, which nothing else holds yet.
    auto nouveau = std::make_unique<Personnage>(isVisible, position, cibleCamera, orientation,
                                                possedeCollisionBox, diagCollisionBox,
                                                rotation90degCollisionBox, vitesseJoueur, sensivity,
                                                fichierMesh, fichierTexture, isTextureUVmap);
    lectures.charger(*nouveau);
    carte.monde.joueur = std::move(nouveau);
}

void LecteurCarte::terminer()
{
    if (!tailleXLue) {
        carte.monde.tailleTerrainX = Carte::tailleTerrainParDefaut;
        journal() << "+ Taille du terrain en X (tailleTerrainX) absente de la carte, valeur par defaut :"
                  << Carte::tailleTerrainParDefaut;
    }
    if (!tailleYLue) {
        carte.monde.tailleTerrainY = Carte::tailleTerrainParDefaut;
        journal() << "+ Taille du terrain en Y (tailleTerrainY) absente de la carte, valeur par defaut :"
                  << Carte::tailleTerrainParDefaut;
    }
}

// Hands every line of [debut, fin) to the reader but the last, unfinished
// one, whose start it returns.
const char *lireLignesCompletes(LecteurCarte &lecteur, const char *debut, const char *fin)
{
    while (debut < fin) {
        const char *nl = static_cast<const char *>(
            std::memchr(debut, '\n', static_cast<std::size_t>(fin - debut)));
        if (!nl)
            break;
        lecteur.lireLigne(debut, nl);
        debut = nl + 1;
    }
    return debut;
}

} // namespace

Carte analyserCarte(const QByteArray &contenu)
{
    Carte carte;
    carte.fichierOuvert = true;
    carte.monde.texteCarte = contenu;
    carte.monde.numeroTexte = Monde::nouveauNumeroTexte();
    Lectures lectures;
    lectures.nouvelleCarte();
    LecteurCarte lecteur(carte, lectures);
    const char *debut = contenu.constData();
    const char *fin = debut + contenu.size();
    const char *reste = lireLignesCompletes(lecteur, debut, fin);
    // The last line needs no line feed.
    if (reste < fin)
        lecteur.lireLigne(reste, fin);
    lecteur.terminer();
    return carte;
}

Carte chargerCarte(const QString &fichier)
{
    Lectures lectures;
    return chargerCarte(fichier, lectures);
}

Carte chargerCarte(const QString &fichier, Lectures &lectures)
{
    QFile f(fichier);
    Carte carte;
    // A folder fails like a missing file.
    if (QFileInfo(fichier).isDir() || !f.open(QIODevice::ReadOnly)) {
        refuser(carte, RefusCarte::FichierIllisible, 0, QString(), QString::fromUtf8(texteFichierIllisible));
    } else {
        carte = lireCarte(f, lectures);
        f.close();
    }
    for (RefusCarte &refus : carte.refus)
        refus.fichier = fichier;
    return carte;
}

Carte lireCarte(QIODevice &source)
{
    Lectures lectures;
    return lireCarte(source, lectures);
}

Carte lireCarte(QIODevice &source, Lectures &lectures)
{
    Carte carte;
    // Objects and the player that use the same mesh file share its reading.
    lectures.nouvelleCarte();
    // Read in blocks: neither the file's size nor a line's length costs more
    // than one pass. Only a line that spans two blocks is copied, into
    // 'ligne', and only as far as a key and the longest value reach.
    const std::size_t limiteLigne = static_cast<std::size_t>(Carte::longueurValeurMax) + 64;
    std::vector<char> bloc(std::size_t(1) << 16);
    std::vector<char> ligne;
    auto garder = [&](const char *a, const char *b) {
        const std::size_t place = limiteLigne - std::min(limiteLigne, ligne.size());
        const std::size_t n = std::min(place, static_cast<std::size_t>(b - a));
        ligne.insert(ligne.end(), a, a + n);
    };

    carte.monde.numeroTexte = Monde::nouveauNumeroTexte();
    LecteurCarte lecteur(carte, lectures);
    bool premierBloc = true;
    for (;;) {
        const qint64 lus = source.read(bloc.data(), static_cast<qint64>(bloc.size()));
        if (lus < 0 && premierBloc) {
            // Opened but unreadable: as if it could not be opened.
            refuser(carte, RefusCarte::FichierIllisible, 0, QString(), QString::fromUtf8(texteFichierIllisible));
            return carte;
        }
        if (lus < 0) {
            // What was read stays; the line cut by the failure is not read,
            // since its end (a value's last digits, a marker's last letters)
            // may be missing. The record names the first line not read.
            refuser(carte, RefusCarte::LectureInterrompue, lecteur.lignesLues() + 1, QString(),
                    QString::fromUtf8(texteLectureInterrompue));
            ligne.clear();
            break;
        }
        if (lus == 0)
            break;
        premierBloc = false;
        carte.monde.texteCarte.append(bloc.data(), static_cast<int>(lus));
        const char *debut = bloc.data();
        const char *fin = debut + lus;
        if (!ligne.empty()) {
            const char *nl = static_cast<const char *>(
                std::memchr(debut, '\n', static_cast<std::size_t>(lus)));
            if (!nl) {
                garder(debut, fin);
                continue;
            }
            garder(debut, nl);
            lecteur.lireLigne(ligne.data(), ligne.data() + ligne.size());
            ligne.clear();
            debut = nl + 1;
        }
        garder(lireLignesCompletes(lecteur, debut, fin), fin);
    }
    carte.fichierOuvert = true;
    // The last line needs no line feed.
    if (!ligne.empty())
        lecteur.lireLigne(ligne.data(), ligne.data() + ligne.size());
    lecteur.terminer();
    return carte;
}
