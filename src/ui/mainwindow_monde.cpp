// The world read again while the game runs (F5, "Recharger le monde", or its
// files changing on disk) and the screenshots of the main view (F12).
#include "mainwindow.h"

#include "chargeurcarte.h"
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

namespace {

// Editors save in several steps (a new file, a rename, a change of rights):
// the world is read again once the files have been quiet this long.
constexpr int delaiCalmeMs = 300;

// The start of the log line of a reload that keeps the running world.
const char *const prefixeEchec =
    "----->ERREUR 01 ; Rechargement du monde impossible, le monde en cours est conservé :";

// How long the line saying the world was read again stays shown.
constexpr int dureeMessageRechargementMs = 5000;

// The views' own pictures, read again with the world.
const char *const imagesDesVues[] = {"pics/metalGun1.png", "pics/metalGun2.png", "pics/floor.png",
                                     "pics/whisp.png", "pics/vueInactive.png"};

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
    empreintes = empreintesMonde();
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

// 1. The game stops; whether it ran is noted.
// 2. The map is read as at start-up, with the same log lines. Without a
//    player the new world is dropped and the running one goes on (step 9).
// 3. The new world takes hold of the vertex buffers of the files read again
//    unchanged; then each view deletes, in its own context, what it made for
//    the old world.
// 4. The player: when its block of the map is the same as at the last load,
//    the running player stays (place, view, weapon, held keys) and only takes
//    the mesh and picture just read; otherwise the new player takes over.
// 5. The old objects go; the new ones, the terrain and the player take their
//    place in the window and in both views, which upload their textures.
// 6. The panel follows a new player.
// 7. The files to watch are those of the new world.
// 8. The line of success; a message of an earlier failure is replaced.
// 9. The game goes on if it ran (a game paused by P, or waiting for a help
//    dialog, stays as it is); the views show the world at once.
bool MainWindow::rechargerMonde()
{
    if (!joueur)
        return false;
    // 1.
    const bool enCours = timerJeu->isActive();
    arretPartie();
    const QHash<QString, QString> empreintesAvantLecture = empreintesMonde();

    // 2.
    Carte carte = chargerCarte(QLatin1String(fichierCarte));
    bool pris = false;
    if (!carte.joueur) {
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
        empreintes = empreintesAvantLecture;
    } else {
        // 3.
        vuePrincipale->reprendreMonde(carte.joueur, carte.objets.data(), carte.nbObjets);
        minicarte->reprendreMonde(carte.joueur, carte.objets.data(), carte.nbObjets);
        vuePrincipale->libererMonde();
        minicarte->libererMonde();

        // 4.
        const BlocJoueurLu nouveauBloc = lireBlocJoueur(*carte.joueur);
        const bool joueurGarde = memeBloc(nouveauBloc, blocJoueurLu);
        if (joueurGarde) {
            joueur->echangerApparence(*carte.joueur);
            delete carte.joueur;
        } else {
            delete joueur;
            joueur = carte.joueur;
        }
        carte.joueur = nullptr;
        blocJoueurLu = nouveauBloc;

        // 5.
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

        // 6.
        if (!joueurGarde) {
            barreVitesse->setValue(static_cast<int>(double(joueur->getVitesse()) * 100.0 / 6.0));
            barreMunitions->setValue(joueur->getMunitions());
            barreCharge->setValue(joueur->getChargePourcent());
        }

        // 7. A file that changed while it was being read is read again at
        // the next look.
        empreintes = empreintesMonde();
        for (auto it = empreintes.begin(); it != empreintes.end(); ++it)
            it.value() = empreintesAvantLecture.value(it.key(), it.value());
        surveillerMonde();

        // 8.
        journal() << "+ Rechargement du monde : OK";
        if (QStatusBar *barre = findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly))
            barre->showMessage(QStringLiteral("Monde rechargé."), dureeMessageRechargementMs);
        pris = true;
    }

    // 9.
    if (enCours)
        lancementPartie();
    vuePrincipale->updateGL();
    minicarte->updateGL();
    return pris;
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
QHash<QString, QString> MainWindow::empreintesMonde() const
{
    QStringList fichiers{QLatin1String(fichierCarte)};
    for (const char *image : imagesDesVues)
        fichiers << QLatin1String(image);
    for (int i = 0; i < nbObjets; ++i)
        if (objets[i])
            fichiers << objets[i]->getFichierMesh() << objets[i]->getFichierTexture();
    if (joueur)
        fichiers << joueur->getFichierMesh() << joueur->getFichierTexture();

    QHash<QString, QString> resultat;
    for (const QString &fichier : fichiers) {
        if (fichier.isEmpty())
            continue;
        const QString chemin = QFileInfo(fichier).absoluteFilePath();
        if (!resultat.contains(chemin))
            resultat.insert(chemin, empreinteFichier(chemin));
    }
    return resultat;
}

void MainWindow::surveillerMonde()
{
    QSet<QString> voulus;
    for (auto it = empreintes.cbegin(); it != empreintes.cend(); ++it) {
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
    minuterieRechargement->start();
}

// Once the files are quiet: the world is read again when one of its files is
// no longer as it was when last read; not for anything else happening in
// its folders (a capture, an editor's temporary file), nor for a change that
// F5 has read already. The watches are renewed either way.
void MainWindow::rechargementAutomatique()
{
    if (empreintesMonde() != empreintes)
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
