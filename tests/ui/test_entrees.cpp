// Keyboard, mouse and wheel on the real window. The timers are stopped and
// the ticks run by hand, so every effect is checked at an exact tick.
#include "capturejournal.h"
#include "fenetretest.h"
#include "vecteurtest.h"

#include <QApplication>
#include <QProgressBar>
#include <QTimer>
#include <QWindow>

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

// A press then a release at the same point of 'cible', in its coordinates.
void cliquer(QWidget *cible, Qt::MouseButton bouton, const QPoint &pos)
{
    envoyerSouris(cible, QEvent::MouseButtonPress, bouton, bouton, pos);
    envoyerSouris(cible, QEvent::MouseButtonRelease, bouton, Qt::NoButton, pos);
}

} // namespace

class TestEntrees : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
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
    void pressionParLaFenetre_data();
    void pressionParLaFenetre();
    void doubleClicDansLaVue();
};

// The cursor stack belongs to the application: a failed row must not leave
// its hidden cursor to the next one.
void TestEntrees::cleanup()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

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
    // A right press at (x, y) in the main view's own coordinates (800 x
    // 600): its first and last pixels are inside, one pixel beyond is not.
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("dedans");

    QTest::newRow("1 a gauche de la vue") << -1 << 300 << false;
    QTest::newRow("premiere colonne") << 0 << 300 << true;
    QTest::newRow("1 au-dessus de la vue") << 400 << -1 << false;
    QTest::newRow("premiere ligne") << 400 << 0 << true;
    QTest::newRow("derniere colonne") << 799 << 300 << true;
    QTest::newRow("1 a droite de la vue") << 800 << 300 << false;
    QTest::newRow("derniere ligne") << 400 << 599 << true;
    QTest::newRow("1 sous la vue") << 400 << 600 << false;
}

void TestEntrees::pressionAuxBordsDeLaVue()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, dedans);
    FenetreTest f;
    f->arretPartie();
    Personnage *joueur = f->getJoueur();
    QWidget *vue = f->getVuePrincipale();
    QCOMPARE(vue->size(), QSize(800, 600));
    const QPoint clic(x, y);
    envoyerSouris(vue, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, clic);
    // Inside: the cursor hides, the weapon charges, and dragging turns the view.
    QCOMPARE(QApplication::overrideCursor() != nullptr, dedans);
    QCOMPARE(joueur->isEnCharge(), dedans);
    const float cap = joueur->getAngleHorizontal();
    envoyerSouris(vue, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, clic - QPoint(20, 0));
    QCOMPARE(joueur->getAngleHorizontal(), dedans ? static_cast<float>(cap + 20 * 0.2f) : cap);
    envoyerSouris(vue, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, clic);
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!joueur->isEnCharge());
}

void TestEntrees::clicSurLaBarreDeVitesse_data()
{
    // A click at (x, y) in the speed bar's own coordinates (320 x 20): its
    // columns 1 to 319 count, on any of its rows. Outside, nothing changes
    // and nothing is logged.
    QTest::addColumn<int>("bouton");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("valeur");
    QTest::addColumn<float>("vitesse");
    QTest::addColumn<QStringList>("journal");
    const auto lignes = [](int v, const char *vitesse) {
        return QStringList{QStringLiteral("Ok :  %1 ").arg(v),
                           QStringLiteral("Speed_Theorique = %1 ").arg(QLatin1String(vitesse))};
    };
    const QStringList rien;
    const int gauche = Qt::LeftButton;
    const int droit = Qt::RightButton;
    QTest::newRow("bord droit") << gauche << 319 << 10 << 100 << 6.0f << lignes(319, "6");
    QTest::newRow("milieu") << gauche << 159 << 10 << 50 << 3.0f << lignes(159, "3");
    QTest::newRow("premier pixel") << gauche << 1 << 10 << 0 << 0.0f << lignes(1, "0");
    QTest::newRow("sur le bord gauche") << gauche << 0 << 10 << 16 << 1.0f << rien;
    QTest::newRow("sur le bord droit") << gauche << 320 << 10 << 16 << 1.0f << rien;
    QTest::newRow("1 au-dessus de la barre") << gauche << 159 << -1 << 16 << 1.0f << rien;
    QTest::newRow("premiere ligne") << gauche << 159 << 0 << 50 << 3.0f << lignes(159, "3");
    QTest::newRow("derniere ligne") << gauche << 159 << 19 << 50 << 3.0f << lignes(159, "3");
    QTest::newRow("1 sous la barre") << gauche << 159 << 20 << 16 << 1.0f << rien;
    QTest::newRow("10 pour cent") << gauche << 32 << 10 << 10 << 0.6f << lignes(32, "0.6");
    QTest::newRow("bouton droit") << droit << 159 << 10 << 50 << 3.0f << lignes(159, "3");
}

void TestEntrees::clicSurLaBarreDeVitesse()
{
    QFETCH(int, bouton);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, valeur);
    QFETCH(float, vitesse);
    QFETCH(QStringList, journal);
    FenetreTest f;
    f->arretPartie();
    QProgressBar *barre = f.enfant<QProgressBar>("barreVitesse");
    QCOMPARE(barre->size(), QSize(320, 20));
    QCOMPARE(barre->value(), 16); // the map's speed 1
    CaptureJournal capture;
    cliquer(barre, Qt::MouseButton(bouton), QPoint(x, y));
    QCOMPARE(barre->value(), valeur);
    QCOMPARE(f->getJoueur()->getVitesse(), vitesse);
    QCOMPARE(capture.lignes(), journal);
    // The bar is no view: the cursor stays and the weapon does not charge.
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!f->getJoueur()->isEnCharge());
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
    QWidget *vue = f->getVuePrincipale();
    const QPoint clic = vue->rect().center();
    envoyerSouris(vue, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, clic);
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BlankCursor);
    const float avant = joueur->getAngleHorizontal();
    // 20 pixels to the left of the press point: +20 x 0.2 degrees.
    envoyerSouris(vue, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, clic - QPoint(20, 0));
    const float apres = joueur->getAngleHorizontal();
    QCOMPARE(apres, static_cast<float>(avant + 20 * 0.2f));
    // The move caused by putting the cursor back is skipped.
    envoyerSouris(vue, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, clic - QPoint(20, 0));
    QCOMPARE(joueur->getAngleHorizontal(), apres);
    envoyerSouris(vue, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, clic);
    QVERIFY(!QApplication::overrideCursor());
}

