// Checks a world the way the program reads it, without a window: what it
// refuses (objects it will not draw, blocks it does not build, pictures it
// cannot load) and what it accepts but a world maker most likely did not mean.
#include "verification.h"

#include "chargeurcarte.h"
#include "imagesvue.h"
#include "journal.h"
#include "lecturefichier.h"
#include "lectures.h"
#include "monde.h"
#include "objet.h"
#include "personnage.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <utility>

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
    r.pasOrdinaire = estFichierSpecial(fichier);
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
        r.raison = o.getRaisonTexture();
        rapport.refus.append(r);
    }
    // What its material library gave it that it cannot use (its faces show white).
    if (!o.getMateriaux())
        return;
    const MateriauxObjet &m = *o.getMateriaux();
    for (const DefautMateriau &d : m.defauts) {
        Refus r = refusDe(o, estJoueur, Refus::Materiaux, d.fichier, 2);
        r.ligne = d.ligne;
        r.materiau = d.materiau;
        r.fichierAbsent = d.fichierAbsent;
        switch (d.genre) {
        case DefautMateriau::BibliothequeIllisible:
            break;
        case DefautMateriau::ImageIllisible:
            r.genre = Refus::ImageMateriau;
            r.fichier = m.bibliotheque.fichier;
            r.autreFichier = d.fichier;
            r.pasOrdinaire = estFichierSpecial(d.fichier);
            r.raison = d.raison;
            break;
        case DefautMateriau::MateriauInconnu:
            r.genre = Refus::MateriauInconnu;
            r.autreFichier = m.bibliotheque.fichier;
            break;
        case DefautMateriau::OpaciteIgnoree:
            continue;  // a warning (avertirMateriaux)
        }
        rapport.refus.append(r);
    }
}

// 2. A collision box that is not a box. The player's box always takes part
// in the tests, an object's only when it has one.
void avertirBoite(const QString &nom, bool estJoueur, bool compte, Vecteur boite,
                  QList<Avertissement> &liste)
{
    if (!compte || !boiteDegeneree(boite))
        return;
    Avertissement a;
    a.genre = Avertissement::BoiteDegeneree;
    a.objet = nom;
    a.estJoueur = estJoueur;
    a.coinMax = boite;
    liste.append(a);
}

// 3. The picture an object uses, when OpenGL gets it rescaled.
void avertirTexture(const Objet &o, const QString &fichier, bool estJoueur, QList<Avertissement> &liste)
{
    if (!o.getTextureChargee())
        return;
    const QImage &image = o.getImageTexture();
    if (estPuissanceDeDeux(image.width()) && estPuissanceDeDeux(image.height()))
        return;
    Avertissement a;
    a.genre = Avertissement::ImageRedimensionnee;
    a.objet = o.getNomObjet();
    a.estJoueur = estJoueur;
    a.fichier = fichier;
    a.largeur = image.width();
    a.hauteur = image.height();
    liste.append(a);
}

