// The game: the world, the tick, pause, and the world read again while the
// game runs (F5, "Recharger le monde", or its files changing on disk).
#include "jeu.h"

#include "chargeurcarte.h"
#include "imagesvue.h"
#include "journal.h"
#include "regles.h"
#include "son.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QScopedValueRollback>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// The start of the log line of a reload that keeps the running world, and
// of an open that keeps it.
const char *const prefixeEchec =
    "----->ERREUR 01 ; Rechargement du monde impossible, le monde en cours est conservé :";
const char *const prefixeEchecOuverture =
    "----->ERREUR 01 ; Ouverture du monde impossible, le monde en cours est conservé :";
// How the user is told that a world cannot be played, at start and when
// another world is opened.
const char *const debutMessageDemarrage = "Impossible de lancer la partie : ";

// The tick's period and the frame-rate report's.
constexpr int periodeCycleMs = 20;
constexpr int periodeImagesParSecondeMs = 1000;

// Why the map file is refused unread (not a regular file, too large), as
// the map loader says it; empty when it is not.
QString raisonCarteRefusee(const Carte &carte)
{
    for (const RefusCarte &r : carte.refus)
        if (r.genre == RefusCarte::FichierRefuse)
            return r.texte;
    return QString();
}

// What a map read that gave no player says: one log line, 'prefixe' then
// why (refused unread, missing or unreadable, no player block), and the
// user's message, 'debut' and 'fin' around the same why. The start, a
// reload and an open say it alike.
QString refuserCarte(const Carte &carte, const char *prefixe, const char *debut, const QString &fin)
{
    const QString dossier = QDir::toNativeSeparators(QDir::currentPath());
    const QString carteTexte = QLatin1String(Jeu::fichierCarte);
    const QString refus = raisonCarteRefusee(carte);
    QString pourquoi;
    if (!refus.isEmpty()) {
        journal() << prefixe << "fichier map refusé," << refus.toUtf8().constData() << ":" << carteTexte
                  << "dans le dossier" << dossier;
        pourquoi = QStringLiteral("le fichier de carte « %1 » du dossier « %2 » est refusé (%3).")
                       .arg(carteTexte, dossier, refus);
    } else if (!carte.fichierOuvert) {
        journal() << prefixe << "fichier map introuvable ou illisible :" << carteTexte << "dans le dossier"
                  << dossier;
        pourquoi = QStringLiteral("le fichier de carte « %1 » est introuvable ou illisible dans le dossier « %2 ».")
                       .arg(carteTexte, dossier);
    } else {
        journal() << prefixe << "aucun joueur (!FinJoueur) dans" << carteTexte << "du dossier" << dossier;
        pourquoi = QStringLiteral("le fichier de carte « %1 » du dossier « %2 » ne contient aucun bloc joueur "
                                  "(ligne « !FinJoueur »).")
                       .arg(carteTexte, dossier);
    }
    return QString::fromUtf8(debut) + pourquoi + fin;
}

} // namespace

Jeu::Jeu(QObject *parent) : QObject(parent)
{
    timerJeu = new QTimer(this);
    timerJeu->setTimerType(Qt::PreciseTimer);
    connect(timerJeu, &QTimer::timeout, this, &Jeu::cycle);
    timerFPS = new QTimer(this);
    timerFPS->setTimerType(Qt::PreciseTimer);
    connect(timerFPS, &QTimer::timeout, this, &Jeu::imagesDeLaSeconde);
    Personnage::setLecteurSon(jouerSonDuJeu);
    chargementMap();
}

Jeu::~Jeu() = default;

void Jeu::chargementMap()
{
    Carte carte = chargerCarte(QLatin1String(fichierCarte), lectures);
    monde_ = std::move(carte.monde);
    if (monde_.joueur) {
        lireImagesVue(monde_);
        return;
    }
    erreurCarte = refuserCarte(carte, "----->ERREUR 01 ; Partie impossible,", debutMessageDemarrage, QString());
}

QString Jeu::messageDossierIntrouvable(const QString &chemin)
{
    return QString::fromUtf8("%1le dossier du monde « %2 » est introuvable, ou ce n'est pas un dossier.")
        .arg(QString::fromUtf8(debutMessageDemarrage), QDir::toNativeSeparators(chemin));
}

// ---------------------------------------------------------------------------
// The tick

void Jeu::lancementPartie()
{
    timerJeu->start(periodeCycleMs);
    timerFPS->start(periodeImagesParSecondeMs);
    journal() << "+ Lancement de la partie";
}

