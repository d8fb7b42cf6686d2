// Broken surroundings: missing pictures and sound, mesh and texture paths that
// name a folder, an empty file, random bytes or an unreadable file, an
// unreadable map, a map of far more objects than the window holds, one mesh
// for every object. Each gives its own log line, and the game still runs
// afterwards.
#include "capturejournal.h"
#include "mainwindow.h"
#include "mondetest.h"
#include "outils.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

struct MondeDuTest
{
    QTemporaryDir dossier;
    QString ancien = QDir::currentPath();
    std::unique_ptr<MainWindow> fenetre;

    MondeDuTest() { mondetest::creerMonde(dossier.path()); }
    ~MondeDuTest()
    {
        fenetre.reset();
        QDir::setCurrent(ancien);
    }
    QString chemin(const QString &relatif) const { return dossier.path() + QLatin1Char('/') + relatif; }
    void remplacerDansLaCarte(const QByteArray &avant, const QByteArray &apres)
    {
        const QString carte = chemin(QStringLiteral("listeObjetsMap.txt"));
        QByteArray texte = outils::lire(carte);
        QVERIFY(!texte.isEmpty());
        texte.replace(avant, apres);
        outils::ecrire(carte, texte);
    }
    // Builds and shows the window, then runs a few ticks.
    MainWindow *demarrer()
    {
        QDir::setCurrent(dossier.path());
        fenetre = std::make_unique<MainWindow>();
        if (!fenetre->partieChargee())
            return fenetre.get();
        fenetre->show();
        if (!QTest::qWaitForWindowExposed(fenetre.get()))
            return nullptr;
        fenetre->arretPartie();
        return fenetre.get();
    }
    // The game still runs: ticks move the player and draw both views.
    bool joue() const
    {
        MainWindow *f = fenetre.get();
        Personnage *joueur = f->getJoueur();
        const int images = f->getVuePrincipale()->getCompteurImages();
        const Vecteur avant = joueur->getPosition();
        joueur->demanderMouvement(MouvArriere, true);
        for (int i = 0; i < 3; ++i)
            QMetaObject::invokeMethod(f, "cycleTimerJeu", Qt::DirectConnection);
        joueur->demanderMouvement(MouvArriere, false);
        const Vecteur apres = joueur->getPosition();
        return f->getVuePrincipale()->getCompteurImages() == images + 3 &&
               (apres.x != avant.x || apres.y != avant.y);
    }
};

// A file of the world its reader may not read. Rights hold for a user, not
// for root: the world is read as one, the way the window reads it (the
// game's own reading; the views, which draw in this process, are left out:
// the other broken files show that they refuse a broken object at each
// frame). The file's line is written, the red crate has no mesh or no
// picture, and the game plays on.
void lireSansPrivileges(const MondeDuTest &m, bool mesh, const QString &ligne)
{
    QDir::setCurrent(m.dossier.path());
    QString erreur;
    const std::optional<QByteArray> reponse = outils::executerSansPrivileges(
        [&] {
            CaptureJournal capture;
            Jeu jeu;
            QByteArray octets;
            QDataStream flux(&octets, QIODevice::WriteOnly);
            const Objet *caisse = jeu.monde().objet(1);
            Personnage *joueur = jeu.joueur();
            flux << capture.compter(ligne) << bool(caisse) << bool(joueur);
            if (!caisse || !joueur)
                return octets;
            const Vecteur avant = joueur->getPosition();
            joueur->demanderMouvement(MouvArriere, true);
            for (int i = 0; i < 3; ++i)
                jeu.cycle();
            const Vecteur apres = joueur->getPosition();
            flux << caisse->getNomObjet() << (mesh ? caisse->getMeshCharge() : caisse->getTextureChargee())
                 << (apres.x != avant.x || apres.y != avant.y);
            return octets;
        },
        &erreur);
    QVERIFY2(reponse, qPrintable(erreur));
    int lignes = 0;
    bool caisse = false, joueur = false, charge = true, bouge = false;
    QString nom;
    QDataStream flux(*reponse);
    flux >> lignes >> caisse >> joueur;
    QVERIFY(caisse && joueur);
    flux >> nom >> charge >> bouge;
    QCOMPARE(flux.status(), QDataStream::Ok);
    QVERIFY2(lignes >= 1, qPrintable(ligne));
    QCOMPARE(nom, QStringLiteral("caisse rouge"));
    QVERIFY(!charge);
    QVERIFY(bouge);
}

} // namespace

class TestEnvironnement : public QObject
{
    Q_OBJECT

private slots:
    void imagesDeLaVueAbsentes();
    void sonAbsent();
    void cheminsCasses_data();
    void cheminsCasses();
    void carteIllisible();
    void carteDeMilleObjets();
    void memeMeshPourTousLesObjets();
};

