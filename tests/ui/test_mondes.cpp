// Worlds opened in the running window: another world opened in place of the
// running one, the refusals that keep it, the worlds opened last kept
// across runs, and a new world made from nothing.
#include "capturejournal.h"
#include "edition.h"
#include "fenetretest.h"
#include "mondesrecents.h"
#include "mondetest.h"
#include "outils.h"
#include "programme.h"
#include "vuefenetre.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QStatusBar>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QVector3D>

namespace {

// A second world like FenetreTest's, whose crate in front of the player is
// blue.
void creerMondeBleu(const QString &dossier)
{
    mondetest::creerMonde(dossier, mondetest::joueurFaceALaCaisse());
    mondetest::ecrireTexture(dossier + QStringLiteral("/textures/rouge.png"), QColor(30, 30, 220));
}

QString canonique(const QString &dossier)
{
    return QFileInfo(dossier).canonicalFilePath();
}

} // namespace

class TestMondes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void ouvrirUnAutreMonde_data();
    void ouvrirUnAutreMonde();
    void ouvrirDemandePourLesModifications();
    void ouvrirRefuse_data();
    void ouvrirRefuse();
    void listeDesMondesRecents();
    void mondesRecentsEntreDeuxLancements();
    void nouveauMonde();
    void nouveauMondeRefuse();
    void copierCollerEntreDeuxMondes();

private:
    QTemporaryDir reglages;
};

// The settings go to a folder of the test's own.
void TestMondes::initTestCase()
{
    QVERIFY(reglages.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, reglages.path());
}

void TestMondes::init()
{
    QFile::remove(reglages.filePath(QStringLiteral("vorlane/vorlane.ini")));
}

void TestMondes::ouvrirUnAutreMonde_data()
{
    QTest::addColumn<bool>("parLaCarte");
    QTest::newRow("son dossier") << false;
    QTest::newRow("sa carte") << true;
}

// The second world's pixels in the same window; its folder is the working
// directory, its files the only ones watched; one line says so; the edit
// panel and the recent list follow.
void TestMondes::ouvrirUnAutreMonde()
{
    QFETCH(bool, parLaCarte);
    FenetreTest f(mondetest::joueurFaceALaCaisse());
    QCOMPARE(teinteEn(f, faceCaisse), QStringLiteral("R"));
    QTemporaryDir autre;
    creerMondeBleu(autre.path());

    {
        CaptureJournal capture;
        const QString chemin = parLaCarte ? autre.filePath(QLatin1String(MainWindow::fichierCarte)) : autre.path();
        QVERIFY(f->ouvrirMonde(chemin));
        QCOMPARE(capture.lignesCommencantPar(QStringLiteral("+ Ouverture du monde")),
                 QStringList{QStringLiteral("+ Ouverture du monde \"%1\" : OK ")
                                 .arg(QDir::toNativeSeparators(QFileInfo(autre.path()).absoluteFilePath()))});
    }

    QCOMPARE(teinteEn(f, faceCaisse), QStringLiteral("B"));
    QCOMPARE(canonique(QDir::currentPath()), canonique(autre.path()));
    QFileSystemWatcher *surveillant = f->findChild<QFileSystemWatcher *>();
    QVERIFY(surveillant);
    const QStringList suivis = surveillant->files() + surveillant->directories();
    QVERIFY(!suivis.isEmpty());
    for (const QString &s : suivis)
        QVERIFY2(!s.startsWith(f.dossier.path()), qPrintable(s));
    QCOMPARE(mondesrecents::lire().value(0), canonique(autre.path()));
    QCOMPARE(mondesrecents::lire().value(1), canonique(f.dossier.path()));

    // The first world's map rewritten: nothing happens to the window.
    CaptureJournal apres;
    outils::ecrire(f.dossier.filePath(QLatin1String(MainWindow::fichierCarte)), "rien\n");
    QTest::qWait(2 * Jeu::delaiCalmeMs);
    QVERIFY(apres.lignesCommencantPar(QStringLiteral("+ Rechargement")).isEmpty());
    QVERIFY(apres.lignesCommencantPar(QStringLiteral("----->ERREUR")).isEmpty());
    QCOMPARE(teinteEn(f, faceCaisse), QStringLiteral("B"));
}

