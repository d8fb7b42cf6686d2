/*
 * Builds the main window around a Jeu and keeps its two views and its side panel in step with it.
 * The constructor loads the game first and stops with an empty central widget when the map gave no
 * player. Otherwise it makes the views, the menus, the panel and the connections in an order where
 * later steps use widgets made by earlier ones. From then on the game's signals drive the display:
 * ticks redraw the views, and a reload makes them drop the old world before they take the new one.
 */
#include "mainwindow.h"

#include "barrevitesse.h"
#include "chargeurcarte.h"
#include "edition.h"
#include "journal.h"
#include "panneauedition.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Barre picks the widget class: a plain call gives a QProgressBar, while the speed bar asks for
// BarreVitesse to have its clic signal. The range stays at QProgressBar's default of 0 to 100, and
// setValue ignores a value outside it.
template <typename Barre = QProgressBar>
Barre *nouvelleBarre(QWidget *parent, int valeur, const char *nomObjet)
{
    auto *barre = new Barre(parent);
    barre->setObjectName(QLatin1String(nomObjet));
    barre->setFixedSize(320, 20);
    barre->setValue(valeur);
    return barre;
}

// The label starts without a parent; widgetCentral takes it over when construirePanneau installs
// the layout that holds it.
QLabel *nouveauLabel(const QString &texte, const char *nomObjet)
{
    auto *label = new QLabel(texte);
    label->setObjectName(QLatin1String(nomObjet));
    return label;
}

} // namespace

// 1. The game reads the map; without a player there is nothing to show and
//    the caller reports it.
// 2. The views, the menus and the panel; their connections to the game and
//    to the user's input.
// 3. The game starts.
MainWindow::MainWindow() : QMainWindow(nullptr)
{
    setWindowTitle(QStringLiteral("Vorlane"));

    widgetCentral = new QWidget();
    widgetCentral->setObjectName(QStringLiteral("widgetCentral"));

    // 1.
    jeu = new Jeu(this);
    // After this early return the views, the bars and the edit objects are still null, so a caller
    // must check partieChargee() before using them. The destructor copes with that state.
    if (!jeu->partieChargee()) {
        setCentralWidget(widgetCentral);
        return;
    }

    // 2.
    construireVues();
    // construireMenuAide has to come after this call: it walks the menus already in the bar and
    // makes each release the held keys when it opens. A menu added later would not get that
    // connection.
    construireMenus();
    construireMenuAide();
    // Needs both views, which it places in the layout, and makes the speed bar whose clicks
    // brancherSouris connects.
    construirePanneau();
    brancherSouris();
    brancherJeu();
    preparerRechargement();
    construireEdition();

    // 3.
    journal() << "+ Chargement fenetre principale : OK";
    // Goes last because the handler of cycleJoue uses the views and the bars without checking them
    // for null.
    lancementPartie();
}

// The edit history and its panel go first and say nothing more to the
// window (its undo steps hold objects of the world); the views read the
// game's world: they go before it.
MainWindow::~MainWindow()
{
    if (panneauEdition)
        disconnect(panneauEdition, nullptr, this, nullptr);
    if (edition) {
        disconnect(edition, nullptr, this, nullptr);
        delete edition;
        edition = nullptr;
    }
    // The game is a child of the window, so Qt deletes it only after this body has run: its world
    // still exists while the views are deleted. Deleting a null view, after a failed load, does
    // nothing.
    delete vuePrincipale;
    vuePrincipale = nullptr;
    delete minicarte;
    minicarte = nullptr;
}

void MainWindow::construireVues()
{
    const Monde &monde = jeu->monde();
    Vecteur oeil = joueur()->getPosition();
    // The main view's eye starts 5 units above the player's position: a player at z = 10 is seen
    // from z = 15.
    oeil.z = static_cast<float>(double(oeil.z) + 5.0);
    vuePrincipale = new OpenGLWidget(widgetCentral, 800, 600, monde, oeil, joueur()->getCibleCamera(),
                                     TypeVue::Principale, QStringLiteral("Vue Principale"));
    vuePrincipale->setObjectName(QStringLiteral("vuePrincipale"));
    // Made second because it is handed vuePrincipale. Its eye and target come from camerasvues,
    // not from the player.
    minicarte = new OpenGLWidget(widgetCentral, 320, 240, monde, camerasvues::oeilMinicarte,
                                 camerasvues::cibleMinicarte, TypeVue::Minicarte, QStringLiteral("Minicarte"),
                                 vuePrincipale);
    minicarte->setObjectName(QStringLiteral("minicarte"));
}

