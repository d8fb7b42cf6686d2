#include "ecrivaincarte.h"

#include "journal.h"
#include "marqueordre.h"
#include "nombres.h"
#include "reglescarte.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

// The map is written back into the text it was read from. Its lines are read
// as the loader reads them, noting for every value which line wrote it and
// which objects (and the player) took it: a line that only its own block
// takes can change in place; a block that needs more gets every one of its
// 18 keys in force from lines of its own. The text composed is then read
// back and compared with the world; what it does not give yet is mended,
// round after round, until it does.

namespace {

using namespace reglescarte;

// A map whose nbParamParObjet is below 0 or above this gets a line
// nbParamParObjet=18 before its new blocks, rather than blocks of that many
// lines (or none that could build).
constexpr int nbParamUsuel = 18;
constexpr int nbParamEcrivableMax = 100;
// A count that no block reaches: a "!FinObjet" read while it is in force
// builds nothing.
constexpr int nbParamImpossible = -1;
// Rounds of reading back and mending before the writer gives up.
constexpr int toursMax = 256;

// The fields of the records, in the order of their keys in the table, from
// nomObjet to sensivity. The first 18 are the counted keys of an object
// block; the player takes every field but the name and the repeats.
enum Champ {
    NomObjet, IsVisible, PosX, PosY, PosZ, OrientationX, OrientationY, OrientationZ,
    PossedeCollisionBox, DiagX, DiagY, DiagZ, Rotation90, FichierMesh, FichierTexture,
    IsTextureUVmap, RepeatTextX, RepeatTextY, CibleX, CibleY, CibleZ, VitesseJoueur, Sensivity,
    nbChamps
};
constexpr int nbChampsObjet = RepeatTextX + 2;
static_assert(int(Cle::RepeatTextY) - int(Cle::NomObjet) == RepeatTextY, "the object keys follow the fields");
static_assert(int(Cle::Sensivity) - int(Cle::NomObjet) == Sensivity, "the player keys follow the fields");

int champDe(Cle cle)
{
    const int c = int(cle) - int(Cle::NomObjet);
    return c >= 0 && c < nbChamps ? c : -1;
}

QByteArray nomCle(int champ)
{
    const std::string_view nom = entree(Cle(int(Cle::NomObjet) + champ)).nom;
    return QByteArray(nom.data(), static_cast<int>(nom.size()));
}

bool champDuJoueur(int champ) { return champ != NomObjet && champ != RepeatTextX && champ != RepeatTextY; }

// One value of a record.
struct Valeur
{
    enum Genre { Texte, Drapeau, Reel, Repetition };
    Genre genre = Reel;
    QString texte;
    bool drapeau = false;
    float reel = 0.0f;
    int entier = 0;
};

Valeur texte(const QString &t) { Valeur v; v.genre = Valeur::Texte; v.texte = t; return v; }
Valeur drapeau(bool b) { Valeur v; v.genre = Valeur::Drapeau; v.drapeau = b; return v; }
Valeur reel(float r) { Valeur v; v.genre = Valeur::Reel; v.reel = r; return v; }
Valeur repetition(int n) { Valeur v; v.genre = Valeur::Repetition; v.entier = n; return v; }

bool memeValeur(const Valeur &a, const Valeur &b)
{
    switch (a.genre) {
    case Valeur::Texte: return a.texte == b.texte;
    case Valeur::Drapeau: return a.drapeau == b.drapeau;
    case Valeur::Reel: return memeReel(a.reel, b.reel);
    case Valeur::Repetition: return a.entier == b.entier;
    }
    return false;
}

// The fields an object block and the player's block have in common.
Valeur valeurCommune(int champ, bool isVisible, const Vecteur &position, const Vecteur &orientation,
                     bool possede, const Vecteur &diag, bool rotation90, const QString &mesh,
                     const QString &textureFichier, bool uv)
{
    switch (champ) {
    case IsVisible: return drapeau(isVisible);
    case PosX: return reel(position.x);
    case PosY: return reel(position.y);
    case PosZ: return reel(position.z);
    case OrientationX: return reel(orientation.x);
    case OrientationY: return reel(orientation.y);
    case OrientationZ: return reel(orientation.z);
    case PossedeCollisionBox: return drapeau(possede);
    case DiagX: return reel(diag.x);
    case DiagY: return reel(diag.y);
    case DiagZ: return reel(diag.z);
    case Rotation90: return drapeau(rotation90);
    case FichierMesh: return texte(mesh);
    case FichierTexture: return texte(textureFichier);
    case IsTextureUVmap: return drapeau(uv);
    default: return Valeur();
    }
}

Valeur valeurObjet(const FicheObjet &f, int champ)
{
    switch (champ) {
    case NomObjet: return texte(f.nomObjet);
    case RepeatTextX: return repetition(f.repeatTextX);
    case RepeatTextY: return repetition(f.repeatTextY);
    default:
        return valeurCommune(champ, f.isVisible, f.position, f.orientation, f.possedeCollisionBox,
                             f.diagCollisionBox, f.rotation90degCollisionBox, f.fichierMesh,
                             f.fichierTexture, f.isTextureUVmap);
    }
}

Valeur valeurJoueur(const FicheJoueur &f, int champ)
{
    switch (champ) {
    case CibleX: return reel(f.cibleCamera.x);
    case CibleY: return reel(f.cibleCamera.y);
    case CibleZ: return reel(f.cibleCamera.z);
    case VitesseJoueur: return reel(f.vitesseJoueur);
    case Sensivity: return reel(f.sensivity);
    default:
        return valeurCommune(champ, f.isVisible, f.position, f.orientation, f.possedeCollisionBox,
                             f.diagCollisionBox, f.rotation90degCollisionBox, f.fichierMesh,
                             f.fichierTexture, f.isTextureUVmap);
    }
}

// Whether the map reads this text back as this very float.
bool relitReel(const char *texte, float valeur)
{
    return memeReel(reelFini(texte, texte + std::strlen(texte)), valeur);
}

// The text of a value as the map reads it back, or why it has none.
QString ecrireValeur(const Valeur &v, QByteArray &octets)
{
    switch (v.genre) {
    case Valeur::Texte:
        octets = v.texte.toLocal8Bit();
        if (octets.contains('=') || octets.contains('\n') || octets.contains('\r'))
            return QString::fromUtf8("le texte contient « = », un saut de ligne ou un retour chariot, "
                                     "qu'une ligne de la carte ne peut pas tenir");
        if (QString::fromLocal8Bit(octets.constData(), octets.size()) != v.texte)
            return QString::fromUtf8("le codage local des caractères ne sait pas écrire ce texte");
        return QString();
    case Valeur::Drapeau:
        octets = v.drapeau ? "1" : "0";
        return QString();
    case Valeur::Reel:
        octets = texteReelCarte(v.reel);
        if (octets.isEmpty())
            return QString::fromUtf8("ce n'est pas un nombre fini");
        return QString();
    case Valeur::Repetition:
        // Repeats are read as reals, then truncated.
        octets = QByteArray::number(v.entier);
        if (tronquerRepetition(lireReel(octets.constData(), octets.constData() + octets.size())) != v.entier)
            return QString::fromUtf8("la carte lit les répétitions comme des réels, où %1 ne tient pas exactement")
                .arg(v.entier);
        return QString();
    }
    return QString();
}

// What names a value of an object in a refusal ("posX de l'objet n° 3
// « caisse »"), and the refusal itself.
QString quoiObjetFiche(const FicheObjet &fiche, int indice, int champ)
{
    return QString::fromUtf8("%1 de l'objet n° %2 « %3 »")
        .arg(QString::fromLatin1(nomCle(champ)), QString::number(indice), fiche.nomObjet);
}

QString refusValeur(const QString &quoi, const QString &raison)
{
    return QString::fromUtf8("La valeur %1 ne peut pas s'écrire dans la carte : %2.").arg(quoi, raison);
}

// A line of the text: [debut, fin) holds it without its '\n', finLigne is
// past its '\n' (or the end of the text). For a key line, field 2 is
// [valeur, finChamp), empty when the line has no '='.
struct Ligne
{
    int debut = 0;
    int fin = 0;
    int finLigne = 0;
    const EntreeCle *entree = nullptr;
    bool egal = false;
    int valeur = 0;
    int finChamp = 0;
};

// A "!FinObjet" that built an object: where its block lies and which lines
// gave its values. Its region runs from the line after the previous end
// marker ("!FinObjet" or "!FinJoueur") to its own.
struct BlocLu
{
    int ligneFin = 0;
    int ligneNouvelObjet = -1;  // the block's own "!NouvelObjet", -1 when none
    int debutRegion = 0;
    int compteesRegion = 0;     // counted lines in the region
    int nbParam = 0;            // nbParamParObjet in force
    std::array<int, nbChampsObjet> ecrivains{};  // the line of each value, -1: the start value
    FicheObjet fiche;
};

struct FinObjetLue
{
    int ligne = 0;
    int bloc = -1;    // in Lecture::blocs, -1 when it built nothing
    int nbParam = 0;  // nbParamParObjet in force
};

// Who takes the value of a line: the object of a block (its index among the
// blocs), or the player.
constexpr int consommateurJoueur = -2;

// What the loader makes of a text, values only (no file is read).
struct Lecture
{
    int marque = 0;  // the bytes of a byte-order mark before the first line
    std::vector<Ligne> lignes;
    std::vector<BlocLu> blocs;
    std::vector<FinObjetLue> fins;
    std::vector<std::vector<int>> consommateurs;  // per line
    int ligneJoueur = -1;  // the last "!FinJoueur"
    int debutRegionJoueur = 0;
    std::array<int, nbChamps> ecrivainsJoueur{};
    FicheJoueur joueur;
    bool nbParamVu = false;
    int nbParamFinal = 0;  // in force at the end
    bool tailleXLue = false;
    bool tailleYLue = false;
    int tailleX = 0;
    int tailleY = 0;
    int finsLF = 0;
    int finsCRLF = 0;
};

Lecture lire(const QByteArray &texte)
{
    Lecture l;
    const char *base = texte.constData();
    const int taille = texte.size();
    // 1. The lines, cut as the loader cuts them (the last one needs no '\n'),
    // after a byte-order mark.
    l.marque = static_cast<int>(sauterMarqueOrdre(base, base + taille) - base);
    for (int debut = l.marque; debut < taille;) {
        const void *nl = std::memchr(base + debut, '\n', static_cast<std::size_t>(taille - debut));
        Ligne ligne;
        ligne.debut = debut;
        ligne.fin = nl ? static_cast<int>(static_cast<const char *>(nl) - base) : taille;
        ligne.finLigne = nl ? ligne.fin + 1 : taille;
        if (nl)
            ++(ligne.fin > debut && base[ligne.fin - 1] == '\r' ? l.finsCRLF : l.finsLF);
        const LigneCarte lc = couperLigne(base + ligne.debut, base + ligne.fin);
        if (lc.entree) {
            ligne.entree = lc.entree;
            ligne.egal = lc.egal != nullptr;
            ligne.valeur = static_cast<int>(lc.valeur - base);
            ligne.finChamp = static_cast<int>(lc.finChamp - base);
        }
        l.lignes.push_back(ligne);
        debut = ligne.finLigne;
    }
    l.consommateurs.resize(l.lignes.size());

    // 2. The values, as the loader keeps them, with the line of each.
    ValeursCourantes valeurs;
    std::array<int, nbChamps> ecrivains;
    ecrivains.fill(-1);
    int derniereFin = -1;
    int dernierNouvelObjet = -1;
    int compteesDepuisFin = 0;
    for (int i = 0; i < static_cast<int>(l.lignes.size()); ++i) {
        const Ligne &ligne = l.lignes[static_cast<std::size_t>(i)];
        if (!ligne.entree)
            continue;
        const LigneCarte lc = couperLigne(base + ligne.debut, base + ligne.fin);
        switch (ligne.entree->cle) {
        case Cle::TailleTerrainX:
            l.tailleX = lireEntier(lc.valeur, lc.finValeur);
            l.tailleXLue = true;
            break;
        case Cle::TailleTerrainY:
            l.tailleY = lireEntier(lc.valeur, lc.finValeur);
            l.tailleYLue = true;
            break;
        case Cle::FinObjet: {
            FinObjetLue f;
            f.ligne = i;
            f.nbParam = valeurs.nbParamParObjet;
            if (valeurs.compteJuste()) {
                BlocLu b;
                b.ligneFin = i;
                b.ligneNouvelObjet = dernierNouvelObjet > derniereFin ? dernierNouvelObjet : -1;
                b.debutRegion = derniereFin + 1;
                b.compteesRegion = compteesDepuisFin;
                b.nbParam = valeurs.nbParamParObjet;
                std::copy(ecrivains.begin(), ecrivains.begin() + nbChampsObjet, b.ecrivains.begin());
                b.fiche = valeurs.ficheObjet();
                f.bloc = static_cast<int>(l.blocs.size());
                for (int w : b.ecrivains)
                    if (w >= 0)
                        l.consommateurs[static_cast<std::size_t>(w)].push_back(f.bloc);
                l.blocs.push_back(std::move(b));
            }
            l.fins.push_back(f);
            derniereFin = i;
            compteesDepuisFin = 0;
            break;
        }
        case Cle::FinJoueur:
            l.ligneJoueur = i;
            l.debutRegionJoueur = derniereFin + 1;
            l.ecrivainsJoueur = ecrivains;
            l.joueur = valeurs.ficheJoueur();
            derniereFin = i;
            compteesDepuisFin = 0;
            break;
        default: {
            valeurs.lire(lc);
            if (ligne.entree->comptee)
                ++compteesDepuisFin;
            if (ligne.entree->cle == Cle::NouvelObjet)
                dernierNouvelObjet = i;
            if (ligne.entree->cle == Cle::NbParamParObjet)
                l.nbParamVu = true;
            const int c = champDe(ligne.entree->cle);
            if (c >= 0)
                ecrivains[static_cast<std::size_t>(c)] = i;
            break;
        }
        }
    }
    l.nbParamFinal = valeurs.nbParamParObjet;
    // 3. Only the last player stays: it alone takes its lines' values.
    if (l.ligneJoueur >= 0)
        for (int c = 0; c < nbChamps; ++c) {
            const int w = l.ecrivainsJoueur[static_cast<std::size_t>(c)];
            if (champDuJoueur(c) && w >= 0)
                l.consommateurs[static_cast<std::size_t>(w)].push_back(consommateurJoueur);
        }
    return l;
}

// A text composed, with, for each of its lines, the object of the world its
// "!FinObjet" must build (-1: none) and the line of the old text it comes
// from (-1: a new line).
struct Sortie
{
    QByteArray texte;
    std::vector<int> etiquettes;
    std::vector<int> origines;
};

class Ecrivain
{
public:
    explicit Ecrivain(const Monde &monde);
    TexteCarte ecrire();

private:
    // What the text composed does beyond keeping the old text: grows as the
    // rounds find what the text does not give yet.
    struct Plan
    {
        std::vector<char> complet;      // per block of the old text: its 18 keys all its own
        std::vector<char> neutralise;   // per line of the old text: a "!FinObjet" kept from building
        std::array<char, nbChamps> champsJoueur{};  // the player's fields written before its "!FinJoueur"
        bool joueurAjoute = false;      // a whole player block at the end of the text
    };

