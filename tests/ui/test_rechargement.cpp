// The world read again while the game runs: by F5, by the "Fichier" menu and
// by its files changing on disk; what a failed reload keeps; and that reloads
// leave neither memory nor GL names behind.
#include "capturejournal.h"
#include "chargeurcarte.h"
#include "fenetretest.h"
#include "outils.h"
#include "vuefenetre.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QFileSystemWatcher>
#include <QMenu>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QProgressBar>
#include <QSaveFile>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTimer>
#include <QVector3D>

#include <GL/gl.h>
#include <malloc.h>
#include <sys/stat.h>

namespace {

const QString ligneSucces = QStringLiteral("+ Rechargement du monde : OK ");
const QString debutEchec =
    QStringLiteral("----->ERREUR 01 ; Rechargement du monde impossible, le monde en cours est conservé :");

// Points of the scene besides faceCaisse: the same once the crate has moved
// to y = 14, and a point 6 high above it (empty sky, unless the crate grows
// taller).
const QVector3D faceCaisseDeplacee(20.0f, 15.5f, 2.5f);
const QVector3D auDessusDeLaCaisse(20.0f, 11.5f, 6.0f);

QString cheminCarte(const FenetreTest &f)
{
    return f.dossier.filePath(QLatin1String(MainWindow::fichierCarte));
}

// Where a value is looked for in the map: its head (the terrain), the red
// crate's block, or the player's values after the last object.
const QByteArray enTete;
const QByteArray blocCaisseRouge = "nomObjet=caisse rouge\n";
const QByteArray blocJoueur = "!FinObjet";

// The map with the first value of a key after 'bloc' replaced.
QByteArray carteModifiee(const QByteArray &carte, const QByteArray &bloc_, const QByteArray &cle,
                         const QByteArray &valeur)
{
    const int bloc = bloc_.isEmpty() ? 0 : bloc_ == blocJoueur ? carte.lastIndexOf(bloc_) : carte.indexOf(bloc_);
    const int debut = carte.indexOf('\n' + cle + '=', bloc) + 1;
    const int fin = carte.indexOf('\n', debut);
    QByteArray resultat = carte;
    return resultat.replace(debut, fin - debut, cle + '=' + valeur);
}

// Writes a file the way editors save: a new file renamed over the old one.
void enregistrerParRenommage(const QString &chemin, const QByteArray &contenu)
{
    QSaveFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenu);
    QVERIFY(f.commit());
}

void modifierCarte(const FenetreTest &f, const QByteArray &bloc, const QByteArray &cle,
                   const QByteArray &valeur)
{
    outils::ecrire(cheminCarte(f), carteModifiee(outils::lire(cheminCarte(f)), bloc, cle, valeur));
}

void activer(const FenetreTest &f)
{
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
}

// Reloads the way a row asks: "F5", "menu" (the action of the Fichier menu),
// or nothing (the watcher does it). Waits for the outcome's log line.
void recharger(const FenetreTest &f, const CaptureJournal &capture, const QString &comment,
               bool reussite = true)
{
    const int avant = reussite ? capture.compter(ligneSucces) : capture.lignesCommencantPar(debutEchec).size();
    if (comment == QLatin1String("F5"))
        QTest::keyClick(f.get(), Qt::Key_F5);
    else if (comment == QLatin1String("menu"))
        f.enfant<QAction>("actionRecharger")->trigger();
    if (reussite)
        QTRY_COMPARE_WITH_TIMEOUT(capture.compter(ligneSucces), avant + 1, 10000);
    else
        QTRY_COMPARE_WITH_TIMEOUT(capture.lignesCommencantPar(debutEchec).size(), avant + 1, 10000);
}

void ajouterDeclenchements()
{
    QTest::addColumn<QString>("comment");
    QTest::addColumn<bool>("tampons");
    for (const bool tampons : {false, true})
        for (const char *comment : {"F5", "menu", "surveillance"})
            QTest::addRow("%s, %s", comment, tampons ? "tampons" : "memoire") << comment << tampons;
}

// The way objects are drawn for a row: from memory, as on a software
// renderer, or from vertex buffers, as on a graphics card (where a buffer
// kept from an old reading would show the old faces). Back to memory when
// the row ends.
auto dessinerDepuis(bool tampons)
{
    reglagesDessin::setTamponsForces(tampons);
    return qScopeGuard([] { reglagesDessin::setTamponsForces(false); });
}

