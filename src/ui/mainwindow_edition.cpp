// Edit mode: its actions and keys, the selection from the views, the panel
// of the selected object's record, undo, saving the map, and the question
// asked before unsaved edits would be lost.
#include "mainwindow.h"

#include "blocsobjets.h"
#include "chargeurcarte.h"
#include "depot.h"
#include "ecrivaincarte.h"
#include "edition.h"
#include "journal.h"
#include "lecturefichier.h"
#include "panneauedition.h"
#include "recuperation.h"
#include "regles.h"
#include "verification.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QUndoStack>
#include <QVBoxLayout>

#include <cmath>

namespace {

const char *const titreJeu = "Vorlane";
const char *const titreEdition = "Vorlane — édition";

// How long a line about the edit stays in the status bar.
constexpr int dureeMessageEditionMs = 5000;

// A value put on the grid: the nearest multiple of the step.
float surLaGrille(float valeur, double pas)
{
    if (!(pas > 0.0) || !std::isfinite(valeur))
        return valeur;
    return static_cast<float>(std::round(double(valeur) / pas) * pas);
}

} // namespace

// ---------------------------------------------------------------------------
// Set-up

// 1. The edit history over the game's world; a new world forgets it. The
//    edits are written for a crash a while after each step.
// 2. The actions: "Mode édition" (E) after the Design submenu, undo and redo,
//    add, copy and delete in the Edition menu; "Enregistrer la carte"
//    (Ctrl+S) in the Fichier menu, before the reload.
// 3. The panel, under the objects' list in the edit dock (shown while
//    editing).
// 4. The views' clicks and the minimap's drags.
// 5. The question before a reload loses edits.
void MainWindow::construireEdition()
{
    // 1.
    edition = new Edition(jeu->mondeModifiable(), jeu->lecturesDuMonde(), this);
    connect(jeu, &Jeu::mondeChange, this, [this] {
        edition->oublier();
        montrerEdition();
    });
    connect(edition, &Edition::mondeEdite, this, [this] {
        for (OpenGLWidget *vue : {vuePrincipale, minicarte})
            vue->updateGL();
        montrerEdition();
    });
    connect(edition, &Edition::objetsChanges, this, [this] {
        for (OpenGLWidget *vue : {vuePrincipale, minicarte})
            vue->objetsModifies();
    });
    connect(edition, &Edition::selectionChangee, this, [this](int indice) {
        for (OpenGLWidget *vue : {vuePrincipale, minicarte})
            vue->setSelection(indice);
        montrerEdition();
    });
    connect(edition, &Edition::modifieChange, this, &MainWindow::mettreTitre);
    recuperation = new Recuperation(*edition, QLatin1String(Jeu::fichierCarte), this);

    // 2.
    QMenu *menuEdition = findChild<QMenu *>(QStringLiteral("menuEdition"));
    actionModeEdition = new QAction(QStringLiteral("Mode édition"), this);
    actionModeEdition->setObjectName(QStringLiteral("actionModeEdition"));
    actionModeEdition->setCheckable(true);
    actionModeEdition->setShortcut(QKeySequence(Qt::Key_E));
    menuEdition->addAction(actionModeEdition);
    connect(actionModeEdition, &QAction::toggled, this, &MainWindow::setModeEdition);

    menuEdition->addSeparator();
    actionAnnuler = edition->pile()->createUndoAction(this, QStringLiteral("Annuler"));
    actionAnnuler->setObjectName(QStringLiteral("actionAnnuler"));
    actionAnnuler->setShortcut(QKeySequence(QKeySequence::Undo));
    menuEdition->addAction(actionAnnuler);
    actionRetablir = edition->pile()->createRedoAction(this, QStringLiteral("Rétablir"));
    actionRetablir->setObjectName(QStringLiteral("actionRetablir"));
    actionRetablir->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    menuEdition->addAction(actionRetablir);

    menuEdition->addSeparator();
    struct Commande
    {
        QAction **action;
        const char *texte;
        const char *nomObjet;
        QKeySequence touche;
        void (MainWindow::*faire)();
    };
    const Commande commandesEdition[] = {
        {&actionAjouter, "Ajouter un objet…", "actionAjouterObjet", QKeySequence(Qt::Key_Insert),
         &MainWindow::ajouterObjet},
        {&actionDupliquer, "Dupliquer l'objet", "actionDupliquerObjet", QKeySequence(Qt::CTRL | Qt::Key_D),
         &MainWindow::dupliquerObjet},
        {&actionSupprimer, "Supprimer l'objet", "actionSupprimerObjet", QKeySequence(Qt::Key_Delete),
         &MainWindow::supprimerObjet},
        {&actionCopier, "Copier l'objet", "actionCopierObjet", QKeySequence(QKeySequence::Copy),
         &MainWindow::copierObjet},
        {&actionCouper, "Couper l'objet", "actionCouperObjet", QKeySequence(QKeySequence::Cut),
         &MainWindow::couperObjet},
        {&actionColler, "Coller", "actionColler", QKeySequence(QKeySequence::Paste), &MainWindow::collerObjets},
    };
    for (const Commande &c : commandesEdition) {
        *c.action = new QAction(QString::fromUtf8(c.texte), this);
        (*c.action)->setObjectName(QLatin1String(c.nomObjet));
        (*c.action)->setShortcut(c.touche);
        menuEdition->addAction(*c.action);
        connect(*c.action, &QAction::triggered, this, c.faire);
    }

    actionEnregistrer = new QAction(QStringLiteral("Enregistrer la carte"), this);
    actionEnregistrer->setObjectName(QStringLiteral("actionEnregistrer"));
    actionEnregistrer->setShortcut(QKeySequence(QKeySequence::Save));
    QMenu *menuFichier = findChild<QMenu *>(QStringLiteral("menuFichier"));
    menuFichier->insertAction(actionRecharger, actionEnregistrer);
    connect(actionEnregistrer, &QAction::triggered, this, [this] { enregistrerCarte(); });

    // 3.
    panneauEdition = new PanneauEdition();
    panneauEdition->setObjectName(QStringLiteral("panneauEdition"));
    panneauEdition->setDossierMonde(QDir::currentPath());
    construireDockEdition();
    connect(panneauEdition, &PanneauEdition::ficheModifiee, this, [this](const FicheObjet &fiche) {
        signaler(edition->modifierFiche(edition->selection(), fiche));
    });
    connect(panneauEdition, &PanneauEdition::ficheJoueurModifiee, this, [this](const FicheJoueur &fiche) {
        signaler(edition->modifierJoueur(fiche));
    });
    connect(panneauEdition, &PanneauEdition::placerDepart, this, [this] { signaler(edition->placerDepart()); });

    // 4.
    for (OpenGLWidget *vue : {vuePrincipale, minicarte}) {
        connect(vue, &OpenGLWidget::clic, this, [this, vue](const QPoint &point) {
            if (!modeEdition())
                return;
            rendreLeClavier();
            edition->selectionner(vue->objetSousPixel(point));
        });
    }
    connect(minicarte, &OpenGLWidget::glissement, this, [this](const Vecteur &sol) {
        const int indice = edition->selection();
        const Objet *o = edition->monde().objet(indice);
        if (!modeEdition() || !o)
            return;
        if (!glissementEnCours) {
            // The point grabbed keeps its place under the cursor.
            glissementEnCours = true;
            departGlissement = o->getFiche().position;
            edition->debutGlissement(indice);
        }
        const double pas = panneauEdition->pasGrille();
        const Vecteur p = departGlissement + (sol - minicarte->getDepartGlissement());
        signaler(edition->placer(indice, Vecteur(surLaGrille(p.x, pas), surLaGrille(p.y, pas),
                                                 o->getFiche().position.z)));
    });
    connect(minicarte, &OpenGLWidget::finGlissement, this, [this] {
        if (!glissementEnCours)
            return;
        glissementEnCours = false;
        edition->finGlissement();
    });

    // 5. One box at a time: a change on disk while one is open is asked
    //    about once it is answered. The question names the file that
    //    changed.
    jeu->setGardeRechargement([this](const QString &fichier) {
        if (boiteOuverte)
            return Jeu::Suite::PlusTard;
        const bool carte = fichier == QLatin1String(Jeu::fichierCarte);
        const QString raison =
            fichier.isEmpty()
                ? QStringLiteral("Recharger le monde perdrait les modifications qui ne sont pas enregistrées.")
                : (carte ? QStringLiteral("La carte « %1 » a changé sur le disque, mais le monde a des "
                                          "modifications qui ne sont pas enregistrées.")
                         : QStringLiteral("Le fichier « %1 » a changé sur le disque, mais le monde a des "
                                          "modifications qui ne sont pas enregistrées."))
                      .arg(QDir::toNativeSeparators(fichier));
        return accepterPerteEdits(raison, carte) ? Jeu::Suite::Recharger : Jeu::Suite::Garder;
    });
    mettreTitre();
}