    // The edits of one composition, per line of the old text.
    struct Edition
    {
        std::vector<char> remplacee;
        std::vector<QByteArray> valeurs;
        std::vector<std::vector<QByteArray>> avant;
        std::vector<std::vector<QByteArray>> apres;
        std::vector<char> supprimee;
        std::vector<std::pair<QByteArray, int>> aLaFin;  // with the object its "!FinObjet" builds
    };

    bool composer(Sortie &sortie);
    bool verifier(const Sortie &sortie, bool &progres);

    void supprimerBloc(int bloc, Edition &e) const;
    bool ecrireBlocEnPlace(int bloc, Edition &e);
    bool ecrireBlocComplet(int bloc, Edition &e);
    bool ecrireJoueur(Edition &e);
    bool ecrireNouveaux(Edition &e);
    bool ecrireJoueurAjoute(Edition &e);

    // The text of a value (false, with erreur set, when it has none), the
    // line of a key, a value put in place of a line's.
    bool texteValeur(const Valeur &v, const QString &quoi, QByteArray &octets);
    bool poser(Edition &e, int ligne, const Valeur &v, const QString &quoi);
    bool ligneCle(int champ, const Valeur &v, const QString &quoi, QByteArray &ligne);
    QString quoiObjet(int indiceModele, int champ) const;
    QString quoiJoueur(int champ) const;
    bool seulConsommateur(int ligne, int consommateur) const;

