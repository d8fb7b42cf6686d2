// The "Aide" menu on the real window: the table of controls, the program's
// card, and the game waiting while either is open.
#include "capturejournal.h"
#include "fenetretest.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QTimer>

namespace {

// Opens a dialog through its action and returns it, open.
QDialog *ouvrir(const FenetreTest &f, const char *action, const char *dialogue)
{
    QAction *a = f.enfant<QAction>(action);
    if (!a)
        return nullptr;
    // The dialog is looked for as soon as trigger returns, so the action has to open it without
    // blocking; an exec() would hold the test here.
    a->trigger();
    QDialog *d = f.enfant<QDialog>(dialogue);
    // A dialog that exists but is hidden counts as not opened, so callers only need to check for
    // null.
    return d && d->isVisible() ? d : nullptr;
}

// Both timers must run. This is not the opposite of arretee: with a single timer running, both
// functions return false, so a half-done pause or resume fails whichever one a test expects.
bool enMarche(const FenetreTest &f)
{
    return f->getTimerJeu()->isActive() && f->getTimerFPS()->isActive();
}

bool arretee(const FenetreTest &f)
{
    return !f->getTimerJeu()->isActive() && !f->getTimerFPS()->isActive();
}

} // namespace

// Slots ending in _data supply the rows for the slot of the same name, which runs once per row.
// The tests build a new window for themselves, so no pause or open dialog carries over from one
// row to the next.
class TestAide : public QObject
{
    Q_OBJECT

private slots:
    void menu();
    void f1OuvreLesCommandes();
    void commandes_data();
    void commandes();
    void aPropos();
    void pauseLeTempsDuDialogue_data();
    void pauseLeTempsDuDialogue();
    void dejaEnPauseResteEnPause_data();
    void dejaEnPauseResteEnPause();
    void departSansDialogue();
};

void TestAide::menu()
{
    FenetreTest f;
    QMenu *aide = f.enfant<QMenu>("menuAide");
    QVERIFY(aide);
    QCOMPARE(f->menuBar()->actions().last(), aide->menuAction());
    QCOMPARE(aide->title(), QStringLiteral("&Aide"));
    QStringList textes;
    for (QAction *a : aide->actions())
        textes << a->text();
    // The whole list is compared, so an added, missing or reordered entry fails as well as a
    // changed text. The '&' marks the mnemonic letter and is part of the text.
    QCOMPARE(textes, (QStringList{QStringLiteral("&Commandes du jeu"), QString::fromUtf8("À &propos de Vorlane")}));
    QCOMPARE(f.enfant<QAction>("actionCommandes")->shortcut(), QKeySequence(Qt::Key_F1));
}

void TestAide::f1OuvreLesCommandes()
{
    FenetreTest f;
    // Qt matches a window's shortcut only while that window is active, so F1 sent earlier could be
    // lost.
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    QTest::keyClick(f.get(), Qt::Key_F1);
    QDialog *dialogue = f.enfant<QDialog>("dialogueCommandes");
    QVERIFY(dialogue);
    QVERIFY(dialogue->isVisible());
    QCOMPARE(dialogue->windowTitle(), QStringLiteral("Commandes du jeu"));
    dialogue->reject();
}

// The first column is the exact text of a key cell and the second the text expected beside it.
// Changing a wording in the dialog means changing it here too.
void TestAide::commandes_data()
{
    QTest::addColumn<QString>("touche");
    QTest::addColumn<QString>("effet");
    QTest::newRow("avancer") << "Z ou W" << "avancer";
    QTest::newRow("reculer") << "S" << "reculer";
    QTest::newRow("gauche") << "Q ou A" << QString::fromUtf8("pas de côté à gauche");
    QTest::newRow("droite") << "D" << QString::fromUtf8("pas de côté à droite");
    QTest::newRow("saut") << "Espace" << "sauter (aussi sur les caisses)";
    QTest::newRow("accroupi") << "Ctrl (maintenue)" << "s'accroupir";
    QTest::newRow("arme") << "Bouton droit maintenu dans la vue"
                          << "charger l'arme ; le tir part quand la charge est pleine";
    QTest::newRow("pause") << "P" << "pause / reprise";
    QTest::newRow("aide") << "F1" << "ces commandes";
    QTest::newRow("rechargement") << "F5" << "recharger le monde depuis ses fichiers (aussi tout seul quand ils changent)";
    QTest::newRow("capture") << "F12" << "enregistrer une capture de la vue dans le dossier captures du monde";
    QTest::newRow("quitter") << QString::fromUtf8("Échap, bouton « Quitter »") << "quitter";
    QTest::newRow("édition") << "E"
                             << QString::fromUtf8("mode édition : l'arme est rangée, les boîtes de collision sont dessinées");
    QTest::newRow("tourner") << QString::fromUtf8("R (édition)") << QString::fromUtf8("tourner l'objet d'un quart de tour");
    QTest::newRow("annuler") << "Ctrl+Z, Ctrl+Y" << QString::fromUtf8("annuler, rétablir");
    QTest::newRow("enregistrer") << "Ctrl+S" << "enregistrer la carte";
}