void TestEntrees::clicDroitHorsDeLaVue()
{
    FenetreTest f;
    f->arretPartie();
    QWidget *minicarte = f->getMinicarte();
    const QPoint dehors = minicarte->rect().center();
    const float cap = f->getJoueur()->getAngleHorizontal();
    envoyerSouris(minicarte, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, dehors);
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!f->getJoueur()->isEnCharge());
    envoyerSouris(minicarte, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, dehors - QPoint(20, 0));
    QCOMPARE(f->getJoueur()->getAngleHorizontal(), cap);
    f.cycle();
    QCOMPARE(f->getJoueur()->getChargeArme(), 0.0f);
    envoyerSouris(minicarte, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, dehors);
    QVERIFY(!f->getJoueur()->isEnCharge());
}

void TestEntrees::clicDroitDansLaVueCharge()
{
    FenetreTest f;
    f->arretPartie();
    QWidget *vue = f->getVuePrincipale();
    envoyerSouris(vue, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, vue->rect().center());
    QVERIFY(f->getJoueur()->isEnCharge());
    f.cycle(3);
    QCOMPARE(f->getJoueur()->getChargePourcent(), 3);
    // Released anywhere (the view that took the press gets its release), the
    // charging stops.
    envoyerSouris(vue, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, QPoint(-300, 700));
    QVERIFY(!f->getJoueur()->isEnCharge());
    QVERIFY(!QApplication::overrideCursor());
}

void TestEntrees::pressionParLaFenetre_data()
{
    // A right press given to the window at the place of (x, y) of a widget,
    // then released over the panel's "Quitter" button: it reaches the widget
    // under it as the window system would deliver it, and its release the
    // widget that took the press. 'charge': the view took it; 'valeur': the
    // speed bar's value afterwards (16 when untouched).
    QTest::addColumn<QString>("widget");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("charge");
    QTest::addColumn<int>("valeur");
    const QString vue = QStringLiteral("vuePrincipale");
    const QString barre = QStringLiteral("barreVitesse");
    QTest::newRow("vue, coin haut gauche") << vue << 0 << 0 << true << 16;
    QTest::newRow("vue, milieu") << vue << 400 << 300 << true << 16;
    QTest::newRow("vue, coin bas droit") << vue << 799 << 599 << true << 16;
    QTest::newRow("minicarte") << QStringLiteral("minicarte") << 160 << 120 << false << 16;
    QTest::newRow("barre, premiere ligne") << barre << 159 << 0 << false << 50;
    QTest::newRow("barre, derniere ligne") << barre << 159 << 19 << false << 50;
    QTest::newRow("barre, 10 pour cent") << barre << 32 << 10 << false << 10;
}

void TestEntrees::pressionParLaFenetre()
{
    QFETCH(QString, widget);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, charge);
    QFETCH(int, valeur);
    FenetreTest f;
    f->arretPartie();
    QWidget *cible = f->findChild<QWidget *>(widget);
    QVERIFY(cible);
    QWindow *fenetre = f->windowHandle();
    QVERIFY(fenetre);
    const QPoint pos = cible->mapTo(f.get(), QPoint(x, y));
    QCOMPARE(f->childAt(pos), cible);
    QTest::mousePress(fenetre, Qt::RightButton, Qt::NoModifier, pos);
    QCOMPARE(f->getJoueur()->isEnCharge(), charge);
    QCOMPARE(QApplication::overrideCursor() != nullptr, charge);
    QCOMPARE(f.enfant<QProgressBar>("barreVitesse")->value(), valeur);
    QWidget *quitter = f.enfant<QWidget>("boutonQuitter");
    const QPoint ailleurs = quitter->mapTo(f.get(), quitter->rect().center());
    QTest::mouseRelease(fenetre, Qt::RightButton, Qt::NoModifier, ailleurs);
    QVERIFY(!f->getJoueur()->isEnCharge());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(f->isVisible()); // the release over "Quitter" did not click it
}

void TestEntrees::doubleClicDansLaVue()
{
    // Two right clicks in a row inside the view, given to the window: the
    // second press comes with a double click, which is no third press.
    FenetreTest f;
    f->arretPartie();
    QWidget *vue = f->getVuePrincipale();
    const QPoint pos = vue->mapTo(f.get(), vue->rect().center());
    QTest::mouseDClick(f->windowHandle(), Qt::RightButton, Qt::NoModifier, pos);
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!f->getJoueur()->isEnCharge());
    // The next click hides and shows the cursor once, as always.
    QTest::mousePress(f->windowHandle(), Qt::LeftButton, Qt::NoModifier, pos);
    QVERIFY(QApplication::overrideCursor());
    QTest::mouseRelease(f->windowHandle(), Qt::LeftButton, Qt::NoModifier, pos);
    QVERIFY(!QApplication::overrideCursor());
}

QTEST_MAIN(TestEntrees)
#include "test_entrees.moc"
