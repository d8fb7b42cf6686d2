// The "Aide" menu: the table of controls and the program's card. The game
// waits while either dialog is open.
#include "commandesjeu.h"
#include "mainwindow.h"
#include "vorlaneversion.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <iterator>

namespace {

QDialog *nouveauDialogue(QWidget *parent, const QString &titre, const char *nomObjet)
{
    auto *dialogue = new QDialog(parent);
    dialogue->setObjectName(QLatin1String(nomObjet));
    dialogue->setWindowTitle(titre);
    return dialogue;
}

// An "OK" row that closes the dialog, at the bottom of its layout.
void ajouterFermer(QDialog *dialogue, QVBoxLayout *colonne)
{
    auto *boutons = new QDialogButtonBox(QDialogButtonBox::Ok, dialogue);
    QObject::connect(boutons, &QDialogButtonBox::accepted, dialogue, &QDialog::accept);
    colonne->addWidget(boutons);
}

} // namespace

void MainWindow::construireMenuAide()
{
    QMenu *menuAide = menuBar()->addMenu(QStringLiteral("&Aide"));
    menuAide->setObjectName(QStringLiteral("menuAide"));
    auto *actionCommandes = new QAction(QStringLiteral("&Commandes du jeu"), this);
    actionCommandes->setObjectName(QStringLiteral("actionCommandes"));
    actionCommandes->setShortcut(QKeySequence(Qt::Key_F1));
    menuAide->addAction(actionCommandes);
    connect(actionCommandes, &QAction::triggered, this, &MainWindow::afficherCommandes);
    auto *actionAPropos = new QAction(QStringLiteral("À &propos de Vorlane"), this);
    actionAPropos->setObjectName(QStringLiteral("actionAPropos"));
    menuAide->addAction(actionAPropos);
    connect(actionAPropos, &QAction::triggered, this, &MainWindow::afficherAPropos);

    // An open menu takes the keyboard: what is held then is let go.
    for (QMenu *menu : menuBar()->findChildren<QMenu *>())
        connect(menu, &QMenu::aboutToShow, this, &MainWindow::relacherCommandes);
}

void MainWindow::afficherCommandes()
{
    if (!dialogueCommandes) {
        dialogueCommandes = nouveauDialogue(this, QStringLiteral("Commandes du jeu"), "dialogueCommandes");
        auto *table = new QTableWidget(int(std::size(commandesJeu)), 2, dialogueCommandes);
        table->setObjectName(QStringLiteral("tableCommandes"));
        table->setHorizontalHeaderLabels({QStringLiteral("Touche ou souris"), QStringLiteral("Effet")});
        table->verticalHeader()->hide();
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setSelectionMode(QAbstractItemView::NoSelection);
        table->setFocusPolicy(Qt::NoFocus);
        for (int i = 0; i < int(std::size(commandesJeu)); ++i) {
            table->setItem(i, 0, new QTableWidgetItem(QString::fromUtf8(commandesJeu[i].touche)));
            table->setItem(i, 1, new QTableWidgetItem(QString::fromUtf8(commandesJeu[i].action)));
        }
        table->resizeColumnsToContents();
        table->resizeRowsToContents();
        table->horizontalHeader()->setStretchLastSection(true);
        table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Every row on screen at once.
        int hauteur = table->horizontalHeader()->sizeHint().height() + 2 * table->frameWidth();
        for (int i = 0; i < table->rowCount(); ++i)
            hauteur += table->rowHeight(i);
        int largeur = 2 * table->frameWidth();
        for (int j = 0; j < table->columnCount(); ++j)
            largeur += table->columnWidth(j);
        table->setMinimumSize(largeur + 20, hauteur);
        auto *note = new QLabel(QString::fromUtf8(noteClavier), dialogueCommandes);
        note->setObjectName(QStringLiteral("noteClavier"));
        note->setWordWrap(true);
        auto *colonne = new QVBoxLayout(dialogueCommandes);
        colonne->addWidget(table);
        colonne->addWidget(note);
        ajouterFermer(dialogueCommandes, colonne);
    }
    ouvrirDialogue(dialogueCommandes);
}

void MainWindow::afficherAPropos()
{
    if (!dialogueAPropos) {
        dialogueAPropos = nouveauDialogue(this, QStringLiteral("À propos de Vorlane"), "dialogueAPropos");
        auto *texte = new QLabel(dialogueAPropos);
        texte->setObjectName(QStringLiteral("texteAPropos"));
        texte->setTextInteractionFlags(Qt::TextSelectableByMouse);
        auto *colonne = new QVBoxLayout(dialogueAPropos);
        colonne->addWidget(texte);
        ajouterFermer(dialogueAPropos, colonne);
    }
    // The world being played is the working directory, which may have
    // changed since the last time.
    const QString dossier = QDir::toNativeSeparators(QDir::currentPath());
    dialogueAPropos->findChild<QLabel *>(QStringLiteral("texteAPropos"))
        ->setText(QStringLiteral("Vorlane %1\n\n"
                                 "Un petit monde en 3D à la première personne : marcher, sauter, "
                                 "s'accroupir, viser et tirer sur les objets.\n\n"
                                 "Licence : MIT\n\n"
                                 "Monde joué : %2")
                      .arg(QLatin1String(VORLANE_VERSION), dossier));
    ouvrirDialogue(dialogueAPropos);
}

// 1. Whatever is held is let go: the dialog takes the keyboard and mouse.
// 2. A running game stops, as the pause key stops it; a game already paused
//    stays as it is.
// 3. Closing the dialog starts again only a game that step 2 stopped.
void MainWindow::ouvrirDialogue(QDialog *dialogue)
{
    if (dialogue->isVisible())
        return;
    relacherCommandes();
    repriseApresDialogue = jeu->isEnCours();
    if (repriseApresDialogue)
        arretPartie();
    disconnect(dialogue, &QDialog::finished, this, nullptr);
    connect(dialogue, &QDialog::finished, this, [this] {
        if (repriseApresDialogue) {
            repriseApresDialogue = false;
            lancementPartie();
        }
    });
    dialogue->open();
}
