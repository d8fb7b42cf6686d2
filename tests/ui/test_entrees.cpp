// Keyboard, mouse and wheel on the real window. The timers are stopped and
// the ticks run by hand, so every effect is checked at an exact tick.
#include "capturejournal.h"
#include "fenetretest.h"
#include "vecteurtest.h"

#include <QApplication>
#include <QProgressBar>
#include <QTimer>

namespace {

// One notch of a wheel, turned by delta (eighths of a degree) on the
// vertical wheel, or on a horizontal one (a tilt wheel, a touchpad).
void envoyerRoulette(QWidget *cible, int delta, bool horizontale = false)
{
    const QPoint pos(400, 300);
    const QPoint angle = horizontale ? QPoint(delta, 0) : QPoint(0, delta);
    QWheelEvent e(QPointF(pos), QPointF(cible->mapToGlobal(pos)), QPoint(), angle, Qt::NoButton,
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
    void pressionAuxBordsDeLaVue_data();
    void pressionAuxBordsDeLaVue();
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
    COMPARER_VECTEURS(f->getJoueur()->getPosition(), avant, 0); // nothing moves before the tick
    f.cycle();
    // The map's target (12, 11, 5) lies 1 along +x from the reference point
    // (11, 11, 5): the first tick walks 1 (the map's speed) along +x.
    const Vecteur apres = f->getJoueur()->getPosition();
    COMPARER_VECTEURS(apres, avant + Vecteur(1, 0, 0), 0);
    QTest::keyRelease(f.get(), Qt::Key_Z);
    f.cycle();
    COMPARER_VECTEURS(f->getJoueur()->getPosition(), apres, 0);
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

void TestEntrees::pressionAuxBordsDeLaVue_data()
{
    // A right press at (dx, dy) from the main view's corner in its parent:
    // inside when strictly within its left, top and right edges, and down to
    // 14 pixels below its bottom (the menu bar's shift).
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<bool>("dedans");

    QTest::newRow("sur le bord gauche") << 0 << 300 << false;
    QTest::newRow("1 a droite du bord gauche") << 1 << 300 << true;
    QTest::newRow("sur le bord haut") << 400 << 0 << false;
    QTest::newRow("1 sous le bord haut") << 400 << 1 << true;
    QTest::newRow("sur le bord droit") << 800 << 300 << false;
    QTest::newRow("1 avant le bord droit") << 799 << 300 << true;
    QTest::newRow("14 sous le bas") << 400 << 614 << true;
    QTest::newRow("15 sous le bas") << 400 << 615 << false;
}

void TestEntrees::pressionAuxBordsDeLaVue()
{
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(bool, dedans);
    FenetreTest f;
    f->arretPartie();
    Personnage *joueur = f->getJoueur();
    const QPoint clic = f->getVuePrincipale()->geometry().topLeft() + QPoint(dx, dy);
    envoyerSouris(f.get(), QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, clic);
    // Inside: the cursor hides, the weapon charges, and dragging turns the view.
    QCOMPARE(QApplication::overrideCursor() != nullptr, dedans);
    QCOMPARE(joueur->isEnCharge(), dedans);
    const float cap = joueur->getAngleHorizontal();
    envoyerSouris(f.get(), QEvent::MouseMove, Qt::NoButton, Qt::RightButton, clic - QPoint(20, 0));
    QCOMPARE(joueur->getAngleHorizontal(), dedans ? static_cast<float>(cap + 20 * 0.2f) : cap);
    envoyerSouris(f.get(), QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, clic);
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!joueur->isEnCharge());
}

void TestEntrees::clicSurLaBarreDeVitesse_data()
{
    // A click at (decalage, hauteur) from the speed bar's corner in its
    // parent, in window coordinates. The bar's rows count from 26 to 44
    // below that corner (the menu bar's 25 pixels); its columns from 1 to
    // 319. Outside, nothing changes and nothing is logged.
    QTest::addColumn<int>("decalage");
    QTest::addColumn<int>("hauteur");
    QTest::addColumn<int>("valeur");
    QTest::addColumn<float>("vitesse");
    QTest::addColumn<QStringList>("journal");
    const auto lignes = [](int v, const char *vitesse) {
        return QStringList{QStringLiteral("Ok :  %1 ").arg(v),
                           QStringLiteral("Speed_Theorique = %1 ").arg(QLatin1String(vitesse))};
    };
    const QStringList rien;
    QTest::newRow("bord droit") << 319 << 30 << 100 << 6.0f << lignes(319, "6");
    QTest::newRow("milieu") << 159 << 30 << 50 << 3.0f << lignes(159, "3");
    QTest::newRow("premier pixel") << 1 << 30 << 0 << 0.0f << lignes(1, "0");
    QTest::newRow("sur le bord gauche") << 0 << 30 << 16 << 1.0f << rien;
    QTest::newRow("sur le bord droit") << 320 << 30 << 16 << 1.0f << rien;
    QTest::newRow("ligne 25") << 159 << 25 << 16 << 1.0f << rien;
    QTest::newRow("ligne 26") << 159 << 26 << 50 << 3.0f << lignes(159, "3");
    QTest::newRow("ligne 44") << 159 << 44 << 50 << 3.0f << lignes(159, "3");
    QTest::newRow("ligne 45") << 159 << 45 << 16 << 1.0f << rien;
    QTest::newRow("10 pour cent") << 32 << 30 << 10 << 0.6f << lignes(32, "0.6");
}

void TestEntrees::clicSurLaBarreDeVitesse()
{
    QFETCH(int, decalage);
    QFETCH(int, hauteur);
    QFETCH(int, valeur);
    QFETCH(float, vitesse);
    QFETCH(QStringList, journal);
    FenetreTest f;
    f->arretPartie();
    QProgressBar *barre = f.enfant<QProgressBar>("barreVitesse");
    QCOMPARE(barre->value(), 16); // the map's speed 1
    const QRect g = barre->geometry();
    CaptureJournal capture;
    QTest::mouseClick(f.get(), Qt::LeftButton, Qt::NoModifier, g.topLeft() + QPoint(decalage, hauteur));
    QCOMPARE(barre->value(), valeur);
    QCOMPARE(f->getJoueur()->getVitesse(), vitesse);
    QCOMPARE(capture.lignes(), journal);
}

void TestEntrees::roulette_data()
{
    QTest::addColumn<float>("depart");
    QTest::addColumn<int>("delta");
    QTest::addColumn<bool>("horizontale");
    QTest::addColumn<float>("attendu");
    QTest::addColumn<int>("barre");
    QTest::addColumn<QString>("ligne");
    QTest::newRow("plafond") << 6.0f << 120 << false << 6.0f << 100 << "Speed = 6 ";
    QTest::newRow("plancher") << 0.05f << -120 << false << 0.0f << 0 << "Speed = 0 ";
    QTest::newRow("monte") << 1.0f << 120 << false << static_cast<float>(1.0 + 0.1) << 18 << "Speed = 1.1 ";
    QTest::newRow("petit cran") << 1.0f << 15 << false << static_cast<float>(1.0 + 0.1) << 18 << "Speed = 1.1 ";
    QTest::newRow("descend") << 3.0f << -240 << false << static_cast<float>(3.0 - 0.1) << 48 << "Speed = 2.9 ";
    // A turn of 0 counts as a turn up.
    QTest::newRow("delta nul") << 1.0f << 0 << false << static_cast<float>(1.0 + 0.1) << 18 << "Speed = 1.1 ";
    // A horizontal wheel steps the speed the same way, by its own sign.
    // 0.9 as a float is just below 0.9: the bar shows 14.
    QTest::newRow("horizontale, descend") << 1.0f << -120 << true << static_cast<float>(1.0 - 0.1) << 14
                                          << "Speed = 0.9 ";
    QTest::newRow("horizontale, monte") << 1.0f << 120 << true << static_cast<float>(1.0 + 0.1) << 18
                                        << "Speed = 1.1 ";
}

void TestEntrees::roulette()
{
    QFETCH(float, depart);
    QFETCH(int, delta);
    QFETCH(bool, horizontale);
    QFETCH(float, attendu);
    QFETCH(int, barre);
    QFETCH(QString, ligne);
    FenetreTest f;
    f->arretPartie();
    f->getJoueur()->setVitesse(depart);
    CaptureJournal capture;
    envoyerRoulette(f.get(), delta, horizontale);
    QCOMPARE(f->getJoueur()->getVitesse(), attendu);
    QCOMPARE(f.enfant<QProgressBar>("barreVitesse")->value(), barre);
    QCOMPARE(capture.lignes(), QStringList{ligne});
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