void TestAide::commandes()
{
    QFETCH(QString, touche);
    QFETCH(QString, effet);
    FenetreTest f;
    QDialog *dialogue = ouvrir(f, "actionCommandes", "dialogueCommandes");
    QVERIFY(dialogue);
    auto *table = dialogue->findChild<QTableWidget *>(QStringLiteral("tableCommandes"));
    QVERIFY(table);
    // findItems searches all columns for the whole cell text, so "P" does not match "Espace". A
    // single hit in column 0 shows that the key is listed once and that its text is not an effect.
    const QList<QTableWidgetItem *> trouves = table->findItems(touche, Qt::MatchExactly);
    QCOMPARE(trouves.size(), 1);
    QCOMPARE(trouves.first()->column(), 0);
    QCOMPARE(table->item(trouves.first()->row(), 1)->text(), effet);
    // The note tells how the walking keys follow their places.
    const QString note = dialogue->findChild<QLabel *>(QStringLiteral("noteClavier"))->text();
    QVERIFY(note.contains(QStringLiteral("W, A, S et D sur un clavier QWERTY")));
    QVERIFY(note.contains(QStringLiteral("perd le focus")));
    dialogue->reject();
}

void TestAide::aPropos()
{
    FenetreTest f;
    QDialog *dialogue = ouvrir(f, "actionAPropos", "dialogueAPropos");
    QVERIFY(dialogue);
    QCOMPARE(dialogue->windowTitle(), QString::fromUtf8("À propos de Vorlane"));
    const QString texte = dialogue->findChild<QLabel *>(QStringLiteral("texteAPropos"))->text();
    // The newline after the version is part of the check: if the version were 1.2, a card starting
    // with "Vorlane 1.20" would fail.
    QVERIFY2(texte.startsWith(QStringLiteral("Vorlane " VORLANE_VERSION "\n")), qPrintable(texte));
    QVERIFY(texte.contains(QStringLiteral("Licence : MIT")));
    // The world played is the working directory, the test's temporary folder.
    QVERIFY(texte.contains(QString::fromUtf8("Monde joué : ") + QDir::toNativeSeparators(f.dossier.path())));
    dialogue->accept();
}

// The rows hold object names, which ouvrir uses to find the action and then its dialog.
// dejaEnPauseResteEnPause runs on the same rows.
void TestAide::pauseLeTempsDuDialogue_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("dialogue");
    QTest::newRow("commandes") << "actionCommandes" << "dialogueCommandes";
    QTest::newRow("à propos") << "actionAPropos" << "dialogueAPropos";
}

void TestAide::pauseLeTempsDuDialogue()
{
    QFETCH(QString, action);
    QFETCH(QString, dialogue);
    FenetreTest f;
    QVERIFY(enMarche(f));
    // Twice: the second opening pauses and resumes just the same.
    for (int fois = 0; fois < 2; ++fois) {
        // Made anew in each round and after the window, so it holds neither the start-up lines nor
        // those of the round before.
        CaptureJournal capture;
        QDialog *d = ouvrir(f, qPrintable(action), qPrintable(dialogue));
        QVERIFY(d);
        QVERIFY(arretee(f));
        QVERIFY(!f->isEnPause()); // not the pause key's pause
        // Closed by its key, Escape.
        QTest::keyClick(d, Qt::Key_Escape);
        QVERIFY(!d->isVisible());
        QVERIFY(enMarche(f));
        // Resuming must bring back the normal periods, not just restart the timers: 20 ms is 50
        // game ticks a second, and the FPS timer fires once a second.
        QCOMPARE(f->getTimerJeu()->interval(), 20);
        QCOMPARE(f->getTimerFPS()->interval(), 1000);
        // One line for the whole round: the resume is logged, the opening is not. The trailing
        // space belongs to the logged text and is compared too.
        QCOMPARE(capture.lignes(), QStringList{QStringLiteral("+ Lancement de la partie ")});
    }
}

void TestAide::dejaEnPauseResteEnPause_data()
{
    pauseLeTempsDuDialogue_data();
}

void TestAide::dejaEnPauseResteEnPause()
{
    QFETCH(QString, action);
    QFETCH(QString, dialogue);
    FenetreTest f;
    QTest::keyClick(f.get(), Qt::Key_P);
    // Unlike a dialog's pause, the pause key's sets isEnPause as well as stopping the timers.
    QVERIFY(f->isEnPause() && arretee(f));
    // Created after the key press, so the log of that pause is not counted in the empty list
    // expected below.
    CaptureJournal capture;
    QDialog *d = ouvrir(f, qPrintable(action), qPrintable(dialogue));
    QVERIFY(d);
    QVERIFY(arretee(f));
    d->accept();
    // Closing the dialog must only undo a pause that the dialog itself caused. Here the player had
    // paused first, so the timers stay stopped and no resume is logged.
    QVERIFY(f->isEnPause() && arretee(f));
    QVERIFY(capture.lignes().isEmpty());
    // The pause key still resumes it.
    QTest::keyClick(f.get(), Qt::Key_P);
    QVERIFY(!f->isEnPause() && enMarche(f));
}

void TestAide::departSansDialogue()
{
    FenetreTest f;
    // A visible top-level widget other than the main window fails the test, and its object name is
    // printed to tell which one it was.
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(w == f.get() || !w->isVisible(), qPrintable(w->objectName()));
    // findChild returns hidden children too, so these two checks say that the dialogs do not exist
    // yet, not merely that they are not shown.
    QVERIFY(!f.enfant<QDialog>("dialogueCommandes"));
    QVERIFY(!f.enfant<QDialog>("dialogueAPropos"));
}

QTEST_MAIN(TestAide)
#include "test_aide.moc"