// 3b. What an object's material library gives that the drawing does not
// show as written: an opacity below 1, a picture OpenGL gets rescaled; and a
// picture named from outside the world's folder, which the world copied
// elsewhere loses.
void avertirMateriaux(const Objet &o, bool estJoueur, QList<Avertissement> &liste)
{
    if (!o.getMateriaux())
        return;
    const MateriauxObjet &m = *o.getMateriaux();
    for (const Materiau &materiau : m.bibliotheque.materiaux) {
        if (materiau.image.isEmpty() || !horsDuMonde(materiau.image))
            continue;
        Avertissement a;
        a.genre = Avertissement::ImageHorsDuMonde;
        a.objet = o.getNomObjet();
        a.estJoueur = estJoueur;
        a.fichier = m.bibliotheque.fichier;
        a.ligne = materiau.ligneImage;
        a.materiau = materiau.nom;
        a.autreFichier = materiau.image;
        liste.append(a);
    }
    for (const DefautMateriau &d : m.defauts) {
        if (d.genre != DefautMateriau::OpaciteIgnoree)
            continue;
        Avertissement a;
        a.genre = Avertissement::OpaciteIgnoree;
        a.objet = o.getNomObjet();
        a.estJoueur = estJoueur;
        a.fichier = d.fichier;
        a.ligne = d.ligne;
        a.materiau = d.materiau;
        liste.append(a);
    }
    const std::vector<Materiau> &materiaux = m.bibliotheque.materiaux;
    for (std::size_t i = 0; i < materiaux.size() && i < m.images.size(); ++i) {
        const QImage &image = m.images[i];
        if (materiaux[i].image.isEmpty() || image.isNull() ||
            (estPuissanceDeDeux(image.width()) && estPuissanceDeDeux(image.height())))
            continue;
        bool dejaDit = false;
        for (const Avertissement &autre : liste)
            dejaDit = dejaDit || (autre.genre == Avertissement::ImageRedimensionnee && autre.fichier == materiaux[i].image);
        if (dejaDit)
            continue;
        Avertissement a;
        a.genre = Avertissement::ImageRedimensionnee;
        a.objet = o.getNomObjet();
        a.estJoueur = estJoueur;
        a.fichier = materiaux[i].image;
        a.largeur = image.width();
        a.hauteur = image.height();
        liste.append(a);
    }
}

// The span an object occupies for the area check: its collision box, or its
// position alone when it has none.
void etendue(const FicheObjet &f, Vecteur &coinMin, Vecteur &coinMax)
{
    coinMin = f.position;
    coinMax = f.position;
    if (!f.possedeCollisionBox)
        return;
    const Vecteur extremite = f.position + boiteSelonFiche(f.diagCollisionBox, f.rotation90degCollisionBox);
    coinMin = Vecteur(std::fmin(coinMin.x, extremite.x), std::fmin(coinMin.y, extremite.y),
                      std::fmin(coinMin.z, extremite.z));
    coinMax = Vecteur(std::fmax(coinMax.x, extremite.x), std::fmax(coinMax.y, extremite.y),
                      std::fmax(coinMax.z, extremite.z));
}

// 4. An object reaching out of the area the player can stand in.
void avertirZone(const FicheObjet &f, const Monde &monde, QList<Avertissement> &liste)
{
    Vecteur coinMin, coinMax;
    etendue(f, coinMin, coinMax);
    if (!sortDeLaZone(coinMin, coinMax, monde.tailleTerrainX, monde.tailleTerrainY))
        return;
    Avertissement a;
    a.genre = Avertissement::HorsDeLaZone;
    a.objet = f.nomObjet;
    a.coinMin = coinMin;
    a.coinMax = coinMax;
    liste.append(a);
}

// 5. The player starting in an object's box; the warning names the box.
void avertirJoueurDans(const FicheJoueur &joueur, const FicheObjet &f, QList<Avertissement> &liste)
{
    if (!joueurDansLaBoite(joueur, f))
        return;
    Avertissement a;
    a.genre = Avertissement::JoueurDansUneBoite;
    a.objet = f.nomObjet;
    a.coinMin = f.position;
    a.coinMax = f.position + boiteSelonFiche(f.diagCollisionBox, f.rotation90degCollisionBox);
    liste.append(a);
}

// 6. The player's view starting vertical.
void avertirVueVerticale(const FicheJoueur &joueur, QList<Avertissement> &liste)
{
    if (!vueVerticale(joueur))
        return;
    Avertissement a;
    a.genre = Avertissement::VueVerticale;
    const Vecteur oeil = regles::pointOeil(joueur.position);
    const Vecteur cible = joueur.cibleCamera;
    a.surOeil = cible.x == oeil.x && cible.y == oeil.y && cible.z == oeil.z;
    a.coinMin = oeil;
    a.coinMax = cible;
    liste.append(a);
}

// What an object is warned about on its own, the player aside: 2, 3, 4.
QList<Avertissement> avertissementsPropres(const Monde &monde, const Objet &o)
{
    const FicheObjet &f = o.getFiche();
    QList<Avertissement> liste;
    avertirBoite(f.nomObjet, false, f.possedeCollisionBox,
                 boiteSelonFiche(f.diagCollisionBox, f.rotation90degCollisionBox), liste);
    avertirTexture(o, f.fichierTexture, false, liste);
    avertirMateriaux(o, false, liste);
    avertirZone(f, monde, liste);
    return liste;
}