void TestEnvironnement::imagesDeLaVueAbsentes()
{
    MondeDuTest m;
    QVERIFY(QDir(m.chemin(QStringLiteral("pics"))).removeRecursively());
    CaptureJournal capture;
    QVERIFY(m.demarrer());
    QTRY_VERIFY(capture.lignes().contains(QStringLiteral("+ Resize OpenGL de \"Minicarte\" : OK ")));
    // Five pictures, read once into the world, which both views upload.
    QCOMPARE(capture.compter(QStringLiteral("----->ERREUR 02 ; Chargement textureGun = FAILED ")), 5);
    QVERIFY(m.joue());
}

void TestEnvironnement::sonAbsent()
{
    MondeDuTest m;
    QVERIFY(m.demarrer());
    CaptureJournal capture;
    Personnage *joueur = m.fenetre->getJoueur();
    joueur->setBoutonDroit(true);
    for (int i = 0; i < 81; ++i)
        QMetaObject::invokeMethod(m.fenetre.get(), "cycleTimerJeu", Qt::DirectConnection);
    QCOMPARE(joueur->getMunitions(), 95);
    // The shot fired silently: its own line, nothing about the sound.
    QCOMPARE(capture.compter(QStringLiteral("tir ")), 1);
    QCOMPARE(capture.lignes().size(), 1);
    QVERIFY(m.joue());
}

void TestEnvironnement::cheminsCasses_data()
{
    QTest::addColumn<QString>("cas");
    QTest::addColumn<bool>("mesh");
    QTest::addColumn<QString>("ligne");
    const QString mesh03 = QStringLiteral("----->ERREUR 03 ; Chargement du fichier mesh \"meshes/caisse.obj\"  : FAILED ");
    const QString mesh04 = QStringLiteral(
        "----->ERREUR 04 ; Format incorrect du fichier mesh (pas assez de vectrices ou de faces)  "
        "\"meshes/caisse.obj\"  : FAILED ");
    const QString texture02 = QStringLiteral("----->ERREUR 02 ; Chargement texture  \"caisse rouge\"  = FAILED ");
    QTest::newRow("mesh: un dossier") << "dossier" << true << mesh03;
    QTest::newRow("mesh: fichier vide") << "vide" << true << mesh04;
    QTest::newRow("mesh: octets au hasard") << "hasard" << true << mesh04;
    QTest::newRow("mesh: illisible") << "illisible" << true << mesh03;
    QTest::newRow("texture: un dossier") << "dossier" << false << texture02;
    QTest::newRow("texture: fichier vide") << "vide" << false << texture02;
    QTest::newRow("texture: octets au hasard") << "hasard" << false << texture02;
    QTest::newRow("texture: illisible") << "illisible" << false << texture02;
}

void TestEnvironnement::cheminsCasses()
{
    QFETCH(QString, cas);
    QFETCH(bool, mesh);
    QFETCH(QString, ligne);
    MondeDuTest m;
    // The red crate's own file, so that the green one (same mesh) is not hit
    // when the texture breaks.
    const QString relatif = mesh ? QStringLiteral("meshes/caisse.obj") : QStringLiteral("textures/rouge.png");
    const QString chemin = m.chemin(relatif);
    QFile::remove(chemin);
    if (cas == QLatin1String("dossier")) {
        QVERIFY(QDir().mkpath(chemin));
    } else if (cas == QLatin1String("vide")) {
        outils::ecrire(chemin, QByteArray());
    } else if (cas == QLatin1String("hasard")) {
        QRandomGenerator hasard(1234);
        QByteArray octets(4096, '\0');
        for (char &c : octets)
            c = static_cast<char>(hasard.bounded(256));
        outils::ecrire(chemin, octets);
    } else {
        // A good file, which only its rights stop.
        if (mesh)
            mondetest::ecrireBoite(chemin, 3, 3, 3);
        else
            mondetest::ecrireTexture(chemin, QColor(220, 30, 30));
        QVERIFY(outils::donnerSansPrivileges(m.dossier.path()));
        QVERIFY(QFile(chemin).setPermissions(QFileDevice::Permissions()));
        lireSansPrivileges(m, mesh, ligne);
        return;
    }
    CaptureJournal capture;
    QVERIFY(m.demarrer());
    QVERIFY(capture.compter(ligne) >= 1);
    // The broken object is refused at each frame, and the game goes on.
    capture.vider();
    QVERIFY(m.joue());
    const QString refus = QStringLiteral("Erreur du mesh ou de texture, l'objet  \"caisse rouge\"  ne sera pas affichee ");
    QVERIFY(capture.compter(refus) >= 3);
}