// Unsaved edits are asked about first: "Annuler" keeps the world and its
// edits; "Ne pas enregistrer" opens the other one.
void TestMondes::ouvrirDemandePourLesModifications()
{
    FenetreTest f(mondetest::joueurFaceALaCaisse());
    QTemporaryDir autre;
    creerMondeBleu(autre.path());
    f->setModeEdition(true);
    QVERIFY(f->getEdition()->deplacer(1, Vecteur(0, 0, 1)).isEmpty());
    QVERIFY(f->getEdition()->estModifie());

    QStringList raisons;
    MainWindow::Choix reponse = MainWindow::Choix::Annuler;
    f->setQuestion([&](const QString &raison) {
        raisons << raison;
        return reponse;
    });
    QVERIFY(!f->ouvrirMonde(autre.path()));
    QCOMPARE(raisons.size(), 1);
    QCOMPARE(canonique(QDir::currentPath()), canonique(f.dossier.path()));
    QVERIFY(f->getEdition()->estModifie());

    reponse = MainWindow::Choix::NePasEnregistrer;
    QVERIFY(f->ouvrirMonde(autre.path()));
    QCOMPARE(raisons.size(), 2);
    QVERIFY(!f->getEdition()->estModifie());
    QVERIFY(!f->windowTitle().endsWith(QLatin1Char('*')));
    QCOMPARE(canonique(QDir::currentPath()), canonique(autre.path()));
}

void TestMondes::ouvrirRefuse_data()
{
    QTest::addColumn<QString>("cas");
    QTest::addColumn<QString>("message");
    QTest::newRow("absent") << "absent"
                            << QString::fromUtf8("Impossible de lancer la partie : le dossier du monde « %1 » est "
                                                 "introuvable, ou ce n'est pas un dossier.");
    QTest::newRow("un fichier") << "fichier"
                                << QString::fromUtf8("Impossible de lancer la partie : le dossier du monde « %1 » "
                                                     "est introuvable, ou ce n'est pas un dossier.");
    QTest::newRow("sans carte") << "vide"
                                << QString::fromUtf8("Impossible de lancer la partie : le fichier de carte "
                                                     "« listeObjetsMap.txt » est introuvable ou illisible dans le "
                                                     "dossier « %1 ».");
    QTest::newRow("sans joueur") << "sans joueur"
                                 << QString::fromUtf8("Impossible de lancer la partie : le fichier de carte "
                                                      "« listeObjetsMap.txt » du dossier « %1 » ne contient aucun "
                                                      "bloc joueur (ligne « !FinJoueur »).");
}

// What is not a world gets the message the command line gives, and the
// running world goes on in its own folder.
void TestMondes::ouvrirRefuse()
{
    QFETCH(QString, cas);
    QFETCH(QString, message);
    FenetreTest f(mondetest::joueurFaceALaCaisse());
    QTemporaryDir autre;
    QString chemin = autre.path();
    if (cas == QLatin1String("absent"))
        chemin = autre.filePath(QStringLiteral("nulle-part"));
    else if (cas == QLatin1String("fichier"))
        outils::ecrire(chemin = autre.filePath(QStringLiteral("notes.txt")), "x");
    else if (cas == QLatin1String("sans joueur"))
        outils::ecrire(autre.filePath(QLatin1String(MainWindow::fichierCarte)), "tailleTerrainX=10\n");
    QStringList messages;
    f->setAvertissement([&](const QString &m) { messages << m; });
    CaptureJournal capture;

    QVERIFY(!f->ouvrirMonde(chemin));

    QCOMPARE(messages, QStringList{message.arg(QDir::toNativeSeparators(QFileInfo(chemin).absoluteFilePath()))});
    QCOMPARE(capture.lignesCommencantPar(
                     QStringLiteral("----->ERREUR 01 ; Ouverture du monde impossible, le monde en cours est conservé :"))
                 .size(),
             1);
    QCOMPARE(canonique(QDir::currentPath()), canonique(f.dossier.path()));
    QCOMPARE(teinteEn(f, faceCaisse), QStringLiteral("R"));
    QVERIFY(f->getJeu()->getTimerJeu()->isActive());
}

