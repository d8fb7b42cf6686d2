#ifndef VORLANE_EDITION_H
#define VORLANE_EDITION_H

#include "fiche.h"
#include "monde.h"
#include "vecteur.h"

#include <QObject>
#include <QString>

#include <vector>

class Lectures;
class QUndoStack;

// Editing a world in place: the selection, and every change of the world's
// records (move, turn, a property, copy, delete, add, the player's block) as
// one step of an undo stack. It knows no window and no OpenGL; the window
// turns keys and clicks into its operations and shows what it says. An
// operation that cannot be done returns why, in French, and changes
// nothing.
class Edition : public QObject
{
    Q_OBJECT

public:
    // The grid step a move takes by default, and the fraction of it a
    // fine move (with Maj) takes.
    static constexpr double pasGrilleParDefaut = 1.0;
    static constexpr double fractionPasFin = 0.1;
    // A quarter turn, and where a turn wraps.
    static constexpr float quartDeTour = 90.0f;
    static constexpr float tourComplet = 360.0f;
    // How far in front of the player's eye an added object is placed.
    static constexpr float distanceAjout = 8.0f;

    Edition(Monde &monde, Lectures &lectures, QObject *parent = nullptr);
    ~Edition() override;

    QUndoStack *pile() const { return pile_; }
    Monde &monde() const { return monde_; }

    // Edits that a save has not written yet.
    bool estModifie() const;
    // The world as it stands is what the map on disk holds.
    void marquerEnregistre();
    // The world holds edits no save wrote, though no step of the history
    // made them (edits taken back after a crash): it stays modified until
    // saved.
    void marquerNonEnregistre();
    // A new world took the place of the edited one: the history goes.
    void oublier();

    // The selected object (its place in the world's order), -1 for none.
    int selection() const;
    const Objet *objetSelectionne() const { return monde_.objet(selection()); }
    void selectionner(int indice);
    // Tab: the next object in the map's order, after the last the first.
    void selectionSuivante();

    // Moves the object by 'decalage'; an axis along which it is 0 keeps its
    // value (its sign of zero too).
    QString deplacer(int indice, const Vecteur &decalage);
    // Puts the object's position at 'position' (a drag in the minimap);
    // between debutGlissement and finGlissement every such move is one
    // step of the history.
    QString placer(int indice, const Vecteur &position);
    void debutGlissement(int indice);
    void finGlissement();
    // R: a quarter turn more of orientationZ (360 is 0); nothing else moves.
    QString tourner(int indice);
    // A property of the panel: the object takes this record (its files are
    // read again when they change).
    QString modifierFiche(int indice, const FicheObjet &fiche);
    // Ctrl+D: a copy at the end of the world, named nom_2, nom_3...;
    // selected.
    QString dupliquer(int indice);
    // Suppr: the object goes (never the projectile).
    QString supprimer(int indice);
    // "Ajouter un objet…": a new object of these files (paths in the
    // world's folder) on the ground in front of the player, or centred on
    // the ground point 'surLeSol' (files dropped on the main view), its
    // collision box the mesh's extent; selected.
    QString ajouter(const QString &fichierMesh, const QString &fichierTexture, const Vecteur *surLeSol = nullptr);
    // Ctrl+V: objects of these records (map text pasted) at the end of the
    // world, their layout kept, the middle of their extent on the ground in
    // front of the player (by whole units), their names made free; one step
    // of the history, the last one selected.
    QString coller(const std::vector<FicheObjet> &fiches);
    // The player's block.
    QString modifierJoueur(const FicheJoueur &fiche);
    // "Placer le départ ici": the start where the player stands.
    QString placerDepart();

    // A name no object of the world has: the name itself when free, else
    // base_2, base_3... (base: the name without a _<number> ending).
    QString nomLibre(const QString &nom) const;
    // Where the camera faces, as the world axis nearest to it (Up moves away
    // from the camera along it): x or y, of length 1. The left of it is the
    // other axis.
    static Vecteur axeDevant(const Vecteur &direction);
    static Vecteur axeGauche(const Vecteur &devant);

    // Used by the steps of the history.
    void poserFiche(int indice, const FicheObjet &fiche);
    // 'autre' takes the place of the object at 'indice', with its origin in
    // the map's text, and holds the one it replaced.
    void remplacerObjet(int indice, std::unique_ptr<Objet> &autre);
    void insererObjet(int indice, std::unique_ptr<Objet> objet);
    std::unique_ptr<Objet> retirerObjet(int indice);
    void poserFicheJoueur(const FicheJoueur &fiche);
    Lectures &lectures() const { return lectures_; }

signals:
    // A record of the world changed (the views draw again, the panel
    // shows it again).
    void mondeEdite();
    // Objects came or went, or took other files: the views make what they
    // draw them with.
    void objetsChanges();
    void selectionChangee(int indice);
    // Another world took the edited one's place (oublier).
    void mondeRemplace();
    // Whether there are unsaved edits changed.
    void modifieChange(bool modifie);

private:
    QString verifierIndice(int indice) const;
    Vecteur pointDevant() const;

    Monde &monde_;
    Lectures &lectures_;
    QUndoStack *pile_ = nullptr;
    quint64 numeroSelection = 0;  // the selected object's number, 0 for none
    bool enGlissement = false;
    bool glissementOuvert = false;
};

#endif
