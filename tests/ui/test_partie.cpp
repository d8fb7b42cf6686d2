// The game tick, the frame-rate line, the display toggles and the order of
// the start-up log, on the real window.
#include "capturejournal.h"
#include "fenetretest.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QTimerEvent>

namespace {
// The colour at the centre of a view's frame buffer.
QRgb centre(OpenGLWidget *vue)
{
    const QImage image = vue->grabFrameBuffer();
    return image.pixel(image.width() / 2, image.height() / 2);
}

// One timeout of a running timer, delivered at once: the timer emits
// timeout() as when its interval elapses.
void expirer(const QTimer *minuterie)
{
    QTimerEvent e(minuterie->timerId());
    QCoreApplication::sendEvent(const_cast<QTimer *>(minuterie), &e);
}

// What each display slot acts on: the visibility of its widgets, or whether
// the minimap draws its scene.
QList<bool> etatsAffiches(const FenetreTest &f, const QByteArray &slot)
{
    QList<bool> etats;
    if (slot == "affichageMinicarte") {
        etats << f->getMinicarte()->isVueActive();
        return etats;
    }
    const QStringList noms = slot == "affichageDonnee"
                                 ? QStringList{"labelVitesse", "barreVitesse", "labelVie", "barreVie",
                                               "labelMunitions", "barreMunitions"}
                                 : QStringList{"labelFPS", "labelValeurFPS"};
    for (const QString &nom : noms)
        etats << f->findChild<QWidget *>(nom)->isVisible();
    return etats;
}
} // namespace

class TestPartie : public QObject
{
    Q_OBJECT

private slots:
    void journalDuDemarrage();
    void texteDuFPS_data();
    void texteDuFPS();
    void compteurGardeAuTraversDeLaPause();
    void premierRapportApresUneSeconde();
    void unRapportToutesLesCinquanteMinuteries();
    void barresDeLArme();
    void cycleRedessineLesDeuxVues();
    void afficherDonnees();
    void afficherFPS();
    void slotsSansArgument_data();
    void slotsSansArgument();
    void minicarteNonLiees();
    void minicarteEnPauseChangeDImage();
};

void TestPartie::journalDuDemarrage()
{
    CaptureJournal capture;
    FenetreTest f(mondetest::BlocJoueur(), false);
    QStringList lignes = capture.lignes();
    const int creationVue = lignes.indexOf(QStringLiteral("+ Creation du GLwidget :  \"Vue Principale\"  : OK "));
    const int creationCarte = lignes.indexOf(QStringLiteral("+ Creation du GLwidget :  \"Minicarte\"  : OK "));
    QVERIFY(creationVue > 0);
    QCOMPARE(creationCarte, creationVue + 1);
    QCOMPARE(lignes.mid(creationCarte + 1),
             (QStringList{QStringLiteral("+ Chargement fenetre principale : OK "),
                          QStringLiteral("+ Lancement de la partie ")}));
    // The objects' mesh and texture lines come before the views, in map order.
    QCOMPARE(lignes.mid(0, creationVue),
             (QStringList{QStringLiteral("+ Chargement fichier \"meshes/projectile.obj\"  : OK "),
                          QStringLiteral("+ Chargement texture objet  \"projectile\"  : OK "),
                          QStringLiteral("+ Chargement fichier \"meshes/caisse.obj\"  : OK "),
                          QStringLiteral("+ Chargement texture objet  \"caisse rouge\"  : OK "),
                          QStringLiteral("+ Chargement fichier \"meshes/caisse.obj\"  : OK "),
                          QStringLiteral("+ Chargement texture objet  \"caisse verte\"  : OK "),
                          QStringLiteral("+ Chargement fichier \"meshes/joueur.obj\"  : OK "),
                          QStringLiteral("+ Chargement texture objet  \"Personnage\"  : OK ")}));
    capture.vider();
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    QTRY_VERIFY(capture.lignes().contains(QStringLiteral("+ Resize OpenGL de \"Minicarte\" : OK ")));
    for (const char *nom : {"Vue Principale", "Minicarte"}) {
        const QString init = QStringLiteral("+ Initialisation OpenGL de \"%1\" : OK ").arg(QLatin1String(nom));
        const QString resize = QStringLiteral("+ Resize OpenGL de \"%1\" : OK ").arg(QLatin1String(nom));
        QCOMPARE(capture.compter(init), 1);
        QVERIFY(capture.lignes().indexOf(init) < capture.lignes().indexOf(resize));
    }
}

void TestPartie::texteDuFPS_data()
{
    QTest::addColumn<int>("cycles");
    QTest::addColumn<QString>("texte");
    QTest::newRow("47") << 47 << "47 img/sec  (3 images perdues)";
    QTest::newRow("50") << 50 << "50 img/sec  (0 images perdues)";
    QTest::newRow("52") << 52 << "52 img/sec  (-2 images perdues)";
}

