#include "chargeurcarte.h"

#include "journal.h"
#include "lecturefichier.h"
#include "marqueordre.h"
#include "nombres.h"
#include "reglescarte.h"

#include <QFile>
#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

// The map is read as bytes: lines are cut at '\n' (a '\r' before it is
// dropped, a UTF-8 byte-order mark before the first one too), a line
// starting with '#' is a comment, and every other line is
// cut at '=' into key, value and ignored further fields. Keys and numbers are
// ASCII; text values are decoded with the local 8-bit codec. One set of
// current values is overwritten by the key lines and read by the markers.

namespace {

using namespace reglescarte;

static_assert(Carte::longueurValeurMax == reglescarte::longueurValeurMax, "one limit for the loader and its rules");

// Why the loader refuses something, as its log line and its record say it.
const char *const texteNombreParametres = "nombre parametre incorrect";
const char *const texteLectureInterrompue = "Lecture du fichier map interrompue : la suite du fichier est perdue";
const char *const texteFichierIllisible = "Chargement du fichier map : FAILED";

QString texteValeurCoupee()
{
    return QString::fromUtf8("Valeur trop longue, coupée à %1 octets").arg(Carte::longueurValeurMax);
}

// Writes the log line of a refusal of the map and keeps the same in the
// Carte: "Erreur 01 : Erreur chargement Objet, <texte>" for a block,
// "----->ERREUR 01 ; Chargement du fichier map : FAILED, <texte>" for a file
// refused, "----->ERREUR 01 ; <texte>" for the rest, then ": <cle>" when a
// key is concerned.
void refuser(Carte &carte, RefusCarte::Genre genre, int ligne, const QString &cle, const QString &texte)
{
    const bool bloc = genre == RefusCarte::NombreParametres;
    const QByteArray octets = texte.toUtf8();
    Journal message = journal();
    message << (bloc ? "Erreur 01 : Erreur chargement Objet," : "----->ERREUR 01 ;");
    if (genre == RefusCarte::FichierRefuse)
        message << (QByteArray(texteFichierIllisible) + ',').constData();
    message << octets.constData();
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

    ValeursCourantes valeurs;
};

void LecteurCarte::lireLigne(const char *debut, const char *fin)
{
    ++numeroLigne;
    if (numeroLigne == 1)
        debut = sauterMarqueOrdre(debut, fin);
    const LigneCarte ligne = couperLigne(debut, fin);
    if (!ligne.entree)
        return;
    // Markers ignore their value: nothing of theirs is lost.
    if (ligne.coupee && !estMarqueur(ligne.entree->cle))
        refuser(carte, RefusCarte::ValeurCoupee, numeroLigne,
                QString::fromLatin1(ligne.entree->nom.data(), static_cast<int>(ligne.entree->nom.size())),
                texteValeurCoupee());

    switch (ligne.entree->cle) {
    case Cle::TailleTerrainX:
        carte.monde.tailleTerrainX = lireEntier(ligne.valeur, ligne.finValeur);
        tailleXLue = true;
        break;
    case Cle::TailleTerrainY:
        carte.monde.tailleTerrainY = lireEntier(ligne.valeur, ligne.finValeur);
        tailleYLue = true;
        break;
    case Cle::FinObjet: finObjet(); break;
    case Cle::FinJoueur: finJoueur(); break;
    default: valeurs.lire(ligne); break;
    }
}

void LecteurCarte::finObjet()
{
    // compteurParam keeps its value: only "!NouvelObjet" resets it.
    if (!valeurs.compteJuste()) {
        refuser(carte, RefusCarte::NombreParametres, numeroLigne, QString(),
                QString::fromUtf8(texteNombreParametres));
        return;
    }
    auto objet = std::make_unique<Objet>(valeurs.ficheObjet());
    lectures.charger(*objet);
    objet->setOrigineCarte(carte.monde.nbObjets(), carte.monde.numeroTexte);
    carte.monde.objets.push_back(std::move(objet));
}

void LecteurCarte::finJoueur()
{
    // A later player replaces the earlier one, which nothing else holds yet.
    const ValeursCourantes &v = valeurs;
    auto nouveau = std::make_unique<Personnage>(v.isVisible, v.position, v.cibleCamera, v.orientation,
                                                v.possedeCollisionBox, v.diagCollisionBox,
                                                v.rotation90degCollisionBox, v.vitesseJoueur, v.sensivity,
                                                v.fichierMesh, v.fichierTexture, v.isTextureUVmap);
    lectures.charger(*nouveau);
    carte.monde.joueur = std::move(nouveau);
}

void LecteurCarte::terminer()
{
    lectures.finCarte();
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
    QFile f;
    Carte carte;
    // A folder fails like a missing file; a file that is not a regular one,
    // or too large, is refused unread.
    const Empechement empechement = ouvrirFichierOrdinaire(f, fichier, Carte::tailleMax);
    if (empechement == Empechement::Aucun) {
        carte = lireCarte(f, lectures);
        f.close();
    } else if (empechement == Empechement::Illisible) {
        refuser(carte, RefusCarte::FichierIllisible, 0, QString(), QString::fromUtf8(texteFichierIllisible));
    } else {
        refuser(carte, RefusCarte::FichierRefuse, 0, QString(), texteEmpechement(empechement, Carte::tailleMax));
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
        // One byte past the limit is enough to know the source is too large.
        const qint64 place = Carte::tailleMax + 1 - qint64(carte.monde.texteCarte.size());
        const qint64 lus = source.read(bloc.data(), std::min(static_cast<qint64>(bloc.size()), place));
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
        if (qint64(carte.monde.texteCarte.size()) + lus > Carte::tailleMax) {
            // Nothing of it is kept: what was built from its start goes.
            Carte refusee;
            refuser(refusee, RefusCarte::FichierRefuse, 0, QString(),
                    texteEmpechement(Empechement::TropGrand, Carte::tailleMax));
            return refusee;
        }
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