// The share of a picture's pixels that have the hue.
double partDeTeinte(const QImage &image, const QString &t)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += rendu::teinte(image.pixel(x, y)) == t;
    return double(n) / double(image.width() * image.height());
}

// Charges the weapon until the shot leaves, then lets the projectile fly
// 'vols' ticks.
void tirer(const FenetreTest &f, int vols)
{
    Personnage *joueur = f->getJoueur();
    joueur->setBoutonDroit(true);
    for (int i = 0; i < 200 && !joueur->isTirEnCours(); ++i)
        f.cycle(1);
    joueur->setBoutonDroit(false);
    QVERIFY(joueur->isTirEnCours());
    f.cycle(vols);
}

// Resident memory of the process, in kB. What the allocator holds free is
// given back first: the software GL driver's allocations leave it holes that
// come and go from one reload to the next, and only what is used counts.
long memoireResidente()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    const QByteArray status = outils::lire(QStringLiteral("/proc/self/status"));
    const int i = status.indexOf("VmRSS:");
    if (i < 0)
        return -1;
    return status.mid(i + 6, status.indexOf('\n', i) - i - 6).trimmed().split(' ').value(0).toLong();
}

// What a view's context holds for the world: texture names and display lists.
struct NomsGL
{
    QVector<GLuint> textures;
    QVector<GLuint> listes;
    QVector<GLuint> tampons;
};

NomsGL nomsDuMonde(const FenetreTest &f, OpenGLWidget *vue)
{
    NomsGL noms;
    vue->makeCurrent();
    for (GLuint t : vue->getTexturesPropres())
        noms.textures << t;
    for (GLuint l : vue->getListesSol())
        noms.listes << l;
    QVector<Objet *> objets;
    for (int i = 0; i < f->getNbObjets(); ++i)
        objets << f->getObjet(i);
    objets << f->getJoueur();
    for (Objet *o : objets) {
        noms.textures << vue->textureDe(*o);
        noms.tampons << vue->tamponDe(*o);
    }
    noms.textures.removeAll(0);
    noms.listes.removeAll(0);
    noms.tampons.removeAll(0);
    return noms;
}

} // namespace

class TestRechargement : public QObject
{
    Q_OBJECT

private slots:
    void actionDuMenuFichier();
    void carteModifieeDeplaceUnObjet_data();
    void carteModifieeDeplaceUnObjet();
    void uneSeuleRelectureParEnregistrement_data();
    void uneSeuleRelectureParEnregistrement();
    void meshEtImageRemplaces_data();
    void meshEtImageRemplaces();
    void bibliothequeEtSonImageRelues_data();
    void bibliothequeEtSonImageRelues();
    void solSuitLaTailleDuTerrain();
    void memesLignesQuAuDemarrage_data();
    void memesLignesQuAuDemarrage();
    void joueurGardeSaPlace_data();
    void joueurGardeSaPlace();
    void echecGardeLeMonde_data();
    void echecGardeLeMonde();
    void rienARelirePourUnAutreFichier();
    void centRechargementsSansFuite();
    void tirEnVolPendantLeRechargement_data();
    void tirEnVolPendantLeRechargement();
    void blocDuProjectileChange_data();
    void blocDuProjectileChange();
    void imagesDesVuesRemplacees();
    void rechargementPendantLAide();
};

void TestRechargement::actionDuMenuFichier()
{
    FenetreTest f;
    QMenu *fichier = f.enfant<QMenu>("menuFichier");
    QAction *recharger = f.enfant<QAction>("actionRecharger");
    QVERIFY(recharger);
    QCOMPARE(recharger->text(), QStringLiteral("Recharger le monde"));
    QCOMPARE(recharger->shortcut(), QKeySequence(Qt::Key_F5));
    const QList<QAction *> actions = fichier->actions();
    QCOMPARE(actions.indexOf(recharger) + 1, actions.indexOf(f.enfant<QAction>("actionQuitter")));
    // A plain start has no status bar.
    QVERIFY(!f->findChild<QStatusBar *>());
}

void TestRechargement::carteModifieeDeplaceUnObjet_data()
{
    ajouterDeclenchements();
}

