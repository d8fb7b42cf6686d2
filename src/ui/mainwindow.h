#ifndef VORLANE_MAINWINDOW_H
#define VORLANE_MAINWINDOW_H

#include "lecturefichier.h"
#include "objet.h"
#include "openglwidget.h"
#include "personnage.h"
#include "regles.h"

#include <QHash>
#include <QMainWindow>
#include <QString>
#include <array>

class QCheckBox;
class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QAction;
class QDateTime;
class QFileSystemWatcher;
struct Carte;

// The program's window and the owner of the game: it reads the map, keeps the
// world and the player, shows the two views and the side panel, and runs the
// game tick.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    static const char *const fichierCarte;

    MainWindow();
    ~MainWindow() override;

    // Starts both timers (20 ms tick, 1 s frame-rate report).
    void lancementPartie();
    // Stops both timers.
    void arretPartie();

    // False when the map gave no player: the window then holds no game and
    // messageErreur() says why.
    bool partieChargee() const { return joueur != nullptr; }
    QString messageErreur() const { return erreurCarte; }

    Personnage *getJoueur() const { return joueur; }
    OpenGLWidget *getVuePrincipale() const { return vuePrincipale; }
    OpenGLWidget *getMinicarte() const { return minicarte; }
    int getNbObjets() const { return nbObjets; }
    Objet *getObjet(int i) const { return (i >= 0 && i < nbObjets) ? objets[i] : nullptr; }
    int getTailleTerrainX() const { return tailleTerrainX; }
    int getTailleTerrainY() const { return tailleTerrainY; }
    bool isEnPause() const { return enPause; }
    int getCompteurCycles() const { return compteurCycles; }
    const QTimer *getTimerJeu() const { return timerJeu; }
    const QTimer *getTimerFPS() const { return timerFPS; }

    // Reads the world again from its files (map, meshes, pictures) and puts
    // it in place of the running one; a map that gives no player leaves the
    // running world as it is. Returns whether the new world was taken.
    bool rechargerMonde();
    // Saves the main view's picture as a PNG in the world's "captures"
    // folder, or in the user's pictures when that cannot be written; returns
    // the file's path (empty when it could be written nowhere).
    QString enregistrerCapture();
    // The file a capture taken at 'moment' goes to in 'dossier': named after
    // the date and time, with -2, -3... when that name is taken.
    static QString cheminCapture(const QString &dossier, const QDateTime &moment);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void affichageDonnee(bool valeur = true);
    void affichageDuFPS();
    void affichageLabelFPS(bool valeur = false);
    void affichageMinicarte(bool valeur = true);
    void cycleTimerJeu();

private:
    void chargementMap();
    void construireMenus();
    void construirePanneau();
    // Lets go of every held key and button, as their releases would.
    void relacherCommandes();
    // The main view's mouse look and the speed bar's clicks, to the player.
    void brancherSouris();
    void clicBarreVitesse(int v);
    void construireMenuAide();
    // Shows a help dialog; the game waits while it is open.
    void ouvrirDialogue(QDialog *dialogue);
    void afficherCommandes();
    void afficherAPropos();

    QTimer *timerJeu = nullptr;
    QTimer *timerFPS = nullptr;
    bool enPause = false;
    int compteurCycles = 0;
    QWidget *widgetCentral = nullptr;
    QCheckBox *caseMinicarte = nullptr;
    QLabel *labelVitesse = nullptr;
    QProgressBar *barreVitesse = nullptr;
    QLabel *labelVie = nullptr;
    QProgressBar *barreVie = nullptr;
    QLabel *labelMunitions = nullptr;
    QProgressBar *barreMunitions = nullptr;
    QLabel *labelCharge = nullptr;
    QProgressBar *barreCharge = nullptr;
    QLabel *labelFPS = nullptr;
    QLabel *labelValeurFPS = nullptr;
    QPushButton *boutonQuitter = nullptr;
    OpenGLWidget *vuePrincipale = nullptr;
    OpenGLWidget *minicarte = nullptr;
    Personnage *joueur = nullptr;
    int tailleTerrainX = 0;
    int tailleTerrainY = 0;
    int nbObjets = 0;
    std::array<Objet *, regles::nbObjetsMax> objets{};
    QDialog *dialogueCommandes = nullptr;
    QDialog *dialogueAPropos = nullptr;
    bool repriseApresDialogue = false;
    QString erreurCarte;

    // The player's values as the map gave them at the last load: a reload
    // keeps the player where it stands and looks unless they changed.
    struct BlocJoueurLu
    {
        bool isVisible = false;
        Vecteur position;
        Vecteur cibleCamera;
        Vecteur orientation;
        bool possedeCollisionBox = false;
        Vecteur diagCollisionBox;
        bool rotation90degCollisionBox = false;
        float vitesseJoueur = 0.0f;
        float sensivity = 0.0f;
        QString fichierMesh;
        QString fichierTexture;
        bool isTextureUVmap = false;
    };
    static BlocJoueurLu lireBlocJoueur(const Personnage &personnage);
    static bool memeBloc(const BlocJoueurLu &a, const BlocJoueurLu &b);
    // Reload (F5, the menu, or the world's files changing) and screenshots (F12).
    void preparerRechargement();
    void surveillerMonde();
    QHash<QString, EtatFichier> etatsMonde(const QHash<QString, EtatFichier> *dejaPris = nullptr) const;
    bool mondeModifieSurDisque();
    QString fichierInacheve(const Carte &carte, const QString &cheminCarte, const EtatFichier &etatCarte) const;
    void changementSurDisque();
    void rechargementAutomatique();
    void montrerEchecRechargement(const QString &message);

    BlocJoueurLu blocJoueurLu;
    QAction *actionRecharger = nullptr;
    QAction *actionCapture = nullptr;
    QFileSystemWatcher *surveillant = nullptr;
    QTimer *minuterieRechargement = nullptr;
    // The state of every file of the world when it was last read.
    QHash<QString, EtatFichier> etatsLus;
};

#endif
