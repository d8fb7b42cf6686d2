// The world read again while the game runs (F5, "Recharger le monde", or its
// files changing on disk) and the screenshots of the main view (F12).
#include "mainwindow.h"

#include "chargeurcarte.h"
#include "regles.h"
#include "journal.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QImage>
#include <QKeySequence>
#include <QMenu>
#include <QProgressBar>
#include <QSet>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>

namespace {

// Editors save in several steps (a new file, a rename, a change of rights):
// the world is read again once the files have been quiet this long.
constexpr int delaiCalmeMs = 300;

// The start of the log line of a reload that keeps the running world.
const char *const prefixeEchec =
    "----->ERREUR 01 ; Rechargement du monde impossible, le monde en cours est conservé :";

// How long the line saying the world was read again stays shown.
constexpr int dureeMessageRechargementMs = 5000;

// The name of a capture: vorlane-2026-12-16_14-03-22.png, or ...-2.png,
// ...-3.png when the first one is taken.
QString nomCapture(const QDateTime &moment, int rang)
{
    QString nom = QStringLiteral("vorlane-") + moment.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    if (rang > 1)
        nom += QLatin1Char('-') + QString::number(rang);
    return nom + QStringLiteral(".png");
}

} // namespace

// ---------------------------------------------------------------------------
// Set-up

void MainWindow::preparerRechargement()
{
    blocJoueurLu = lireBlocJoueur(*joueur);

    // 1. The action of the "&Fichier" menu, just before "&Quitter", and F5.
    actionRecharger = new QAction(QStringLiteral("Recharger le monde"), this);
    actionRecharger->setObjectName(QStringLiteral("actionRecharger"));
    actionRecharger->setShortcut(QKeySequence(Qt::Key_F5));
    QMenu *menuFichier = findChild<QMenu *>(QStringLiteral("menuFichier"));
    QAction *actionQuitter = findChild<QAction *>(QStringLiteral("actionQuitter"));
    if (menuFichier)
        menuFichier->insertAction(actionQuitter, actionRecharger);
    else
        addAction(actionRecharger);
    connect(actionRecharger, &QAction::triggered, this, [this] { rechargerMonde(); });

    // 2. F12, anywhere in the window.
    actionCapture = new QAction(QStringLiteral("Enregistrer une capture de la vue"), this);
    actionCapture->setObjectName(QStringLiteral("actionCapture"));
    actionCapture->setShortcut(QKeySequence(Qt::Key_F12));
    addAction(actionCapture);
    connect(actionCapture, &QAction::triggered, this, [this] { enregistrerCapture(); });

    // 3. The world's files watched, each change restarting the quiet delay.
    minuterieRechargement = new QTimer(this);
    minuterieRechargement->setObjectName(QStringLiteral("minuterieRechargement"));
    minuterieRechargement->setSingleShot(true);
    minuterieRechargement->setInterval(delaiCalmeMs);
    connect(minuterieRechargement, &QTimer::timeout, this, &MainWindow::rechargementAutomatique);
    surveillant = new QFileSystemWatcher(this);
    connect(surveillant, &QFileSystemWatcher::fileChanged, this, &MainWindow::changementSurDisque);
    connect(surveillant, &QFileSystemWatcher::directoryChanged, this, &MainWindow::changementSurDisque);
    etatsLus = etatsMonde();
    surveillerMonde();
}

// ---------------------------------------------------------------------------
// The player's block

MainWindow::BlocJoueurLu MainWindow::lireBlocJoueur(const Personnage &personnage)
{
    BlocJoueurLu bloc;
    bloc.isVisible = personnage.getIsVisible();
    bloc.position = personnage.getPosition();
    bloc.cibleCamera = personnage.getCibleCamera();
    bloc.orientation = personnage.getOrientation();
    bloc.possedeCollisionBox = personnage.getPossedeCollisionBox();
    bloc.diagCollisionBox = personnage.getDiagCollisionBox();
    bloc.rotation90degCollisionBox = personnage.getRotation90degCollisionBox();
    bloc.vitesseJoueur = personnage.getVitesse();
    bloc.sensivity = personnage.getSensivity();
    bloc.fichierMesh = personnage.getFichierMesh();
    bloc.fichierTexture = personnage.getFichierTexture();
    bloc.isTextureUVmap = personnage.getIsTextureUVmap();
    return bloc;
}