void TestRechargement::carteModifieeDeplaceUnObjet()
{
    QFETCH(QString, comment);
    QFETCH(bool, tampons);
    const auto remettre = dessinerDepuis(tampons);
    CaptureJournal capture;
    FenetreTest f(mondetest::joueurFaceALaCaisse());
    activer(f);
    QTest::keyClick(f.get(), Qt::Key_P);
    QCOMPARE(teinteEn(f, faceCaisse), QStringLiteral("R"));
    QVERIFY(teinteEn(f, faceCaisseDeplacee) != QLatin1String("R"));

    modifierCarte(f, blocCaisseRouge, "posY", "14");
    recharger(f, capture, comment);

    QCOMPARE(f->getObjet(1)->getPosition().y, 14.0f);
    QVERIFY(teinteEn(f, faceCaisse) != QLatin1String("R"));
    QCOMPARE(teinteEn(f, faceCaisseDeplacee), QStringLiteral("R"));
}

void TestRechargement::uneSeuleRelectureParEnregistrement_data()
{
    QTest::addColumn<bool>("renommage");
    QTest::newRow("ecrit sur place") << false;
    QTest::newRow("nouveau fichier renomme") << true;
}

void TestRechargement::uneSeuleRelectureParEnregistrement()
{
    QFETCH(bool, renommage);
    CaptureJournal capture;
    FenetreTest f(mondetest::joueurFaceALaCaisse());
    const auto enregistrer = [&](const QByteArray &posY) {
        const QByteArray carte = carteModifiee(outils::lire(cheminCarte(f)), blocCaisseRouge, "posY", posY);
        if (renommage)
            enregistrerParRenommage(cheminCarte(f), carte);
        else
            outils::ecrire(cheminCarte(f), carte);
    };
    enregistrer("14");
    QTRY_COMPARE_WITH_TIMEOUT(capture.compter(ligneSucces), 1, 10000);
    QCOMPARE(f->getObjet(1)->getPosition().y, 14.0f);
    // Every notice of the same save has been looked at.
    attendreLeCalme(f);
    QCOMPARE(capture.compter(ligneSucces), 1);
    // The watch is still there for the next save.
    enregistrer("5");
    QTRY_COMPARE_WITH_TIMEOUT(capture.compter(ligneSucces), 2, 10000);
    QCOMPARE(f->getObjet(1)->getPosition().y, 5.0f);
}

void TestRechargement::meshEtImageRemplaces_data()
{
    QTest::addColumn<QString>("remplace");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<bool>("tampons");
    for (const bool tampons : {false, true})
        for (const char *remplace : {"mesh", "image"})
            for (const char *comment : {"F5", "surveillance"})
                QTest::addRow("%s, %s, %s", remplace, comment, tampons ? "tampons" : "memoire")
                    << remplace << comment << tampons;
}

void TestRechargement::meshEtImageRemplaces()
{
    QFETCH(QString, remplace);
    QFETCH(QString, comment);
    QFETCH(bool, tampons);
    const auto remettre = dessinerDepuis(tampons);
    CaptureJournal capture;
    FenetreTest f(mondetest::joueurFaceALaCaisse());
    activer(f);
    QTest::keyClick(f.get(), Qt::Key_P);
    QCOMPARE(teinteEn(f, faceCaisse), QStringLiteral("R"));
    QCOMPARE(teinteEn(f, auDessusDeLaCaisse), QStringLiteral("N"));

    // A crate three times taller, or a blue picture in place of the red one.
    if (remplace == QLatin1String("mesh"))
        mondetest::ecrireBoite(f.dossier.filePath(QStringLiteral("meshes/caisse.obj")), 3, 3, 9);
    else
        mondetest::ecrireTexture(f.dossier.filePath(QStringLiteral("textures/rouge.png")), QColor(30, 30, 220));
    recharger(f, capture, comment);

    if (remplace == QLatin1String("mesh")) {
        QCOMPARE(teinteEn(f, faceCaisse), QStringLiteral("R"));
        QCOMPARE(teinteEn(f, auDessusDeLaCaisse), QStringLiteral("R"));
    } else {
        QCOMPARE(teinteEn(f, faceCaisse), QStringLiteral("B"));
        QCOMPARE(teinteEn(f, auDessusDeLaCaisse), QStringLiteral("N"));
    }
}

void TestRechargement::bibliothequeEtSonImageRelues_data()
{
    QTest::addColumn<QString>("remplace");
    QTest::addColumn<QString>("comment");
    for (const char *remplace : {"bibliotheque", "image"})
        for (const char *comment : {"F5", "surveillance"})
            QTest::addRow("%s, %s", remplace, comment) << remplace << comment;
}