// ---------------------------------------------------------------------------
// The mode

bool MainWindow::modeEdition() const { return jeu && jeu->isModeEdition(); }

// 1. The game: the weapon put away and every object as its record has it;
//    or play resumed where the player stands.
// 2. The views draw the boxes and the selection, or not.
// 3. The panel in place of the weapon's bars; the title.
void MainWindow::setModeEdition(bool active)
{
    if (!edition || active == modeEdition())
        return;
    if (actionModeEdition->isChecked() != active) {
        actionModeEdition->setChecked(active);
        return;
    }
    // 1.
    jeu->setModeEdition(active);
    if (active)
        vuePrincipale->relacherBoutons();
    // 2.
    for (OpenGLWidget *vue : {vuePrincipale, minicarte}) {
        vue->setEdition(active);
        vue->setSelection(edition->selection());
        vue->updateGL();
    }
    // 3.
    for (QWidget *w : {static_cast<QWidget *>(labelVie), static_cast<QWidget *>(barreVie),
                       static_cast<QWidget *>(labelMunitions), static_cast<QWidget *>(barreMunitions),
                       static_cast<QWidget *>(labelCharge), static_cast<QWidget *>(barreCharge)})
        w->setVisible(!active && (w == labelCharge || w == barreCharge || donneesAffichees));
    dockEdition->setVisible(active);
    // The dock is laid out now: the panel shows the selection at its width
    // from the first frame.
    layout()->activate();
    dockEdition->widget()->layout()->activate();
    barreCharge->setValue(joueur()->getChargePourcent());
    montrerEdition();
    mettreTitre();
    journal() << (active ? "+ Mode edition" : "+ Mode jeu");
}