// 1. Each tick: the bars the weapon moves, then both views draw their frame,
//    inside the tick.
// 2. Each second: the ticks played.
// 3. A world read again: the views let go of what they made of the old one
//    while it still exists, then take the new one; a new player's bars.
void MainWindow::brancherJeu()
{
    // 1.
    connect(jeu, &Jeu::cycleJoue, this, [this](bool armeUtilisee) {
        // The charge and ammunition bars are left alone on ticks where the weapon did nothing; the
        // views are redrawn either way.
        if (armeUtilisee) {
            barreCharge->setValue(joueur()->getChargePourcent());
            barreMunitions->setValue(joueur()->getMunitions());
        }
        vuePrincipale->updateGL();
        minicarte->updateGL();
    });
    // 2.
    connect(jeu, &Jeu::imagesParSeconde, this, [this](int n) {
        // A 20 ms tick makes 50 ticks a second, and the rest count as lost: 47 played shows "47
        // img/sec  (3 images perdues)".
        labelValeurFPS->setText(QString::number(n) + QStringLiteral(" img/sec") + QStringLiteral("  (") +
                                QString::number(50 - n) + QStringLiteral(" images perdues)"));
    });
    // 3.
    connect(jeu, &Jeu::mondeVaChanger, this, [this] {
        vuePrincipale->libererMonde();
        minicarte->libererMonde();
    });
    connect(jeu, &Jeu::mondeChange, this, [this](bool nouveauJoueur) {
        for (OpenGLWidget *vue : {vuePrincipale, minicarte})
            vue->changerMonde(jeu->monde());
        if (nouveauJoueur)
            montrerJoueur();
    });
    connect(jeu, &Jeu::rechargementTermine, this, [this] {
        // Draws at once, without waiting for the next cycleJoue to show the result of the reload.
        vuePrincipale->updateGL();
        minicarte->updateGL();
    });
}

void MainWindow::montrerJoueur()
{
    // A speed of 6 fills the bar. The cast drops the fraction, so a speed of 2 gives 33.3 and
    // shows 33. construirePanneau uses the same formula for the first value; keep the two alike.
    barreVitesse->setValue(static_cast<int>(double(joueur()->getVitesse()) * 100.0 / 6.0));
    barreMunitions->setValue(joueur()->getMunitions());
    barreCharge->setValue(joueur()->getChargePourcent());
}

void MainWindow::construireMenus()
{
    QMenu *menuFichier = menuBar()->addMenu(QStringLiteral("&Fichier"));
    menuFichier->setObjectName(QStringLiteral("menuFichier"));
    auto *actionNouveau = new QAction(QStringLiteral("&Nouveau"), this);
    actionNouveau->setObjectName(QStringLiteral("actionNouveau"));
    menuFichier->addAction(actionNouveau);
    auto *actionQuitter = new QAction(QStringLiteral("&Quitter"), this);
    actionQuitter->setObjectName(QStringLiteral("actionQuitter"));
    menuFichier->addAction(actionQuitter);
    connect(actionQuitter, &QAction::triggered, this, &MainWindow::quitter);
    construireMenuMondes(menuFichier, actionNouveau, actionQuitter);

    QMenu *menuEdition = menuBar()->addMenu(QStringLiteral("&Edition"));
    menuEdition->setObjectName(QStringLiteral("menuEdition"));
    QMenu *menuDesign = menuEdition->addMenu(QStringLiteral("&Design"));
    menuDesign->setObjectName(QStringLiteral("menuDesign"));
    auto *actionGreen = new QAction(QStringLiteral("&Texture \"Green\""), this);
    actionGreen->setObjectName(QStringLiteral("actionTextureGreen"));
    actionGreen->setCheckable(true);
    actionGreen->setChecked(true);
    actionGreen->setEnabled(false);
    menuDesign->addAction(actionGreen);
    auto *actionMetal = new QAction(QStringLiteral("&Texture \"Metal\""), this);
    actionMetal->setObjectName(QStringLiteral("actionTextureMetal"));
    actionMetal->setCheckable(true);
    actionMetal->setChecked(false);
    actionMetal->setEnabled(false);
    menuDesign->addAction(actionMetal);

    QMenu *menuAffichage = menuBar()->addMenu(QStringLiteral("&Affichage"));
    menuAffichage->setObjectName(QStringLiteral("menuAffichage"));
    struct Bascule {
        const char *texte;
        const char *nomObjet;
        const char *slot;
    };
    // Each row carries the string made by SLOT(), so one loop can connect three different slots.
    // toggled(bool) hands the new tick to the slot as its valeur.
    const Bascule bascules[] = {
        {"&Afficher les données", "actionAfficherDonnees", SLOT(affichageDonnee(bool))},
        {"&Afficher le FPS", "actionAfficherFPS", SLOT(affichageLabelFPS(bool))},
        {"&Afficher la minicarte", "actionAfficherMinicarte", SLOT(affichageMinicarte(bool))},
    };
    for (const Bascule &b : bascules) {
        auto *action = new QAction(QString::fromUtf8(b.texte), this);
        action->setObjectName(QLatin1String(b.nomObjet));
        action->setCheckable(true);
        // Ticked before the connection is made, so this first toggled signal reaches no slot.
        // affichageDonnee and affichageLabelFPS use panel widgets that do not exist yet at this
        // point.
        action->setChecked(true);
        menuAffichage->addAction(action);
        connect(action, SIGNAL(toggled(bool)), this, b.slot);
    }
}