// A crate whose texture is a material library: a change of the library, or
// of the picture it names, is read again like a change of any other file.
void TestRechargement::bibliothequeEtSonImageRelues()
{
    QFETCH(QString, remplace);
    QFETCH(QString, comment);
    CaptureJournal capture;
    FenetreTest f(mondetest::joueurFaceALaCaisse());
    activer(f);
    QTest::keyClick(f.get(), Qt::Key_P);

    // The crate's faces all of material "peint", whose picture is the red
    // one beside the library.
    const QString mesh = f.dossier.filePath(QStringLiteral("meshes/caisse.obj"));
    outils::ecrire(mesh, outils::lire(mesh).replace("\nf ", "\nusemtl peint\nf "));
    const QString bibliotheque = f.dossier.filePath(QStringLiteral("textures/caisse.mtl"));
    outils::ecrire(bibliotheque, "newmtl peint\nmap_Kd -s 1 1 1 rouge.png\n");
    modifierCarte(f, blocCaisseRouge, "fichierTexture", "textures/caisse.mtl");
    recharger(f, capture, QStringLiteral("F5"));
    QCOMPARE(teinteEn(f, faceCaisse), QStringLiteral("R"));

    // Blue: a colour in place of the picture, or another picture.
    if (remplace == QLatin1String("bibliotheque"))
        outils::ecrire(bibliotheque, "newmtl peint\nKd 0.1 0.1 0.9\n");
    else
        mondetest::ecrireTexture(f.dossier.filePath(QStringLiteral("textures/rouge.png")), QColor(30, 30, 220));
    recharger(f, capture, comment);
    QCOMPARE(teinteEn(f, faceCaisse), QStringLiteral("B"));
}

void TestRechargement::solSuitLaTailleDuTerrain()
{
    FenetreTest f(mondetest::joueurFaceALaCaisse());
    f->arretPartie();
    // Beside the crate, 30 along x: on the floor of a terrain 40 long, past
    // the end of one 20 long.
    const QVector3D solLointain(30.0f, 5.0f, 0.0f);
    QVERIFY(teinteEn(f, solLointain) != QLatin1String("N"));
    modifierCarte(f, enTete, "tailleTerrainX", "20");
    QVERIFY(f->rechargerMonde());
    QCOMPARE(f->getTailleTerrainX(), 20);
    QCOMPARE(teinteEn(f, solLointain), QStringLiteral("N"));
}

void TestRechargement::memesLignesQuAuDemarrage_data()
{
    QTest::addColumn<bool>("enPause");
    QTest::newRow("partie en cours") << false;
    QTest::newRow("partie en pause") << true;
}

void TestRechargement::memesLignesQuAuDemarrage()
{
    QFETCH(bool, enPause);
    CaptureJournal capture;
    FenetreTest f;
    // The map's, meshes' and pictures' lines of the start-up come before the views'.
    const QStringList demarrage = capture.lignes();
    int premiereVue = 0;
    while (premiereVue < demarrage.size() &&
           !demarrage[premiereVue].startsWith(QLatin1String("+ Creation du GLwidget")))
        ++premiereVue;
    QVERIFY(premiereVue > 0 && premiereVue < demarrage.size());
    if (enPause)
        QTest::keyClick(f.get(), Qt::Key_P);
    capture.vider();

    QVERIFY(f->rechargerMonde());

    QStringList attendu = demarrage.mid(0, premiereVue);
    attendu << ligneSucces;
    if (!enPause)
        attendu << QStringLiteral("+ Lancement de la partie ");
    QCOMPARE(capture.lignes(), attendu);
    QCOMPARE(f->isEnPause(), enPause);
    QCOMPARE(f->getTimerJeu()->isActive(), !enPause);
    QCOMPARE(f->getTimerFPS()->isActive(), !enPause);
}

void TestRechargement::joueurGardeSaPlace_data()
{
    QTest::addColumn<QByteArray>("cle");
    QTest::addColumn<QByteArray>("valeur");
    QTest::addColumn<bool>("garde");
    // An object's change leaves the player as it is.
    QTest::newRow("objet change") << QByteArray("posY") << QByteArray("14") << true;
    QTest::newRow("position du joueur changee") << QByteArray("posX") << QByteArray("6") << false;
    QTest::newRow("vitesse du joueur changee") << QByteArray("vitesseJoueur") << QByteArray("3") << false;
}