    const Monde &monde;
    QByteArray ancien;
    Lecture origine;
    QByteArray finDeLigne;
    std::vector<const Objet *> modele;   // the world's objects, in order
    std::vector<int> modeleDuBloc;       // per block of the old text: its object in modele, -1: deleted
    std::vector<int> blocDuModele;       // per object of modele: its block, -1: a new one
    std::vector<int> nouveaux;           // the objects of modele written as new blocks
    const Personnage *joueur = nullptr;
    bool insertionJoueurSure = true;     // counted lines before "!FinJoueur" change no block's count
    Plan plan;
    QString erreur;
};

Ecrivain::Ecrivain(const Monde &m) : monde(m), ancien(m.texteCarte), origine(lire(m.texteCarte))
{
    finDeLigne = origine.finsCRLF > origine.finsLF ? QByteArray("\r\n") : QByteArray("\n");
    for (const auto &o : monde.objets)
        if (o)
            modele.push_back(o.get());
    joueur = monde.joueur.get();

    // Objects of the old text keep their blocks while their origins increase;
    // any other (an origin in another text is none) is written as new, and
    // so is every object after a new one, so that the text keeps the
    // world's order.
    const int nbBlocs = static_cast<int>(origine.blocs.size());
    modeleDuBloc.assign(static_cast<std::size_t>(nbBlocs), -1);
    int derniere = -1;
    bool nouveauVu = false;
    for (int i = 0; i < static_cast<int>(modele.size()); ++i) {
        const Objet *objet = modele[static_cast<std::size_t>(i)];
        const int o = objet->getTexteOrigine() == monde.numeroTexte ? objet->getOrigineCarte() : -1;
        if (!nouveauVu && o > derniere && o < nbBlocs) {
            modeleDuBloc[static_cast<std::size_t>(o)] = i;
            blocDuModele.push_back(o);
            derniere = o;
        } else {
            nouveauVu = true;
            blocDuModele.push_back(-1);
            nouveaux.push_back(i);
        }
    }
    plan.complet.assign(static_cast<std::size_t>(nbBlocs), 0);
    plan.neutralise.assign(origine.lignes.size(), 0);

    // Counted lines added before the player's "!FinJoueur" would count for a
    // "!FinObjet" that follows it with no "!NouvelObjet" between.
    if (origine.ligneJoueur >= 0)
        for (std::size_t i = static_cast<std::size_t>(origine.ligneJoueur) + 1; i < origine.lignes.size(); ++i) {
            const EntreeCle *e = origine.lignes[i].entree;
            if (e && e->cle == Cle::NouvelObjet)
                break;
            if (e && e->cle == Cle::FinObjet) {
                insertionJoueurSure = false;
                break;
            }
        }
}

QString Ecrivain::quoiObjet(int indiceModele, int champ) const
{
    return quoiObjetFiche(modele[static_cast<std::size_t>(indiceModele)]->getFiche(), indiceModele, champ);
}

QString Ecrivain::quoiJoueur(int champ) const
{
    return QString::fromUtf8("%1 du joueur").arg(QString::fromLatin1(nomCle(champ)));
}

bool Ecrivain::texteValeur(const Valeur &v, const QString &quoi, QByteArray &octets)
{
    const QString raison = ecrireValeur(v, octets);
    if (raison.isEmpty())
        return true;
    erreur = refusValeur(quoi, raison);
    return false;
}

bool Ecrivain::ligneCle(int champ, const Valeur &v, const QString &quoi, QByteArray &ligne)
{
    QByteArray octets;
    if (!texteValeur(v, quoi, octets))
        return false;
    ligne = nomCle(champ) + '=' + octets;
    return true;
}

bool Ecrivain::poser(Edition &e, int ligne, const Valeur &v, const QString &quoi)
{
    QByteArray octets;
    if (!texteValeur(v, quoi, octets))
        return false;
    e.remplacee[static_cast<std::size_t>(ligne)] = 1;
    e.valeurs[static_cast<std::size_t>(ligne)] = octets;
    return true;
}

// Whether the value of the line is taken by this one alone.
bool Ecrivain::seulConsommateur(int ligne, int consommateur) const
{
    if (ligne < 0)
        return false;
    const std::vector<int> &c = origine.consommateurs[static_cast<std::size_t>(ligne)];
    return std::all_of(c.begin(), c.end(), [&](int x) { return x == consommateur; });
}

// A deleted object's block goes, from its "!NouvelObjet" (and the counted
// lines just before it that no other block takes) to its "!FinObjet". Lines
// that set the terrain, nbParamParObjet or the player's own values stay, and
// so do counted lines whose value others take.
void Ecrivain::supprimerBloc(int bloc, Edition &e) const
{
    const BlocLu &b = origine.blocs[static_cast<std::size_t>(bloc)];
    int debut = b.ligneNouvelObjet >= 0 ? b.ligneNouvelObjet : b.ligneFin;
    while (debut - 1 >= b.debutRegion) {
        const EntreeCle *entree = origine.lignes[static_cast<std::size_t>(debut - 1)].entree;
        if (!entree || !entree->comptee || !seulConsommateur(debut - 1, bloc))
            break;
        --debut;
    }
    for (int i = debut; i <= b.ligneFin; ++i) {
        const EntreeCle *entree = origine.lignes[static_cast<std::size_t>(i)].entree;
        bool garder = false;
        if (entree) {
            switch (entree->cle) {
            case Cle::TailleTerrainX:
            case Cle::TailleTerrainY:
            case Cle::NbParamParObjet:
            case Cle::CibleCameraX:
            case Cle::CibleCameraY:
            case Cle::CibleCameraZ:
            case Cle::VitesseJoueur:
            case Cle::Sensivity:
            case Cle::FinJoueur: garder = true; break;
            default: garder = entree->comptee && !seulConsommateur(i, bloc); break;
            }
        }
        if (!garder)
            e.supprimee[static_cast<std::size_t>(i)] = 1;
    }
}

// The changed values of a block, each on the line that gave it when that
// line lies in the block's region and only this block takes it. False when
// one cannot, before any edit: the block is then written in full (or when
// a value cannot be written, with erreur set).
bool Ecrivain::ecrireBlocEnPlace(int bloc, Edition &e)
{
    const BlocLu &b = origine.blocs[static_cast<std::size_t>(bloc)];
    const int indice = modeleDuBloc[static_cast<std::size_t>(bloc)];
    const FicheObjet &voulue = modele[static_cast<std::size_t>(indice)]->getFiche();
    std::vector<std::pair<int, int>> poses;  // line, field
    for (int c = 0; c < nbChampsObjet; ++c) {
        if (memeValeur(valeurObjet(voulue, c), valeurObjet(b.fiche, c)))
            continue;
        const int w = b.ecrivains[static_cast<std::size_t>(c)];
        if (w < b.debutRegion || !seulConsommateur(w, bloc))
            return false;
        poses.emplace_back(w, c);
    }
    for (const auto &p : poses)
        if (!poser(e, p.first, valeurObjet(voulue, p.second), quoiObjet(indice, p.second)))
            return false;
    return true;
}

// Writes a block in full: every one of its 18 values in force from lines
// of its own region, so that no other block's line decides it. A line of
// the block that gives one keeps its place and takes the new value; the
// keys the block lacks come just before its "!NouvelObjet", where they set
// values without counting for any block (for N < 18 counted lines, the
// first 18 - N keys sit there). A block with no "!NouvelObjet" of its own
// (its count went on from the blocks before) gets one at the start of its
// region, followed by as many counted lines as the count brought in, so
// that its count stays nbParamParObjet.
bool Ecrivain::ecrireBlocComplet(int bloc, Edition &e)
{
    const BlocLu &b = origine.blocs[static_cast<std::size_t>(bloc)];
    const int indice = modeleDuBloc[static_cast<std::size_t>(bloc)];
    const FicheObjet &voulue = modele[static_cast<std::size_t>(indice)]->getFiche();
    const int q = b.ligneNouvelObjet;
    std::vector<QByteArray> manquantes;
    for (int c = 0; c < nbChampsObjet; ++c) {
        const Valeur v = valeurObjet(voulue, c);
        const int w = b.ecrivains[static_cast<std::size_t>(c)];
        const bool change = !memeValeur(v, valeurObjet(b.fiche, c));
        const bool dansLaRegion = w >= b.debutRegion;
        const bool apresNouvelObjet = dansLaRegion && w > q;
        // A line of the region before "!NouvelObjet" that others take too
        // stays as it is; the block gets a line of its own if it changes.
        if (apresNouvelObjet || (dansLaRegion && (!change || seulConsommateur(w, bloc)))) {
            if (change && !poser(e, w, v, quoiObjet(indice, c)))
                return false;
            continue;
        }
        QByteArray ligne;
        if (!ligneCle(c, v, quoiObjet(indice, c), ligne))
            return false;
        manquantes.push_back(ligne);
    }
    if (q >= 0) {
        auto &avant = e.avant[static_cast<std::size_t>(q)];
        avant.insert(avant.end(), manquantes.begin(), manquantes.end());
        return true;
    }
    const int aCompter = std::max(0, b.nbParam - b.compteesRegion);
    for (int c = 0; static_cast<int>(manquantes.size()) < aCompter; c = (c + 1) % nbChampsObjet) {
        QByteArray ligne;
        if (!ligneCle(c, valeurObjet(voulue, c), quoiObjet(indice, c), ligne))
            return false;
        manquantes.push_back(ligne);
    }
    const int nbAvant = static_cast<int>(manquantes.size()) - aCompter;
    auto &avant = e.avant[static_cast<std::size_t>(b.debutRegion)];
    avant.insert(avant.end(), manquantes.begin(), manquantes.begin() + nbAvant);
    avant.push_back("!NouvelObjet");
    avant.insert(avant.end(), manquantes.begin() + nbAvant, manquantes.end());
    return true;
}

// The player's changed values in place where only the player takes the
// line and it lies in the player's region; the others (and those the
// rounds found wrong) as lines just before its "!FinJoueur". When counted
// lines there would change a block's count, the player is written whole
// at the end of the text instead.
bool Ecrivain::ecrireJoueur(Edition &e)
{
    const FicheJoueur &voulue = joueur->getFicheJoueur();
    std::vector<std::pair<int, int>> poses;  // line, field
    for (int c = 0; c < nbChamps; ++c) {
        if (!champDuJoueur(c) || plan.champsJoueur[static_cast<std::size_t>(c)])
            continue;
        if (memeValeur(valeurJoueur(voulue, c), valeurJoueur(origine.joueur, c)))
            continue;
        const int w = origine.ecrivainsJoueur[static_cast<std::size_t>(c)];
        if (w >= origine.debutRegionJoueur && seulConsommateur(w, consommateurJoueur))
            poses.emplace_back(w, c);
        else
            plan.champsJoueur[static_cast<std::size_t>(c)] = 1;
    }
    std::vector<QByteArray> lignes;
    for (int c = 0; c < nbChamps; ++c) {
        if (!plan.champsJoueur[static_cast<std::size_t>(c)])
            continue;
        if (entree(Cle(int(Cle::NomObjet) + c)).comptee && !insertionJoueurSure) {
            plan.joueurAjoute = true;
            return ecrireJoueurAjoute(e);
        }
        QByteArray ligne;
        if (!ligneCle(c, valeurJoueur(voulue, c), quoiJoueur(c), ligne))
            return false;
        lignes.push_back(ligne);
    }
    for (const auto &p : poses)
        if (!poser(e, p.first, valeurJoueur(voulue, p.second), quoiJoueur(p.second)))
            return false;
    auto &avant = e.avant[static_cast<std::size_t>(origine.ligneJoueur)];
    avant.insert(avant.end(), lignes.begin(), lignes.end());
    return true;
}

// A whole player block at the end of the text: its "!FinJoueur" is the
// last, so its player is the one the map gives.
bool Ecrivain::ecrireJoueurAjoute(Edition &e)
{
    const FicheJoueur &voulue = joueur->getFicheJoueur();
    for (int c = 0; c < nbChamps; ++c) {
        if (!champDuJoueur(c))
            continue;
        QByteArray ligne;
        if (!ligneCle(c, valeurJoueur(voulue, c), quoiJoueur(c), ligne))
            return false;
        e.aLaFin.emplace_back(ligne, -1);
    }
    e.aLaFin.emplace_back("!FinJoueur", -1);
    return true;
}

// The objects added in the program, as blocks at the end of the text with
// the 18 keys in their usual order: with nbParamParObjet = N below 18, the
// first 18 - N before "!NouvelObjet"; above 18, keys repeated after the 18.
bool Ecrivain::ecrireNouveaux(Edition &e)
{
    int n = origine.nbParamFinal;
    const bool enTete = ancien.isEmpty();
    if (nouveaux.empty() && !enTete)
        return true;
    if (enTete || !origine.nbParamVu || n < 0 || n > nbParamEcrivableMax) {
        n = nbParamUsuel;
        e.aLaFin.emplace_back("nbParamParObjet=" + QByteArray::number(n), -1);
    }
    for (int indice : nouveaux) {
        const BlocObjet bloc = ecrireBlocObjet(modele[static_cast<std::size_t>(indice)]->getFiche(), indice, n);
        if (!bloc.ok()) {
            erreur = bloc.erreur;
            return false;
        }
        // Its "!FinObjet", the last line, builds the object.
        for (std::size_t i = 0; i + 1 < bloc.lignes.size(); ++i)
            e.aLaFin.emplace_back(bloc.lignes[i], -1);
        e.aLaFin.emplace_back(bloc.lignes.back(), indice);
    }
    return true;
}

bool Ecrivain::composer(Sortie &sortie)
{
    const std::size_t n = origine.lignes.size();
    Edition e;
    e.remplacee.assign(n, 0);
    e.valeurs.assign(n, QByteArray());
    e.avant.assign(n, {});
    e.apres.assign(n, {});
    e.supprimee.assign(n, 0);

    // 1. A world without text starts with its terrain.
    if (ancien.isEmpty()) {
        e.aLaFin.emplace_back("tailleTerrainX=" + QByteArray::number(monde.tailleTerrainX), -1);
        e.aLaFin.emplace_back("tailleTerrainY=" + QByteArray::number(monde.tailleTerrainY), -1);
    }
    // 2. The blocks of the old text: deleted, kept as they are, changed in
    // place or written in full.
    for (int k = 0; k < static_cast<int>(origine.blocs.size()); ++k) {
        const int indice = modeleDuBloc[static_cast<std::size_t>(k)];
        if (indice < 0) {
            supprimerBloc(k, e);
            continue;
        }
        if (!plan.complet[static_cast<std::size_t>(k)]) {
            if (ecrireBlocEnPlace(k, e))
                continue;
            if (!erreur.isEmpty())
                return false;
            plan.complet[static_cast<std::size_t>(k)] = 1;
        }
        if (!ecrireBlocComplet(k, e))
            return false;
    }
    // 3. Blocks the rounds found building an object that the world does
    // not have: nbParamParObjet is set out of reach around their "!FinObjet".
    for (const FinObjetLue &f : origine.fins)
        if (plan.neutralise[static_cast<std::size_t>(f.ligne)]) {
            e.avant[static_cast<std::size_t>(f.ligne)].push_back("nbParamParObjet=" +
                                                                 QByteArray::number(nbParamImpossible));
            e.apres[static_cast<std::size_t>(f.ligne)].push_back("nbParamParObjet=" + QByteArray::number(f.nbParam));
        }
    // 4. New objects, then the player.
    if (!ecrireNouveaux(e))
        return false;
    if (joueur) {
        if (origine.ligneJoueur < 0)
            plan.joueurAjoute = true;
        if (!(plan.joueurAjoute ? ecrireJoueurAjoute(e) : ecrireJoueur(e)))
            return false;
    }

    // 5. The text: every line of the old one that stays, as it was but for
    // a value, and the new lines with the text's usual line end.
    std::vector<int> etiquetteFin(n, -1);
    for (const BlocLu &b : origine.blocs)
        etiquetteFin[static_cast<std::size_t>(b.ligneFin)] =
            modeleDuBloc[static_cast<std::size_t>(&b - origine.blocs.data())];
    // The old text's byte-order mark stays before the first line.
    sortie.texte = ancien.left(origine.marque);
    auto emettre = [&](const QByteArray &octets, int etiquette, int ligneOrigine) {
        // The old text's last line may have no end: it gets one before more lines.
        if (sortie.texte.size() > origine.marque && !sortie.texte.endsWith('\n'))
            sortie.texte += sortie.texte.endsWith('\r') ? QByteArray("\n") : finDeLigne;
        sortie.texte += octets;
        sortie.etiquettes.push_back(etiquette);
        sortie.origines.push_back(ligneOrigine);
    };
    const char *base = ancien.constData();
    for (std::size_t i = 0; i < n; ++i) {
        const Ligne &l = origine.lignes[i];
        for (const QByteArray &nouvelle : e.avant[i])
            emettre(nouvelle + finDeLigne, -1, -1);
        if (!e.supprimee[i]) {
            if (e.remplacee[i])
                emettre(QByteArray(base + l.debut, l.valeur - l.debut) + (l.egal ? "" : "=") + e.valeurs[i] +
                            QByteArray(base + l.finChamp, l.finLigne - l.finChamp),
                        etiquetteFin[i], static_cast<int>(i));
            else
                emettre(QByteArray(base + l.debut, l.finLigne - l.debut), etiquetteFin[i], static_cast<int>(i));
        }
        for (const QByteArray &nouvelle : e.apres[i])
            emettre(nouvelle + finDeLigne, -1, -1);
    }
    for (const auto &nouvelle : e.aLaFin)
        emettre(nouvelle.first + finDeLigne, nouvelle.second, -1);
    return true;
}

// Reads the text composed back and compares it with the world. What it
// does not give yet goes into the plan (progres: the plan grew).
bool Ecrivain::verifier(const Sortie &sortie, bool &progres)
{
    const Lecture relue = lire(sortie.texte);
    if (relue.lignes.size() != sortie.etiquettes.size())
        return false;
    bool juste = true;
    std::vector<char> construit(modele.size(), 0);
    for (const FinObjetLue &f : relue.fins) {
        const int etiquette = sortie.etiquettes[static_cast<std::size_t>(f.ligne)];
        if (etiquette < 0) {
            if (f.bloc < 0)
                continue;
            // A block the world does not have builds an object.
            juste = false;
            const int o = sortie.origines[static_cast<std::size_t>(f.ligne)];
            if (o >= 0 && !plan.neutralise[static_cast<std::size_t>(o)]) {
                plan.neutralise[static_cast<std::size_t>(o)] = 1;
                progres = true;
            }
            continue;
        }
        if (f.bloc >= 0 &&
            relue.blocs[static_cast<std::size_t>(f.bloc)].fiche ==
                modele[static_cast<std::size_t>(etiquette)]->getFiche()) {
            construit[static_cast<std::size_t>(etiquette)] = 1;
            continue;
        }
        juste = false;
        const int k = blocDuModele[static_cast<std::size_t>(etiquette)];
        if (k >= 0 && !plan.complet[static_cast<std::size_t>(k)]) {
            plan.complet[static_cast<std::size_t>(k)] = 1;
            progres = true;
        }
    }
    if (std::find(construit.begin(), construit.end(), 0) != construit.end())
        juste = false;
    if (joueur) {
        const FicheJoueur &voulue = joueur->getFicheJoueur();
        if (relue.ligneJoueur < 0 || relue.joueur != voulue) {
            juste = false;
            bool nouveauChamp = false;
            if (relue.ligneJoueur >= 0 && !plan.joueurAjoute)
                for (int c = 0; c < nbChamps; ++c)
                    if (champDuJoueur(c) && !plan.champsJoueur[static_cast<std::size_t>(c)] &&
                        !memeValeur(valeurJoueur(voulue, c), valeurJoueur(relue.joueur, c))) {
                        plan.champsJoueur[static_cast<std::size_t>(c)] = 1;
                        nouveauChamp = true;
                    }
            if (nouveauChamp) {
                progres = true;
            } else if (!plan.joueurAjoute) {
                // Its lines are all before its "!FinJoueur" and it still
                // reads wrong: a whole block at the end.
                plan.joueurAjoute = true;
                progres = true;
            }
        }
    }
    if (ancien.isEmpty() && (relue.tailleX != monde.tailleTerrainX || relue.tailleY != monde.tailleTerrainY))
        juste = false;
    return juste;
}

TexteCarte Ecrivain::ecrire()
{
    TexteCarte resultat;
    for (int tour = 0; tour < toursMax; ++tour) {
        Sortie sortie;
        if (!composer(sortie)) {
            resultat.erreur = erreur;
            return resultat;
        }
        bool progres = false;
        if (verifier(sortie, progres)) {
            resultat.texte = sortie.texte;
            return resultat;
        }
        if (!progres) {
            // Last resort: every block with its 18 values of its own.
            if (std::find(plan.complet.begin(), plan.complet.end(), 0) == plan.complet.end())
                break;
            std::fill(plan.complet.begin(), plan.complet.end(), 1);
        }
    }
    resultat.erreur = QString::fromUtf8("La carte écrite ne se relit pas comme le monde : "
                                        "elle n'est pas enregistrée.");
    return resultat;
}

} // namespace

