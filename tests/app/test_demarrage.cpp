// Start-up: the OpenGL check, the first log line, the ways out of the
// program, the world's folder and the world that cannot be played; Qt's
// own texts in French.
#include "capturejournal.h"
#include "demarrage.h"
#include "mainwindow.h"
#include "mondetest.h"
#include "outils.h"
#include "programme.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QUndoStack>
#include <QtTest>
#include <memory>
#include <functional>

namespace {

// Runs the program's start-up in this process; `pendant` runs once the
// event loop turns (or the error box shows).
int demarrerAvec(std::function<void()> pendant, const QString &dossierMonde = QString())
{
    // Set before the start-up because executerVorlane blocks. The timer fires in whichever event
    // loop is turning by then, the application's or the one a modal box runs for itself.
    QTimer::singleShot(300, qApp, pendant);
    QTimer garde;
    garde.setSingleShot(true);
    // Ends a run that hangs for 20 s: the modal box is closed first, as it holds its own loop,
    // then the application is told to leave with 99, which a test expecting 0 reports as a
    // failure.
    QObject::connect(&garde, &QTimer::timeout, [] {
        if (QWidget *boite = QApplication::activeModalWidget())
            boite->close();
        QCoreApplication::exit(99);
    });
    // The timer is a local, so it is destroyed with the return below and cannot fire during the
    // next test.
    garde.start(20000);
    return executerVorlane(*qApp, dossierMonde);
}

// Returns null when no main window exists, which is a normal answer in the tests where the
// start-up is refused: callers test it before use.
MainWindow *fenetrePrincipale()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<MainWindow *>(w))
            return f;
    return nullptr;
}

// Runs the program itself in a fresh world with OpenGL switched off.
Execution lancerSansOpenGL(const QStringList &arguments = QStringList())
{
    // The world's folder is deleted on return, so callers have only the Execution to look at.
    QTemporaryDir dossier;
    mondetest::creerMonde(dossier.path());
    // QT_XCB_GL_INTEGRATION is read by Qt's xcb platform plugin alone, hence the platform forced
    // beside it.
    return executer(QStringLiteral(VORLANE_EXECUTABLE), arguments,
                    {QStringLiteral("QT_XCB_GL_INTEGRATION=none"), QStringLiteral("QT_QPA_PLATFORM=xcb")},
                    {QStringLiteral("QT_LOGGING_RULES")}, dossier.path());
}

// Changes the current directory for the length of a scope. Declare it after the QTemporaryDir it
// enters: locals are destroyed in reverse order, so the directory is left before it is deleted.
struct DossierCourant
{
    // This initialiser runs before the constructor's body, so it notes the directory from before
    // the change.
    QString ancien = QDir::currentPath();
    explicit DossierCourant(const QString &nouveau) { QDir::setCurrent(nouveau); }
    ~DossierCourant() { QDir::setCurrent(ancien); }
};

} // namespace

// Qt Test runs these slots in the order declared and calls a slot named with _data first, to fill
// the rows its test is repeated for. Tests that must reach the window or a message box run the
// start-up in this process through demarrerAvec; those that need another environment from the
// first instruction, or a real command line, launch the executable.
class TestDemarrage : public QObject
{
    Q_OBJECT

private slots:
    void sansOpenGL();
    void textesDeQtEnFrancais();
    void premiereLigneDuJournal();
    void quitter_data();
    void quitter();
    void sansJoueur_data();
    void sansJoueur();
    void optionsDeQt_data();
    void optionsDeQt();
    void dossierDuMonde();
    void dossierDuMondeDepuisAilleurs();
    void dossierRefuse_data();
    void dossierRefuse();
};

void TestDemarrage::sansOpenGL()
{
    const Execution p = lancerSansOpenGL();
    // Checked first, since the exit code and the output mean something only for a run that ended.
    QVERIFY(p.fini);
    QCOMPARE(p.code, 1);
    QCOMPARE(p.sortie, QByteArray("+ Support OpenGL : FAILED\n"));
    // No debug line: the map is not even read.
    QVERIFY2(!p.erreurs.contains("+ ") && !p.erreurs.contains("ERREUR"), p.erreurs.constData());
}

void TestDemarrage::premiereLigneDuJournal()
{
    QTemporaryDir dossier;
    mondetest::creerMonde(dossier.path());
    DossierCourant ici(dossier.path());
    // Installed before the start-up, so that the first line captured is the first one logged.
    CaptureJournal capture;
    QString titre;
    // The lambda only collects; the checks come after the run. A failing QCOMPARE returns from the
    // function it stands in, here the lambda, and would leave the window open until the guard
    // timer.
    const int code = demarrerAvec([&titre] {
        if (MainWindow *f = fenetrePrincipale()) {
            titre = f->windowTitle();
            f->close();
        }
    });
    QCOMPARE(code, 0);
    QCOMPARE(titre, QStringLiteral("Vorlane"));
    QVERIFY(!capture.lignes().isEmpty());
    QCOMPARE(capture.lignes().first(), QStringLiteral("+ Support OpenGL : OK "));
}