// A whole check tells a rescaled picture, and a library's line (an ignored
// opacity, a picture outside the world), once, under the first object that
// uses it: the warnings of one object go into the report but for a picture
// or a library line already told, which are told from now on.
void garderAvertissements(const QList<Avertissement> &liste, const Objet &o, const QString &fichierTexture,
                          QSet<QString> &vues, RapportMonde &rapport)
{
    for (const Avertissement &a : liste) {
        QString cle;
        if (a.genre == Avertissement::ImageRedimensionnee)
            cle = a.fichier;
        else if (a.genre == Avertissement::OpaciteIgnoree || a.genre == Avertissement::ImageHorsDuMonde)
            cle = a.fichier + QLatin1Char(':') + QString::number(a.ligne);
        if (!cle.isEmpty() && vues.contains(cle))
            continue;
        rapport.avertissements.append(a);
        if (!cle.isEmpty())
            vues.insert(cle);
    }
    if (o.getTextureChargee())
        vues.insert(fichierTexture);
}

// The materials of an object's library, counted once for each library.
void compterMateriaux(const Objet &o, QSet<QString> &bibliotheques, RapportMonde &rapport)
{
    if (!o.getMateriaux())
        return;
    const BibliothequeMateriaux &b = o.getMateriaux()->bibliotheque;
    const QString cle = QFileInfo(b.fichier).absoluteFilePath();
    if (bibliotheques.contains(cle))
        return;
    bibliotheques.insert(cle);
    rapport.nbMateriaux += static_cast<int>(b.materiaux.size());
}

// What the map loader did not take, from its records. A file it could not
// read at all is not one: the report tells it as a map not read. A file it
// refused unread is one.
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
            r.genre = Refus::BlocCarte;
            break;
        case RefusCarte::ValeurCoupee:
            r.genre = Refus::ValeurCoupee;
            break;
        case RefusCarte::LectureInterrompue:
            r.genre = Refus::LectureInterrompue;
            break;
        case RefusCarte::FichierRefuse:
            r.genre = Refus::Carte;
            r.fichier = rc.fichier.isEmpty() ? rapport.fichierCarte : rc.fichier;
            r.pasOrdinaire = estFichierSpecial(r.fichier);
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

