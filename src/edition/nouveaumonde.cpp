// A new world written into a folder: the sample world's files it takes, and
// a map of the projectile and the player on an empty floor, written by the
// map's own writer; all of it or nothing.
#include "nouveaumonde.h"

#include "ecrivaincarte.h"
#include "journal.h"
#include "lecturefichier.h"
#include "monde.h"
#include "regles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// The files of the objects a new world holds: the projectile (the first
// object), the player, and a crate the map does not place.
const char *const meshProjectile = "meshes/projectile.obj";
const char *const textureProjectile = "textures/projectile.png";
const char *const meshJoueur = "meshes/joueur.obj";
const char *const textureJoueur = "textures/joueur.png";
const char *const meshCaisse = "meshes/caisse.obj";
const char *const textureCaisse = "textures/caisse.png";

// The largest file taken from the sample world: its own are a few tens of
// kilobytes.
constexpr qint64 tailleFichierModeleMax = qint64(4) << 20;

// The comment lines the new map starts with, before what the writer gives.
const char *const enTeteCarte =
    "# Vorlane : carte d'un nouveau monde.\n"
    "# Le premier objet est le projectile de l'arme, le dernier bloc le joueur.\n"
    "\n";

QString cite(const QString &nom) { return QStringLiteral("« %1 »").arg(nom); }

// Every file a new world takes from the sample world, by its path in both.
QStringList fichiersDuModele()
{
    QStringList fichiers;
    for (const char *image : regles::imagesVue)
        fichiers << QLatin1String(image);
    fichiers << QLatin1String(regles::sonDuTir) << QLatin1String(meshProjectile)
             << QLatin1String(textureProjectile) << QLatin1String(meshJoueur) << QLatin1String(textureJoueur)
             << QLatin1String(meshCaisse) << QLatin1String(textureCaisse);
    return fichiers;
}

// A file of the sample world a new world can take: a regular file itself,
// not a link to one.
bool fichierOrdinaire(const QString &chemin)
{
    const QFileInfo info(chemin);
    return !info.isSymLink() && info.isFile();
}

bool modeleComplet(const QString &dossier)
{
    if (dossier.isEmpty())
        return false;
    const QDir d(dossier);
    for (const QString &f : fichiersDuModele())
        if (!fichierOrdinaire(d.filePath(f)))
            return false;
    return true;
}

// A file of the new world and its bytes.
struct FichierNouveau
{
    QString chemin;  // in the world's folder
    QByteArray octets;
};

// The bytes of the sample world's file 'relatif', or why it cannot be
// taken (in 'raison').
bool lireDuModele(const QDir &modele, const QString &relatif, QByteArray &octets, QString &raison)
{
    const QString chemin = modele.filePath(relatif);
    const QFileInfo info(chemin);
    const QString nom = QString::fromUtf8("le fichier %1 du monde d'exemple %2")
                            .arg(cite(relatif), cite(QDir::toNativeSeparators(modele.path())));
    if (info.isSymLink()) {
        raison = nom + QString::fromUtf8(" est un lien symbolique, pas un fichier");
        return false;
    }
    if (!info.exists()) {
        raison = nom + QString::fromUtf8(" manque");
        return false;
    }
    if (info.isDir()) {
        raison = nom + QString::fromUtf8(" est un dossier, pas un fichier");
        return false;
    }
    const FichierLu lu = lireFichier(chemin, {}, tailleFichierModeleMax);
    if (!lu.ouvert) {
        const QString pourquoi = texteEmpechement(lu.empechement, tailleFichierModeleMax);
        raison = nom + (pourquoi.isEmpty() ? QString::fromUtf8(" ne se lit pas") : QStringLiteral(" : ") + pourquoi);
        return false;
    }
    if (!lu.stable) {
        raison = nom + QString::fromUtf8(" a changé pendant sa lecture");
        return false;
    }
    octets = QByteArray(lu.donnees(), static_cast<int>(lu.taille));
    return true;
}