void TestDemarrage::quitter_data()
{
    // The number chooses the case of the switch in quitter().
    QTest::addColumn<int>("moyen");
    QTest::newRow("menu Quitter") << 0;
    QTest::newRow("bouton Quitter") << 1;
    QTest::newRow("fermeture de la fenetre") << 2;
}

void TestDemarrage::quitter()
{
    QFETCH(int, moyen);
    QTemporaryDir dossier;
    mondetest::creerMonde(dossier.path());
    DossierCourant ici(dossier.path());
    // Tells a window that never appeared from one that failed to close: the first leaves this
    // false, and is checked before the code.
    bool trouve = false;
    const int code = demarrerAvec([moyen, &trouve] {
        MainWindow *f = fenetrePrincipale();
        if (!f)
            return;
        trouve = true;
        // The menu action, a real press and release on the button, and the closing of the window
        // must all end the event loop with code 0.
        switch (moyen) {
        case 0: f->findChild<QAction *>(QStringLiteral("actionQuitter"))->trigger(); break;
        case 1: QTest::mouseClick(f->findChild<QPushButton *>(QStringLiteral("boutonQuitter")), Qt::LeftButton); break;
        case 2: f->close(); break;
        }
    });
    QVERIFY(trouve);
    QCOMPARE(code, 0);
}

void TestDemarrage::sansJoueur_data()
{
    QTest::addColumn<QByteArray>("carte");
    QTest::addColumn<bool>("fichierPresent");
    QTest::addColumn<QString>("motDuMessage");
    QTest::addColumn<QStringList>("erreurs"); // the error lines; %1: the world's folder
    // With fichierPresent false the map's content is not used: no file is written. Two error lines
    // are expected, the failed loading and then the refusal to play.
    QTest::newRow("pas de fichier map")
        << QByteArray() << false << "introuvable"
        << QStringList{QStringLiteral("----->ERREUR 01 ; Chargement du fichier map : FAILED "),
                       QStringLiteral("----->ERREUR 01 ; Partie impossible, fichier map introuvable ou illisible : "
                                      "\"listeObjetsMap.txt\" dans le dossier \"%1\" ")};
    // The file gives a terrain but no player block, so the refusal is the only error line
    // expected.
    QTest::newRow("pas de bloc joueur")
        << QByteArray("tailleTerrainX=10\ntailleTerrainY=10\n") << true << "!FinJoueur"
        << QStringList{QStringLiteral("----->ERREUR 01 ; Partie impossible, aucun joueur (!FinJoueur) dans "
                                      "\"listeObjetsMap.txt\" du dossier \"%1\" ")};
}

void TestDemarrage::sansJoueur()
{
    QFETCH(QByteArray, carte);
    QFETCH(bool, fichierPresent);
    QFETCH(QString, motDuMessage);
    QFETCH(QStringList, erreurs);
    QTemporaryDir dossier;
    // The views' pictures are written for both rows, so the rows differ by the map alone.
    mondetest::ecrireImagesVue(dossier.path());
    if (fichierPresent)
        outils::ecrire(dossier.path() + QStringLiteral("/listeObjetsMap.txt"), carte);
    DossierCourant ici(dossier.path());
    CaptureJournal capture;
    QString texte;
    // Starts true so that the test fails if the lambda never runs.
    bool fenetreVisible = true;
    const int code = demarrerAvec([&] {
        // The box's own event loop runs this lambda. Accepting the box ends that loop and lets the
        // start-up return its code. If the modal widget is of another type, or there is none,
        // texte stays empty and the checks on it fail.
        auto *boite = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // No main window at all counts as not visible.
        fenetreVisible = fenetrePrincipale() && fenetrePrincipale()->isVisible();
        if (boite) {
            texte = boite->text();
            boite->accept();
        }
    });
    QCOMPARE(code, codeSortieSansJoueur);
    QVERIFY(!fenetreVisible);
    QVERIFY2(texte.contains(motDuMessage), qPrintable(texte));
    QVERIFY2(texte.contains(QStringLiteral("listeObjetsMap.txt")), qPrintable(texte));
    QVERIFY2(texte.contains(QDir::toNativeSeparators(dossier.path())), qPrintable(texte));
    // The temporary folder's name is known only at run time, so it takes the place of %1 here, in
    // this row's own copy of the list.
    erreurs.replaceInStrings(QStringLiteral("%1"), QDir::toNativeSeparators(dossier.path()));
    // Whole lists are compared: an extra, missing or misplaced error line fails too.
    QCOMPARE(capture.lignesCommencantPar(QStringLiteral("----->ERREUR")), erreurs);
}

