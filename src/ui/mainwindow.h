#ifndef VORLANE_MAINWINDOW_H
#define VORLANE_MAINWINDOW_H

#include "objet.h"
#include "openglwidget.h"
#include "personnage.h"

#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <array>

class QCheckBox;
class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The program's window and the owner of the game: it reads the map, keeps the
// world and the player, shows the two views and the side panel, and runs the
// game tick.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int nbObjetsMax = 50;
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

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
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
    void relacherBouton(Qt::MouseButton bouton);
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
    std::array<Objet *, nbObjetsMax> objets{};
    bool ignorerMouvement = false;
    bool modeVisee = false;
    QPoint positionClic;
    Qt::MouseButtons boutonsTenus;
    int curseursCaches = 0;
    QDialog *dialogueCommandes = nullptr;
    QDialog *dialogueAPropos = nullptr;
    bool repriseApresDialogue = false;
    QString erreurCarte;
};

#endif