void MainWindow::mettreTitre()
{
    if (!modeEdition()) {
        setWindowTitle(QLatin1String(titreJeu));
        return;
    }
    QString titre = QString::fromUtf8(titreEdition);
    if (edition->estModifie())
        titre += QStringLiteral(" *");
    setWindowTitle(titre);
}

// The panel shows the selected object's record and the player's block, and
// what the checker would say of them.
void MainWindow::montrerEdition()
{
    if (!panneauEdition || !modeEdition())
        return;
    const Monde &monde = jeu->monde();
    const int indice = edition->selection();
    const Objet *o = monde.objet(indice);
    panneauEdition->montrerObjet(o ? &o->getFiche() : nullptr, indice == regles::indiceProjectile);
    if (monde.joueur)
        panneauEdition->montrerJoueur(monde.joueur->getFicheJoueur());
    panneauEdition->montrerAvertissements(textesAvertissements(
        avertissementsObjet(monde, indice) + avertissementsJoueur(monde), monde.tailleTerrainX, monde.tailleTerrainY));
}

void MainWindow::signaler(const QString &erreur)
{
    if (erreur.isEmpty())
        return;
    journal() << "+ Edition refusee :" << erreur;
    statusBar()->show();
    statusBar()->showMessage(erreur, dureeMessageEditionMs);
}

// The keys and the views' clicks act on the window, not on a field of the
// panel the user typed in last.
void MainWindow::rendreLeClavier()
{
    if (QWidget *champ = focusWidget())
        champ->clearFocus();
    activateWindow();
}

// ---------------------------------------------------------------------------
// Keys

// 1. Tab: the next object.
// 2. Échap: the selection goes, when there is one.
// 3. With an object selected: the arrows move it by the grid step along the
//    world axis nearest to where the camera faces (Up away from it) and the
//    other one (Left to its left), Page Up and Page Down up and down; with
//    Maj a tenth of the step. R turns it a quarter turn.
bool MainWindow::toucheEdition(QKeyEvent *event)
{
    // 1.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        edition->selectionSuivante();
        return true;
    }
    const int indice = edition->selection();
    // 2.
    if (event->key() == Qt::Key_Escape) {
        if (indice < 0)
            return false;
        edition->selectionner(-1);
        return true;
    }
    if (indice < 0)
        return false;
    // 3.
    double pas = panneauEdition->pasGrille();
    if (event->modifiers() & Qt::ShiftModifier)
        pas *= Edition::fractionPasFin;
    const Vecteur devant = Edition::axeDevant(joueur()->getDirection());
    const Vecteur gauche = Edition::axeGauche(devant);
    const float p = static_cast<float>(pas);
    switch (event->key()) {
    case Qt::Key_Up: signaler(edition->deplacer(indice, devant * p)); return true;
    case Qt::Key_Down: signaler(edition->deplacer(indice, devant * -p)); return true;
    case Qt::Key_Left: signaler(edition->deplacer(indice, gauche * p)); return true;
    case Qt::Key_Right: signaler(edition->deplacer(indice, gauche * -p)); return true;
    case Qt::Key_PageUp: signaler(edition->deplacer(indice, Vecteur(0, 0, p))); return true;
    case Qt::Key_PageDown: signaler(edition->deplacer(indice, Vecteur(0, 0, -p))); return true;
    case Qt::Key_R: signaler(edition->tourner(indice)); return true;
    default: return false;
    }
}