void MainWindow::construirePanneau()
{
    caseMinicarte = new QCheckBox(QStringLiteral("Activer la minicarte"));
    caseMinicarte->setObjectName(QStringLiteral("caseMinicarte"));
    caseMinicarte->setChecked(true);
    // With the focus, the box would take the space bar as a toggle, and that key is the player's
    // jump.
    caseMinicarte->setFocusPolicy(Qt::NoFocus);
    connect(caseMinicarte, SIGNAL(toggled(bool)), this, SLOT(affichageMinicarte(bool)));

    labelVitesse = nouveauLabel(QStringLiteral("Vitesse du joueur :"), "labelVitesse");
    const double vitesse = double(joueur()->getVitesse()) * 100.0 / 6.0;
    barreVitesse = nouvelleBarre<BarreVitesse>(widgetCentral, static_cast<int>(vitesse), "barreVitesse");
    labelVie = nouveauLabel(QStringLiteral("Vie du joueur :"), "labelVie");
    barreVie = nouvelleBarre(widgetCentral, 100, "barreVie");
    labelMunitions = nouveauLabel(QStringLiteral("Munitions du joueur :"), "labelMunitions");
    barreMunitions = nouvelleBarre(widgetCentral, 100, "barreMunitions");
    labelCharge = nouveauLabel(QStringLiteral("Charge de l'arme (clique droit) :"), "labelCharge");
    barreCharge = nouvelleBarre(widgetCentral, 0, "barreCharge");
    labelFPS = nouveauLabel(QStringLiteral("FPS :"), "labelFPS");
    labelValeurFPS = nouveauLabel(QStringLiteral("0"), "labelValeurFPS");
    boutonQuitter = new QPushButton(QStringLiteral("Quitter"));
    boutonQuitter->setObjectName(QStringLiteral("boutonQuitter"));

    auto *colonne = new QVBoxLayout();
    colonnePanneau = colonne;
    // The order here is the order on screen, from top to bottom. The casts give the braced list a
    // single element type, which the loop needs.
    for (QWidget *w : {static_cast<QWidget *>(minicarte), static_cast<QWidget *>(caseMinicarte),
                       static_cast<QWidget *>(labelVitesse), static_cast<QWidget *>(barreVitesse),
                       static_cast<QWidget *>(labelVie), static_cast<QWidget *>(barreVie),
                       static_cast<QWidget *>(labelMunitions), static_cast<QWidget *>(barreMunitions),
                       static_cast<QWidget *>(labelCharge), static_cast<QWidget *>(barreCharge)})
        colonne->addWidget(w, 0);
    auto *ligneFPS = new QHBoxLayout();
    ligneFPS->addWidget(labelFPS);
    ligneFPS->addWidget(labelValeurFPS);
    colonne->addLayout(ligneFPS, 0);
    // The expanding spacer takes up the spare height and keeps the quit button at the bottom of
    // the column.
    colonne->addItem(new QSpacerItem(10, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    colonne->addWidget(boutonQuitter);

    auto *ligne = new QHBoxLayout();
    ligne->addWidget(vuePrincipale, 0);
    ligne->addLayout(colonne, 0);
    ligne->setSpacing(20);
    // Installing the layout makes widgetCentral the parent of the widgets in it, nested rows
    // included, and so their owner.
    widgetCentral->setLayout(ligne);
    setCentralWidget(widgetCentral);

    // Done after setLayout because a label shown without a parent would open as a window of its
    // own.
    labelFPS->setVisible(true);
    labelValeurFPS->setVisible(true);

    // Keeps the space bar from pressing the button and quitting in the middle of a jump.
    boutonQuitter->setFocusPolicy(Qt::NoFocus);
    connect(boutonQuitter, &QPushButton::clicked, this, &MainWindow::quitter);
}
