// Editing a world in place: the selection and the history of the changes of
// its records. Every change is a step of the undo stack; a step's redo and
// undo put the world exactly as it was on either side.
#include "edition.h"

#include "journal.h"
#include "lectures.h"
#include "regles.h"
#include "visee.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUndoCommand>
#include <QUndoStack>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

QString cite(const QString &nom) { return QStringLiteral("« %1 »").arg(nom); }

// A record taking another one: the object changes in place, or, when its
// files change, an object that read the new files takes its place (the old
// one waits in the step for an undo, so nothing is read twice).
class CommandeFiche : public QUndoCommand
{
public:
    CommandeFiche(Edition &e, int i, FicheObjet a, FicheObjet b, const QString &texte)
        : QUndoCommand(texte), edition(e), indice(i), avant(std::move(a)), apres(std::move(b))
    {
        fichiersChanges = avant.fichierMesh != apres.fichierMesh ||
                          avant.fichierTexture != apres.fichierTexture ||
                          avant.isTextureUVmap != apres.isTextureUVmap;
    }

    void redo() override
    {
        if (!fichiersChanges) {
            edition.poserFiche(indice, apres);
            return;
        }
        if (!autre) {
            autre = std::make_unique<Objet>(apres);
            edition.lectures().charger(*autre);
        }
        edition.remplacerObjet(indice, autre);
        // What did not change of the files (place, name...) is the new record's.
        edition.poserFiche(indice, apres);
    }

    void undo() override
    {
        if (fichiersChanges)
            edition.remplacerObjet(indice, autre);
        edition.poserFiche(indice, avant);
    }

private:
    Edition &edition;
    int indice;
    FicheObjet avant;
    FicheObjet apres;
    bool fichiersChanges = false;
    std::unique_ptr<Objet> autre;
};

// An object comes into the world at a place (a copy, an added object).
class CommandeInsertion : public QUndoCommand
{
public:
    CommandeInsertion(Edition &e, int i, std::unique_ptr<Objet> o, const QString &texte)
        : QUndoCommand(texte), edition(e), indice(i), objet(std::move(o))
    {
    }
    void redo() override
    {
        edition.insererObjet(indice, std::move(objet));
        edition.selectionner(indice);
    }
    void undo() override { objet = edition.retirerObjet(indice); }

private:
    Edition &edition;
    int indice;
    std::unique_ptr<Objet> objet;
};

// An object leaves the world; the step keeps it for an undo.
class CommandeSuppression : public QUndoCommand
{
public:
    CommandeSuppression(Edition &e, int i, const QString &texte) : QUndoCommand(texte), edition(e), indice(i) {}
    void redo() override { objet = edition.retirerObjet(indice); }
    void undo() override
    {
        edition.insererObjet(indice, std::move(objet));
        edition.selectionner(indice);
    }

private:
    Edition &edition;
    int indice;
    std::unique_ptr<Objet> objet;
};

class CommandeJoueur : public QUndoCommand
{
public:
    CommandeJoueur(Edition &e, FicheJoueur a, FicheJoueur b, const QString &texte)
        : QUndoCommand(texte), edition(e), avant(std::move(a)), apres(std::move(b))
    {
    }
    void redo() override { edition.poserFicheJoueur(apres); }
    void undo() override { edition.poserFicheJoueur(avant); }

private:
    Edition &edition;
    FicheJoueur avant;
    FicheJoueur apres;
};

} // namespace

Edition::Edition(Monde &monde, Lectures &lectures, QObject *parent)
    : QObject(parent), monde_(monde), lectures_(lectures), pile_(new QUndoStack(this))
{
    connect(pile_, &QUndoStack::cleanChanged, this, [this](bool propre) { emit modifieChange(!propre); });
}

Edition::~Edition()
{
    // The steps hold objects of the world's kind; they go before the world.
    pile_->clear();
}

bool Edition::estModifie() const { return !pile_->isClean(); }

void Edition::marquerEnregistre() { pile_->setClean(); }

void Edition::marquerNonEnregistre() { pile_->resetClean(); }

void Edition::oublier()
{
    enGlissement = false;
    pile_->clear();
    numeroSelection = 0;
    emit selectionChangee(-1);
    emit mondeRemplace();
}

int Edition::selection() const
{
    if (numeroSelection == 0)
        return -1;
    for (int i = 0; i < monde_.nbObjets(); ++i)
        if (monde_.objet(i)->getNumero() == numeroSelection)
            return i;
    return -1;
}