void TestDemarrage::optionsDeQt_data()
{
    // Qt's own options still go to the application object: no usage error,
    // the program goes on to its OpenGL check.
    QTest::addColumn<QStringList>("arguments");
    // The same platform as lancerSansOpenGL sets in the environment, so the outcome must not
    // change.
    QTest::newRow("-platform xcb") << QStringList{QStringLiteral("-platform"), QStringLiteral("xcb")};
    QTest::newRow("-style fusion -reverse")
        << QStringList{QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("-reverse")};
}

void TestDemarrage::optionsDeQt()
{
    QFETCH(QStringList, arguments);
    // The expected result is that of sansOpenGL(): reaching the OpenGL check shows that the
    // options were accepted.
    const Execution p = lancerSansOpenGL(arguments);
    QCOMPARE(p.code, 1);
    QCOMPARE(p.sortie, QByteArray("+ Support OpenGL : FAILED\n"));
}

void TestDemarrage::dossierDuMonde()
{
    // Started from elsewhere, the program plays the world of the folder it is
    // given, which is its working directory for the whole run.
    QTemporaryDir monde;
    mondetest::creerMonde(monde.path());
    QTemporaryDir ailleurs;
    // The current directory holds no world, so the objects counted below can only come from the
    // folder passed.
    DossierCourant ici(ailleurs.path());
    CaptureJournal capture;
    QString dossierPendant;
    int nbObjets = 0;
    const int code = demarrerAvec(
        [&] {
            if (MainWindow *f = fenetrePrincipale()) {
                // Read while the program runs, before the window is closed.
                dossierPendant = QDir::currentPath();
                nbObjets = f->getNbObjets();
                f->close();
            }
        },
        monde.path());
    QCOMPARE(code, 0);
    // The system reports the current directory with its symbolic links resolved, so the expected
    // path is made canonical too; a temporary folder reached through a link would otherwise
    // differ.
    QCOMPARE(dossierPendant, QFileInfo(monde.path()).canonicalFilePath());
    QCOMPARE(nbObjets, 3);
    // Exact counts, so a world loaded twice would fail here: the crate mesh is expected two times,
    // the green crate's picture once.
    QCOMPARE(capture.compter(QStringLiteral("+ Chargement fichier \"meshes/caisse.obj\"  : OK ")), 2);
    QCOMPARE(capture.compter(QStringLiteral("+ Chargement texture objet  \"caisse verte\"  : OK ")), 1);
    QVERIFY(capture.lignesCommencantPar(QStringLiteral("----->ERREUR")).isEmpty());
}

void TestDemarrage::dossierDuMondeDepuisAilleurs()
{
    // The real program, given a relative folder from another directory: it
    // opens its window on that world.
    QTemporaryDir racine;
    const QString monde = racine.path() + QStringLiteral("/mon_monde");
    mondetest::creerMonde(monde);
    QProcess programme;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Rules inherited from the caller's environment could silence the lines this test waits for.
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    programme.setProcessEnvironment(env);
    programme.setWorkingDirectory(racine.path());
    // The relative name is resolved from the child's working directory, racine, and not from this
    // process's.
    programme.start(QStringLiteral(VORLANE_EXECUTABLE), {QStringLiteral("mon_monde")});
    QByteArray journal;
    // The pieces are added to one buffer, so a line cut between two reads is still found.
    while (!journal.contains("+ Lancement de la partie") && programme.waitForReadyRead(30000))
        journal += programme.readAllStandardError();
    // The program would stay open on its window, so it is asked to stop. Its exit code is not
    // checked.
    programme.terminate();
    programme.waitForFinished(10000);
    // What was written between the last read and the end counts as well in the search for errors
    // below.
    journal += programme.readAllStandardError();

    QVERIFY2(journal.contains("+ Lancement de la partie"), journal.constData());
    for (const char *ligne : {"+ Chargement fichier \"meshes/projectile.obj\"  : OK ",
                              "+ Chargement texture objet  \"caisse rouge\"  : OK ",
                              "+ Chargement texture objet  \"caisse verte\"  : OK ",
                              "+ Chargement texture objet  \"Personnage\"  : OK "})
        QVERIFY2(journal.contains(ligne), journal.constData());
    QVERIFY2(!journal.contains("ERREUR"), journal.constData());
}