void TestRechargement::joueurGardeSaPlace()
{
    QFETCH(QByteArray, cle);
    QFETCH(QByteArray, valeur);
    QFETCH(bool, garde);
    FenetreTest f;
    f->arretPartie();
    Personnage *joueur = f->getJoueur();
    // Walks and turns away from where the map put it.
    joueur->demanderMouvement(MouvAvant, true);
    f.cycle(10);
    joueur->demanderMouvement(MouvAvant, false);
    joueur->tournerVue(40, -25);
    f.cycle(1);
    const Vecteur position = joueur->getPosition();
    const Vecteur cible = joueur->getCibleCamera();
    const float angleH = joueur->getAngleHorizontal();
    const float angleV = joueur->getAngleVertical();
    QVERIFY(position.x != 10.0f);

    modifierCarte(f, garde ? blocCaisseRouge : blocJoueur, cle, valeur);
    const QColor nouvelleCouleur(200, 100, 0);
    mondetest::ecrireTexture(f.dossier.filePath(QStringLiteral("textures/joueur.png")), nouvelleCouleur);
    QVERIFY(f->rechargerMonde());
    joueur = f->getJoueur();
    // Kept or not, the player shows the picture of its files as they are now.
    QCOMPARE(joueur->getImageTexture().pixelColor(0, 0), nouvelleCouleur);

    if (garde) {
        QCOMPARE(joueur->getPosition().x, position.x);
        QCOMPARE(joueur->getPosition().y, position.y);
        QCOMPARE(joueur->getPosition().z, position.z);
        QCOMPARE(joueur->getCibleCamera().x, cible.x);
        QCOMPARE(joueur->getCibleCamera().y, cible.y);
        QCOMPARE(joueur->getCibleCamera().z, cible.z);
        QCOMPARE(joueur->getAngleHorizontal(), angleH);
        QCOMPARE(joueur->getAngleVertical(), angleV);
    } else {
        const float x = cle == "posX" ? 6.0f : 10.0f;
        QCOMPARE(joueur->getPosition().x, x);
        QCOMPARE(joueur->getPosition().y, 10.0f);
        QCOMPARE(joueur->getCibleCamera().x, 12.0f);
        QCOMPARE(joueur->getCibleCamera().y, 11.0f);
        QCOMPARE(joueur->getCibleCamera().z, 5.0f);
        const int vitesse = cle == "vitesseJoueur" ? 50 : 16;
        QCOMPARE(f.enfant<QProgressBar>("barreVitesse")->value(), vitesse);
    }
    // Both views draw the player that the window keeps.
    f.cycle(1);
    QCOMPARE(f->getVuePrincipale()->getPositionVue().x, joueur->getPosition().x + 1.0f);
}

void TestRechargement::echecGardeLeMonde_data()
{
    QTest::addColumn<QString>("cas");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("tampons");
    for (const bool tampons : {false, true}) {
        const char *dessin = tampons ? "tampons" : "memoire";
        for (const char *comment : {"F5", "surveillance"}) {
            QTest::addRow("carte supprimee, %s, %s", comment, dessin)
                << "supprimee" << comment << "introuvable ou illisible" << tampons;
            QTest::addRow("bloc joueur retire, %s, %s", comment, dessin)
                << "sans joueur" << comment << "aucun bloc joueur" << tampons;
            QTest::addRow("carte remplacee par un tube, %s, %s", comment, dessin)
                << "tube" << comment << "pas un fichier ordinaire" << tampons;
            QTest::addRow("carte trop grande, %s, %s", comment, dessin)
                << "trop grande" << comment << "fichier de plus de 134217728 octets" << tampons;
        }
    }
}

