// Edits that survive a crash: the edited map written beside the map a
// while after each step, taken away by a save or by edits let go, and
// offered back when a world opens with it.
#include "capturejournal.h"
#include "ecrivaincarte.h"
#include "edition.h"
#include "fenetretest.h"
#include "outils.h"
#include "recuperation.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QUndoStack>

namespace {

const QString carte = QLatin1String(MainWindow::fichierCarte);

QString cheminRecuperation(const FenetreTest &f)
{
    return f.dossier.filePath(Recuperation::cheminRecuperation(carte));
}

QStringList misDeCote(const FenetreTest &f)
{
    return QDir(f.dossier.path())
        .entryList({Recuperation::cheminRecuperation(carte) + QStringLiteral("-*")}, QDir::Files);
}

// The map of FenetreTest's world with the red crate moved to x = 25 (the
// only object at x = 20).
QByteArray carteEditee(const FenetreTest &f)
{
    QByteArray texte = outils::lire(f.dossier.filePath(carte));
    texte.replace("posX=20\n", "posX=25\n");
    return texte;
}

} // namespace

class TestReprise : public QObject
{
    Q_OBJECT

private slots:
    void ecritesApresChaqueEtape();
    void effaceesQuandEnregistreesOuLaissees();
    void reprendre_data();
    void reprendre();
    void repriseImpossible();
};

// A step in edit mode: within the delay, the file holds what a save would
// write, and the file watcher takes no notice of it.
void TestReprise::ecritesApresChaqueEtape()
{
    FenetreTest f;
    f->setModeEdition(true);
    CaptureJournal capture;
    QVERIFY(f->getEdition()->deplacer(1, Vecteur(1, 0, 0)).isEmpty());
    QVERIFY(!QFileInfo::exists(cheminRecuperation(f)));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(cheminRecuperation(f)), 3 * Recuperation::delaiMs);
    QCOMPARE(outils::lire(cheminRecuperation(f)), ecrireCarte(f->getJeu()->monde()).texte);

    // Undone back to the map as saved: the file goes at the next write.
    f->getEdition()->pile()->undo();
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(cheminRecuperation(f)), 3 * Recuperation::delaiMs);
    attendreLeCalme(f);
    QVERIFY(capture.lignesCommencantPar(QStringLiteral("+ Rechargement")).isEmpty());
    QVERIFY(capture.lignesCommencantPar(QStringLiteral("----->ERREUR")).isEmpty());
}

// A save, or "Ne pas enregistrer", takes the file away at once.
void TestReprise::effaceesQuandEnregistreesOuLaissees()
{
    for (const bool enregistrer : {true, false}) {
        FenetreTest f;
        f->setModeEdition(true);
        QVERIFY(f->getEdition()->deplacer(1, Vecteur(1, 0, 0)).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(cheminRecuperation(f)), 3 * Recuperation::delaiMs);
        if (enregistrer) {
            QVERIFY(f->enregistrerCarte());
        } else {
            f->setQuestion([](const QString &) { return MainWindow::Choix::NePasEnregistrer; });
            QVERIFY(f->accepterPerteEdits(QStringLiteral("test")));
        }
        QVERIFY(!QFileInfo::exists(cheminRecuperation(f)));
        QTest::qWait(Recuperation::delaiMs + 500);
        QVERIFY(!QFileInfo::exists(cheminRecuperation(f)));
    }
}

void TestReprise::reprendre_data()
{
    QTest::addColumn<bool>("prises");
    QTest::addColumn<bool>("carteChangee");
    QTest::newRow("reprises") << true << false;
    QTest::newRow("reprises, carte changée depuis") << true << true;
    QTest::newRow("mises de côté") << false << false;
}

// The question names the date, and says when the map changed since. Taken:
// the edited world, unsaved, with nothing to undo; Ctrl+S writes exactly
// it. Declined: the file is kept aside, the world is the map's.
void TestReprise::reprendre()
{
    QFETCH(bool, prises);
    QFETCH(bool, carteChangee);
    FenetreTest f;
    const QByteArray avant = outils::lire(f.dossier.filePath(carte));
    const QByteArray editee = carteEditee(f);
    outils::ecrire(cheminRecuperation(f), editee);
    const QDateTime date = QDateTime::currentDateTime().addSecs(carteChangee ? -3600 : 0);
    {
        QFile fichier(cheminRecuperation(f));
        QVERIFY(fichier.open(QIODevice::ReadWrite));
        QVERIFY(fichier.setFileTime(date, QFileDevice::FileModificationTime));
    }
    QStringList questions;
    f->setQuestionReprise([&](const QString &texte) {
        questions << texte;
        return prises;
    });

    f->proposerReprise();

    QCOMPARE(questions.size(), 1);
    QVERIFY2(questions[0].contains(date.toString(QStringLiteral("dd/MM/yyyy"))) &&
                 questions[0].contains(date.toString(QStringLiteral("HH:mm:ss"))),
             qPrintable(questions[0]));
    QCOMPARE(questions[0].contains(QString::fromUtf8("a changé sur le disque")), carteChangee);
    if (prises) {
        QCOMPARE(f->getObjet(1)->getFiche().position.x, 25.0f);
        QVERIFY(f->modeEdition());
        QVERIFY(f->windowTitle().endsWith(QStringLiteral(" *")));
        QVERIFY(!f.enfant<QAction>("actionAnnuler")->isEnabled());
        QCOMPARE(outils::lire(f.dossier.filePath(carte)), avant);
        QVERIFY(f->enregistrerCarte());
        QCOMPARE(outils::lire(f.dossier.filePath(carte)), editee);
        QVERIFY(!QFileInfo::exists(cheminRecuperation(f)));
        QVERIFY(!f->windowTitle().endsWith(QStringLiteral(" *")));
    } else {
        QCOMPARE(f->getObjet(1)->getFiche().position.x, 20.0f);
        QVERIFY(!f->getEdition()->estModifie());
        QVERIFY(!QFileInfo::exists(cheminRecuperation(f)));
        const QStringList cote = misDeCote(f);
        QCOMPARE(cote.size(), 1);
        QCOMPARE(outils::lire(f.dossier.filePath(cote[0])), editee);
        QCOMPARE(outils::lire(f.dossier.filePath(carte)), avant);
    }
    // Asked once: once saved or kept aside, there is nothing more to ask.
    f->proposerReprise();
    QCOMPARE(questions.size(), 1);
}

// Edits that give no world (no player block) cannot be taken: the user is
// told, the running world goes on and the file is kept aside.
void TestReprise::repriseImpossible()
{
    FenetreTest f;
    outils::ecrire(cheminRecuperation(f), "tailleTerrainX=10\n");
    f->setQuestionReprise([](const QString &) { return true; });
    QStringList messages;
    f->setAvertissement([&](const QString &m) { messages << m; });

    f->proposerReprise();

    QCOMPARE(messages.size(), 1);
    QCOMPARE(f->getObjet(1)->getFiche().position.x, 20.0f);
    QVERIFY(!f->getEdition()->estModifie());
    QVERIFY(!QFileInfo::exists(cheminRecuperation(f)));
    QCOMPARE(misDeCote(f).size(), 1);
}

QTEST_MAIN(TestReprise)
#include "test_reprise.moc"