bool MainWindow::memeBloc(const BlocJoueurLu &a, const BlocJoueurLu &b)
{
    const auto memeVecteur = [](const Vecteur &u, const Vecteur &v) {
        return u.x == v.x && u.y == v.y && u.z == v.z;
    };
    return a.isVisible == b.isVisible && memeVecteur(a.position, b.position) &&
           memeVecteur(a.cibleCamera, b.cibleCamera) && memeVecteur(a.orientation, b.orientation) &&
           a.possedeCollisionBox == b.possedeCollisionBox &&
           memeVecteur(a.diagCollisionBox, b.diagCollisionBox) &&
           a.rotation90degCollisionBox == b.rotation90degCollisionBox &&
           a.vitesseJoueur == b.vitesseJoueur && a.sensivity == b.sensivity &&
           a.fichierMesh == b.fichierMesh && a.fichierTexture == b.fichierTexture &&
           a.isTextureUVmap == b.isTextureUVmap;
}

// ---------------------------------------------------------------------------
// Reload

// 1. The game stops; whether it ran is noted, with the state of every file
//    of the running world.
// 2. The map is read as at start-up, with the same log lines, held back
//    until the reload is taken or given up.
// 3. A file caught in the middle of a save (it changed while it was read, or
//    it was refused while written too recently to be known finished): the
//    new world is dropped with its log lines, the running one goes on, and
//    the world is read again once the files are quiet. The world shown is
//    always built from complete files.
// 4. Without a player the new world is dropped and the running one goes on
//    (step 10).
// 5. Each view deletes, in its own context, the textures it made for the old
//    world (the vertex buffers of the files read again unchanged stay for
//    the new one, step 7).
// 6. The player: when its block of the map is the same as at the last load,
//    the running player stays (place, view, weapon, held keys, a shot in
//    flight, which the new projectile takes over) and only takes the mesh
//    and picture just read; otherwise the new player takes over.
// 7. The old objects go; the new ones, the terrain and the player take their
//    place in the window and in both views, which upload their textures
//    (the views' own pictures of pics/ too).
// 8. The panel follows a new player.
// 9. The files to watch are those of the new world; the line of success; a
//    message of an earlier failure is replaced.
// 10. The game goes on if it ran (a game paused by P, or waiting for a help
//     dialog, stays as it is); the views show the world at once.
bool MainWindow::rechargerMonde()
{
    if (!joueur)
        return false;
    // 1.
    const bool enCours = timerJeu->isActive();
    arretPartie();
    const QHash<QString, EtatFichier> etatsAvantLecture = etatsMonde();
    const QString cheminCarte = QFileInfo(QLatin1String(fichierCarte)).absoluteFilePath();

    // 2.
    JournalRetenu lignesDeLaLecture;
    const EtatFichier etatCarte = etatsAvantLecture.value(cheminCarte);
    Carte carte = chargerCarte(QLatin1String(fichierCarte));

    // 3.
    const QString inacheve = fichierInacheve(carte, cheminCarte, etatCarte);
    if (!inacheve.isEmpty()) {
        carte.liberer();
        lignesDeLaLecture.oublier();
        journal() << "+ Rechargement du monde différé, fichier en cours d'écriture :" << inacheve;
        const qint64 age = QDateTime::currentMSecsSinceEpoch() - etatFichier(inacheve).dateContenu;
        minuterieRechargement->start(
            int(std::clamp<qint64>(margeDatesMs - age, delaiCalmeMs, margeDatesMs)));
        if (enCours)
            lancementPartie();
        return false;
    }
    lignesDeLaLecture.relacher();

    bool pris = false;
    if (!carte.joueur) {
        // 4.
        const QString dossier = QDir::toNativeSeparators(QDir::currentPath());
        const QString carteTexte = QLatin1String(fichierCarte);
        if (!carte.fichierOuvert) {
            journal() << prefixeEchec << "fichier map introuvable ou illisible :" << carteTexte
                      << "dans le dossier" << dossier;
            montrerEchecRechargement(
                QStringLiteral("Rechargement impossible : le fichier de carte « %1 » est "
                               "introuvable ou illisible dans le dossier « %2 ». "
                               "Le monde en cours est conservé.")
                    .arg(carteTexte, dossier));
        } else {
            journal() << prefixeEchec << "aucun joueur (!FinJoueur) dans" << carteTexte << "du dossier"
                      << dossier;
            montrerEchecRechargement(
                QStringLiteral("Rechargement impossible : le fichier de carte « %1 » du "
                               "dossier « %2 » ne contient aucun bloc joueur (ligne "
                               "« !FinJoueur »). Le monde en cours est conservé.")
                    .arg(carteTexte, dossier));
        }
        carte.liberer();
        // Tried again once the files change again, not before.
        etatsLus = etatsAvantLecture;
    } else {
        // 5.
        vuePrincipale->libererMonde();
        minicarte->libererMonde();

        // 6.
        const BlocJoueurLu nouveauBloc = lireBlocJoueur(*carte.joueur);
        const bool joueurGarde = memeBloc(nouveauBloc, blocJoueurLu);
        if (joueurGarde) {
            joueur->echangerApparence(*carte.joueur);
            delete carte.joueur;
            if (joueur->isTirEnCours() && nbObjets > regles::indiceProjectile &&
                carte.nbObjets > regles::indiceProjectile) {
                carte.objets[regles::indiceProjectile]->setIsVisible(objets[regles::indiceProjectile]->getIsVisible());
                carte.objets[regles::indiceProjectile]->setPosition(objets[regles::indiceProjectile]->getPosition());
            }
        } else {
            delete joueur;
            joueur = carte.joueur;
        }
        carte.joueur = nullptr;
        blocJoueurLu = nouveauBloc;

        // 7.
        for (int i = 0; i < nbObjets; ++i) {
            delete objets[i];
            objets[i] = nullptr;
        }
        nbObjets = carte.nbObjets;
        for (int i = 0; i < nbObjets; ++i)
            objets[i] = carte.objets[i];
        carte.nbObjets = 0;
        tailleTerrainX = carte.tailleTerrainX;
        tailleTerrainY = carte.tailleTerrainY;
        vuePrincipale->changerMonde(joueur, tailleTerrainX, tailleTerrainY, objets.data(), nbObjets);
        minicarte->changerMonde(joueur, tailleTerrainX, tailleTerrainY, objets.data(), nbObjets);

        // 8.
        if (!joueurGarde) {
            barreVitesse->setValue(static_cast<int>(double(joueur->getVitesse()) * 100.0 / 6.0));
            barreMunitions->setValue(joueur->getMunitions());
            barreCharge->setValue(joueur->getChargePourcent());
        }

        // 9. A file that changed since the states were taken is read again
        // at the next look.
        etatsLus = etatsMonde(&etatsAvantLecture);
        surveillerMonde();

        journal() << "+ Rechargement du monde : OK";
        if (QStatusBar *barre = findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly))
            barre->showMessage(QStringLiteral("Monde rechargé."), dureeMessageRechargementMs);
        pris = true;
    }

    // 10.
    if (enCours)
        lancementPartie();
    vuePrincipale->updateGL();
    minicarte->updateGL();
    return pris;
}