void TestPartie::texteDuFPS()
{
    QFETCH(int, cycles);
    QFETCH(QString, texte);
    FenetreTest f;
    f->arretPartie();
    f.rapportFPS(); // starts from a fresh count
    f.cycle(cycles);
    QCOMPARE(f->getCompteurCycles(), cycles);
    f.rapportFPS();
    QCOMPARE(f.enfant<QLabel>("labelValeurFPS")->text(), texte);
    QCOMPARE(f->getCompteurCycles(), 0);
}

void TestPartie::compteurGardeAuTraversDeLaPause()
{
    FenetreTest f;
    f->arretPartie();
    f.rapportFPS();
    f.cycle(25); // half a second of play, then a pause
    QTest::keyClick(f.get(), Qt::Key_P);
    QTest::keyClick(f.get(), Qt::Key_P);
    f->arretPartie();
    f.cycle(50); // the second after the resume
    f.rapportFPS();
    QCOMPARE(f.enfant<QLabel>("labelValeurFPS")->text(), QStringLiteral("75 img/sec  (-25 images perdues)"));
}

void TestPartie::premierRapportApresUneSeconde()
{
    FenetreTest f;
    QLabel *valeur = f.enfant<QLabel>("labelValeurFPS");
    QCOMPARE(valeur->text(), QStringLiteral("0"));
    QTRY_VERIFY_WITH_TIMEOUT(valeur->text().contains(QStringLiteral("img/sec")), 5000);
}

void TestPartie::unRapportToutesLesCinquanteMinuteries()
{
    // Both timers repeat, the tick every 20 ms and the report every 1000 ms:
    // one report for every 50 ticks, once a second at the nominal rate.
    FenetreTest f;
    const QTimer *jeu = f->getTimerJeu();
    const QTimer *fps = f->getTimerFPS();
    QVERIFY(jeu->isActive() && fps->isActive());
    QVERIFY(!jeu->isSingleShot() && !fps->isSingleShot());
    QCOMPARE(jeu->interval(), 20);
    QCOMPARE(fps->interval(), 1000);

    // Each timer's timeout runs its own slot: a second's 50 ticks, then its report.
    QLabel *valeur = f.enfant<QLabel>("labelValeurFPS");
    const int images = f->getVuePrincipale()->getCompteurImages();
    expirer(fps); // starts from a fresh count
    const QString rapportPrecedent = valeur->text();
    for (int i = 0; i < 50; ++i)
        expirer(jeu);
    QCOMPARE(f->getVuePrincipale()->getCompteurImages(), images + 50);
    QCOMPARE(f->getCompteurCycles(), 50);
    QCOMPARE(valeur->text(), rapportPrecedent); // only the report writes the line
    expirer(fps);
    QCOMPARE(valeur->text(), QStringLiteral("50 img/sec  (0 images perdues)"));
    QCOMPARE(f->getCompteurCycles(), 0);
    // A report with no tick since the last one.
    expirer(fps);
    QCOMPARE(valeur->text(), QStringLiteral("0 img/sec  (50 images perdues)"));
}

void TestPartie::barresDeLArme()
{
    FenetreTest f;
    f->arretPartie();
    QProgressBar *charge = f.enfant<QProgressBar>("barreCharge");
    QProgressBar *munitions = f.enfant<QProgressBar>("barreMunitions");
    f.cycle(5);
    QCOMPARE(charge->value(), 0);
    QCOMPARE(munitions->value(), 100);
    f->getJoueur()->setBoutonDroit(true);
    f.cycle(1); // the first tick spent charging already refreshes both bars
    QCOMPARE(charge->value(), f->getJoueur()->getChargePourcent());
    f.cycle(80); // the shot fires on the 81st tick
    QCOMPARE(munitions->value(), 95);
    QCOMPARE(charge->value(), 100);
    QCOMPARE(f.enfant<QProgressBar>("barreVie")->value(), 100);
}

void TestPartie::cycleRedessineLesDeuxVues()
{
    FenetreTest f;
    f->arretPartie();
    const int principale = f->getVuePrincipale()->getCompteurImages();
    const int carte = f->getMinicarte()->getCompteurImages();
    f.cycle(3);
    QCOMPARE(f->getVuePrincipale()->getCompteurImages(), principale + 3);
    QCOMPARE(f->getMinicarte()->getCompteurImages(), carte + 3);
}