void TestRechargement::echecGardeLeMonde()
{
    QFETCH(QString, cas);
    QFETCH(QString, comment);
    QFETCH(QString, message);
    QFETCH(bool, tampons);
    const auto remettre = dessinerDepuis(tampons);
    CaptureJournal capture;
    FenetreTest f(mondetest::joueurFaceALaCaisse());
    activer(f);
    const QByteArray carteBonne = outils::lire(cheminCarte(f));
    QVector<Objet *> objets;
    for (int i = 0; i < f->getNbObjets(); ++i)
        objets << f->getObjet(i);
    Personnage *joueur = f->getJoueur();

    // The map file refused unread: a pipe no one writes to, or the map with
    // nothing (a sparse end) up to a byte past the largest map read.
    if (cas == QLatin1String("supprimee"))
        QVERIFY(QFile::remove(cheminCarte(f)));
    else if (cas == QLatin1String("tube"))
        QVERIFY(QFile::remove(cheminCarte(f)) && ::mkfifo(QFile::encodeName(cheminCarte(f)).constData(), 0600) == 0);
    else if (cas == QLatin1String("trop grande"))
        QVERIFY(QFile::resize(cheminCarte(f), Carte::tailleMax + 1));
    else
        outils::ecrire(cheminCarte(f), carteBonne.left(carteBonne.indexOf("!FinObjet\nisVisible=1") + 10));
    recharger(f, capture, comment, false);

    // The running world: the same objects and player, still played.
    QCOMPARE(f->getNbObjets(), objets.size());
    for (int i = 0; i < objets.size(); ++i)
        QCOMPARE(f->getObjet(i), objets[i]);
    QCOMPARE(f->getJoueur(), joueur);
    QCOMPARE(f->getObjet(1)->getPosition().x, 20.0f);
    QVERIFY(f->getTimerJeu()->isActive());
    f->arretPartie();
    QCOMPARE(teinteEn(f, faceCaisse), QStringLiteral("R"));
    const float x = joueur->getPosition().x;
    joueur->demanderMouvement(MouvAvant, true);
    f.cycle(3);
    joueur->demanderMouvement(MouvAvant, false);
    QVERIFY(joueur->getPosition().x > x);
    // Said in the log and in the window.
    QCOMPARE(capture.lignesCommencantPar(debutEchec).size(), 1);
    QStatusBar *barre = f->findChild<QStatusBar *>();
    QVERIFY(barre);
    QVERIFY(barre->isVisible());
    QVERIFY2(barre->currentMessage().contains(message), qPrintable(barre->currentMessage()));
    QVERIFY(barre->currentMessage().contains(QStringLiteral("Le monde en cours est conservé")));

    // Once the map is back, the world is read again and the message goes.
    QFile::remove(cheminCarte(f));
    outils::ecrire(cheminCarte(f), carteBonne);
    recharger(f, capture, comment);
    QVERIFY(!barre->currentMessage().contains(message));
}

void TestRechargement::rienARelirePourUnAutreFichier()
{
    FenetreTest f;
    CaptureJournal capture;
    // A file of an editor, a capture's folder: not files of the world.
    outils::ecrire(f.dossier.filePath(QStringLiteral(".listeObjetsMap.txt.swp")), "x");
    QVERIFY(QDir(f.dossier.path()).mkdir(QStringLiteral("captures")));
    outils::ecrire(f.dossier.filePath(QStringLiteral("textures/autre.png")), "y");
    attendreLeCalme(f);
    QCOMPARE(capture.compter(ligneSucces), 0);
    QCOMPARE(capture.lignesCommencantPar(QStringLiteral("+ Chargement fichier")).size(), 0);
}