// Newest first, once each, eight at most.
void TestMondes::listeDesMondesRecents()
{
    QTemporaryDir d;
    QStringList dossiers;
    for (int i = 0; i < 10; ++i) {
        dossiers << d.filePath(QString::number(i));
        QVERIFY(QDir().mkpath(dossiers.last()));
    }
    QStringList liste;
    for (const QString &dossier : dossiers)
        liste = mondesrecents::avecEnTete(liste, dossier);
    QCOMPARE(liste.size(), mondesrecents::nbMax);
    QCOMPARE(liste.first(), canonique(dossiers[9]));
    QCOMPARE(liste.last(), canonique(dossiers[2]));
    // Reached another way, the same folder moves to the top.
    liste = mondesrecents::avecEnTete(liste, dossiers[5] + QStringLiteral("/../5/"));
    QCOMPARE(liste.size(), mondesrecents::nbMax);
    QCOMPARE(liste.first(), canonique(dossiers[5]));
    QCOMPARE(liste.count(canonique(dossiers[5])), 1);
}

// The list survives the window: a second run shows the worlds of the first,
// the one gone greyed; choosing one opens it.
void TestMondes::mondesRecentsEntreDeuxLancements()
{
    QTemporaryDir autre;
    creerMondeBleu(autre.path());
    QTemporaryDir disparu;
    mondetest::creerMonde(disparu.path());
    QString premier;
    {
        FenetreTest f(mondetest::joueurFaceALaCaisse());
        premier = canonique(f.dossier.path());
        QVERIFY(f->ouvrirMonde(disparu.path()));
        QVERIFY(f->ouvrirMonde(autre.path()));
    }
    const QString cheminDisparu = canonique(disparu.path());
    QVERIFY(disparu.remove());

    FenetreTest f(mondetest::joueurFaceALaCaisse());
    QMenu *menu = f.enfant<QMenu>("menuMondesRecents");
    QVERIFY(menu);
    emit menu->aboutToShow();
    QStringList chemins;
    QList<bool> actives;
    for (QAction *a : menu->actions()) {
        chemins << a->data().toString();
        actives << a->isEnabled();
    }
    QCOMPARE(chemins, (QStringList{canonique(f.dossier.path()), canonique(autre.path()), cheminDisparu, premier}));
    QCOMPARE(actives, (QList<bool>{true, true, false, false}));
    QVERIFY(menu->actions().at(1)->text().startsWith(QStringLiteral("&2 ")));

    menu->actions().at(1)->trigger();
    QCOMPARE(canonique(QDir::currentPath()), canonique(autre.path()));
    QCOMPARE(teinteEn(f, faceCaisse), QStringLiteral("B"));
}

