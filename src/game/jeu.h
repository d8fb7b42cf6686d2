#ifndef VORLANE_JEU_H
#define VORLANE_JEU_H

#include "lecturefichier.h"
#include "lectures.h"
#include "monde.h"
#include "regles.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QFileSystemWatcher;
class QTimer;
struct Carte;

// The game: it owns the world and the readings of its files, runs the tick
// (every 20 ms: the player moves, then the weapon) and the frame-rate count
// (every second), pauses, and reads the world again when asked or when its
// files change. It knows no window: it says what happened by its signals,
// and the window's views and panel read the world.
class Jeu : public QObject
{
    Q_OBJECT

public:
    // The map's file, in the world's folder (the working directory).
    static constexpr const char *fichierCarte = regles::fichierCarte;
    // Editors save in several steps (a new file, a rename, a change of
    // rights): the world is read again once the files have been quiet this
    // long.
    static constexpr int delaiCalmeMs = 300;

    // Reads the map (logging as it goes); without a player there is no game
    // and messageErreur() says why.
    explicit Jeu(QObject *parent = nullptr);
    ~Jeu() override;

    bool partieChargee() const { return monde_.joueur != nullptr; }
    QString messageErreur() const { return erreurCarte; }

    const Monde &monde() const { return monde_; }
    // The world and its readings as an editor changes them.
    Monde &mondeModifiable() { return monde_; }
    Lectures &lecturesDuMonde() { return lectures; }

    // Edit mode: the player walks as in play, the weapon is put away (a
    // shot in flight ends, nothing is hit) and every object is as its record
    // has it (what shots did is undone).
    void setModeEdition(bool edition);
    bool isModeEdition() const { return modeEdition; }

    // Asked before any reload (F5, or the files changed): whether to read
    // the world again now, keep the running one, or ask again a moment later
    // (the user is answering something else). 'fichierChange' names the
    // file of the world found changed on disk, relative to the world's
    // folder (the map when it is one of them); empty for F5.
    enum class Suite { Recharger, Garder, PlusTard };
    using GardeRechargement = std::function<Suite(const QString &fichierChange)>;
    void setGardeRechargement(GardeRechargement garde) { gardeRechargement = std::move(garde); }
    // The map was just written by the program: the world as it stands is
    // what its files hold (no reload for it; the player's block read is the
    // one written).
    void noterCarteEnregistree();
    Personnage *joueur() const { return monde_.joueur.get(); }

    // Starts both timers (20 ms tick, 1 s frame-rate report).
    void lancementPartie();
    // Stops both timers.
    void arretPartie();
    // P: pauses a running game, or lets a paused one go on.
    void basculerPause();
    bool isEnPause() const { return enPause; }
    bool isEnCours() const;
    int getCompteurCycles() const { return compteurCycles; }
    const QTimer *getTimerJeu() const { return timerJeu; }
    const QTimer *getTimerFPS() const { return timerFPS; }

    // Starts watching the world's files (a change reads the world again).
    void surveiller();
    // Reads the world again from its files (map, meshes, pictures) and puts
    // it in place of the running one; a map that gives no player leaves the
    // running world as it is. Returns whether the new world was taken.
    bool rechargerMonde();

    // Opens the world of 'chemin' (a world's folder, or its map file) in
    // place of the running one: its folder becomes the working directory,
    // its files are watched, its player is a new one. Returns why it could
    // not be opened, for the user (the running world then goes on as it
    // was, in its own folder); empty when it was.
    QString ouvrirMonde(const QString &chemin);
    // Takes the world of the map text in 'fichier' (a map of this world's
    // folder, written before a crash) in place of the running one: the map
    // as edited, the map's file as it is on disk as what is saved. Returns
    // why it could not be taken (the running world goes on); empty when it
    // was.
    QString reprendreCarte(const QString &fichier);
    // What the user is told when the world's folder 'chemin' cannot be
    // entered, at start or when opening another world.
    static QString messageDossierIntrouvable(const QString &chemin);

    // One tick: the player moves, then the weapon acts (what the tick's timer
    // runs every 20 ms).
    void cycle();
    // The frame-rate report: the ticks played since the last one (what the
    // report's timer runs every second).
    void imagesDeLaSeconde();

signals:
    // One tick was played; whether the weapon was used in it.
    void cycleJoue(bool armeUtilisee);
    // The ticks played during the last second.
    void imagesParSeconde(int nbCycles);
    // A new world is about to take the running one's place: what was made
    // of the running one's objects goes now, while they still exist.
    void mondeVaChanger();
    // The new world is in place; whether the player is a new one.
    void mondeChange(bool nouveauJoueur);
    // A reload kept the running world; the message says why, for the user.
    void rechargementRefuse(const QString &message);
    // A reload took the new world.
    void mondeRecharge();
    // Another world was opened (ouvrirMonde); its folder, now the working
    // directory.
    void mondeOuvert(const QString &dossier);
    // A reload ended (taken or refused, not put off): the views show the
    // world at once.
    void rechargementTermine();

private:
    void chargementMap();
    bool recharger();
    void prendreNouveauMonde(Monde &&nouveau);

    void surveillerMonde();
    QHash<QString, EtatFichier> etatsMonde(const QHash<QString, EtatFichier> *dejaPris = nullptr) const;
    QString fichierModifieSurDisque();
    QString fichierInacheve(const Carte &carte, const QString &cheminCarte, const EtatFichier &etatCarte) const;
    void changementSurDisque();
    void rechargementAutomatique();

    Lectures lectures;
    Monde monde_;
    QString erreurCarte;
    QTimer *timerJeu = nullptr;
    QTimer *timerFPS = nullptr;
    bool enPause = false;
    bool modeEdition = false;
    GardeRechargement gardeRechargement;
    // The guard is asking about a change on disk (its answer covers every
    // change made while it asks).
    bool gardeEnCours = false;
    int compteurCycles = 0;
    // The world's objects as the tick hands them to the player, kept from
    // one tick to the next so that a tick allocates nothing.
    std::vector<Objet *> objetsDuCycle;
    // The player's block as the map gave it at the last load (or as a save
    // wrote it): a reload keeps the player where it stands and looks
    // unless the block changed.
    FicheJoueur blocJoueurLu;
    QFileSystemWatcher *surveillant = nullptr;
    QTimer *minuterieRechargement = nullptr;
    // The state of every file of the world when it was last read.
    QHash<QString, EtatFichier> etatsLus;
};

#endif