// The first file of a world just read that may have been caught in the
// middle of a save (see Objet::fichierPeutEtreInacheve): the map when it
// changed while it was read, or gave no player while written too recently;
// then each object's and the player's files. Empty when there is none.
QString MainWindow::fichierInacheve(const Carte &carte, const QString &cheminCarte,
                                    const EtatFichier &etatCarte) const
{
    if (carte.fichierOuvert && (!fichierInchange(etatCarte, cheminCarte) || (!carte.joueur && etatCarte.recent())))
        return QLatin1String(fichierCarte);
    for (int i = 0; i < carte.nbObjets; ++i)
        if (const Objet *o = carte.objets[std::size_t(i)]) {
            const QString f = o->fichierPeutEtreInacheve();
            if (!f.isEmpty())
                return f;
        }
    return carte.joueur ? carte.joueur->fichierPeutEtreInacheve() : QString();
}

void MainWindow::montrerEchecRechargement(const QString &message)
{
    // The status bar only comes with the first message: a plain start looks
    // the same as ever.
    QStatusBar *barre = statusBar();
    barre->show();
    barre->showMessage(message);
}

// ---------------------------------------------------------------------------
// Watching the files

// The map, every mesh and picture of the world, and the folders holding
// them: an editor that writes a new file and renames it over the old one
// leaves the old file's watch behind, and only its folder sees the new one.
// A state whose dates cannot be trusted yet carries the content's digest.
// States found in 'dejaPris' are taken from there.
QHash<QString, EtatFichier> MainWindow::etatsMonde(const QHash<QString, EtatFichier> *dejaPris) const
{
    QStringList fichiers{QLatin1String(fichierCarte)};
    for (const char *image : regles::imagesVue)
        fichiers << QLatin1String(image);
    for (int i = 0; i < nbObjets; ++i)
        if (objets[i])
            fichiers << objets[i]->getFichierMesh() << objets[i]->getFichierTexture();
    if (joueur)
        fichiers << joueur->getFichierMesh() << joueur->getFichierTexture();

    QHash<QString, EtatFichier> resultat;
    for (const QString &fichier : fichiers) {
        if (fichier.isEmpty())
            continue;
        const QString chemin = QFileInfo(fichier).absoluteFilePath();
        if (resultat.contains(chemin))
            continue;
        const auto pris = dejaPris ? dejaPris->constFind(chemin) : QHash<QString, EtatFichier>::const_iterator();
        resultat.insert(chemin, dejaPris && pris != dejaPris->cend() ? pris.value()
                                                                     : etatFichier(chemin, Condense::SiDouteux));
    }
    return resultat;
}

