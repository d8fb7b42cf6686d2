// Checks a world the way the program reads it, without a window: what it
// refuses (objects it will not draw, blocks it does not build, pictures it
// cannot load) and what it accepts but a world maker most likely did not mean.
#include "verification.h"

#include "chargeurcarte.h"
#include "journal.h"
#include "objet.h"
#include "personnage.h"

#include <QFileInfo>
#include <QImage>
#include <QSet>

#include <cmath>

namespace {

bool fichierAbsent(const QString &fichier)
{
    return !QFileInfo::exists(fichier);
}

// 1. What the program refuses of one object (or the player): its mesh, its
// texture, with what the loader found (the mesh's line at fault and why).
Refus refusDe(const Objet &o, bool estJoueur, Refus::Genre genre, const QString &fichier, int numeroErreur)
{
    Refus r;
    r.genre = genre;
    r.objet = o.getNomObjet();
    r.estJoueur = estJoueur;
    r.fichier = fichier;
    r.numeroErreur = numeroErreur;
    return r;
}

void refusDeLObjet(const Objet &o, bool estJoueur, RapportMonde &rapport)
{
    if (!o.getMeshCharge()) {
        const DiagnosticMesh &d = o.getDiagnosticMesh();
        Refus r = refusDe(o, estJoueur, Refus::Mesh, o.getFichierMesh(), d.numeroErreur);
        r.fichierAbsent = r.numeroErreur == 3 && fichierAbsent(r.fichier);
        r.ligne = d.ligne;
        r.raison = d.raison;
        rapport.refus.append(r);
    }
    if (!o.getTextureChargee()) {
        Refus r = refusDe(o, estJoueur, Refus::Texture, o.getFichierTexture(), 2);
        r.fichierAbsent = fichierAbsent(r.fichier);
        rapport.refus.append(r);
    }
}

// 2. A collision box that is not a box. The player's box always takes part
// in the tests, an object's only when it has one.
void avertirBoite(const Objet &o, bool estJoueur, RapportMonde &rapport)
{
    if (!(estJoueur || o.getPossedeCollisionBox()) || !boiteDegeneree(o.getDiagCollisionBox()))
        return;
    Avertissement a;
    a.genre = Avertissement::BoiteDegeneree;
    a.objet = o.getNomObjet();
    a.estJoueur = estJoueur;
    a.coinMax = o.getDiagCollisionBox();
    rapport.avertissements.append(a);
}

// 3. A texture OpenGL gets rescaled; each file once, under its first user.
void avertirTexture(const Objet &o, bool estJoueur, QSet<QString> &vues, RapportMonde &rapport)
{
    if (!o.getTextureChargee() || vues.contains(o.getFichierTexture()))
        return;
    vues.insert(o.getFichierTexture());
    const QImage &image = o.getImageTexture();
    if (estPuissanceDeDeux(image.width()) && estPuissanceDeDeux(image.height()))
        return;
    Avertissement a;
    a.genre = Avertissement::ImageRedimensionnee;
    a.objet = o.getNomObjet();
    a.estJoueur = estJoueur;
    a.fichier = o.getFichierTexture();
    a.largeur = image.width();
    a.hauteur = image.height();
    rapport.avertissements.append(a);
}

// The span an object occupies for the area check: its collision box, or its
// position alone when it has none.
void etendue(const Objet &o, Vecteur &coinMin, Vecteur &coinMax)
{
    coinMin = o.getPosition();
    coinMax = o.getPosition();
    if (!o.getPossedeCollisionBox())
        return;
    const Vecteur extremite = o.getPosition() + o.getDiagCollisionBox();
    coinMin = Vecteur(std::fmin(coinMin.x, extremite.x), std::fmin(coinMin.y, extremite.y),
                      std::fmin(coinMin.z, extremite.z));
    coinMax = Vecteur(std::fmax(coinMax.x, extremite.x), std::fmax(coinMax.y, extremite.y),
                      std::fmax(coinMax.z, extremite.z));
}

// 4. What the map loader did not take, from its records. A file it could not
// read at all is not one: the report tells it as a map not read.
void refusDeLaCarte(const Carte &carte, RapportMonde &rapport)
{
    for (const RefusCarte &rc : carte.refus) {
        Refus r;
        r.numeroErreur = rc.numeroErreur;
        r.ligne = rc.ligne;
        r.cle = rc.cle;
        r.raison = rc.texte;
        switch (rc.genre) {
        case RefusCarte::NombreParametres:
        case RefusCarte::NombreMaximum:
            r.genre = Refus::BlocCarte;
            break;
        case RefusCarte::ValeurCoupee:
            r.genre = Refus::ValeurCoupee;
            break;
        case RefusCarte::LectureInterrompue:
            r.genre = Refus::LectureInterrompue;
            break;
        case RefusCarte::FichierIllisible:
            continue;
        }
        rapport.refus.append(r);
    }
}

// The report of a map just read.
RapportMonde rapportDe(Carte &carte, const QString &fichierCarte)
{
    // 1. The world as loaded, then what the map loader refused.
    RapportMonde rapport = verifierCarte(carte);
    rapport.fichierCarte = fichierCarte;
    rapport.carteLue = carte.fichierOuvert;
    refusDeLaCarte(carte, rapport);

    // 2. What the views and the weapon read, once the map could be read.
    if (rapport.carteLue)
        verifierFichiersVue(rapport);
    return rapport;
}

} // namespace