void TestPartie::afficherDonnees()
{
    FenetreTest f;
    QAction *action = f.enfant<QAction>("actionAfficherDonnees");
    const char *caches[] = {"labelVitesse", "barreVitesse", "labelVie", "barreVie", "labelMunitions",
                            "barreMunitions"};
    const char *restent[] = {"labelCharge", "barreCharge"};
    action->setChecked(false);
    for (const char *nom : caches)
        QVERIFY2(!f->findChild<QWidget *>(QLatin1String(nom))->isVisible(), nom);
    for (const char *nom : restent)
        QVERIFY2(f->findChild<QWidget *>(QLatin1String(nom))->isVisible(), nom);
    action->setChecked(true);
    for (const char *nom : caches)
        QVERIFY2(f->findChild<QWidget *>(QLatin1String(nom))->isVisible(), nom);
    for (const char *nom : restent)
        QVERIFY2(f->findChild<QWidget *>(QLatin1String(nom))->isVisible(), nom);
}

void TestPartie::afficherFPS()
{
    FenetreTest f;
    f->arretPartie();
    QAction *action = f.enfant<QAction>("actionAfficherFPS");
    QLabel *label = f.enfant<QLabel>("labelFPS");
    QLabel *valeur = f.enfant<QLabel>("labelValeurFPS");
    action->setChecked(false);
    QVERIFY(!label->isVisible() && !valeur->isVisible());
    // Still updated while hidden, and current once shown again.
    f.rapportFPS();
    f.cycle(47);
    f.rapportFPS();
    action->setChecked(true);
    QVERIFY(label->isVisible() && valeur->isVisible());
    QCOMPARE(valeur->text(), QStringLiteral("47 img/sec  (3 images perdues)"));
}

void TestPartie::slotsSansArgument_data()
{
    // Each display slot first called with `avant`, then with no argument:
    // the defaults are true, false and true.
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<bool>("avant");
    QTest::addColumn<bool>("apres");
    QTest::newRow("affichageDonnee()") << QByteArray("affichageDonnee") << false << true;
    QTest::newRow("affichageLabelFPS()") << QByteArray("affichageLabelFPS") << true << false;
    QTest::newRow("affichageMinicarte()") << QByteArray("affichageMinicarte") << false << true;
}

void TestPartie::slotsSansArgument()
{
    QFETCH(QByteArray, slot);
    QFETCH(bool, avant);
    QFETCH(bool, apres);
    FenetreTest f;
    f->arretPartie();
    QVERIFY(QMetaObject::invokeMethod(f.get(), slot.constData(), Qt::DirectConnection, Q_ARG(bool, avant)));
    for (bool etat : etatsAffiches(f, slot))
        QCOMPARE(etat, avant);
    QVERIFY(QMetaObject::invokeMethod(f.get(), slot.constData(), Qt::DirectConnection));
    for (bool etat : etatsAffiches(f, slot))
        QCOMPARE(etat, apres);
    // The weapon's charge is never hidden.
    QVERIFY(f.enfant<QWidget>("labelCharge")->isVisible());
    QVERIFY(f.enfant<QWidget>("barreCharge")->isVisible());
}

void TestPartie::minicarteNonLiees()
{
    FenetreTest f;
    QCheckBox *caseMinicarte = f.enfant<QCheckBox>("caseMinicarte");
    QAction *action = f.enfant<QAction>("actionAfficherMinicarte");
    OpenGLWidget *carte = f->getMinicarte();
    f->arretPartie();
    const QRgb scene = centre(carte);
    caseMinicarte->setChecked(false);
    QVERIFY(!carte->isVueActive());
    QVERIFY(action->isChecked());
    const QRgb inactive = centre(carte);
    QVERIFY(inactive != scene);
    // Unticking the action as well changes nothing on screen: the minimap
    // still shows the inactive picture.
    action->setChecked(false);
    QVERIFY(!carte->isVueActive());
    QVERIFY(!caseMinicarte->isChecked());
    QCOMPARE(centre(carte), inactive);
    // Ticking the action brings the scene back, the box still unticked.
    action->setChecked(true);
    QVERIFY(carte->isVueActive());
    QVERIFY(!caseMinicarte->isChecked());
    QVERIFY(centre(carte) != inactive);
    QVERIFY(f->getVuePrincipale()->isVueActive());
}

void TestPartie::minicarteEnPauseChangeDImage()
{
    FenetreTest f;
    QTest::keyClick(f.get(), Qt::Key_P);
    QVERIFY(f->isEnPause());
    OpenGLWidget *carte = f->getMinicarte();
    const QRgb scene = centre(carte);
    f.enfant<QCheckBox>("caseMinicarte")->setChecked(false);
    // The inactive picture (flat blue in the test world) shows at once, without a tick.
    const QRgb inactive = centre(carte);
    QVERIFY(inactive != scene);
    QVERIFY(qBlue(inactive) > 2 * qRed(inactive) && qBlue(inactive) > 2 * qGreen(inactive));
    f.enfant<QCheckBox>("caseMinicarte")->setChecked(true);
    QVERIFY(centre(carte) != inactive);
}

QTEST_MAIN(TestPartie)
#include "test_partie.moc"