// "&Nouveau": a world the checker accepts, shown in the window in edit mode.
void TestMondes::nouveauMonde()
{
    FenetreTest f(mondetest::joueurFaceALaCaisse());
    QTemporaryDir parent;
    const QString dossier = parent.filePath(QStringLiteral("mon monde"));

    QVERIFY(f->nouveauMonde(dossier, 12, 9));

    QCOMPARE(canonique(QDir::currentPath()), canonique(dossier));
    QVERIFY(f->modeEdition());
    QCOMPARE(f->getTailleTerrainX(), 12);
    QCOMPARE(f->getTailleTerrainY(), 9);
    QVERIFY(!f->getEdition()->estModifie());
    QCOMPARE(mondesrecents::lire().value(0), canonique(dossier));
    // The main view shows the floor: in its lower band, on either side of
    // the gun, lit pixels under a black sky.
    const QImage image = rendu::image(f->getVuePrincipale());
    for (const int x : {image.width() / 4, image.width() * 3 / 4}) {
        QCOMPARE(rendu::teinte(image, QPoint(x, 5)), QStringLiteral("N"));
        QVERIFY2(rendu::teinte(image, QPoint(x, image.height() - 3)) != QLatin1String("N"),
                 qPrintable(QString::number(image.pixel(x, image.height() - 3), 16)));
    }

    const Execution verification = executer(QStringLiteral(VORLANE_EXECUTABLE), {QStringLiteral("--verifier"), dossier});
    QVERIFY2(verification.reussie(), verification.rapport().constData());
}

// A folder that holds files already is refused, its files untouched, and
// the running world goes on.
void TestMondes::nouveauMondeRefuse()
{
    FenetreTest f(mondetest::joueurFaceALaCaisse());
    QTemporaryDir plein;
    outils::ecrire(plein.filePath(QStringLiteral("notes.txt")), "a moi");
    QStringList messages;
    f->setAvertissement([&](const QString &m) { messages << m; });

    QVERIFY(!f->nouveauMonde(plein.path(), 10, 10));

    QCOMPARE(messages.size(), 1);
    QCOMPARE(QDir(plein.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"notes.txt"});
    QCOMPARE(canonique(QDir::currentPath()), canonique(f.dossier.path()));
    QVERIFY(!f->modeEdition());
}

// Ctrl+C puts the selected crate's map block on the clipboard; in another
// world Ctrl+V adds it, taking the picture that world lacks from the first
// one; a text that is no block is refused, naming why.
void TestMondes::copierCollerEntreDeuxMondes()
{
    FenetreTest f(mondetest::joueurFaceALaCaisse());
    QTemporaryDir autre;
    mondetest::creerMonde(autre.path());
    QVERIFY(QFile::remove(autre.filePath(QStringLiteral("textures/rouge.png"))));
    f->setModeEdition(true);
    f->getEdition()->selectionner(1);
    const FicheObjet caisse = f->getObjet(1)->getFiche();

    QAction *copier = f.enfant<QAction>("actionCopierObjet");
    QAction *coller = f.enfant<QAction>("actionColler");
    QCOMPARE(copier->shortcut(), QKeySequence(QKeySequence::Copy));
    QCOMPARE(coller->shortcut(), QKeySequence(QKeySequence::Paste));
    copier->trigger();
    const QString texte = QGuiApplication::clipboard()->text();
    QVERIFY2(texte.contains(QStringLiteral("!NouvelObjet\nnomObjet=caisse rouge\n")), qPrintable(texte));
    QVERIFY(texte.contains(QStringLiteral("!FinObjet")));

    QVERIFY(f->ouvrirMonde(autre.path()));
    const int n = f->getNbObjets();
    coller->trigger();
    QCOMPARE(f->getNbObjets(), n + 1);
    const Objet *collee = f->getObjet(n);
    QCOMPARE(collee->getFiche().fichierTexture, caisse.fichierTexture);
    QCOMPARE(outils::lire(autre.filePath(QStringLiteral("textures/rouge.png"))),
             outils::lire(f.dossier.filePath(QStringLiteral("textures/rouge.png"))));
    QVERIFY(collee->estDessinable());
    QCOMPARE(f->getEdition()->pile()->count(), 1);

    QGuiApplication::clipboard()->setText(QStringLiteral("!NouvelObjet\nnomObjet=x\n!FinObjet\n"));
    coller->trigger();
    QCOMPARE(f->getNbObjets(), n + 1);
    QVERIFY(f->statusBar()->currentMessage().contains(QStringLiteral("ligne 1")));
}

QTEST_MAIN(TestMondes)
#include "test_mondes.moc"