void Jeu::arretPartie()
{
    timerJeu->stop();
    timerFPS->stop();
}

bool Jeu::isEnCours() const
{
    return timerJeu->isActive();
}

void Jeu::basculerPause()
{
    if (enPause) {
        enPause = false;
        lancementPartie();
    } else {
        enPause = true;
        arretPartie();
    }
}

// 1. The player moves, then the weapon acts, their scans through the
//    world's spatial index.
// 2. The window is told, and its views draw their frames now, inside the tick.
void Jeu::cycle()
{
    compteurCycles = compteurCycles + 1;
    // 1.
    Personnage &joueur = *monde_.joueur;
    monde_.liste(objetsDuCycle);
    const int nbObjets = static_cast<int>(objetsDuCycle.size());
    GrilleObjets &grille = monde_.grille();
    joueur.deplacer(objetsDuCycle.data(), nbObjets, monde_.tailleTerrainX, monde_.tailleTerrainY, &grille);
    const bool armeUtilisee = !modeEdition && joueur.gererArme(objetsDuCycle.data(), nbObjets, &grille);
    // 2.
    emit cycleJoue(armeUtilisee);
}

void Jeu::imagesDeLaSeconde()
{
    const int n = compteurCycles;
    compteurCycles = 0;
    emit imagesParSeconde(n);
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
bool Jeu::rechargerMonde()
{
    if (!monde_.joueur)
        return false;
    if (gardeRechargement && gardeRechargement(QString()) != Suite::Recharger)
        return false;
    return recharger();
}

bool Jeu::recharger()
{
    if (!monde_.joueur)
        return false;
    // 1.
    const bool enCours = timerJeu->isActive();
    arretPartie();
    const QHash<QString, EtatFichier> etatsAvantLecture = etatsMonde();
    const QString cheminCarte = QFileInfo(QLatin1String(fichierCarte)).absoluteFilePath();

    // 2.
    JournalRetenu lignesDeLaLecture;
    const EtatFichier etatCarte = etatsAvantLecture.value(cheminCarte);
    Carte carte = chargerCarte(QLatin1String(fichierCarte), lectures);

    // 3.
    const QString inacheve = fichierInacheve(carte, cheminCarte, etatCarte);
    if (!inacheve.isEmpty()) {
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
    if (!carte.monde.joueur) {
        // 4.
        emit rechargementRefuse(refuserCarte(carte, prefixeEchec, "Rechargement impossible : ",
                                             QStringLiteral(" Le monde en cours est conservé.")));
        // Tried again once the files change again, not before.
        etatsLus = etatsAvantLecture;
    } else {
        // 5.
        emit mondeVaChanger();

        // 6.
        const FicheJoueur nouveauBloc = carte.monde.joueur->getFicheJoueur();
        const bool joueurGarde = nouveauBloc == blocJoueurLu;
        Monde &nouveau = carte.monde;
        if (joueurGarde) {
            monde_.joueur->echangerApparence(*nouveau.joueur);
            nouveau.joueur = std::move(monde_.joueur);
            Objet *projectile = nouveau.projectile();
            if (nouveau.joueur->isTirEnCours() && monde_.projectile() && projectile) {
                projectile->setIsVisible(monde_.projectile()->getIsVisible());
                projectile->setPosition(monde_.projectile()->getPosition());
            }
        }
        blocJoueurLu = nouveauBloc;

        // 7.
        lireImagesVue(nouveau);
        monde_ = std::move(nouveau);
        emit mondeChange(!joueurGarde);

        // 8, 9. A file that changed since the states were taken is read
        // again at the next look.
        etatsLus = etatsMonde(&etatsAvantLecture);
        surveillerMonde();

        journal() << "+ Rechargement du monde : OK";
        emit mondeRecharge();
        pris = true;
    }

    // 10.
    if (enCours)
        lancementPartie();
    emit rechargementTermine();
    return pris;
}
// ---------------------------------------------------------------------------
// Opening another world

// 1. The world's folder: the one named, or the one holding the map named.
//    One that cannot be entered is refused as at start; the running world
//    goes on untouched.
// 2. It becomes the working directory, as at start; the game stops (noting
//    whether it ran) and the map is read as at start, with its log lines.
// 3. Without a player: the running world's folder is the working directory
//    again and its game goes on.
// 4. The new world takes the running one's place.
// 5. One line says so; the game goes on if it ran.
QString Jeu::ouvrirMonde(const QString &chemin)
{
    // 1.
    QFileInfo info(chemin);
    if (info.isFile() && info.fileName() == QLatin1String(fichierCarte))
        info = QFileInfo(info.absolutePath());
    const QString dossier = info.absoluteFilePath();
    const QString ancien = QDir::currentPath();
    if (!info.isDir() || !QDir::setCurrent(dossier)) {
        journal() << prefixeEchecOuverture << "dossier du monde introuvable :" << QDir::toNativeSeparators(dossier);
        return messageDossierIntrouvable(dossier);
    }

    // 2.
    const bool enCours = timerJeu->isActive();
    arretPartie();
    Carte carte = chargerCarte(QLatin1String(fichierCarte), lectures);

    // 3.
    if (!carte.monde.joueur) {
        const QString message = refuserCarte(carte, prefixeEchecOuverture, debutMessageDemarrage, QString());
        QDir::setCurrent(ancien);
        if (enCours)
            lancementPartie();
        return message;
    }

    // 4.
    prendreNouveauMonde(std::move(carte.monde));

    // 5.
    journal() << "+ Ouverture du monde" << QDir::toNativeSeparators(dossier) << ": OK";
    emit mondeOuvert(dossier);
    if (enCours)
        lancementPartie();
    emit rechargementTermine();
    return QString();
}

// 1. The map read from 'fichier', in the world's folder (its paths are the
//    world's).
// 2. Without a player the running world goes on.
// 3. The map's file on disk is what the world holds as saved: the world
//    read is the map as edited, not yet saved.
QString Jeu::reprendreCarte(const QString &fichier)
{
    // 1.
    const bool enCours = timerJeu->isActive();
    arretPartie();
    Carte carte = chargerCarte(fichier, lectures);
    // 2.
    if (!carte.monde.joueur) {
        journal() << "----->ERREUR 01 ; Reprise des modifications impossible, aucun joueur (!FinJoueur) dans"
                  << QDir::toNativeSeparators(fichier);
        if (enCours)
            lancementPartie();
        return QStringLiteral("Les modifications de « %1 » ne peuvent pas être reprises : ce fichier ne décrit "
                              "aucun joueur (ligne « !FinJoueur »).")
            .arg(QDir::toNativeSeparators(fichier));
    }
    // 3.
    const FichierLu surDisque = lireFichier(QLatin1String(fichierCarte), {}, Carte::tailleMax);
    carte.monde.texteEnregistre =
        surDisque.ouvert ? QByteArray(surDisque.donnees(), static_cast<int>(surDisque.taille)) : QByteArray();
    prendreNouveauMonde(std::move(carte.monde));
    journal() << "+ Reprise des modifications non enregistrees :" << QDir::toNativeSeparators(fichier);
    if (enCours)
        lancementPartie();
    emit rechargementTermine();
    return QString();
}

// The world of a map read that gave a player takes the running one's
// place, with its new player (in edit mode, its weapon put away); a reload
// put off for the old world's files is dropped; the files watched are the
// new world's.
void Jeu::prendreNouveauMonde(Monde &&nouveau)
{
    emit mondeVaChanger();
    blocJoueurLu = nouveau.joueur->getFicheJoueur();
    lireImagesVue(nouveau);
    monde_ = std::move(nouveau);
    if (modeEdition)
        monde_.joueur->rangerArme(monde_.projectile());
    emit mondeChange(true);
    if (surveillant) {
        minuterieRechargement->stop();
        etatsLus = etatsMonde();
        surveillerMonde();
    }
}

// The first file of a world just read that may have been caught in the
// middle of a save (see Objet::fichierPeutEtreInacheve): the map when it
// changed while it was read, or gave no player while written too recently;
// then each object's and the player's files. Empty when there is none.
QString Jeu::fichierInacheve(const Carte &carte, const QString &cheminCarte,
                                    const EtatFichier &etatCarte) const
{
    const Monde &monde = carte.monde;
    if (carte.fichierOuvert && (!fichierInchange(etatCarte, cheminCarte) || (!monde.joueur && etatCarte.recent())))
        return QLatin1String(fichierCarte);
    for (const auto &o : monde.objets) {
        const QString f = o->fichierPeutEtreInacheve();
        if (!f.isEmpty())
            return f;
    }
    return monde.joueur ? monde.joueur->fichierPeutEtreInacheve() : QString();
}

// ---------------------------------------------------------------------------
// Watching the files

void Jeu::surveiller()
{
    blocJoueurLu = monde_.joueur->getFicheJoueur();
    minuterieRechargement = new QTimer(this);
    minuterieRechargement->setObjectName(QStringLiteral("minuterieRechargement"));
    minuterieRechargement->setSingleShot(true);
    minuterieRechargement->setInterval(delaiCalmeMs);
    connect(minuterieRechargement, &QTimer::timeout, this, &Jeu::rechargementAutomatique);
    surveillant = new QFileSystemWatcher(this);
    connect(surveillant, &QFileSystemWatcher::fileChanged, this, &Jeu::changementSurDisque);
    connect(surveillant, &QFileSystemWatcher::directoryChanged, this, &Jeu::changementSurDisque);
    etatsLus = etatsMonde();
    surveillerMonde();
}

// The map, every mesh, picture and material library of the world (and the
// libraries' pictures), and the folders holding
// them: an editor that writes a new file and renames it over the old one
// leaves the old file's watch behind, and only its folder sees the new one.
// A state whose dates cannot be trusted yet carries the content's digest.
// States found in 'dejaPris' are taken from there.
QHash<QString, EtatFichier> Jeu::etatsMonde(const QHash<QString, EtatFichier> *dejaPris) const
{
    QStringList fichiers{QLatin1String(fichierCarte)};
    for (const char *image : regles::imagesVue)
        fichiers << QLatin1String(image);
    for (const auto &o : monde_.objets)
        fichiers << o->fichiersLus();
    if (monde_.joueur)
        fichiers << monde_.joueur->fichiersLus();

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

// The file of the world that is no longer as it was when last read: the
// map when it is one, else the first such file in the order of the paths;
// empty when every file is as it was. The states of files found unchanged
// are taken again, so that a state whose dates have grown old enough is
// trusted from then on (its file is no longer read through for its digest
// at every look).
QString Jeu::fichierModifieSurDisque()
{
    const QString cheminCarte = QFileInfo(QLatin1String(fichierCarte)).absoluteFilePath();
    QString premier;
    for (auto it = etatsLus.begin(); it != etatsLus.end(); ++it) {
        if (!fichierInchange(it.value(), it.key())) {
            if (it.key() == cheminCarte)
                return it.key();
            if (premier.isEmpty() || it.key() < premier)
                premier = it.key();
            continue;
        }
        if (it.value().douteux()) {
            const EtatFichier maintenant = etatFichier(it.key());
            if (!maintenant.douteux())
                it.value() = maintenant;
        }
    }
    return premier;
}

void Jeu::surveillerMonde()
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

void Jeu::changementSurDisque()
{
    minuterieRechargement->start(delaiCalmeMs);
}

// Once the files are quiet: the world is read again when one of its files is
// no longer as it was when last read; not for anything else happening in
// its folders (a capture, an editor's temporary file), nor for a change that
// F5 has read already. The watches are renewed either way.
// 1. While the guard asks about an earlier change, nothing more is asked:
//    its answer covers this change too (the world read again then is read
//    as the files are then; the states kept are taken then).
// 2. The guard says whether to read the world again. Edits kept over the
//    change are not asked about again until the files change again. When
//    the user is answering something else, the look comes again after the
//    quiet delay.
void Jeu::rechargementAutomatique()
{
    // 1.
    if (gardeEnCours)
        return;
    // 2.
    const QString change = fichierModifieSurDisque();
    if (!change.isEmpty()) {
        Suite suite = Suite::Recharger;
        if (gardeRechargement) {
            const QScopedValueRollback<bool> enCours(gardeEnCours, true);
            suite = gardeRechargement(QDir::current().relativeFilePath(change));
        }
        switch (suite) {
        case Suite::Recharger: recharger(); break;
        case Suite::Garder: etatsLus = etatsMonde(); break;
        case Suite::PlusTard: minuterieRechargement->start(delaiCalmeMs); break;
        }
    }
    surveillerMonde();
}

// ---------------------------------------------------------------------------
// Editing

void Jeu::setModeEdition(bool edition)
{
    if (edition == modeEdition)
        return;
    modeEdition = edition;
    if (!edition || !monde_.joueur)
        return;
    monde_.joueur->rangerArme(monde_.projectile());
    for (const auto &o : monde_.objets)
        o->remettreSelonFiche();
}

void Jeu::noterCarteEnregistree()
{
    const QString cheminCarte = QFileInfo(QLatin1String(fichierCarte)).absoluteFilePath();
    QHash<QString, EtatFichier> connus = etatsLus;
    connus.remove(cheminCarte);
    etatsLus = etatsMonde(&connus);
    if (monde_.joueur)
        blocJoueurLu = monde_.joueur->getFicheJoueur();
    surveillerMonde();
}