QByteArray texteReelCarte(float valeur)
{
    if (!std::isfinite(valeur))
        return QByteArray();
    // The shortest text that gives the float back; the map reads a real as
    // a double rounded to float, which the text is checked against, with
    // the float's exact value (17 digits of a double) as the fallback.
    char texte[64];
    const std::to_chars_result r = std::to_chars(texte, texte + sizeof texte - 1, valeur);
    *r.ptr = '\0';
    if (relitReel(texte, valeur))
        return QByteArray(texte);
    for (int chiffres : {9, 17}) {
        std::snprintf(texte, sizeof texte, "%.*g", chiffres, static_cast<double>(valeur));
        if (relitReel(texte, valeur))
            return QByteArray(texte);
    }
    return QByteArray();
}

BlocObjet ecrireBlocObjet(const FicheObjet &fiche, int indice, int nbParam)
{
    BlocObjet bloc;
    const int n = std::clamp(nbParam, 0, nbParamEcrivableMax);
    std::vector<QByteArray> cles;
    for (int c = 0; static_cast<int>(cles.size()) < std::max(n, nbChampsObjet); c = (c + 1) % nbChampsObjet) {
        QByteArray octets;
        const QString raison = ecrireValeur(valeurObjet(fiche, c), octets);
        if (!raison.isEmpty()) {
            bloc.erreur = refusValeur(quoiObjetFiche(fiche, indice, c), raison);
            return bloc;
        }
        cles.push_back(nomCle(c) + '=' + octets);
    }
    const auto nbAvant = static_cast<std::ptrdiff_t>(std::max(0, nbChampsObjet - n));
    bloc.lignes.assign(cles.begin(), cles.begin() + nbAvant);
    bloc.lignes.emplace_back("!NouvelObjet");
    bloc.lignes.insert(bloc.lignes.end(), cles.begin() + nbAvant, cles.end());
    bloc.lignes.emplace_back("!FinObjet");
    return bloc;
}

