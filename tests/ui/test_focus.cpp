// Keys and buttons held when the window stops hearing them: another window
// takes the focus, a menu or a dialog opens. What was held is let go as its
// release would, and comes back normally afterwards.
#include "capturejournal.h"
#include "fenetretest.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>

namespace {

// Runs one scenario over pairs of a held control and a way of losing the focus, both passed as the
// integer values of these enums. A row presses its control, takes the focus away, then checks the
// journal, the movement flags, the weapon's charge and the cursor, and finally presses and
// releases the control again. A second test covers the opposite case, a jump that must survive the
// loss. The override cursor is shared by the whole application, so it is cleared after each run.
enum Controle { Touche, BoutonDroit };
enum Perte { AutreFenetre, Menu, Dialogue };

// `bouton` is the button that changed and `boutons` those still down after the event: right and
// right for a press, right and none for a release. sendEvent delivers at once and does not take
// ownership, so the event can live on the stack and its effects can be checked on the next line.
void envoyerSouris(QWidget *cible, QEvent::Type type, Qt::MouseButton bouton, Qt::MouseButtons boutons,
                   const QPoint &pos)
{
    QMouseEvent e(type, QPointF(pos), QPointF(cible->mapToGlobal(pos)), bouton, boutons, Qt::NoModifier);
    QApplication::sendEvent(cible, &e);
}

bool activer(QWidget *fenetre)
{
    fenetre->show();
    fenetre->activateWindow();
    // Activation depends on the window system, so this runs the event loop until the window is
    // active, and returns false on a timeout.
    return QTest::qWaitForWindowActive(fenetre);
}

} // namespace

class TestFocus : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void relacheAuDepart_data();
    void relacheAuDepart();
    void rienDeTenu();
};