void TestRechargement::centRechargementsSansFuite()
{
    // The objects draw from vertex buffers, as on a hardware renderer, and
    // every one is drawn in both views (none left out for its place), so
    // that their names can be followed too.
    reglagesDessin::setTamponsForces(true);
    reglagesDessin::setElagage(false);
    const auto remettre = qScopeGuard([] {
        reglagesDessin::setTamponsForces(false);
        reglagesDessin::setElagage(true);
    });
    FenetreTest f;
    f->arretPartie();
    OpenGLWidget *vues[] = {f->getVuePrincipale(), f->getMinicarte()};
    long apresLePremier = 0;
    for (int n = 1; n <= 100; ++n) {
        f.cycle(1);  // every object drawn once in each view: their buffers exist
        NomsGL anciens[2];
        for (int v = 0; v < 2; ++v)
            anciens[v] = nomsDuMonde(f, vues[v]);
        // The floor's list; the two crates' and the player's buffers.
        QVERIFY(anciens[0].listes.size() >= 1 && anciens[1].listes.size() >= 1);
        QVERIFY(anciens[0].tampons.size() >= 3 && anciens[1].tampons.size() >= 3);

        QVERIFY(f->rechargerMonde());
        f->arretPartie();
        f.cycle(1);

        // A name of the old world is alive only if the new world has it
        // again. Views whose contexts share their names (QOpenGLWidgets of
        // one window) share the new world's names too.
        NomsGL nouveauxParVue[2];
        QOpenGLContext *contextes[2];
        for (int v = 0; v < 2; ++v) {
            nouveauxParVue[v] = nomsDuMonde(f, vues[v]);
            contextes[v] = QOpenGLContext::currentContext();
        }
        const bool partages = QOpenGLContext::areSharing(contextes[0], contextes[1]);
        for (int v = 0; v < 2; ++v) {
            NomsGL nouveaux = nouveauxParVue[v];
            if (partages) {
                nouveaux.textures += nouveauxParVue[1 - v].textures;
                nouveaux.listes += nouveauxParVue[1 - v].listes;
                nouveaux.tampons += nouveauxParVue[1 - v].tampons;
            }
            vues[v]->makeCurrent();
            for (GLuint t : anciens[v].textures)
                QVERIFY2(bool(glIsTexture(t)) == nouveaux.textures.contains(t),
                         qPrintable(QStringLiteral("texture %1 de %2").arg(t).arg(vues[v]->getNom())));
            for (GLuint l : anciens[v].listes)
                QVERIFY2(bool(glIsList(l)) == nouveaux.listes.contains(l),
                         qPrintable(QStringLiteral("liste %1 de %2").arg(l).arg(vues[v]->getNom())));
            QOpenGLFunctions *gl = QOpenGLContext::currentContext()->functions();
            for (GLuint b : anciens[v].tampons)
                QVERIFY2(bool(gl->glIsBuffer(b)) == nouveaux.tampons.contains(b),
                         qPrintable(QStringLiteral("tampon %1 de %2").arg(b).arg(vues[v]->getNom())));
        }
        if (n == 1)
            apresLePremier = memoireResidente();
    }
    const long apresLeCentieme = memoireResidente();
    QVERIFY(apresLePremier > 0);
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer holds freed memory in its quarantine (256 MB) before
    // giving it out again, so the resident memory grows with what the
    // reloads free until the quarantine is full, leak or not: the build
    // without sanitizers checks it.
    return;
#endif
    QVERIFY2(apresLeCentieme - apresLePremier <= 2048,
             qPrintable(QStringLiteral("%1 kB apres le premier, %2 kB apres le centieme")
                            .arg(apresLePremier)
                            .arg(apresLeCentieme)));
}

void TestRechargement::tirEnVolPendantLeRechargement_data()
{
    QTest::addColumn<bool>("joueurChange");
    QTest::newRow("joueur garde") << false;
    QTest::newRow("bloc du joueur change") << true;
}

// A shot in flight goes on in the new world when the player stays: the new
// projectile takes over where the old one flew, shown, and hits the crate.
// A new player has fired nothing: the projectile is as the map says.
void TestRechargement::tirEnVolPendantLeRechargement()
{
    QFETCH(bool, joueurChange);
    CaptureJournal capture;
    FenetreTest f(mondetest::joueurFaceALaCaisse());
    f->arretPartie();
    tirer(f, 2);
    const Vecteur enVol = f->getObjet(0)->getPosition();
    QVERIFY(f->getObjet(0)->getIsVisible());

    if (joueurChange)
        modifierCarte(f, blocJoueur, "vitesseJoueur", "2");
    QVERIFY(f->rechargerMonde());
    f->arretPartie();

    Objet *projectile = f->getObjet(0);
    if (joueurChange) {
        QVERIFY(!f->getJoueur()->isTirEnCours());
        QVERIFY(!projectile->getIsVisible());
        return;
    }
    QVERIFY(f->getJoueur()->isTirEnCours());
    QVERIFY(projectile->getIsVisible());
    QCOMPARE(projectile->getPosition().x, enVol.x);
    QCOMPARE(projectile->getPosition().y, enVol.y);
    QCOMPARE(projectile->getPosition().z, enVol.z);
    const int finsAvant = capture.compter(QStringLiteral("Fin tir "));
    for (int i = 0; i < 100 && f->getJoueur()->isTirEnCours(); ++i)
        f.cycle(1);
    QCOMPARE(capture.compter(QStringLiteral("Fin tir ")), finsAvant + 1);
    QVERIFY(f->getObjet(1)->getEstTouche());
}

void TestRechargement::blocDuProjectileChange_data()
{
    QTest::addColumn<QString>("changement");
    QTest::newRow("rendu visible") << "visible";
    QTest::newRow("autre mesh") << "mesh";
    QTest::newRow("autre premier objet") << "premier";
}