// Whether a file of the world is no longer as it was when last read. The
// states of files found unchanged are taken again, so that a state whose
// dates have grown old enough is trusted from then on (its file is no
// longer read through for its digest at every look).
bool MainWindow::mondeModifieSurDisque()
{
    for (auto it = etatsLus.begin(); it != etatsLus.end(); ++it) {
        if (!fichierInchange(it.value(), it.key()))
            return true;
        if (it.value().douteux()) {
            const EtatFichier maintenant = etatFichier(it.key());
            if (!maintenant.douteux())
                it.value() = maintenant;
        }
    }
    return false;
}

void MainWindow::surveillerMonde()
{
    QSet<QString> voulus;
    for (auto it = etatsLus.cbegin(); it != etatsLus.cend(); ++it) {
        const QFileInfo info(it.key());
        if (info.exists() && !info.isDir())
            voulus.insert(it.key());
        const QString dossier = info.absolutePath();
        if (QFileInfo(dossier).isDir())
            voulus.insert(dossier);
    }
    QStringList enTrop;
    QSet<QString> suivis;
    for (const QString &chemin : surveillant->files() + surveillant->directories()) {
        if (voulus.contains(chemin))
            suivis.insert(chemin);
        else
            enTrop << chemin;
    }
    if (!enTrop.isEmpty())
        surveillant->removePaths(enTrop);
    QStringList aAjouter;
    for (const QString &chemin : voulus)
        if (!suivis.contains(chemin))
            aAjouter << chemin;
    if (!aAjouter.isEmpty())
        surveillant->addPaths(aAjouter);
}

void MainWindow::changementSurDisque()
{
    minuterieRechargement->start(delaiCalmeMs);
}

// Once the files are quiet: the world is read again when one of its files is
// no longer as it was when last read; not for anything else happening in
// its folders (a capture, an editor's temporary file), nor for a change that
// F5 has read already. The watches are renewed either way.
void MainWindow::rechargementAutomatique()
{
    if (mondeModifieSurDisque())
        rechargerMonde();
    surveillerMonde();
}

// ---------------------------------------------------------------------------
// Screenshots

QString MainWindow::cheminCapture(const QString &dossier, const QDateTime &moment)
{
    const QDir d(dossier);
    int rang = 1;
    while (QFileInfo::exists(d.filePath(nomCapture(moment, rang))))
        ++rang;
    return d.filePath(nomCapture(moment, rang));
}

// 1. The picture of the main view's last frame, drawn again for it.
// 2. Into the world's "captures" folder, made when missing; when it cannot
//    be made or written, into the user's pictures folder.
// 3. One log line names the file.
QString MainWindow::enregistrerCapture()
{
    if (!vuePrincipale)
        return QString();
    // 1.
    const QImage image = vuePrincipale->capturerImage();
    const QDateTime maintenant = QDateTime::currentDateTime();

    // 2.
    QString images = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (images.isEmpty())
        images = QDir::homePath();
    const QString dossiers[] = {QDir::current().absoluteFilePath(QStringLiteral("captures")), images};
    for (const QString &dossier : dossiers) {
        if (!QDir().mkpath(dossier))
            continue;
        const QString chemin = cheminCapture(dossier, maintenant);
        if (!image.save(chemin, "PNG")) {
            QFile::remove(chemin);
            continue;
        }
        // 3.
        journal() << "+ Capture enregistree :" << QDir::toNativeSeparators(chemin);
        return chemin;
    }
    journal() << "----->ERREUR 02 ; Enregistrement de la capture = FAILED, ni dans"
              << QDir::toNativeSeparators(dossiers[0]) << "ni dans" << QDir::toNativeSeparators(images);
    return QString();
}