void Edition::selectionner(int indice)
{
    const Objet *o = monde_.objet(indice);
    const quint64 numero = o ? o->getNumero() : 0;
    if (numero == numeroSelection)
        return;
    numeroSelection = numero;
    emit selectionChangee(o ? indice : -1);
}

void Edition::selectionSuivante()
{
    if (monde_.nbObjets() == 0)
        return;
    const int i = selection();
    selectionner(i < 0 || i + 1 >= monde_.nbObjets() ? 0 : i + 1);
}

QString Edition::verifierIndice(int indice) const
{
    return monde_.objet(indice) ? QString() : QStringLiteral("Aucun objet n'est sélectionné.");
}

QString Edition::deplacer(int indice, const Vecteur &decalage)
{
    const QString erreur = verifierIndice(indice);
    if (!erreur.isEmpty())
        return erreur;
    // An axis the move does not go along keeps its value as it is: -0 + 0
    // would give 0, a change of the map's line for nothing.
    const Vecteur avant = monde_.objet(indice)->getFiche().position;
    const Vecteur somme = avant + decalage;
    auto axe = [](float garde, float deplace, float d) { return d == 0.0f ? garde : deplace; };
    return placer(indice, Vecteur(axe(avant.x, somme.x, decalage.x), axe(avant.y, somme.y, decalage.y),
                                  axe(avant.z, somme.z, decalage.z)));
}

QString Edition::placer(int indice, const Vecteur &position)
{
    const QString erreur = verifierIndice(indice);
    if (!erreur.isEmpty())
        return erreur;
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
        return QStringLiteral("Position hors des nombres que la carte peut écrire.");
    const FicheObjet &avant = monde_.objet(indice)->getFiche();
    if (memeVecteur(avant.position, position))
        return QString();
    FicheObjet apres = avant;
    apres.position = position;
    const QString texte = QStringLiteral("le déplacement de %1").arg(cite(avant.nomObjet));
    // A drag's first move opens its step; the others join it.
    if (enGlissement && !glissementOuvert) {
        pile_->beginMacro(texte);
        glissementOuvert = true;
    }
    pile_->push(new CommandeFiche(*this, indice, avant, apres, texte));
    return QString();
}

void Edition::debutGlissement(int indice)
{
    Q_UNUSED(indice);
    enGlissement = true;
    glissementOuvert = false;
}

void Edition::finGlissement()
{
    if (glissementOuvert)
        pile_->endMacro();
    enGlissement = glissementOuvert = false;
}

QString Edition::tourner(int indice)
{
    const QString erreur = verifierIndice(indice);
    if (!erreur.isEmpty())
        return erreur;
    const FicheObjet &avant = monde_.objet(indice)->getFiche();
    FicheObjet apres = avant;
    float z = static_cast<float>(double(avant.orientation.z) + double(quartDeTour));
    if (z >= tourComplet)
        z = static_cast<float>(double(z) - double(tourComplet));
    apres.orientation.z = z;
    pile_->push(new CommandeFiche(*this, indice, avant, apres,
                                  QStringLiteral("la rotation de %1").arg(cite(avant.nomObjet))));
    return QString();
}

QString Edition::modifierFiche(int indice, const FicheObjet &fiche)
{
    const QString erreur = verifierIndice(indice);
    if (!erreur.isEmpty())
        return erreur;
    const FicheObjet &avant = monde_.objet(indice)->getFiche();
    if (avant == fiche)
        return QString();
    pile_->push(new CommandeFiche(*this, indice, avant, fiche,
                                  QStringLiteral("la modification de %1").arg(cite(avant.nomObjet))));
    return QString();
}

QString Edition::dupliquer(int indice)
{
    const QString erreur = verifierIndice(indice);
    if (!erreur.isEmpty())
        return erreur;
    const Objet &source = *monde_.objet(indice);
    std::unique_ptr<Objet> copie = source.copier(nomLibre(source.getFiche().nomObjet));
    pile_->push(new CommandeInsertion(*this, monde_.nbObjets(), std::move(copie),
                                      QStringLiteral("la copie de %1").arg(cite(source.getFiche().nomObjet))));
    return QString();
}

QString Edition::supprimer(int indice)
{
    const QString erreur = verifierIndice(indice);
    if (!erreur.isEmpty())
        return erreur;
    if (indice == regles::indiceProjectile)
        return QStringLiteral("Le projectile (le premier objet de la carte) ne peut pas être supprimé : "
                              "l'arme le tire.");
    pile_->push(new CommandeSuppression(
        *this, indice, QStringLiteral("la suppression de %1").arg(cite(monde_.objet(indice)->getFiche().nomObjet))));
    return QString();
}

