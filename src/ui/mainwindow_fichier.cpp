// The worlds of the "&Fichier" menu: a new world written and opened
// ("&Nouveau", Ctrl+N), another world opened in the same window ("Ouvrir un
// monde…", Ctrl+O), and the worlds opened last ("Mondes récents"); files
// dropped on the window; edits left by a crash offered back.
#include "mainwindow.h"

#include "depot.h"
#include "edition.h"
#include "mondesrecents.h"
#include "nouveaumonde.h"
#include "panneauedition.h"
#include "recuperation.h"
#include "visee.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUndoStack>
#include <QUrl>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QPushButton>
#include <QSpinBox>

namespace {

// What the "Nouveau monde" dialog asks: the folder (new, or empty) and the
// terrain's size.
struct DemandeNouveauMonde
{
    QString dossier;
    int tailleX = tailleNouveauMondeParDefaut;
    int tailleY = tailleNouveauMondeParDefaut;
};

bool demanderNouveauMonde(QWidget *parent, DemandeNouveauMonde &demande)
{
    QDialog dialogue(parent);
    dialogue.setObjectName(QStringLiteral("dialogueNouveauMonde"));
    dialogue.setWindowTitle(QStringLiteral("Nouveau monde"));
    auto *formulaire = new QFormLayout(&dialogue);

    auto *champDossier = new QLineEdit(QDir::home().filePath(QStringLiteral("nouveau-monde")));
    champDossier->setObjectName(QStringLiteral("champDossier"));
    champDossier->setMinimumWidth(360);
    auto *choisir = new QPushButton(QStringLiteral("Choisir…"));
    QObject::connect(choisir, &QPushButton::clicked, &dialogue, [&] {
        const QString d = QFileDialog::getExistingDirectory(&dialogue, QStringLiteral("Dossier du nouveau monde"),
                                                            champDossier->text());
        if (!d.isEmpty())
            champDossier->setText(QDir::toNativeSeparators(d));
    });
    auto *ligneDossier = new QHBoxLayout();
    ligneDossier->addWidget(champDossier, 1);
    ligneDossier->addWidget(choisir);
    formulaire->addRow(QStringLiteral("Dossier (nouveau ou vide) :"), ligneDossier);

    QSpinBox *tailles[2];
    const char *const libelles[2] = {"Taille du terrain en X :", "Taille du terrain en Y :"};
    for (int i = 0; i < 2; ++i) {
        tailles[i] = new QSpinBox();
        tailles[i]->setRange(tailleNouveauMondeMin, tailleNouveauMondeMax);
        tailles[i]->setValue(i == 0 ? demande.tailleX : demande.tailleY);
        formulaire->addRow(QString::fromUtf8(libelles[i]), tailles[i]);
    }

    auto *boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    formulaire->addRow(boutons);
    QObject::connect(boutons, &QDialogButtonBox::accepted, &dialogue, &QDialog::accept);
    QObject::connect(boutons, &QDialogButtonBox::rejected, &dialogue, &QDialog::reject);

    if (dialogue.exec() != QDialog::Accepted || champDossier->text().trimmed().isEmpty())
        return false;
    demande.dossier = QDir::fromNativeSeparators(champDossier->text().trimmed());
    demande.tailleX = tailles[0]->value();
    demande.tailleY = tailles[1]->value();
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Set-up

// 0. Files dropped from a file manager are taken.
// 1. "&Nouveau" (Ctrl+N), then "Ouvrir un monde…" (Ctrl+O) and the
//    "Mondes récents" submenu, before 'avant'.
// 2. The list is made as the submenu opens: the worlds there then.
// 3. A world opened, at start or later, goes first in the list; the edit
//    panel adds files from its folder.
void MainWindow::construireMenuMondes(QMenu *menuFichier, QAction *actionNouveau, QAction *avant)
{
    // 0.
    setAcceptDrops(true);
    // 1.
    actionNouveau->setEnabled(true);
    actionNouveau->setShortcut(QKeySequence(QKeySequence::New));
    connect(actionNouveau, &QAction::triggered, this, &MainWindow::demanderNouveau);

    auto *actionOuvrir = new QAction(QStringLiteral("Ouvrir un monde…"), this);
    actionOuvrir->setObjectName(QStringLiteral("actionOuvrir"));
    actionOuvrir->setShortcut(QKeySequence(QKeySequence::Open));
    menuFichier->insertAction(avant, actionOuvrir);
    connect(actionOuvrir, &QAction::triggered, this, &MainWindow::demanderOuvrir);

    menuRecents = new QMenu(QStringLiteral("Mondes récents"), this);
    menuRecents->setObjectName(QStringLiteral("menuMondesRecents"));
    menuFichier->insertMenu(avant, menuRecents);
    menuFichier->insertSeparator(avant);

    // 2.
    connect(menuRecents, &QMenu::aboutToShow, this, &MainWindow::remplirMondesRecents);
    remplirMondesRecents();

    // 3.
    mondesrecents::noter(QDir::currentPath());
    connect(jeu, &Jeu::mondeOuvert, this, [this](const QString &dossier) {
        mondesrecents::noter(dossier);
        panneauEdition->setDossierMonde(dossier);
        mettreTitre();
    });
}

// One action a world, newest first, "&1 /chemin/du/monde"; a world that is
// no longer there is shown greyed.
void MainWindow::remplirMondesRecents()
{
    menuRecents->clear();
    const QStringList mondes = mondesrecents::lire();
    if (mondes.isEmpty()) {
        menuRecents->addAction(QStringLiteral("Aucun monde récent"))->setEnabled(false);
        return;
    }
    int rang = 0;
    for (const QString &dossier : mondes) {
        ++rang;
        const QString texte = (rang < 10 ? QStringLiteral("&%1 ").arg(rang) : QString()) +
                              QDir::toNativeSeparators(dossier).replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction *action = menuRecents->addAction(texte);
        action->setData(dossier);
        action->setEnabled(mondesrecents::existe(dossier));
        connect(action, &QAction::triggered, this, [this, dossier] { ouvrirMonde(dossier); });
    }
}

// ---------------------------------------------------------------------------
// Opening and making worlds

void MainWindow::demanderOuvrir()
{
    relacherCommandes();
    const QString dossier = QFileDialog::getExistingDirectory(this, QStringLiteral("Ouvrir un monde"),
                                                              QDir::currentPath());
    if (!dossier.isEmpty())
        ouvrirMonde(dossier);
}

// 1. Unsaved edits are saved or let go first.
// 2. The game opens the world; a refusal is shown and the running world
//    goes on. Edits left by a crash in the world opened are offered back.
bool MainWindow::ouvrirMonde(const QString &chemin)
{
    // 1.
    if (!accepterPerteEdits(QStringLiteral("Ouvrir un autre monde perdrait les modifications qui ne sont pas "
                                           "enregistrées.")))
        return false;
    // 2.
    const QString erreur = jeu->ouvrirMonde(chemin);
    if (!erreur.isEmpty()) {
        avertirUtilisateur(erreur);
        return false;
    }
    proposerReprise();
    return true;
}

void MainWindow::demanderNouveau()
{
    relacherCommandes();
    if (!accepterPerteEdits(QStringLiteral("Créer un nouveau monde perdrait les modifications qui ne sont pas "
                                           "enregistrées.")))
        return;
    DemandeNouveauMonde demande;
    if (demanderNouveauMonde(this, demande))
        nouveauMonde(demande.dossier, demande.tailleX, demande.tailleY);
}

// 1. The world's files written; a refusal is shown.
// 2. It is opened (edits were asked about before), in edit mode.
bool MainWindow::nouveauMonde(const QString &dossier, int tailleX, int tailleY)
{
    // 1.
    const ResultatNouveauMonde cree = creerMonde(dossier, tailleX, tailleY);
    if (!cree.ok()) {
        avertirUtilisateur(cree.erreur);
        return false;
    }
    // 2.
    const QString erreur = jeu->ouvrirMonde(dossier);
    if (!erreur.isEmpty()) {
        avertirUtilisateur(erreur);
        return false;
    }
    setModeEdition(true);
    return true;
}

// ---------------------------------------------------------------------------
// Files dropped on the window

namespace {

// The local files a drag carries.
QStringList fichiersLocaux(const QMimeData *donnees)
{
    QStringList fichiers;
    if (!donnees || !donnees->hasUrls())
        return fichiers;
    for (const QUrl &url : donnees->urls())
        if (url.isLocalFile())
            fichiers << url.toLocalFile();
    return fichiers;
}

} // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (!fichiersLocaux(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent *event)
{
    if (!fichiersLocaux(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QStringList fichiers = fichiersLocaux(event->mimeData());
    if (fichiers.isEmpty())
        return;
    event->acceptProposedAction();
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    const QPoint point = event->pos();
#else
    const QPoint point = event->position().toPoint();
#endif
    deposer(fichiers, point);
}

// 1. A world's folder or map opens that world.
// 2. Otherwise, in edit mode: the meshes, with the library or the picture
//    dropped with them as their texture (a library first), each copied
//    into the world (meshes/, materiaux/, textures/).
// 3. Each mesh becomes an object centred on the ground point under the
//    drop in the main view (in front of the player elsewhere), all of them
//    one step of the history; a mesh that cannot be read adds none of them
//    (the files copied stay).
void MainWindow::deposer(const QStringList &fichiers, const QPoint &point)
{
    const Depot depot = trierDepot(fichiers);
    // 1.
    if (!depot.mondes.isEmpty()) {
        ouvrirMonde(depot.mondes.first());
        return;
    }
    // 2.
    if (!modeEdition()) {
        signaler(QStringLiteral("Les fichiers d'un objet se déposent en mode édition (touche E)."));
        return;
    }
    if (depot.meshes.isEmpty()) {
        signaler(QStringLiteral("Déposez un mesh (.obj) avec son image (.png) ou sa bibliothèque de matériaux "
                                "(.mtl)."));
        return;
    }
    Copie texture;
    if (!depot.bibliotheques.isEmpty())
        texture = copierBibliotheque(depot.bibliotheques.first());
    else if (!depot.images.isEmpty())
        texture = copierDansLeMonde(depot.images.first(), QStringLiteral("textures"));
    else
        texture.erreur = QStringLiteral("Déposez le mesh avec son image (.png) ou sa bibliothèque de matériaux "
                                        "(.mtl) : un objet sans texture ne se dessine pas.");
    if (!texture.ok()) {
        signaler(texture.erreur);
        return;
    }
    QStringList meshes;
    for (const QString &mesh : depot.meshes) {
        const Copie copie = copierDansLeMonde(mesh, QStringLiteral("meshes"));
        if (!copie.ok()) {
            signaler(copie.erreur);
            return;
        }
        meshes << copie.relatif;
    }
    // 3.
    Vecteur sol;
    const QPoint pixel = vuePrincipale->mapFrom(this, point);
    const bool surLeSol =
        vuePrincipale->rect().contains(pixel) && pointSurPlan(vuePrincipale->rayonPixel(pixel), 0.0, sol);
    rendreLeClavier();
    QUndoStack *pile = edition->pile();
    pile->beginMacro(meshes.size() == 1
                         ? QStringLiteral("l'ajout de « %1 »").arg(QFileInfo(meshes.first()).completeBaseName())
                         : QStringLiteral("l'ajout de %1 objets").arg(meshes.size()));
    QString erreur;
    for (const QString &mesh : meshes)
        if (erreur.isEmpty())
            erreur = edition->ajouter(mesh, texture.relatif, surLeSol ? &sol : nullptr);
    pile->endMacro();
    if (!erreur.isEmpty()) {
        // A mesh that cannot be read: nothing of the drop stays, not even
        // a step to redo.
        if (auto *depose = const_cast<QUndoCommand *>(pile->command(pile->index() - 1))) {
            depose->setObsolete(true);
            pile->undo();
        }
        signaler(erreur);
    }
}

// ---------------------------------------------------------------------------
// Edits left by a crash

// 1. The question names when the edits were written, and says when the map
//    changed on disk after that.
// 2. Taken: the world as edited, its edits unsaved, in edit mode, with an
//    empty history; the file stays until they are saved or let go.
// 3. Declined, or they cannot be taken: the file is kept aside.
void MainWindow::proposerReprise()
{
    const QString carte = QLatin1String(Jeu::fichierCarte);
    const Recuperation::Trouvee trouvee = Recuperation::chercher(carte);
    if (!trouvee.existe || !edition)
        return;
    // 1.
    relacherCommandes();
    QString texte = QStringLiteral("Des modifications de la carte écrites le %1 à %2 n'ont pas été enregistrées.")
                        .arg(trouvee.date.toString(QStringLiteral("dd/MM/yyyy")),
                             trouvee.date.toString(QStringLiteral("HH:mm:ss")));
    if (trouvee.carteChangeeDepuis)
        texte += QStringLiteral(" La carte a changé sur le disque depuis : les enregistrer remplacerait ces "
                                "changements.");
    bool reprendre = false;
    {
        const QScopedValueRollback<bool> ouverte(boiteOuverte, true);
        if (questionReprise) {
            reprendre = questionReprise(texte);
        } else {
            QMessageBox boite(QMessageBox::Question, QStringLiteral("Vorlane"),
                              QStringLiteral("Reprendre les modifications non enregistrées ?"), QMessageBox::NoButton,
                              this);
            boite.setObjectName(QStringLiteral("boiteReprise"));
            boite.setInformativeText(texte);
            QPushButton *oui = boite.addButton(QStringLiteral("Reprendre"), QMessageBox::AcceptRole);
            QPushButton *non = boite.addButton(QStringLiteral("Mettre de côté"), QMessageBox::RejectRole);
            boite.setDefaultButton(oui);
            boite.setEscapeButton(non);
            boite.exec();
            reprendre = boite.clickedButton() == oui;
        }
    }
    // 2.
    if (reprendre) {
        const QString erreur = jeu->reprendreCarte(Recuperation::cheminRecuperation(carte));
        if (erreur.isEmpty()) {
            edition->marquerNonEnregistre();
            setModeEdition(true);
            mettreTitre();
            return;
        }
        avertirUtilisateur(erreur);
    }
    // 3.
    Recuperation::mettreDeCote(carte);
}
