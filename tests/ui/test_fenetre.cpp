// The main window as built: title, menus, side panel, focus and meta-object.
#include "fenetretest.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QWindow>

// Builds the main window anew in each test, through a local FenetreTest, and compares what it
// finds with fixed expectations. The fixture stands in for a pointer to the window: `f->` reaches
// the window's own methods, while `f.enfant` looks up a child by type and object name, so renaming
// a widget breaks the lookup here. Functions ending in _data fill a table, and Qt Test runs the
// function of the same name once per row. Most tests only read the state left by construction; the
// focus test also sends mouse and key events and steps the game by hand.
class TestFenetre : public QObject
{
    Q_OBJECT

private slots:
    void titre();
    void menus();
    void actions_data();
    void actions();
    void panneau();
    void barreVitesseSelonLaCarte_data();
    void barreVitesseSelonLaCarte();
    void focus_data();
    void focus();
    void metaObjet();
    void disposition();
};

void TestFenetre::titre()
{
    FenetreTest f;
    QCOMPARE(f->windowTitle(), QStringLiteral("Vorlane"));
    QVERIFY(f->partieChargee());
}

void TestFenetre::menus()
{
    FenetreTest f;
    // The whole list is compared, so a menu added, removed or moved fails the test. The ampersands
    // belong to the text: they mark the keyboard mnemonic.
    QStringList titres;
    for (QAction *a : f->menuBar()->actions())
        titres << a->text();
    QCOMPARE(titres, (QStringList{QStringLiteral("&Fichier"), QStringLiteral("&Edition"),
                                  QStringLiteral("&Affichage"), QStringLiteral("&Aide")}));
    QMenu *edition = f.enfant<QMenu>("menuEdition");
    // A failed QVERIFY returns from the test function, so the pointer is not used below if the
    // menu is missing.
    QVERIFY(edition);
    // The Design submenu first, then the edit mode and its commands.
    QCOMPARE(edition->actions().first()->text(), QStringLiteral("&Design"));
    QCOMPARE(edition->actions().at(1)->text(), QString::fromUtf8("Mode édition"));
    QMenu *design = f.enfant<QMenu>("menuDesign");
    QVERIFY(design);
    QCOMPARE(design->actions().size(), 2);
    QMenu *fichier = f.enfant<QMenu>("menuFichier");
    QStringList actionsFichier;
    for (QAction *a : fichier->actions())
        actionsFichier << a->text();
    // The null string holds the place of an entry without text, as a separator is. A submenu shows
    // up in this list through the title of its own action.
    QCOMPARE(actionsFichier,
             (QStringList{QStringLiteral("&Nouveau"), QString::fromUtf8("Ouvrir un monde…"),
                          QString::fromUtf8("Mondes récents"), QString(), QStringLiteral("Enregistrer la carte"),
                          QStringLiteral("Recharger le monde"), QStringLiteral("&Quitter")}));
    QMenu *affichage = f.enfant<QMenu>("menuAffichage");
    QCOMPARE(affichage->actions().size(), 3);
}

void TestFenetre::actions_data()
{
    // Column names and types must match the QFETCH calls in actions(). Plain literals can go into
    // a QString column because Qt Test converts them; texts with accents go through fromUtf8.
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("cochable");
    QTest::addColumn<bool>("cochee");
    QTest::newRow("nouveau") << "actionNouveau" << "&Nouveau" << true << false << false;
    QTest::newRow("ouvrir") << "actionOuvrir" << QString::fromUtf8("Ouvrir un monde…") << true << false << false;
    QTest::newRow("quitter") << "actionQuitter" << "&Quitter" << true << false << false;
    // Both texture entries start disabled but keep their check state: "Green" is the checked one.
    QTest::newRow("green") << "actionTextureGreen" << "&Texture \"Green\"" << false << true << true;
    QTest::newRow("metal") << "actionTextureMetal" << "&Texture \"Metal\"" << false << true << false;
    // The literal is cut after \xa9 because a hex escape takes every hex digit that follows:
    // joined to "es", the e would be read as part of the number. In the "a propos" row a space
    // ends the escape, so no cut is needed.
    QTest::newRow("donnees") << "actionAfficherDonnees" << QString::fromUtf8("&Afficher les donn\xc3\xa9""es")
                             << true << true << true;
    QTest::newRow("fps") << "actionAfficherFPS" << "&Afficher le FPS" << true << true << true;
    QTest::newRow("minicarte") << "actionAfficherMinicarte" << "&Afficher la minicarte" << true << true << true;
    QTest::newRow("recharger") << "actionRecharger" << "Recharger le monde" << true << false << false;
    QTest::newRow("capture") << "actionCapture" << "Enregistrer une capture de la vue" << true << false << false;
    QTest::newRow("commandes") << "actionCommandes" << "&Commandes du jeu" << true << false << false;
    QTest::newRow("a propos") << "actionAPropos" << QString::fromUtf8("\xc3\x80 &propos de Vorlane") << true << false
                              << false;
}