void TestDemarrage::dossierRefuse_data()
{
    QTest::addColumn<QString>("chemin");  // under a folder holding monde.txt and sans_carte/
    QTest::addColumn<QString>("motDuMessage");
    QTest::addColumn<QStringList>("erreurs"); // the error lines; %1: the folder given
    // Shared by two rows: the log has the same line for a path that does not exist and for a file,
    // and only the box's text tells them apart.
    const QStringList introuvable{
        QStringLiteral("----->ERREUR 01 ; Partie impossible, dossier du monde introuvable : \"%1\" ")};
    QTest::newRow("dossier introuvable") << QStringLiteral("/nulle_part") << "introuvable" << introuvable;
    QTest::newRow("un fichier, pas un dossier") << QStringLiteral("/monde.txt") << "pas un dossier" << introuvable;
    // This folder exists, so the start-up gets as far as the map and logs the same two lines as in
    // sansJoueur_data().
    QTest::newRow("dossier sans carte")
        << QStringLiteral("/sans_carte") << "listeObjetsMap.txt"
        << QStringList{QStringLiteral("----->ERREUR 01 ; Chargement du fichier map : FAILED "),
                       QStringLiteral("----->ERREUR 01 ; Partie impossible, fichier map introuvable ou illisible : "
                                      "\"listeObjetsMap.txt\" dans le dossier \"%1\" ")};
}

void TestDemarrage::dossierRefuse()
{
    QFETCH(QString, chemin);
    QFETCH(QString, motDuMessage);
    QFETCH(QStringList, erreurs);
    QTemporaryDir racine;
    // Sets up the rows' paths: a file, and a folder with pictures but no map. Nothing creates
    // nulle_part.
    outils::ecrire(racine.path() + QStringLiteral("/monde.txt"), QByteArray("# un fichier\n"));
    mondetest::ecrireImagesVue(racine.path() + QStringLiteral("/sans_carte"));
    const QString dossier = racine.path() + chemin;
    QTemporaryDir ailleurs;
    DossierCourant ici(ailleurs.path());
    CaptureJournal capture;
    QString texte;
    bool fenetreVisible = true;
    const int code = demarrerAvec(
        [&] {
            auto *boite = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            fenetreVisible = fenetrePrincipale() && fenetrePrincipale()->isVisible();
            if (boite) {
                texte = boite->text();
                boite->accept();
            }
        },
        dossier);
    QCOMPARE(code, codeSortieSansJoueur);
    QVERIFY(!fenetreVisible);
    QVERIFY2(texte.contains(motDuMessage), qPrintable(texte));
    // An absolute path, not a canonical one: canonicalFilePath() is empty for a path that does not
    // exist, as in the first row.
    const QString nom = QDir::toNativeSeparators(QFileInfo(dossier).absoluteFilePath());
    QVERIFY2(texte.contains(nom), qPrintable(texte));
    erreurs.replaceInStrings(QStringLiteral("%1"), nom);
    QCOMPARE(capture.lignesCommencantPar(QStringLiteral("----->ERREUR")), erreurs);
}

void TestDemarrage::textesDeQtEnFrancais()
{
    // Installed before the widgets below are built, as they take their texts from the translators
    // present at that time.
    QVERIFY(installerTraductionsQt(*qApp));
    // The file chooser "Ajouter un objet…" opens, Qt's own.
    QFileDialog choix(nullptr, QStringLiteral("Choisir un mesh"));
    // Only Qt's own dialog has a button box among its children to look up; a native one is drawn
    // by the platform.
    choix.setOption(QFileDialog::DontUseNativeDialog);
    const QDialogButtonBox *boutons = choix.findChild<QDialogButtonBox *>();
    QVERIFY(boutons);
    // The '&' marking the keyboard shortcut is removed, as its place is not what is tested.
    QCOMPARE(boutons->button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Annuler"));
    // A message box's standard buttons.
    QMessageBox question(QMessageBox::Question, QStringLiteral("Vorlane"), QStringLiteral("?"),
                         QMessageBox::Save | QMessageBox::Cancel);
    QCOMPARE(question.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Annuler"));
    QCOMPARE(question.button(QMessageBox::Save)->text().remove(QLatin1Char('&')), QStringLiteral("Enregistrer"));
    // The undo history's default texts.
    QUndoStack pile;
    // Without a parent the action belongs to the unique_ptr, which is destroyed before the stack
    // it follows. The stack is empty, so the text is the default word alone, with no command name
    // after it.
    std::unique_ptr<QAction> annuler(pile.createUndoAction(nullptr));
    QCOMPARE(annuler->text().remove(QLatin1Char('&')), QStringLiteral("Annuler"));
}

// Creates the one QApplication that demarrerAvec hands to each start-up as qApp. The .moc file is
// included after it because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestDemarrage)
#include "test_demarrage.moc"
