#ifndef VORLANE_MAINWINDOW_H
#define VORLANE_MAINWINDOW_H

#include "jeu.h"
#include "objet.h"
#include "openglwidget.h"
#include "personnage.h"

#include <QMainWindow>
#include <QString>
#include <functional>

class QCheckBox;
class QDialog;
class QDockWidget;
class QTableView;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTimer;
class QVBoxLayout;
class QAction;
class QDateTime;
class QImage;
class Edition;
class PanneauEdition;
class Recuperation;

// The program's window: it makes the game, shows its two views and the side
// panel, and connects them to it. The game (Jeu) owns the world, the tick and
// the reload; the window turns the user's input into the player's commands
// and the game's news into what the views and the panel show.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr const char *fichierCarte = Jeu::fichierCarte;

    MainWindow();
    ~MainWindow() override;

    Jeu *getJeu() const { return jeu; }
    // Starts and stops the game's timers (20 ms tick, 1 s frame-rate report).
    void lancementPartie() { jeu->lancementPartie(); }
    void arretPartie() { jeu->arretPartie(); }

    // False when the map gave no player: the window then holds no game and
    // messageErreur() says why.
    bool partieChargee() const { return jeu->partieChargee(); }
    QString messageErreur() const { return jeu->messageErreur(); }

    Personnage *getJoueur() const { return jeu->joueur(); }
    OpenGLWidget *getVuePrincipale() const { return vuePrincipale; }
    OpenGLWidget *getMinicarte() const { return minicarte; }
    int getNbObjets() const { return jeu->monde().nbObjets(); }
    Objet *getObjet(int i) const { return jeu->monde().objet(i); }
    int getTailleTerrainX() const { return jeu->monde().tailleTerrainX; }
    int getTailleTerrainY() const { return jeu->monde().tailleTerrainY; }
    bool isEnPause() const { return jeu->isEnPause(); }
    int getCompteurCycles() const { return jeu->getCompteurCycles(); }
    const QTimer *getTimerJeu() const { return jeu->getTimerJeu(); }
    const QTimer *getTimerFPS() const { return jeu->getTimerFPS(); }

    // Reads the world again from its files (map, meshes, pictures) and puts
    // it in place of the running one; a map that gives no player leaves the
    // running world as it is. Returns whether the new world was taken.
    bool rechargerMonde() { return jeu->rechargerMonde(); }
    // Saves the main view's picture as a PNG in the world's "captures"
    // folder, or in the user's pictures when that cannot be written; returns
    // the file's path (empty when it could be written nowhere).
    QString enregistrerCapture();
    // Saves a picture taken at 'moment' the way a capture is saved (the
    // folders, the name, the log line); the file's path, empty when nowhere.
    static QString enregistrerImageCapture(const QImage &image, const QDateTime &moment);
    // The file a capture taken at 'moment' goes to in 'dossier': named after
    // the date and time, with -2, -3... when that name is taken.
    static QString cheminCapture(const QString &dossier, const QDateTime &moment);

    // Editing the world in place (the "Mode édition" action, E).
    Edition *getEdition() const { return edition; }
    bool modeEdition() const;
    void setModeEdition(bool active);
    PanneauEdition *getPanneauEdition() const { return panneauEdition; }
    // Ctrl+S: writes the world's map; false, with the message shown, when it
    // could not be written (the edits stay). A map that changed on disk since
    // it was read is only overwritten once the user says so, unless
    // 'ecraser' says it already did.
    bool enregistrerCarte(bool ecraser = false);
    // Whether unsaved edits may go (there are none, or the user saved them
    // or chose to lose them); 'raison' says what would lose them, and
    // 'surDisque' that the map changed on disk (saving then overwrites it).
    bool accepterPerteEdits(const QString &raison, bool surDisque = false);

    // What the user answers when unsaved edits would be lost, and where a
    // message for the user goes; a question box and a message box unless
    // set (the tests answer for the user).
    enum class Choix { Enregistrer, NePasEnregistrer, Annuler };
    void setQuestion(std::function<Choix(const QString &raison)> q) { question = std::move(q); }
    void setAvertissement(std::function<void(const QString &message)> a) { avertissement = std::move(a); }

    // Opens the world of 'chemin' (a world's folder or its map) in place of
    // the running one, once unsaved edits are saved or let go ("Ouvrir un
    // monde…", "Mondes récents", a world dropped on the window). False, the
    // message shown, when it was not opened: the running world goes on.
    bool ouvrirMonde(const QString &chemin);
    // Writes a new world into 'dossier' (new, or empty), opens it and
    // enters edit mode ("&Nouveau", once edits are asked about). False, the
    // message shown, when it could not be made or opened.
    bool nouveauMonde(const QString &dossier, int tailleX, int tailleY);

    // A world opened with edits an earlier run wrote for a crash but never
    // saved: asks "Reprendre les modifications non enregistrées ?". Taken,
    // they are the world's unsaved edits, in edit mode; declined, their file
    // is kept aside. Nothing happens when there are none. Done at start
    // once the window shows, and after each world opened.
    void proposerReprise();
    // What the user answers to that question ('texte' says when the edits
    // were written, and whether the map changed since); a question box
    // unless set (the tests answer for the user).
    void setQuestionReprise(std::function<bool(const QString &texte)> q) { questionReprise = std::move(q); }

    // Quits, once unsaved edits are saved or let go.
    void quitter();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool focusNextPrevChild(bool suivant) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private slots:
    void affichageDonnee(bool valeur = true);
    void affichageDuFPS() { jeu->imagesDeLaSeconde(); }
    void affichageLabelFPS(bool valeur = false);
    void affichageMinicarte(bool valeur = true);
    void cycleTimerJeu() { jeu->cycle(); }