void TestFenetre::actions()
{
    QFETCH(QString, nom);
    QFETCH(QString, texte);
    QFETCH(bool, active);
    QFETCH(bool, cochable);
    QFETCH(bool, cochee);
    FenetreTest f;
    QAction *action = f->findChild<QAction *>(nom);
    QVERIFY(action);
    QCOMPARE(action->text(), texte);
    QCOMPARE(action->isEnabled(), active);
    QCOMPARE(action->isCheckable(), cochable);
    QCOMPARE(action->isChecked(), cochee);
    // findChild searches at any depth, so this adds a stricter rule: the action is a direct child
    // of the window, which therefore deletes it.
    QCOMPARE(action->parent(), f.get());
}

void TestFenetre::panneau()
{
    FenetreTest f;
    QCheckBox *caseMinicarte = f.enfant<QCheckBox>("caseMinicarte");
    QCOMPARE(caseMinicarte->text(), QStringLiteral("Activer la minicarte"));
    QVERIFY(caseMinicarte->isChecked());
    const std::pair<const char *, const char *> labels[] = {
        {"labelVitesse", "Vitesse du joueur :"},
        {"labelVie", "Vie du joueur :"},
        {"labelMunitions", "Munitions du joueur :"},
        {"labelCharge", "Charge de l'arme (clique droit) :"},
        {"labelFPS", "FPS :"},
        {"labelValeurFPS", "0"}};
    for (const auto &l : labels) {
        QLabel *label = f.enfant<QLabel>(l.first);
        // The object name doubles as the failure message, which tells which entry of the table is
        // missing.
        QVERIFY2(label, l.first);
        QCOMPARE(label->text(), QString::fromUtf8(l.second));
        // isVisible() is true only when the ancestors are shown too, so this also needs the window
        // itself to be on screen.
        QVERIFY(label->isVisible());
    }
    // The 16 for the speed bar fits the scale tested in barreVitesseSelonLaCarte, where 6 is full:
    // a speed of 1 gives 16.67, cut to 16.
    const std::pair<const char *, int> barres[] = {
        {"barreVitesse", 16}, {"barreVie", 100}, {"barreMunitions", 100}, {"barreCharge", 0}};
    for (const auto &b : barres) {
        QProgressBar *barre = f.enfant<QProgressBar>(b.first);
        QVERIFY2(barre, b.first);
        QCOMPARE(barre->size(), QSize(320, 20));
        QCOMPARE(barre->minimum(), 0);
        QCOMPARE(barre->maximum(), 100);
        QCOMPARE(barre->value(), b.second);
    }
    QCOMPARE(f.enfant<QPushButton>("boutonQuitter")->text(), QStringLiteral("Quitter"));
    QCOMPARE(f->getVuePrincipale()->size(), QSize(800, 600));
    QCOMPARE(f->getMinicarte()->size(), QSize(320, 240));
}

void TestFenetre::barreVitesseSelonLaCarte_data()
{
    QTest::addColumn<float>("vitesse");
    QTest::addColumn<int>("valeur");
    // The expected value is the speed as a percentage of 6, with the fraction dropped: 3 gives 50,
    // and 0.1 gives 1.67, hence 1. A speed of 7 would give 116, which QProgressBar ignores as out
    // of range; the bar then stays at -1, its value before a first valid one is set.
    QTest::newRow("3") << 3.0f << 50;
    QTest::newRow("6") << 6.0f << 100;
    QTest::newRow("0.1") << 0.1f << 1;
    QTest::newRow("0") << 0.0f << 0;
    // Above the maximum the bar refuses the value and shows no progress.
    QTest::newRow("7") << 7.0f << -1;
}

void TestFenetre::barreVitesseSelonLaCarte()
{
    QFETCH(float, vitesse);
    QFETCH(int, valeur);
    mondetest::BlocJoueur joueur;
    // The speed is set in the player block before the window is built, so the bar is read as
    // loading left it.
    joueur.vitesse = vitesse;
    FenetreTest f(joueur, false);
    QCOMPARE(f.enfant<QProgressBar>("barreVitesse")->value(), valeur);
}

void TestFenetre::focus_data()
{
    QTest::addColumn<QString>("nom");
    QTest::newRow("case Activer la minicarte") << "caseMinicarte";
    QTest::newRow("bouton Quitter") << "boutonQuitter";
}