void TestEnvironnement::carteIllisible()
{
    MondeDuTest m;
    const QString carte = m.chemin(QStringLiteral("listeObjetsMap.txt"));
    CaptureJournal capture;
    if (geteuid() == 0) {
        // Root reads any file: a folder in place of the map fails the same way.
        QFile::remove(carte);
        QVERIFY(QDir().mkpath(carte));
    } else {
        QFile(carte).setPermissions(QFileDevice::Permissions());
    }
    MainWindow *f = m.demarrer();
    QVERIFY(f);
    QVERIFY(!f->partieChargee());
    QCOMPARE(capture.compter(QStringLiteral("----->ERREUR 01 ; Chargement du fichier map : FAILED ")), 1);
    QVERIFY(f->messageErreur().contains(QStringLiteral("listeObjetsMap.txt")));
}

void TestEnvironnement::carteDeMilleObjets()
{
    // A generated map of a thousand crates: the window keeps them all in
    // map order, the projectile first, reads the player block that follows
    // them, and plays with every one of them: the last crate, put in front
    // of the player, stops its first step forward.
    MondeDuTest m;
    mondetest::Bloc projectile;
    projectile.nom = QStringLiteral("projectile");
    projectile.visible = false;
    projectile.diag[0] = projectile.diag[1] = projectile.diag[2] = 0.5f;
    projectile.mesh = QStringLiteral("meshes/projectile.obj");
    projectile.texture = QStringLiteral("textures/projectile.png");
    QList<mondetest::Bloc> blocs{projectile};
    for (int i = 1; i < 1000; ++i) {
        mondetest::Bloc caisse;
        caisse.nom = QStringLiteral("caisse %1").arg(i);
        caisse.pos[0] = 20 + 4 * (i % 30);
        caisse.pos[1] = 20 + 4 * (i / 30);
        caisse.diag[0] = caisse.diag[1] = caisse.diag[2] = 3;
        caisse.mesh = QStringLiteral("meshes/caisse.obj");
        caisse.texture = QStringLiteral("textures/rouge.png");
        blocs << caisse;
    }
    // The player's box is 5..7 x 6..8: whether its step forward goes the
    // direction's length (6, 4) or one unit along it, its new x meets this.
    blocs.last().pos[0] = 7.2f;
    blocs.last().pos[1] = 6;
    blocs.last().diag[0] = 6;
    mondetest::BlocJoueur joueur;
    joueur.pos[0] = 5;
    joueur.pos[1] = 6;
    joueur.mesh = QStringLiteral("meshes/joueur.obj");
    joueur.texture = QStringLiteral("textures/joueur.png");
    outils::ecrire(m.chemin(QStringLiteral("listeObjetsMap.txt")), mondetest::carte(40, 30, blocs, joueur));

    CaptureJournal capture;
    MainWindow *f = m.demarrer();
    QVERIFY(f);
    QVERIFY(f->partieChargee());
    QCOMPARE(f->getNbObjets(), 1000);
    QCOMPARE(f->getObjet(0)->getNomObjet(), QStringLiteral("projectile"));
    QCOMPARE(f->getObjet(49)->getNomObjet(), QStringLiteral("caisse 49"));
    QCOMPARE(f->getObjet(999)->getNomObjet(), QStringLiteral("caisse 999"));
    QVERIFY(!f->getObjet(1000));
    QVERIFY(capture.lignesCommencantPar(QStringLiteral("Erreur 01 : Erreur chargement Objet,")).isEmpty());
    Personnage *j = f->getJoueur();
    QCOMPARE(j->getPosition().x, 5.0f);
    QCOMPARE(j->getPosition().y, 6.0f);
    j->demanderMouvement(MouvAvant, true);
    QMetaObject::invokeMethod(f, "cycleTimerJeu", Qt::DirectConnection);
    j->demanderMouvement(MouvAvant, false);
    QCOMPARE(j->getPosition().x, 5.0f);
    QVERIFY(m.joue());
}

void TestEnvironnement::memeMeshPourTousLesObjets()
{
    MondeDuTest m;
    m.remplacerDansLaCarte("meshes/projectile.obj", "meshes/caisse.obj");
    m.remplacerDansLaCarte("meshes/joueur.obj", "meshes/caisse.obj");
    CaptureJournal capture;
    QVERIFY(m.demarrer());
    QCOMPARE(capture.compter(QStringLiteral("+ Chargement fichier \"meshes/caisse.obj\"  : OK ")), 4);
    QVERIFY(m.joue());
}

QTEST_MAIN(TestEnvironnement)
#include "test_environnement.moc"