bool MainWindow::focusNextPrevChild(bool suivant)
{
    // Tab goes through the objects, unless a field of the panel has the
    // keyboard.
    if (modeEdition() && (!focusWidget() || !panneauEdition->isAncestorOf(focusWidget()))) {
        edition->selectionSuivante();
        return true;
    }
    return QMainWindow::focusNextPrevChild(suivant);
}

void MainWindow::ajouterObjet()
{
    if (!modeEdition())
        return;
    const QString dossier = QDir::currentPath();
    const QString mesh = QFileDialog::getOpenFileName(this, QStringLiteral("Mesh de l'objet"), dossier,
                                                      QStringLiteral("Meshes (*.obj);;Tous les fichiers (*)"));
    if (mesh.isEmpty())
        return;
    const QString image = QFileDialog::getOpenFileName(this, QStringLiteral("Image de l'objet"), dossier,
                                                       QStringLiteral("Images ou matériaux (*.png *.mtl *.jpg *.jpeg *.bmp);;Tous les fichiers (*)"));
    if (image.isEmpty())
        return;
    const QString meshRelatif = cheminDansLeMonde(dossier, mesh);
    const QString imageRelative = cheminDansLeMonde(dossier, image);
    if (meshRelatif.isEmpty() || imageRelative.isEmpty()) {
        signaler(QStringLiteral("Les fichiers d'un objet doivent être dans le dossier du monde (%1).")
                     .arg(QDir::toNativeSeparators(dossier)));
        return;
    }
    signaler(edition->ajouter(meshRelatif, imageRelative));
}

void MainWindow::dupliquerObjet()
{
    if (modeEdition())
        signaler(edition->dupliquer(edition->selection()));
}

// Ctrl+C: the selected object's block, as the map holds it, on the
// system's clipboard as plain text, with the world's folder it comes from.
void MainWindow::copierObjet()
{
    const Objet *o = edition->objetSelectionne();
    if (!modeEdition() || !o)
        return;
    const TexteObjets texte = ecrireObjets({o->getFiche()}, QDir::currentPath());
    if (!texte.ok()) {
        signaler(texte.erreur);
        return;
    }
    QGuiApplication::clipboard()->setText(QString::fromUtf8(texte.texte));
}

// Ctrl+X: copied, then deleted (never the projectile: it is only copied).
void MainWindow::couperObjet()
{
    if (!modeEdition() || !edition->objetSelectionne())
        return;
    copierObjet();
    signaler(edition->supprimer(edition->selection()));
}

// Ctrl+V: the objects' blocks of the clipboard's text (from this world,
// another one, or a text editor).
// 1. The blocks, or why they are refused (the line at fault).
// 2. The files they name that the world lacks, copied from the world they
//    come from when the text names it; those that cannot be are named in
//    one message, and the objects come all the same.
// 3. The objects, in front of the player, one step.
void MainWindow::collerObjets()
{
    if (!modeEdition())
        return;
    // 1.
    const ObjetsLus lus = lireObjets(QGuiApplication::clipboard()->text().toUtf8());
    if (!lus.ok()) {
        signaler(lus.erreur);
        return;
    }
    // 2.
    QStringList absents;
    for (const FicheObjet &f : lus.fiches)
        for (const QString &fichier : {f.fichierMesh, f.fichierTexture}) {
            const Copie c = copierDepuisLeMonde(lus.dossierSource, fichier);
            if (!c.ok() && !absents.contains(c.erreur))
                absents << c.erreur;
        }
    // 3.
    rendreLeClavier();
    const QString erreur = edition->coller(lus.fiches);
    if (!erreur.isEmpty())
        signaler(erreur);
    else if (!absents.isEmpty())
        signaler(QStringLiteral("Fichiers absents du monde, que les objets collés nomment : %1.")
                     .arg(absents.join(QStringLiteral(", "))));
}