void TestFenetre::focus()
{
    // The check box and the button stay out of the focus chain: after a
    // click on them the keys typed in the window still reach the game,
    // Space included, which a focused check box or button would take.
    QFETCH(QString, nom);
    FenetreTest f;
    // The game is stopped so that the f.cycle() below is the step that moves the player between
    // the two position readings.
    f->arretPartie();
    // The common base class lets the check box and the push button go through the same code.
    auto *bouton = f->findChild<QAbstractButton *>(nom);
    QVERIFY(bouton);
    QCOMPARE(bouton->focusPolicy(), Qt::NoFocus);
    // The spy has to exist before the first mouse event, since it counts only the signals emitted
    // after it is connected.
    QSignalSpy clics(bouton, &QAbstractButton::clicked);
    const bool coche = bouton->isChecked();
    // The check box is clicked on its box (at its left); the button is only
    // pressed, so as not to quit.
    if (bouton->isCheckable()) {
        QTest::mouseClick(bouton, Qt::LeftButton, Qt::NoModifier, QPoint(8, bouton->height() / 2));
        QCOMPARE(bouton->isChecked(), !coche);
    } else {
        // A click gives focus on the press, so the press alone shows whether the button would take
        // the keyboard.
        QTest::mousePress(bouton, Qt::LeftButton);
        QVERIFY(bouton->isDown());
    }

    // Keys as the window system delivers them, to the window's focus widget.
    QWindow *fenetre = f->windowHandle();
    Personnage *joueur = f->getJoueur();
    QTest::keyPress(fenetre, Qt::Key_Z);
    QTest::keyPress(fenetre, Qt::Key_Space);
    // Space is released before the flags are read, yet the jump flag must still be set: the
    // release does not cancel a jump. On a focused button this release would also complete a
    // click.
    QTest::keyRelease(fenetre, Qt::Key_Space);
    QVERIFY(joueur->getMouvement(MouvAvant));
    QVERIFY(joueur->getMouvement(MouvSaut));
    const Vecteur avant = joueur->getPosition();
    f.cycle();
    // A change in either x or y is enough, whichever way the player faces. z is left out because
    // the jump is running at the same time.
    QVERIFY(joueur->getPosition().x != avant.x || joueur->getPosition().y != avant.y);
    QTest::keyRelease(fenetre, Qt::Key_Z);
    QVERIFY(!joueur->getMouvement(MouvAvant));

    if (bouton->isCheckable()) {
        QCOMPARE(bouton->isChecked(), !coche); // the click's, not undone by Space
        QCOMPARE(clics.count(), 1);
    } else {
        // QAbstractButton emits clicked only when the release falls inside it, so a point outside
        // its top left corner ends the press without quitting.
        QTest::mouseRelease(bouton, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20)); // let go off the button
        QCOMPARE(clics.count(), 0);
    }
}

void TestFenetre::metaObjet()
{
    FenetreTest f(mondetest::BlocJoueur(), false);
    const QMetaObject *meta = f->metaObject();
    QCOMPARE(QString::fromLatin1(meta->className()), QStringLiteral("MainWindow"));
    QStringList signatures;
    // Starting at methodOffset() skips the methods inherited from the base classes. A slot with a
    // default argument takes two entries, one with the parameter and one without, which is why
    // several names appear twice below.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        QCOMPARE(m.methodType(), QMetaMethod::Slot);
        QCOMPARE(m.access(), QMetaMethod::Private);
        signatures << QString::fromLatin1(m.methodSignature());
    }
    QCOMPARE(signatures,
             (QStringList{QStringLiteral("affichageDonnee(bool)"), QStringLiteral("affichageDonnee()"),
                          QStringLiteral("affichageDuFPS()"), QStringLiteral("affichageLabelFPS(bool)"),
                          QStringLiteral("affichageLabelFPS()"), QStringLiteral("affichageMinicarte(bool)"),
                          QStringLiteral("affichageMinicarte()"), QStringLiteral("cycleTimerJeu()")}));
    // Equal count and offset mean that the class declares no property of its own.
    QCOMPARE(meta->propertyCount(), meta->propertyOffset());
    // Offset 3 is the fourth entry of the list above, affichageLabelFPS(bool). value(0) gives an
    // empty array if there is no name, so the comparison fails instead of reading out of range.
    QCOMPARE(meta->method(meta->methodOffset() + 3).parameterNames().value(0), QByteArray("valeur"));
}

void TestFenetre::disposition()
{
    FenetreTest f;
    // The main view on the left, the minimap at the top of the column on its right.
    const QRect vue = f->getVuePrincipale()->geometry();
    // geometry() is relative to the parent widget, so these comparisons rely on the widgets
    // sharing one parent.
    const QRect carte = f->getMinicarte()->geometry();
    // QRect::right() is left + width - 1: a view 800 wide at x = 0 ends at 799, and the minimap
    // must then start at 819 or beyond.
    QVERIFY(carte.left() >= vue.right() + 20);
    QVERIFY(carte.top() <= vue.top() + 20);
    QProgressBar *charge = f.enfant<QProgressBar>("barreCharge");
    QVERIFY(charge->geometry().top() > carte.bottom());
    QPushButton *quitter = f.enfant<QPushButton>("boutonQuitter");
    QVERIFY(quitter->geometry().top() > charge->geometry().bottom());
}

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included after it.
QTEST_MAIN(TestFenetre)
#include "test_fenetre.moc"