TexteCarte ecrireCarte(const Monde &monde)
{
    Ecrivain ecrivain(monde);
    return ecrivain.ecrire();
}

namespace {

// The reason a file could not be opened for writing, in French.
QString raisonOuverture(const QString &chemin, const QFileDevice &f)
{
    const QFileInfo info(chemin);
    const QFileInfo dossier(info.absolutePath());
    if (!dossier.exists())
        return QString::fromUtf8("le dossier %1 n'existe pas (%2)").arg(dossier.filePath(), f.errorString());
    if (!dossier.isDir())
        return QString::fromUtf8("%1 n'est pas un dossier (%2)").arg(dossier.filePath(), f.errorString());
    if (info.exists() && !info.isWritable())
        return QString::fromUtf8("le fichier est en lecture seule (%1)").arg(f.errorString());
    if (!dossier.isWritable())
        return QString::fromUtf8("le dossier %1 n'accepte pas l'écriture (%2)").arg(dossier.filePath(), f.errorString());
    return QString::fromUtf8("ouverture impossible (%1)").arg(f.errorString());
}

// The rights a copy of a file takes: its owner's, group's and others' (not
// what the current user may do, which Qt reports beside them).
QFileDevice::Permissions droitsDe(const QFileInfo &info)
{
    return info.permissions() & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                 QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                 QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

// Writes octets under chemin at once, with the rights 'droits': a complete
// temporary file beside it takes the name. A link at chemin is replaced,
// never written through (QSaveFile alone writes at the link's target,
// which may lie anywhere). The reason on failure.
QString ecrireAtomique(const QString &chemin, const QByteArray &octets, QFileDevice::Permissions droits)
{
    if (QFileInfo(chemin).isSymLink() && !QFile::remove(chemin))
        return QString::fromUtf8("le lien symbolique %1 ne se remplace pas").arg(QFileInfo(chemin).fileName());
    QSaveFile f(chemin);
    if (!f.open(QIODevice::WriteOnly))
        return raisonOuverture(chemin, f);
    if (!f.setPermissions(droits)) {
        const QString raison = f.errorString();
        f.cancelWriting();
        return QString::fromUtf8("ses droits ne se posent pas (%1)").arg(raison);
    }
    if (f.write(octets) != octets.size()) {
        const QString raison = f.errorString();
        f.cancelWriting();
        return QString::fromUtf8("l'écriture a échoué, le disque est peut-être plein (%1)").arg(raison);
    }
    if (!f.commit())
        return QString::fromUtf8("l'écriture a échoué, le disque est peut-être plein (%1)").arg(f.errorString());
    return QString();
}

} // namespace

ResultatEnregistrement enregistrerCarte(const QString &chemin, const QByteArray &texte)
{
    const QFileInfo info(chemin);
    const QString copie = chemin + QLatin1Char('~');
    ResultatEnregistrement resultat;
    auto echec = [&](const QString &raison) {
        resultat.erreur =
            QString::fromUtf8("Impossible d'enregistrer la carte %1 : %2").arg(info.fileName(), raison);
        journal() << "----->ERREUR 01 ; Enregistrement de la carte" << chemin << ": FAILED,"
                  << raison.toUtf8().constData();
        return resultat;
    };

    // 1. The old map, whose bytes and rights the copy keeps. A link is not
    // written through: where it leads may lie outside the world's folder.
    if (info.isSymLink())
        return echec(QString::fromUtf8("ce chemin est un lien symbolique, à travers lequel l'enregistrement "
                                       "n'écrit pas (il peut mener hors du dossier du monde)"));
    if (info.isDir())
        return echec(QString::fromUtf8("ce chemin est celui d'un dossier"));
    // A pipe or a device would never answer or never end: only a regular
    // file is read and replaced.
    if (info.exists() && !info.isFile())
        return echec(QString::fromUtf8("ce chemin n'est pas celui d'un fichier ordinaire (tube, périphérique ou socket)"));
    const bool ancienneCarte = info.exists();
    QByteArray ancien;
    if (ancienneCarte) {
        QFile f(chemin);
        if (f.open(QIODevice::ReadOnly))
            ancien = f.readAll();
        if (!f.isOpen() || f.error() != QFileDevice::NoError)
            return echec(QString::fromUtf8("l'ancienne carte ne se lit pas pour en garder une copie (%1)")
                             .arg(f.errorString()));
    }

    // 2. The new text, in full, beside the map; nothing replaced yet.
    QSaveFile nouvelle(chemin);
    if (!nouvelle.open(QIODevice::WriteOnly))
        return echec(raisonOuverture(chemin, nouvelle));
    if (nouvelle.write(texte) != texte.size()) {
        const QString raison = nouvelle.errorString();
        nouvelle.cancelWriting();
        return echec(QString::fromUtf8("l'écriture a échoué, le disque est peut-être plein (%1)").arg(raison));
    }

    // 3. The copy of the old map, then the new one in its place. When the
    // map then fails, an old copy read whole is put back as it was; one
    // that was a link or could not be read is not, and the new copy (the
    // map's bytes) stays.
    const QFileInfo infoCopie(copie);
    const bool copieExistait = infoCopie.exists() || infoCopie.isSymLink();
    bool copieLue = false;
    QByteArray octetsCopie;
    const QFileDevice::Permissions droitsCopie = droitsDe(infoCopie);
    if (ancienneCarte) {
        if (!infoCopie.isSymLink() && infoCopie.isFile()) {
            QFile f(copie);
            if (f.open(QIODevice::ReadOnly)) {
                octetsCopie = f.readAll();
                copieLue = f.error() == QFileDevice::NoError;
            }
        }
        const QString raison = ecrireAtomique(copie, ancien, droitsDe(info));
        if (!raison.isEmpty()) {
            nouvelle.cancelWriting();
            return echec(QString::fromUtf8("la copie de l'ancienne carte %1 ne s'écrit pas : %2")
                             .arg(infoCopie.fileName(), raison));
        }
    }
    if (!nouvelle.commit()) {
        const QString raison = nouvelle.errorString();
        if (ancienneCarte) {
            if (copieLue)
                ecrireAtomique(copie, octetsCopie, droitsCopie);
            else if (!copieExistait)
                QFile::remove(copie);
        }
        return echec(QString::fromUtf8("le remplacement de l'ancienne carte a échoué (%1)").arg(raison));
    }
    journal() << "+ Enregistrement de la carte" << chemin << ": OK";
    return resultat;
}