void MainWindow::supprimerObjet()
{
    if (modeEdition())
        signaler(edition->supprimer(edition->selection()));
}

// ---------------------------------------------------------------------------
// Saving

// 1. A map another program changed since it was read or saved is
//    overwritten only if the user says so.
// 2. The text: the map as it was read, the edits written in.
// 3. The file, replaced at once, the old one kept as listeObjetsMap.txt~.
// 4. The file holds the text written (the edits written for a crash go);
//    the world's text stays the one read,
//    which the next save writes into again (an edit undone, a deleted object
//    back, gives its lines back). The game takes the file as read (no
//    reload for it).
bool MainWindow::enregistrerCarte(bool ecraser)
{
    Monde &monde = jeu->mondeModifiable();
    // 1.
    const FichierLu surDisque = ecraser ? FichierLu() : lireFichier(QLatin1String(Jeu::fichierCarte), {}, Carte::tailleMax);
    if (surDisque.ouvert &&
        QByteArray::fromRawData(surDisque.donnees(), static_cast<int>(surDisque.taille)) != monde.texteSurDisque()) {
        const QString raison = QStringLiteral("La carte a changé sur le disque depuis qu'elle a été lue : "
                                              "l'enregistrer remplacerait ces changements par le monde édité.");
        if (demander(raison) != Choix::Enregistrer)
            return false;
    }
    // 2.
    const TexteCarte texte = ecrireCarte(monde);
    QString erreur = texte.erreur;
    // 3.
    if (erreur.isEmpty()) {
        erreur = ::enregistrerCarte(QLatin1String(Jeu::fichierCarte), texte.texte).erreur;
    }
    if (!erreur.isEmpty()) {
        avertirUtilisateur(erreur);
        return false;
    }
    // 4.
    monde.texteEnregistre = texte.texte;
    edition->marquerEnregistre();
    recuperation->effacer();
    jeu->noterCarteEnregistree();
    statusBar()->show();
    statusBar()->showMessage(QStringLiteral("Carte enregistrée."), dureeMessageEditionMs);
    mettreTitre();
    return true;
}

void MainWindow::avertirUtilisateur(const QString &message)
{
    const QScopedValueRollback<bool> ouverte(boiteOuverte, true);
    if (avertissement) {
        avertissement(message);
        return;
    }
    QMessageBox::warning(this, QStringLiteral("Vorlane"), message);
}

// Whether unsaved edits may go: none, or the user saved them or let them
// go. 'raison' says what would lose them.
bool MainWindow::accepterPerteEdits(const QString &raison, bool surDisque)
{
    if (!edition || !edition->estModifie())
        return true;
    switch (demander(raison)) {
    case Choix::Enregistrer: return enregistrerCarte(surDisque);
    case Choix::NePasEnregistrer: recuperation->effacer(); return true;
    case Choix::Annuler: return false;
    }
    return false;
}

// Enregistrer / Ne pas enregistrer / Annuler, about 'raison'.
MainWindow::Choix MainWindow::demander(const QString &raison)
{
    relacherCommandes();
    const QScopedValueRollback<bool> ouverte(boiteOuverte, true);
    if (question)
        return question(raison);
    QMessageBox boite(QMessageBox::Question, QStringLiteral("Vorlane"), raison, QMessageBox::NoButton, this);
    boite.setInformativeText(QStringLiteral("Enregistrer les modifications de la carte ?"));
    QPushButton *oui = boite.addButton(QStringLiteral("Enregistrer"), QMessageBox::AcceptRole);
    QPushButton *non = boite.addButton(QStringLiteral("Ne pas enregistrer"), QMessageBox::DestructiveRole);
    QPushButton *annuler = boite.addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole);
    boite.setDefaultButton(oui);
    boite.setEscapeButton(annuler);
    boite.exec();
    return boite.clickedButton() == oui ? Choix::Enregistrer
           : boite.clickedButton() == non ? Choix::NePasEnregistrer
                                          : Choix::Annuler;
}

void MainWindow::quitter()
{
    if (accepterPerteEdits(QStringLiteral("Quitter perdrait les modifications qui ne sont pas enregistrées.")))
        QCoreApplication::exit(0);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (accepterPerteEdits(QStringLiteral("Fermer la fenêtre perdrait les modifications qui ne sont pas "
                                          "enregistrées.")))
        event->accept();
    else
        event->ignore();
}