int RapportMonde::nbObjetsRefuses() const
{
    // An object refused for its mesh and for its texture counts once.
    QSet<QString> cles;
    for (const Refus &r : refus)
        if (r.genre == Refus::Mesh || r.genre == Refus::Texture)
            cles.insert((r.estJoueur ? QStringLiteral("J") : QStringLiteral("O")) + r.objet);
    return cles.size();
}

bool estPuissanceDeDeux(int n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

bool joueurDansLaBoite(const Personnage &joueur, const Objet &objet)
{
    return objet.getPossedeCollisionBox()
        && Personnage::collisionBoites(joueur.getPosition(), joueur.getDiagCollisionBox(),
                                       objet.getPosition(), objet.getDiagCollisionBox());
}

bool sortDeLaZone(Vecteur coinMin, Vecteur coinMax, int tailleTerrainX, int tailleTerrainY)
{
    const float maxX = regles::limiteTerrain(tailleTerrainX);
    const float maxY = regles::limiteTerrain(tailleTerrainY);
    // Written as negations: a NaN coordinate is outside.
    return !(coinMin.x >= 0.0f) || !(coinMin.y >= 0.0f) || !(coinMax.x <= maxX)
        || !(coinMax.y <= maxY);
}

bool boiteDegeneree(Vecteur taille)
{
    return !(taille.x > 0.0f) || !(taille.y > 0.0f) || !(taille.z > 0.0f);
}

bool vueVerticale(const Personnage &joueur)
{
    // The first tick walks along this direction's x and y, and keeps the
    // sideways vector at zero while the view is vertical.
    const Vecteur d = joueur.getDirection();
    return d.x == 0.0f && d.y == 0.0f && d.z != 0.0f;
}

RapportMonde verifierCarte(const Carte &carte)
{
    RapportMonde rapport;
    rapport.tailleTerrainX = carte.monde.tailleTerrainX;
    rapport.tailleTerrainY = carte.monde.tailleTerrainY;
    rapport.nbObjets = carte.monde.nbObjets();
    QSet<QString> texturesVues;

    // 1. Each object in map order: refusals, its faces, its box, its texture,
    // and whether it reaches out of the area the player can stand in.
    for (int i = 0; i < carte.monde.nbObjets(); ++i) {
        const Objet *o = carte.monde.objet(i);
        if (!o)
            continue;
        refusDeLObjet(*o, false, rapport);
        if (o->getMeshCharge())
            rapport.nbFaces += o->getNbFaces();
        avertirBoite(*o, false, rapport);
        avertirTexture(*o, false, texturesVues, rapport);
        Vecteur coinMin, coinMax;
        etendue(*o, coinMin, coinMax);
        if (sortDeLaZone(coinMin, coinMax, carte.monde.tailleTerrainX, carte.monde.tailleTerrainY)) {
            Avertissement a;
            a.genre = Avertissement::HorsDeLaZone;
            a.objet = o->getNomObjet();
            a.coinMin = coinMin;
            a.coinMax = coinMax;
            rapport.avertissements.append(a);
        }
    }

    // 2. The player: the same for its mesh, texture and box, then where it
    // starts and where it looks.
    const Personnage *joueur = carte.monde.joueur.get();
    if (!joueur)
        return rapport;
    rapport.joueurPresent = true;
    rapport.positionJoueur = joueur->getPosition();
    rapport.cibleCamera = joueur->getCibleCamera();
    refusDeLObjet(*joueur, true, rapport);
    if (joueur->getMeshCharge())
        rapport.nbFaces += joueur->getNbFaces();
    avertirBoite(*joueur, true, rapport);
    avertirTexture(*joueur, true, texturesVues, rapport);

    for (int i = 0; i < carte.monde.nbObjets(); ++i) {
        const Objet *o = carte.monde.objet(i);
        if (!o || !joueurDansLaBoite(*joueur, *o))
            continue;
        Avertissement a;
        a.genre = Avertissement::JoueurDansUneBoite;
        a.objet = o->getNomObjet();
        a.coinMin = o->getPosition();
        a.coinMax = o->getPosition() + o->getDiagCollisionBox();
        rapport.avertissements.append(a);
    }

    if (vueVerticale(*joueur)) {
        Avertissement a;
        a.genre = Avertissement::VueVerticale;
        const Vecteur oeil = regles::pointOeil(joueur->getPosition());
        const Vecteur cible = joueur->getCibleCamera();
        a.surOeil = cible.x == oeil.x && cible.y == oeil.y && cible.z == oeil.z;
        a.coinMin = oeil;
        rapport.avertissements.append(a);
    }
    return rapport;
}

void verifierFichiersVue(RapportMonde &rapport)
{
    // 1. The views' pictures, loaded as the views load them.
    for (const char *nom : regles::imagesVue) {
        const QString fichier = QLatin1String(nom);
        QImage image;
        if (QFileInfo(fichier).isDir() || !image.load(fichier, "PNG")) {
            journal() << "----->ERREUR 02 ; Chargement textureGun = FAILED";
            Refus r;
            r.genre = Refus::ImageVue;
            r.fichier = fichier;
            r.numeroErreur = 2;
            r.fichierAbsent = fichierAbsent(fichier);
            rapport.refus.append(r);
            continue;
        }
        if (!estPuissanceDeDeux(image.width()) || !estPuissanceDeDeux(image.height())) {
            Avertissement a;
            a.genre = Avertissement::ImageRedimensionnee;
            a.fichier = fichier;
            a.largeur = image.width();
            a.hauteur = image.height();
            rapport.avertissements.append(a);
        }
    }

    // 2. The shot's sound: a file the weapon would not hand to the player is
    // silently skipped at every shot.
    const QFileInfo son{QString::fromLatin1(regles::sonDuTir)};
    if (!son.isFile() || !son.isReadable()) {
        Avertissement a;
        a.genre = Avertissement::SonAbsent;
        a.fichier = QLatin1String(regles::sonDuTir);
        rapport.avertissements.append(a);
    }
}

RapportMonde verifierMonde(const QString &fichierCarte)
{
    // The map, read by the program's loader, which builds every object and
    // the player and writes the usual lines.
    Carte carte = chargerCarte(fichierCarte);
    return rapportDe(carte, fichierCarte);
}

RapportMonde verifierMonde(QIODevice &source, const QString &fichierCarte)
{
    Carte carte = lireCarte(source);
    return rapportDe(carte, fichierCarte);
}