// The map of the new world: the projectile as the sample world has it, and
// the player with its box (2 x 2 x 7) on the floor's tiles (0 to taille + 1
// on each axis).
TexteCarte carteNouvelle(int tailleTerrainX, int tailleTerrainY)
{
    Monde monde;
    monde.tailleTerrainX = tailleTerrainX;
    monde.tailleTerrainY = tailleTerrainY;

    FicheObjet projectile;
    projectile.nomObjet = QStringLiteral("projectile");
    projectile.isVisible = false;
    projectile.possedeCollisionBox = true;
    projectile.diagCollisionBox = Vecteur(0.5f, 0.5f, 0.5f);
    projectile.fichierMesh = QLatin1String(meshProjectile);
    projectile.fichierTexture = QLatin1String(textureProjectile);
    projectile.isTextureUVmap = false;
    monde.objets.push_back(std::make_unique<Objet>(projectile));

    // In the floor's corner beside the projectile's, looking level at the
    // far corner: from the middle of a small floor the eye (6 above it)
    // would see none of it, the view's lower edge reaching the ground 8.6
    // units ahead.
    const Vecteur boite(2.0f, 2.0f, 7.0f);
    const Vecteur position(1.0f, 1.0f, 0.0f);
    const Vecteur oeil = regles::pointOeil(position);
    const double dx = double(tailleTerrainX) + 1.0 - double(oeil.x);
    const double dy = double(tailleTerrainY) + 1.0 - double(oeil.y);
    const double longueur = std::hypot(dx, dy);
    // The camera's target is given from position + (1, 1, 5), one below the
    // eye: one unit ahead of it is a level view. The figure faces the same
    // way (orientationZ, in degrees).
    const Vecteur cible = position + Vecteur(1.0f, 1.0f, 5.0f) +
                          Vecteur(static_cast<float>(dx / longueur), static_cast<float>(dy / longueur), 0.0f);
    const Vecteur orientation(0.0f, 0.0f, static_cast<float>(std::atan2(dy, dx) * 180.0 / regles::pi));
    monde.joueur = std::make_unique<Personnage>(true, position, cible, orientation, true, boite, false, 1.0f, 0.2f,
                                                QLatin1String(meshJoueur), QLatin1String(textureJoueur), true);

    TexteCarte carte = ecrireCarte(monde);
    if (carte.ok())
        carte.texte.prepend(enTeteCarte);
    return carte;
}

// What a failed write leaves behind and takes away again: the files
// written, then the folders made, the deepest first. A folder that is not
// empty by then is not ours and stays.
struct Traces
{
    QStringList fichiers;
    QStringList dossiers;

    void effacer() const
    {
        for (auto f = fichiers.crbegin(); f != fichiers.crend(); ++f)
            QFile::remove(*f);
        for (auto d = dossiers.crbegin(); d != dossiers.crend(); ++d)
            QDir().rmdir(*d);
    }
};

// Makes 'chemin' and the folders above it that are missing, noting each in
// 'traces'; false when one cannot be made ('raison' says which).
bool faireDossier(const QString &chemin, Traces &traces, QString &raison)
{
    QStringList manquants;
    for (QString d = QDir::cleanPath(QFileInfo(chemin).absoluteFilePath());
         !QFileInfo::exists(d) && !QFileInfo(d).isSymLink(); d = QFileInfo(d).path()) {
        manquants.prepend(d);
        if (QFileInfo(d).path() == d)
            break;
    }
    for (const QString &d : manquants) {
        if (!QDir().mkdir(d)) {
            raison = QString::fromUtf8("le dossier %1 ne se crée pas").arg(cite(QDir::toNativeSeparators(d)));
            return false;
        }
        traces.dossiers << d;
    }
    return true;
}

// Writes one file whole: its bytes go to a temporary file beside it, which
// takes its name only once complete.
bool ecrireFichier(const QString &chemin, const QByteArray &octets, const QString &relatif, QString &raison)
{
    QSaveFile f(chemin);
    if (f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size() && f.commit())
        return true;
    raison = QString::fromUtf8("le fichier %1 ne s'écrit pas (%2)").arg(cite(relatif), f.errorString());
    f.cancelWriting();
    return false;
}

} // namespace

QString dossierMondeModele()
{
    QStringList candidats;
    // 1. Beside the program installed under a prefix.
    if (QCoreApplication::instance())
        candidats << QCoreApplication::applicationDirPath() + QStringLiteral("/../share/vorlane/monde");
    // 2. The user's and the system's data folders.
    candidats << QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("vorlane/monde"),
                                           QStandardPaths::LocateDirectory);
    // 3. The source tree's, for the program run from its build tree.
