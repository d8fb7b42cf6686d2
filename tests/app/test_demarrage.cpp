// Start-up: the OpenGL check, the first log line, the ways out of the
// program and the world without a player.
#include "capturejournal.h"
#include "demarrage.h"
#include "mainwindow.h"
#include "mondetest.h"
#include "outils.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {

// Runs the program's start-up in this process; `pendant` runs once the
// event loop turns (or the error box shows).
int demarrerAvec(std::function<void()> pendant)
{
    QTimer::singleShot(300, qApp, pendant);
    QTimer garde;
    garde.setSingleShot(true);
    QObject::connect(&garde, &QTimer::timeout, [] {
        if (QWidget *boite = QApplication::activeModalWidget())
            boite->close();
        QCoreApplication::exit(99);
    });
    garde.start(20000);
    return executerVorlane(*qApp);
}

MainWindow *fenetrePrincipale()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<MainWindow *>(w))
            return f;
    return nullptr;
}

// Runs the program itself in a fresh world with OpenGL switched off.
struct ProgrammeSansOpenGL
{
    QTemporaryDir dossier;
    QProcess programme;
    explicit ProgrammeSansOpenGL(const QStringList &arguments = QStringList())
    {
        mondetest::creerMonde(dossier.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("none"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("QT_LOGGING_RULES"));
        programme.setProcessEnvironment(env);
        programme.setWorkingDirectory(dossier.path());
        programme.start(QStringLiteral(VORLANE_EXECUTABLE), arguments);
        programme.waitForFinished(30000);
    }
};

struct DossierCourant
{
    QString ancien = QDir::currentPath();
    explicit DossierCourant(const QString &nouveau) { QDir::setCurrent(nouveau); }
    ~DossierCourant() { QDir::setCurrent(ancien); }
};

} // namespace

class TestDemarrage : public QObject
{
    Q_OBJECT

private slots:
    void sansOpenGL();
    void premiereLigneDuJournal();
    void quitter_data();
    void quitter();
    void sansJoueur_data();
    void sansJoueur();
    void argumentsIgnores();
};

void TestDemarrage::sansOpenGL()
{
    ProgrammeSansOpenGL p;
    QCOMPARE(p.programme.state(), QProcess::NotRunning);
    QCOMPARE(p.programme.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.programme.exitCode(), 1);
    QCOMPARE(p.programme.readAllStandardOutput(), QByteArray("+ Support OpenGL : FAILED\n"));
    // No debug line: the map is not even read.
    const QByteArray erreurs = p.programme.readAllStandardError();
    QVERIFY2(!erreurs.contains("+ ") && !erreurs.contains("ERREUR"), erreurs.constData());
}

void TestDemarrage::premiereLigneDuJournal()
{
    QTemporaryDir dossier;
    mondetest::creerMonde(dossier.path());
    DossierCourant ici(dossier.path());
    CaptureJournal capture;
    QString titre;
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
    bool trouve = false;
    const int code = demarrerAvec([moyen, &trouve] {
        MainWindow *f = fenetrePrincipale();
        if (!f)
            return;
        trouve = true;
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
    QTest::newRow("pas de fichier map") << QByteArray() << false << "introuvable";
    QTest::newRow("pas de bloc joueur") << QByteArray("tailleTerrainX=10\ntailleTerrainY=10\n") << true
                                        << "!FinJoueur";
}

void TestDemarrage::sansJoueur()
{
    QFETCH(QByteArray, carte);
    QFETCH(bool, fichierPresent);
    QFETCH(QString, motDuMessage);
    QTemporaryDir dossier;
    mondetest::ecrireImagesVue(dossier.path());
    if (fichierPresent)
        outils::ecrire(dossier.path() + QStringLiteral("/listeObjetsMap.txt"), carte);
    DossierCourant ici(dossier.path());
    CaptureJournal capture;
    QString texte;
    bool fenetreVisible = true;
    const int code = demarrerAvec([&] {
        auto *boite = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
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
    QCOMPARE(capture.lignesCommencantPar(QStringLiteral("----->ERREUR 01 ; Partie impossible")).size(), 1);
}

void TestDemarrage::argumentsIgnores()
{
    ProgrammeSansOpenGL p({QStringLiteral("--aide"), QStringLiteral("carte.txt")});
    QCOMPARE(p.programme.exitCode(), 1);
    QCOMPARE(p.programme.readAllStandardOutput(), QByteArray("+ Support OpenGL : FAILED\n"));
}

QTEST_MAIN(TestDemarrage)
#include "test_demarrage.moc"