private:
    Personnage *joueur() const { return jeu->joueur(); }
    void construireVues();
    void construireMenus();
    void construirePanneau();
    // The game's news to the views and the panel.
    void brancherJeu();
    // The panel's bars as the player stands.
    void montrerJoueur();
    // Lets go of every held key and button, as their releases would.
    void relacherCommandes();
    // The main view's mouse look and the speed bar's clicks, to the player.
    void brancherSouris();
    void clicBarreVitesse(int v);
    void construireMenuAide();
    // The worlds of the Fichier menu: new, open, recent.
    void construireMenuMondes(QMenu *menuFichier, QAction *actionNouveau, QAction *avant);
    void remplirMondesRecents();
    void demanderNouveau();
    void demanderOuvrir();
    // Files dropped at 'point' of the window: a world opens; in edit mode
    // an object's files are copied into the world and the meshes added.
    void deposer(const QStringList &fichiers, const QPoint &point);
    // Shows a help dialog; the game waits while it is open.
    void ouvrirDialogue(QDialog *dialogue);
    void afficherCommandes();
    void afficherAPropos();
    // Reload (F5, the menu) and screenshots (F12).
    void preparerRechargement();
    void montrerEchecRechargement(const QString &message);
    // Editing.
    void construireEdition();
    void construireDockEdition();
    void mettreTitre();
    void montrerEdition();
    void signaler(const QString &erreur);
    void rendreLeClavier();
    bool toucheEdition(QKeyEvent *event);
    void ajouterObjet();
    void dupliquerObjet();
    void supprimerObjet();
    void copierObjet();
    void couperObjet();
    void collerObjets();
    void avertirUtilisateur(const QString &message);
    Choix demander(const QString &raison);

    Jeu *jeu = nullptr;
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
    QDialog *dialogueCommandes = nullptr;
    QDialog *dialogueAPropos = nullptr;
    bool repriseApresDialogue = false;
    QAction *actionRecharger = nullptr;
    QMenu *menuRecents = nullptr;
    QAction *actionCapture = nullptr;
    bool donneesAffichees = true;
    QVBoxLayout *colonnePanneau = nullptr;
    Edition *edition = nullptr;
    PanneauEdition *panneauEdition = nullptr;
    QDockWidget *dockEdition = nullptr;
    QTableView *listeObjets = nullptr;
    // The list is following a selection made elsewhere (it selects nothing).
    bool listeSuitSelection = false;
    QAction *actionModeEdition = nullptr;
    QAction *actionAnnuler = nullptr;
    QAction *actionRetablir = nullptr;
    QAction *actionAjouter = nullptr;
    QAction *actionDupliquer = nullptr;
    QAction *actionSupprimer = nullptr;
    QAction *actionCopier = nullptr;
    QAction *actionCouper = nullptr;
    QAction *actionColler = nullptr;
    QAction *actionEnregistrer = nullptr;
    bool glissementEnCours = false;
    Vecteur departGlissement;  // the dragged object's place when the drag began
    std::function<Choix(const QString &)> question;
    std::function<void(const QString &)> avertissement;
    std::function<bool(const QString &)> questionReprise;
    // The edits written for a crash.
    Recuperation *recuperation = nullptr;
    // A question or a warning is open (the user answers one at a time).
    bool boiteOuverte = false;
};

#endif