#ifdef VORLANE_MONDE_SOURCE
    candidats << QString::fromUtf8(VORLANE_MONDE_SOURCE);
#endif
    for (const QString &c : candidats)
        if (modeleComplet(c))
            return QDir::cleanPath(QFileInfo(c).absoluteFilePath());
    return QString();
}

// 1. The terrain's size.
// 2. The folder: missing, or an empty one.
// 3. Every file taken from the sample world, read whole, and the map's
//    text: nothing is written before all of them are there.
// 4. The folders and the files, each written whole; on a failure, what was
//    written goes again.
ResultatNouveauMonde creerMonde(const QString &dossier, int tailleTerrainX, int tailleTerrainY,
                                const QString &dossierModele)
{
    ResultatNouveauMonde resultat;
    const QString affiche = QDir::toNativeSeparators(dossier);
    auto echec = [&](const QString &raison) {
        resultat.erreur = QString::fromUtf8("Impossible de créer le monde dans %1 : %2").arg(cite(affiche), raison);
        journal() << "----->ERREUR 01 ; Creation d'un nouveau monde" << dossier << ": FAILED,"
                  << raison.toUtf8().constData();
        return resultat;
    };

    // 1.
    const auto tailleAdmise = [](int t) { return t >= tailleNouveauMondeMin && t <= tailleNouveauMondeMax; };
    if (!tailleAdmise(tailleTerrainX) || !tailleAdmise(tailleTerrainY))
        return echec(QString::fromUtf8("la taille du terrain (%1 × %2) doit aller de %3 à %4 sur chaque axe")
                         .arg(tailleTerrainX)
                         .arg(tailleTerrainY)
                         .arg(tailleNouveauMondeMin)
                         .arg(tailleNouveauMondeMax));

    // 2.
    if (dossier.isEmpty())
        return echec(QString::fromUtf8("aucun dossier n'est donné"));
    const QFileInfo info(dossier);
    if (info.exists() || info.isSymLink()) {
        if (info.isFile())
            return echec(QString::fromUtf8("ce chemin est celui d'un fichier ; le dossier doit être vide ou nouveau"));
        if (!info.isDir())
            return echec(QString::fromUtf8("ce chemin n'est pas celui d'un dossier ; le dossier doit être vide ou nouveau"));
        const QDir d(dossier);
        if (!d.isReadable())
            return echec(QString::fromUtf8("le dossier ne se lit pas ; il doit être vide ou nouveau"));
        if (!d.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            return echec(QString::fromUtf8("le dossier n'est pas vide ; il doit être vide ou nouveau"));
    }

    // 3.
    if (dossierModele.isEmpty())
        return echec(QString::fromUtf8("le monde d'exemple installé avec le programme, dont un nouveau monde "
                                       "prend les images, le son et les meshes, est introuvable"));
    const QDir modele(dossierModele);
    std::vector<FichierNouveau> fichiers;
    for (const QString &relatif : fichiersDuModele()) {
        FichierNouveau f{relatif, {}};
        QString raison;
        if (!lireDuModele(modele, relatif, f.octets, raison))
            return echec(raison);
        fichiers.push_back(std::move(f));
    }
    const TexteCarte carte = carteNouvelle(tailleTerrainX, tailleTerrainY);
    if (!carte.ok())
        return echec(carte.erreur);
    fichiers.push_back({QLatin1String(regles::fichierCarte), carte.texte});

    // 4.
    Traces traces;
    QString raison;
    if (!faireDossier(dossier, traces, raison)) {
        traces.effacer();
        return echec(raison);
    }
    const QDir racine(dossier);
    for (const FichierNouveau &f : fichiers) {
        const QString chemin = racine.filePath(f.chemin);
        if (!faireDossier(QFileInfo(chemin).path(), traces, raison) ||
            !ecrireFichier(chemin, f.octets, f.chemin, raison)) {
            traces.effacer();
            return echec(raison);
        }
        traces.fichiers << chemin;
    }
    journal() << "+ Nouveau monde cree :" << QDir::cleanPath(info.absoluteFilePath());
    return resultat;
}