QString Edition::ajouter(const QString &fichierMesh, const QString &fichierTexture, const Vecteur *surLeSol)
{
    if (!monde_.joueur)
        return QStringLiteral("Le monde n'a pas de joueur : aucun objet ne peut être placé devant lui.");
    // 1. The files, read as a UV-mapped object first, as a plain one when
    //    the mesh gives no texture coordinates.
    const QString nom = nomLibre(QFileInfo(fichierMesh).completeBaseName());
    auto nouveau = [&](bool uv) {
        auto o = std::make_unique<Objet>(true, Vecteur(), Vecteur(), true, Vecteur(), false, nom, fichierMesh,
                                         fichierTexture, uv, 1, 1);
        lectures_.charger(*o);
        return o;
    };
    std::unique_ptr<Objet> objet = nouveau(true);
    if (!objet->getMeshCharge() && objet->getDiagnosticMesh().numeroErreur == 5)
        objet = nouveau(false);
    if (!objet->getMeshCharge())
        return QStringLiteral("Le mesh %1 n'a pas pu être lu : %2")
            .arg(cite(fichierMesh), objet->getDiagnosticMesh().raison);
    // 2. Its box: the mesh's extent.
    Vecteur coinMin, coinMax;
    etendueMesh(*objet, coinMin, coinMax);
    // 3. On the ground in front of the player (or at the point given): the
    //    mesh's middle on the point ahead of the eye, its lowest point on
    //    the ground.
    const Vecteur point =
        surLeSol && std::isfinite(surLeSol->x) && std::isfinite(surLeSol->y) ? *surLeSol : pointDevant();
    FicheObjet fiche = objet->getFiche();
    fiche.diagCollisionBox = coinMax - coinMin;
    fiche.position = Vecteur(static_cast<float>(std::round(double(point.x) - 0.5 * double(coinMin.x + coinMax.x))),
                             static_cast<float>(std::round(double(point.y) - 0.5 * double(coinMin.y + coinMax.y))),
                             static_cast<float>(0.0 - double(coinMin.z)));
    objet->poserFiche(fiche);
    pile_->push(new CommandeInsertion(*this, monde_.nbObjets(), std::move(objet),
                                      QStringLiteral("l'ajout de %1").arg(cite(nom))));
    return QString();
}

// The point ahead of the player's eye, distanceAjout away along its
// heading (along the world axis it faces when it looks straight up or
// down), where added and pasted objects go.
Vecteur Edition::pointDevant() const
{
    const Personnage &joueur = *monde_.joueur;
    Vecteur direction(joueur.getDirection().x, joueur.getDirection().y, 0.0f);
    if (direction.norme() > 0.0f)
        direction.normaliser();
    else
        direction = axeDevant(joueur.getDirection());
    return regles::pointOeil(joueur.getPosition()) + direction * distanceAjout;
}

// 1. Where they go: the middle of their boxes' extent on the ground point
//    ahead of the player, by whole units (their layout and heights kept).
// 2. Each a new object at the end of the world, its files read, its name
//    made free; all of them one step, the last one selected.
QString Edition::coller(const std::vector<FicheObjet> &fiches)
{
    if (!monde_.joueur)
        return QStringLiteral("Le monde n'a pas de joueur : aucun objet ne peut être placé devant lui.");
    if (fiches.empty())
        return QStringLiteral("Aucun objet à coller.");
    // 1.
    double xMin = HUGE_VAL, yMin = HUGE_VAL, xMax = -HUGE_VAL, yMax = -HUGE_VAL;
    for (const FicheObjet &f : fiches) {
        xMin = std::min(xMin, double(f.position.x));
        yMin = std::min(yMin, double(f.position.y));
        xMax = std::max(xMax, double(f.position.x) + double(f.diagCollisionBox.x));
        yMax = std::max(yMax, double(f.position.y) + double(f.diagCollisionBox.y));
    }
    const Vecteur point = pointDevant();
    const double dx = std::round(double(point.x) - 0.5 * (xMin + xMax));
    const double dy = std::round(double(point.y) - 0.5 * (yMin + yMax));
    // 2.
    pile_->beginMacro(fiches.size() == 1 ? QStringLiteral("le collage de %1").arg(cite(fiches.front().nomObjet))
                                         : QStringLiteral("le collage de %1 objets").arg(fiches.size()));
    for (FicheObjet f : fiches) {
        f.nomObjet = nomLibre(f.nomObjet);
        if (std::isfinite(dx) && std::isfinite(dy))
            f.position = Vecteur(static_cast<float>(double(f.position.x) + dx),
                                 static_cast<float>(double(f.position.y) + dy), f.position.z);
        auto objet = std::make_unique<Objet>(f);
        lectures_.charger(*objet);
        pile_->push(new CommandeInsertion(*this, monde_.nbObjets(), std::move(objet),
                                          QStringLiteral("le collage de %1").arg(cite(f.nomObjet))));
    }
    pile_->endMacro();
    return QString();
}