// The first object of the map read again is the projectile, as the map now
// gives it: shown or hidden, with its mesh; fired, it is what flies.
void TestRechargement::blocDuProjectileChange()
{
    QFETCH(QString, changement);
    FenetreTest f(mondetest::joueurFaceALaCaisse());
    f->arretPartie();
    QByteArray carte = outils::lire(cheminCarte(f));
    if (changement == QLatin1String("visible")) {
        carte = carteModifiee(carte, "nomObjet=projectile\n", "isVisible", "1");
    } else if (changement == QLatin1String("mesh")) {
        mondetest::ecrireBoite(f.dossier.filePath(QStringLiteral("meshes/grand.obj")), 1, 1, 1);
        carte = carteModifiee(carte, "nomObjet=projectile\n", "fichierMesh", "meshes/grand.obj");
    } else {
        // The green crate's block moved to the front.
        const int debut = carte.indexOf("!NouvelObjet\nnomObjet=caisse verte");
        const int fin = carte.indexOf("!FinObjet\n", debut) + 10;
        const QByteArray bloc = carte.mid(debut, fin - debut);
        carte.remove(debut, fin - debut);
        carte.insert(carte.indexOf("!NouvelObjet"), bloc);
    }
    outils::ecrire(cheminCarte(f), carte);
    QVERIFY(f->rechargerMonde());
    f->arretPartie();

    Objet *premier = f->getObjet(0);
    const QString nom = changement == QLatin1String("premier") ? QStringLiteral("caisse verte")
                                                                : QStringLiteral("projectile");
    QCOMPARE(premier->getNomObjet(), nom);
    // As its block says: the green crate is shown, the projectile hidden
    // unless made visible.
    QCOMPARE(premier->getIsVisible(), changement != QLatin1String("mesh"));
    if (changement == QLatin1String("mesh"))
        QCOMPARE(premier->getFichierMesh(), QStringLiteral("meshes/grand.obj"));

    tirer(f, 1);
    const Vecteur depart = premier->getPosition();
    f.cycle(1);
    QVERIFY(premier->getIsVisible());
    QVERIFY(premier->getPosition().x != depart.x || premier->getPosition().y != depart.y);
}

// A picture of pics/ saved again shows in both views after the reload.
void TestRechargement::imagesDesVuesRemplacees()
{
    FenetreTest f(mondetest::joueurFaceALaCaisse());
    f->arretPartie();
    OpenGLWidget *vues[] = {f->getVuePrincipale(), f->getMinicarte()};
    for (OpenGLWidget *vue : vues)
        QVERIFY2(partDeTeinte(rendu::image(vue), QStringLiteral("M")) < 0.01, qPrintable(vue->getNom()));

    mondetest::ecrireTexture(f.dossier.filePath(QStringLiteral("pics/floor.png")), QColor(255, 0, 255));
    QVERIFY(f->rechargerMonde());
    f->arretPartie();
    // The floor fills much of either view.
    for (OpenGLWidget *vue : vues)
        QVERIFY2(partDeTeinte(rendu::image(vue), QStringLiteral("M")) > 0.1, qPrintable(vue->getNom()));
}

// A reload while the controls dialog is open leaves the game waiting for
// it, and the game goes on once the dialog is closed.
void TestRechargement::rechargementPendantLAide()
{
    CaptureJournal capture;
    FenetreTest f;
    activer(f);
    QVERIFY(f->getTimerJeu()->isActive());
    QTest::keyClick(f.get(), Qt::Key_F1);
    QDialog *aide = f->findChild<QDialog *>(QStringLiteral("dialogueCommandes"));
    QVERIFY(aide && aide->isVisible());
    QVERIFY(!f->getTimerJeu()->isActive());

    modifierCarte(f, blocCaisseRouge, "posY", "14");
    QTRY_COMPARE_WITH_TIMEOUT(capture.compter(ligneSucces), 1, 10000);
    QCOMPARE(f->getObjet(1)->getPosition().y, 14.0f);
    QVERIFY(aide->isVisible());
    QVERIFY(!f->getTimerJeu()->isActive());
    QVERIFY(!f->getTimerFPS()->isActive());

    aide->reject();
    QVERIFY(f->getTimerJeu()->isActive());
}

QTEST_MAIN(TestRechargement)
#include "test_rechargement.moc"