// The cursor stack belongs to the application: a failed row must not leave
// its hidden cursor to the next one.
void TestFocus::cleanup()
{
    // Override cursors are stacked, so one restore may not be enough; overrideCursor() returns
    // null once the stack is empty.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void TestFocus::relacheAuDepart_data()
{
    // The enums travel as int, which Qt Test can store without registering a new type.
    QTest::addColumn<int>("controle");
    QTest::addColumn<int>("touche");
    QTest::addColumn<int>("mouvement");
    QTest::addColumn<int>("perte");
    QTest::addColumn<QStringList>("journal");
    const QStringList rien;
    QTest::newRow("Z, autre fenêtre") << int(Touche) << int(Qt::Key_Z) << int(MouvAvant) << int(AutreFenetre) << rien;
    QTest::newRow("S, autre fenêtre") << int(Touche) << int(Qt::Key_S) << int(MouvArriere) << int(AutreFenetre) << rien;
    QTest::newRow("Q, autre fenêtre") << int(Touche) << int(Qt::Key_Q) << int(MouvGauche) << int(AutreFenetre) << rien;
    QTest::newRow("D, autre fenêtre") << int(Touche) << int(Qt::Key_D) << int(MouvDroite) << int(AutreFenetre) << rien;
    // The crouch rows are the ones that expect a journal line, trailing space included; the others
    // expect an empty journal.
    QTest::newRow("Ctrl, autre fenêtre") << int(Touche) << int(Qt::Key_Control) << int(MouvAccroupi)
                                         << int(AutreFenetre) << QStringList{QStringLiteral("Debout ")};
    // With the right button, the key and movement columns are not read, so 0 and -1 only fill the
    // row.
    QTest::newRow("bouton droit, autre fenêtre") << int(BoutonDroit) << 0 << -1 << int(AutreFenetre) << rien;
    QTest::newRow("S, menu") << int(Touche) << int(Qt::Key_S) << int(MouvArriere) << int(Menu) << rien;
    QTest::newRow("Ctrl, menu") << int(Touche) << int(Qt::Key_Control) << int(MouvAccroupi) << int(Menu)
                                << QStringList{QStringLiteral("Debout ")};
    QTest::newRow("bouton droit, menu") << int(BoutonDroit) << 0 << -1 << int(Menu) << rien;
    QTest::newRow("Z, dialogue") << int(Touche) << int(Qt::Key_Z) << int(MouvAvant) << int(Dialogue) << rien;
    QTest::newRow("bouton droit, dialogue") << int(BoutonDroit) << 0 << -1 << int(Dialogue) << rien;
}

void TestFocus::relacheAuDepart()
{
    QFETCH(int, controle);
    QFETCH(int, touche);
    QFETCH(int, mouvement);
    QFETCH(int, perte);
    QFETCH(QStringList, journal);
    FenetreTest f;
    f->arretPartie();
    QVERIFY(activer(f.get()));
    Personnage *joueur = f->getJoueur();
    f.cycle(); // the sideways vector is set from the first tick on
    QWidget *vue = f->getVuePrincipale();
    const QPoint clic = vue->rect().center();

    // Used before the loss and again after the return, so that both presses meet the same checks.
    // Keys go to the window, the mouse to the main view.
    auto tenir = [&] {
        if (controle == Touche) {
            QTest::keyPress(f.get(), Qt::Key(touche));
            QVERIFY(joueur->getMouvement(mouvement));
        } else {
            envoyerSouris(vue, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, clic);
            QVERIFY(joueur->isEnCharge());
            QVERIFY(QApplication::overrideCursor());
        }
    };
    tenir();

    // Created after the control is held, so that lines logged by the press itself stay out of the
    // comparison.
    CaptureJournal capture;
    QWidget autre;
    autre.resize(200, 100);
    switch (perte) {
    case AutreFenetre:
        QVERIFY(activer(&autre));
        QVERIFY(!f->isActiveWindow());
        break;
    case Menu: {
        QMenu *menu = f.enfant<QMenu>("menuAffichage");
        // popup() returns at once where exec() would wait for a choice, so the test can check the
        // menu and hide it itself.
        menu->popup(f->mapToGlobal(QPoint(20, 20)));
        QVERIFY(menu->isVisible());
        menu->hide();
        break;
    }
    case Dialogue: {
        f.enfant<QAction>("actionCommandes")->trigger();
        // Looked up after the trigger and expected to be visible already: the action must open the
        // dialog without blocking, or reject() would not be reached.
        QDialog *dialogue = f.enfant<QDialog>("dialogueCommandes");
        QVERIFY(dialogue && dialogue->isVisible());
        dialogue->reject();
        break;
    }
    }

    // Let go, as the release would have done it.
    QCOMPARE(capture.lignes(), journal);
    // The loop covers the whole range of flags, both ends included, so a flag other than the row's
    // own must be clear too.
    for (int m = MouvAvant; m <= MouvEtatAccroupi; ++m)
        QVERIFY2(!joueur->getMouvement(m), qPrintable(QStringLiteral("flag %1").arg(m)));
    QVERIFY(!joueur->isEnCharge());
    QVERIFY(!QApplication::overrideCursor());
    const Vecteur avant = joueur->getPosition();
    // Three ticks show that no motion or charge remains behind the cleared flags; the position
    // must be exactly the same, with no tolerance.
    f.cycle(3);
    QCOMPARE(joueur->getPosition().x, avant.x);
    QCOMPARE(joueur->getPosition().y, avant.y);
    QCOMPARE(joueur->getPosition().z, avant.z);
    QCOMPARE(joueur->getChargeArme(), 0.0f);

    // Back in the window, the same control works as before, and its own
    // release ends it.
    QVERIFY(activer(f.get()));
    tenir();
    if (controle == Touche) {
        QTest::keyRelease(f.get(), Qt::Key(touche));
        QVERIFY(!joueur->getMouvement(mouvement));
    } else {
        envoyerSouris(vue, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, clic);
        QVERIFY(!joueur->isEnCharge());
        QVERIFY(!QApplication::overrideCursor());
    }
}

void TestFocus::rienDeTenu()
{
    FenetreTest f;
    f->arretPartie();
    QVERIFY(activer(f.get()));
    Personnage *joueur = f->getJoueur();
    // A jump is no held key: it goes on to its end.
    QTest::keyClick(f.get(), Qt::Key_Space);
    CaptureJournal capture;
    QWidget autre;
    autre.resize(200, 100);
    QVERIFY(activer(&autre));
    QVERIFY(capture.lignes().isEmpty());
    // No tick runs between the key and this check, so the flag could only have been cleared by the
    // loss of focus. In relacheAuDepart the same flag must be clear, as no jump was started there.
    QVERIFY(joueur->getMouvement(MouvSaut));
    QVERIFY(!QApplication::overrideCursor());
}

QTEST_MAIN(TestFocus)
#include "test_focus.moc"