QString Edition::modifierJoueur(const FicheJoueur &fiche)
{
    if (!monde_.joueur)
        return QStringLiteral("Le monde n'a pas de joueur.");
    const FicheJoueur &avant = monde_.joueur->getFicheJoueur();
    if (avant == fiche)
        return QString();
    pile_->push(new CommandeJoueur(*this, avant, fiche, QStringLiteral("la modification du joueur")));
    return QString();
}

QString Edition::placerDepart()
{
    if (!monde_.joueur)
        return QStringLiteral("Le monde n'a pas de joueur.");
    FicheJoueur fiche = monde_.joueur->getFicheJoueur();
    if (memeVecteur(fiche.position, monde_.joueur->getPosition()))
        return QString();
    const FicheJoueur avant = fiche;
    fiche.position = monde_.joueur->getPosition();
    pile_->push(new CommandeJoueur(*this, avant, fiche, QStringLiteral("le placement du départ")));
    return QString();
}

QString Edition::nomLibre(const QString &nom) const
{
    auto pris = [this](const QString &n) {
        for (const auto &o : monde_.objets)
            if (o->getFiche().nomObjet == n)
                return true;
        return false;
    };
    if (!pris(nom))
        return nom;
    static const QRegularExpression fin(QStringLiteral("_[0-9]+$"));
    QString base = nom;
    base.remove(fin);
    for (int n = 2;; ++n) {
        const QString candidat = base + QLatin1Char('_') + QString::number(n);
        if (!pris(candidat))
            return candidat;
    }
}

Vecteur Edition::axeDevant(const Vecteur &direction)
{
    const float x = direction.x;
    const float y = direction.y;
    // NaN or no horizontal part: along x.
    if (!(std::fabs(y) > std::fabs(x)))
        return Vecteur(x < 0.0f ? -1.0f : 1.0f, 0.0f, 0.0f);
    return Vecteur(0.0f, y < 0.0f ? -1.0f : 1.0f, 0.0f);
}

Vecteur Edition::axeGauche(const Vecteur &devant)
{
    // z points up: a quarter turn counter-clockwise seen from above.
    return Vecteur(-devant.y + 0.0f, devant.x + 0.0f, 0.0f);
}

void Edition::poserFiche(int indice, const FicheObjet &fiche)
{
    if (Objet *o = monde_.objet(indice)) {
        o->poserFiche(fiche);
        emit mondeEdite();
    }
}

void Edition::remplacerObjet(int indice, std::unique_ptr<Objet> &autre)
{
    if (!monde_.objet(indice) || !autre)
        return;
    std::unique_ptr<Objet> &place = monde_.objets[static_cast<std::size_t>(indice)];
    const bool etaitSelectionne = place->getNumero() == numeroSelection;
    // The same object of the map, read from other files: its block is the
    // one of the object it replaces.
    autre->setOrigineCarte(place->getOrigineCarte(), place->getTexteOrigine());
    place.swap(autre);
    if (etaitSelectionne)
        numeroSelection = place->getNumero();
    emit objetsChanges();
    emit mondeEdite();
}

void Edition::insererObjet(int indice, std::unique_ptr<Objet> objet)
{
    if (!objet || indice < 0 || indice > monde_.nbObjets())
        return;
    monde_.objets.insert(monde_.objets.begin() + indice, std::move(objet));
    emit objetsChanges();
    emit mondeEdite();
}

std::unique_ptr<Objet> Edition::retirerObjet(int indice)
{
    if (!monde_.objet(indice))
        return nullptr;
    std::unique_ptr<Objet> objet = std::move(monde_.objets[static_cast<std::size_t>(indice)]);
    monde_.objets.erase(monde_.objets.begin() + indice);
    if (objet->getNumero() == numeroSelection) {
        numeroSelection = 0;
        emit selectionChangee(-1);
    }
    emit objetsChanges();
    emit mondeEdite();
    return objet;
}

void Edition::poserFicheJoueur(const FicheJoueur &fiche)
{
    if (monde_.joueur) {
        monde_.joueur->poserFicheJoueur(fiche);
        emit mondeEdite();
    }
}