bool RapportMonde::carteRefusee() const
{
    return std::any_of(refus.cbegin(), refus.cend(), [](const Refus &r) { return r.genre == Refus::Carte; });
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

bool horsDuMonde(const QString &chemin)
{
    if (QDir::isAbsolutePath(chemin))
        return true;
    const QString propre = QDir::cleanPath(chemin);
    return propre == QLatin1String("..") || propre.startsWith(QLatin1String("../"));
}

bool vueVerticale(const Personnage &joueur)
{
    // The first tick walks along this direction's x and y, and keeps the
    // sideways vector at zero while the view is vertical.
    const Vecteur d = joueur.getDirection();
    return d.x == 0.0f && d.y == 0.0f && d.z != 0.0f;
}

Vecteur boiteSelonFiche(Vecteur diagCollisionBox, bool rotation90degCollisionBox)
{
    if (rotation90degCollisionBox)
        std::swap(diagCollisionBox.x, diagCollisionBox.y);
    return diagCollisionBox;
}

bool joueurDansLaBoite(const FicheJoueur &joueur, const FicheObjet &objet)
{
    return objet.possedeCollisionBox
        && Personnage::collisionBoites(joueur.position,
                                       boiteSelonFiche(joueur.diagCollisionBox, joueur.rotation90degCollisionBox),
                                       objet.position,
                                       boiteSelonFiche(objet.diagCollisionBox, objet.rotation90degCollisionBox));
}

bool vueVerticale(const FicheJoueur &joueur)
{
    // The direction the player starts with is the one its constructor
    // computes from these values; no file is read.
    const Personnage depart(joueur.isVisible, joueur.position, joueur.cibleCamera, joueur.orientation,
                            joueur.possedeCollisionBox, joueur.diagCollisionBox,
                            joueur.rotation90degCollisionBox, joueur.vitesseJoueur, joueur.sensivity,
                            QString(), QString(), joueur.isTextureUVmap);
    return vueVerticale(depart);
}

RapportMonde verifierCarte(const Carte &carte)
{
    const Monde &monde = carte.monde;
    RapportMonde rapport;
    rapport.tailleTerrainX = monde.tailleTerrainX;
    rapport.tailleTerrainY = monde.tailleTerrainY;
    rapport.nbObjets = monde.nbObjets();
    QSet<QString> texturesVues;
    QSet<QString> bibliotheques;

    // 1. Each object in map order: refusals, its faces, then what it is
    // warned about on its own (its box, its texture, the area).
    for (int i = 0; i < monde.nbObjets(); ++i) {
        const Objet *o = monde.objet(i);
        if (!o)
            continue;
        refusDeLObjet(*o, false, rapport);
        if (o->getMeshCharge())
            rapport.nbFaces += o->getNbFaces();
        compterMateriaux(*o, bibliotheques, rapport);
        garderAvertissements(avertissementsPropres(monde, *o), *o, o->getFiche().fichierTexture,
                             texturesVues, rapport);
    }

    // 2. The player: its refusals and faces, then its warnings: its box, its
    // texture, the boxes it starts in, where it looks.
    const Personnage *joueur = monde.joueur.get();
    if (!joueur)
        return rapport;
    const FicheJoueur &fiche = joueur->getFicheJoueur();
    rapport.joueurPresent = true;
    rapport.positionJoueur = fiche.position;
    rapport.cibleCamera = fiche.cibleCamera;
    refusDeLObjet(*joueur, true, rapport);
    if (joueur->getMeshCharge())
        rapport.nbFaces += joueur->getNbFaces();
    compterMateriaux(*joueur, bibliotheques, rapport);
    garderAvertissements(avertissementsJoueur(monde), *joueur, fiche.fichierTexture, texturesVues, rapport);
    return rapport;
}

QList<Avertissement> avertissementsObjet(const Monde &monde, int indice)
{
    const Objet *o = monde.objet(indice);
    if (!o)
        return {};
    QList<Avertissement> liste = avertissementsPropres(monde, *o);
    if (const Personnage *joueur = monde.joueur.get())
        avertirJoueurDans(joueur->getFicheJoueur(), o->getFiche(), liste);
    return liste;
}

QList<Avertissement> avertissementsJoueur(const Monde &monde)
{
    const Personnage *joueur = monde.joueur.get();
    if (!joueur)
        return {};
    const FicheJoueur &fiche = joueur->getFicheJoueur();
    QList<Avertissement> liste;
    avertirBoite(joueur->getNomObjet(), true, true,
                 boiteSelonFiche(fiche.diagCollisionBox, fiche.rotation90degCollisionBox), liste);
    avertirTexture(*joueur, fiche.fichierTexture, true, liste);
    avertirMateriaux(*joueur, true, liste);
    for (int i = 0; i < monde.nbObjets(); ++i)
        if (const Objet *o = monde.objet(i))
            avertirJoueurDans(fiche, o->getFiche(), liste);
    avertirVueVerticale(fiche, liste);
    return liste;
}

void verifierFichiersVue(RapportMonde &rapport)
{
    // 1. The views' pictures, read as the game reads them.
    const ImagesVueLues lues = lireImagesVue();
    for (int i = 0; i < regles::nbImagesVue; ++i) {
        const QString fichier = QLatin1String(regles::imagesVue[i]);
        const ImageLue &lue = lues[std::size_t(i)];
        const QImage &image = lue.image;
        if (image.isNull()) {
            Refus r;
            r.genre = Refus::ImageVue;
            r.fichier = fichier;
            r.numeroErreur = 2;
            r.fichierAbsent = fichierAbsent(fichier);
            r.pasOrdinaire = estFichierSpecial(fichier);
            r.raison = lue.raison;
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
