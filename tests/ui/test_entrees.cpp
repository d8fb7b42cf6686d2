// Keyboard, mouse and wheel on the real window. The timers are stopped and
// the ticks run by hand, so every effect is checked at an exact tick.
#include "capturejournal.h"
#include "fenetretest.h"

#include <QApplication>
#include <QProgressBar>
#include <QTimer>

namespace {

void envoyerRoulette(QWidget *cible, int delta)
{
    const QPoint pos(400, 300);
    QWheelEvent e(QPointF(pos), QPointF(cible->mapToGlobal(pos)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(cible, &e);
}

void envoyerSouris(QWidget *cible, QEvent::Type type, Qt::MouseButton bouton, Qt::MouseButtons boutons,
                   const QPoint &pos)
{
    QMouseEvent e(type, QPointF(pos), QPointF(cible->mapToGlobal(pos)), bouton, boutons, Qt::NoModifier);
    QApplication::sendEvent(cible, &e);
}

// A point inside the main view, in window coordinates.
QPoint dansLaVue(const FenetreTest &f)
{
    const QRect vue = f->getVuePrincipale()->geometry();
    return vue.center();
}

} // namespace

class TestEntrees : public QObject
{
    Q_OBJECT

private slots:
    void zAvanceAuCycleSuivant();
    void touchesDeMouvement_data();
    void touchesDeMouvement();
    void accroupiJournalise();
    void shiftJournaliseLaPosition();
    void pauseEtReprise();
    void echapTermineAvecZero();
    void clicSurLaBarreDeVitesse_data();
    void clicSurLaBarreDeVitesse();
    void roulette_data();
    void roulette();
    void glisserTourneUneFois();
    void clicDroitHorsDeLaVue();
    void clicDroitDansLaVueCharge();
};

void TestEntrees::zAvanceAuCycleSuivant()
{
    FenetreTest f;
    f->arretPartie();
    const Vecteur avant = f->getJoueur()->getPosition();
    QTest::keyPress(f.get(), Qt::Key_Z);
    QCOMPARE(f->getJoueur()->getPosition().x, avant.x); // nothing moves before the tick
    f.cycle();
    const Vecteur apres = f->getJoueur()->getPosition();
    QVERIFY(apres.x != avant.x || apres.y != avant.y);
    QTest::keyRelease(f.get(), Qt::Key_Z);
    f.cycle();
    const Vecteur arret = f->getJoueur()->getPosition();
    QCOMPARE(arret.x, apres.x);
    QCOMPARE(arret.y, apres.y);
}

void TestEntrees::touchesDeMouvement_data()
{
    QTest::addColumn<int>("touche");
    QTest::addColumn<int>("mouvement");
    QTest::newRow("Z") << int(Qt::Key_Z) << int(MouvAvant);
    QTest::newRow("S") << int(Qt::Key_S) << int(MouvArriere);
    QTest::newRow("Q") << int(Qt::Key_Q) << int(MouvGauche);
    QTest::newRow("D") << int(Qt::Key_D) << int(MouvDroite);
    QTest::newRow("Ctrl") << int(Qt::Key_Control) << int(MouvAccroupi);
}

void TestEntrees::touchesDeMouvement()
{
    QFETCH(int, touche);
    QFETCH(int, mouvement);
    FenetreTest f;
    f->arretPartie();
    QTest::keyPress(f.get(), Qt::Key(touche));
    QVERIFY(f->getJoueur()->getMouvement(mouvement));
    QTest::keyRelease(f.get(), Qt::Key(touche));
    QVERIFY(!f->getJoueur()->getMouvement(mouvement));
    // Space sets the jump, and its release leaves the jump to finish itself.
    QTest::keyPress(f.get(), Qt::Key_Space);
    QVERIFY(f->getJoueur()->getMouvement(MouvSaut));
    QTest::keyRelease(f.get(), Qt::Key_Space);
    QVERIFY(f->getJoueur()->getMouvement(MouvSaut));
}

void TestEntrees::accroupiJournalise()
{
    FenetreTest f;
    f->arretPartie();
    CaptureJournal capture;
    QTest::keyPress(f.get(), Qt::Key_Control);
    QTest::keyRelease(f.get(), Qt::Key_Control);
    QCOMPARE(capture.lignes(), (QStringList{QStringLiteral("A genou "), QStringLiteral("Debout ")}));
}

void TestEntrees::shiftJournaliseLaPosition()
{
    FenetreTest f;
    f->arretPartie();
    CaptureJournal capture;
    QTest::keyPress(f.get(), Qt::Key_Shift);
    QCOMPARE(capture.lignes(), QStringList{QStringLiteral("Pos =  10 10 0 ")});
}

void TestEntrees::pauseEtReprise()
{
    FenetreTest f;
    QVERIFY(f->getTimerJeu()->isActive() && f->getTimerFPS()->isActive());
    CaptureJournal capture;
    QTest::keyClick(f.get(), Qt::Key_P);
    QVERIFY(f->isEnPause());
    QVERIFY(!f->getTimerJeu()->isActive() && !f->getTimerFPS()->isActive());
    QVERIFY(capture.lignes().isEmpty()); // pausing logs nothing
    QTest::keyClick(f.get(), Qt::Key_P);
    QVERIFY(!f->isEnPause());
    QVERIFY(f->getTimerJeu()->isActive() && f->getTimerFPS()->isActive());
    QCOMPARE(f->getTimerJeu()->interval(), 20);
    QCOMPARE(f->getTimerFPS()->interval(), 1000);
    QCOMPARE(capture.lignes(), QStringList{QStringLiteral("+ Lancement de la partie ")});
}

void TestEntrees::echapTermineAvecZero()
{
    FenetreTest f;
    f->arretPartie();
    QTimer::singleShot(0, f.get(), [&f] { QTest::keyClick(f.get(), Qt::Key_Escape); });
    QTimer garde;
    garde.setSingleShot(true);
    QObject::connect(&garde, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    garde.start(10000);
    QCOMPARE(qApp->exec(), 0);
}

void TestEntrees::clicSurLaBarreDeVitesse_data()
{
    QTest::addColumn<int>("decalage");
    QTest::addColumn<int>("valeur");
    QTest::addColumn<float>("vitesse");
    QTest::addColumn<QString>("journal");
    QTest::newRow("bord droit") << 319 << 100 << 6.0f << "Speed_Theorique = 6 ";
    QTest::newRow("milieu") << 159 << 50 << 3.0f << "Speed_Theorique = 3 ";
    QTest::newRow("premier pixel") << 1 << 0 << 0.0f << "Speed_Theorique = 0 ";
}

void TestEntrees::clicSurLaBarreDeVitesse()
{
    QFETCH(int, decalage);
    QFETCH(int, valeur);
    QFETCH(float, vitesse);
    QFETCH(QString, journal);
    FenetreTest f;
    f->arretPartie();
    QProgressBar *barre = f.enfant<QProgressBar>("barreVitesse");
    const QRect g = barre->geometry();
    CaptureJournal capture;
    // The bar test works in window coordinates shifted by the menu bar's 25 pixels.
    QTest::mouseClick(f.get(), Qt::LeftButton, Qt::NoModifier, QPoint(g.x() + decalage, g.y() + 30));
    QCOMPARE(barre->value(), valeur);
    QCOMPARE(f->getJoueur()->getVitesse(), vitesse);
    QCOMPARE(capture.lignes(), (QStringList{QStringLiteral("Ok :  %1 ").arg(decalage), journal}));
}

void TestEntrees::roulette_data()
{
    QTest::addColumn<float>("depart");
    QTest::addColumn<int>("delta");
    QTest::addColumn<float>("attendu");
    QTest::addColumn<int>("barre");
    QTest::newRow("plafond") << 6.0f << 120 << 6.0f << 100;
    QTest::newRow("plancher") << 0.05f << -120 << 0.0f << 0;
    QTest::newRow("monte") << 1.0f << 120 << static_cast<float>(1.0 + 0.1) << 18;
    QTest::newRow("petit cran") << 1.0f << 15 << static_cast<float>(1.0 + 0.1) << 18;
    QTest::newRow("descend") << 3.0f << -240 << static_cast<float>(3.0 - 0.1) << 48;
}

void TestEntrees::roulette()
{
    QFETCH(float, depart);
    QFETCH(int, delta);
    QFETCH(float, attendu);
    QFETCH(int, barre);
    FenetreTest f;
    f->arretPartie();
    f->getJoueur()->setVitesse(depart);
    CaptureJournal capture;
    envoyerRoulette(f.get(), delta);
    QCOMPARE(f->getJoueur()->getVitesse(), attendu);
    QCOMPARE(f.enfant<QProgressBar>("barreVitesse")->value(), barre);
    QCOMPARE(capture.lignes().size(), 1);
    QVERIFY(capture.lignes().first().startsWith(QStringLiteral("Speed = ")));
}

void TestEntrees::glisserTourneUneFois()
{
    FenetreTest f;
    f->arretPartie();
    Personnage *joueur = f->getJoueur();
    const QPoint clic = dansLaVue(f);
    envoyerSouris(f.get(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, clic);
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BlankCursor);
    const float avant = joueur->getAngleHorizontal();
    // 20 pixels to the left of the press point: +20 x 0.2 degrees.
    envoyerSouris(f.get(), QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, clic - QPoint(20, 0));
    const float apres = joueur->getAngleHorizontal();
    QCOMPARE(apres, static_cast<float>(avant + 20 * 0.2f));
    // The move caused by putting the cursor back is skipped.
    envoyerSouris(f.get(), QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, clic - QPoint(20, 0));
    QCOMPARE(joueur->getAngleHorizontal(), apres);
    envoyerSouris(f.get(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, clic);
    QVERIFY(!QApplication::overrideCursor());
}

void TestEntrees::clicDroitHorsDeLaVue()
{
    FenetreTest f;
    f->arretPartie();
    const QPoint dehors = f->getMinicarte()->geometry().center();
    envoyerSouris(f.get(), QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, dehors);
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!f->getJoueur()->isEnCharge());
    f.cycle();
    QCOMPARE(f->getJoueur()->getChargeArme(), 0.0f);
    envoyerSouris(f.get(), QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, dehors);
    QVERIFY(!f->getJoueur()->isEnCharge());
}

void TestEntrees::clicDroitDansLaVueCharge()
{
    FenetreTest f;
    f->arretPartie();
    const QPoint clic = dansLaVue(f);
    envoyerSouris(f.get(), QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, clic);
    QVERIFY(f->getJoueur()->isEnCharge());
    f.cycle(3);
    QCOMPARE(f->getJoueur()->getChargePourcent(), 3);
    // Released anywhere, the charging stops.
    envoyerSouris(f.get(), QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, QPoint(5, 5));
    QVERIFY(!f->getJoueur()->isEnCharge());
    QVERIFY(!QApplication::overrideCursor());
}

QTEST_MAIN(TestEntrees)
#include "test_entrees.moc"
