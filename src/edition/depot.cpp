// Files dropped on the window: sorted by what they are, and copied into the
// world's folder without ever overwriting a different file.
#include "depot.h"

#include "chargeurmateriaux.h"
#include "lecturefichier.h"
#include "regles.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <vector>

namespace {

QString cite(const QString &nom) { return QStringLiteral("« %1 »").arg(QDir::toNativeSeparators(nom)); }

// The bytes of a dropped file, or why they cannot be taken.
bool lireSource(const QString &source, QByteArray &octets, QString &erreur)
{
    const FichierLu lu = lireFichier(source, {}, tailleDeposeeMax);
    if (!lu.ouvert || !lu.stable) {
        const QString pourquoi = texteEmpechement(lu.empechement, tailleDeposeeMax);
        erreur = QStringLiteral("Le fichier %1 n'a pas pu être copié dans le monde : %2.")
                     .arg(cite(source), pourquoi.isEmpty() ? QStringLiteral("il ne se lit pas") : pourquoi);
        return false;
    }
    octets = QByteArray(lu.donnees(), static_cast<int>(lu.taille));
    return true;
}

// What is at 'chemin' for a copy of 'octets': nothing (free), the same
// bytes in a regular file (the copy is there), or something else (taken).
enum class Place { Libre, Identique, Prise };
Place place(const QString &chemin, const QByteArray &octets)
{
    const QFileInfo info(chemin);
    if (!info.exists() && !info.isSymLink())
        return Place::Libre;
    if (info.isSymLink() || !info.isFile() || info.size() != octets.size())
        return Place::Prise;
    const FichierLu lu = lireFichier(chemin, {}, tailleDeposeeMax);
    return lu.ouvert && QByteArray::fromRawData(lu.donnees(), static_cast<int>(lu.taille)) == octets ? Place::Identique
                                                                                                      : Place::Prise;
}

// "arbre.obj", "arbre-2.obj", ... for rang 1, 2, ...
QString nomNumerote(const QString &nom, int rang)
{
    if (rang <= 1)
        return nom;
    const QFileInfo info(nom);
    const QString suffixe = info.suffix();
    const QString base = suffixe.isEmpty() ? nom : nom.left(nom.size() - suffixe.size() - 1);
    return base + QLatin1Char('-') + QString::number(rang) + (suffixe.isEmpty() ? QString() : QLatin1Char('.') + suffixe);
}

bool ecrire(const QString &chemin, const QByteArray &octets, QString &erreur)
{
    if (!QDir().mkpath(QFileInfo(chemin).path())) {
        erreur = QStringLiteral("Le dossier %1 n'a pas pu être créé.").arg(cite(QFileInfo(chemin).path()));
        return false;
    }
    QSaveFile f(chemin);
    if (f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size() && f.commit())
        return true;
    erreur = QStringLiteral("Le fichier %1 n'a pas pu être écrit (%2).").arg(cite(chemin), f.errorString());
    return false;
}

// The path of 'fichier' in the world's folder when it lies in it; empty
// otherwise.
QString dansLeMonde(const QString &fichier)
{
    const QString monde = QDir::current().canonicalPath();
    const QString chemin = QFileInfo(fichier).canonicalFilePath();
    if (chemin.isEmpty() || !chemin.startsWith(monde + QLatin1Char('/')))
        return QString();
    return QDir::current().relativeFilePath(chemin);
}

} // namespace

Depot trierDepot(const QStringList &fichiers)
{
    Depot d;
    for (const QString &f : fichiers) {
        const QFileInfo info(f);
        const QString suffixe = info.suffix().toLower();
        if (info.isDir() || info.fileName() == QLatin1String(regles::fichierCarte))
            d.mondes << info.absoluteFilePath();
        else if (suffixe == QLatin1String("obj"))
            d.meshes << info.absoluteFilePath();
        else if (suffixe == QLatin1String("png"))
            d.images << info.absoluteFilePath();
        else if (suffixe == QLatin1String("mtl"))
            d.bibliotheques << info.absoluteFilePath();
        else
            d.autres << info.absoluteFilePath();
    }
    return d;
}

// 1. A file of the world stays where it is.
// 2. Its bytes; then the first name that is free or holds them already.
Copie copierDansLeMonde(const QString &source, const QString &sousDossier)
{
    Copie c;
    // 1.
    const QString deja = dansLeMonde(source);
    if (!deja.isEmpty() && QFileInfo(source).isFile()) {
        c.relatif = deja;
        return c;
    }
    // 2.
    QByteArray octets;
    if (!lireSource(source, octets, c.erreur))
        return c;
    const QString nom = QFileInfo(source).fileName();
    for (int rang = 1;; ++rang) {
        const QString relatif = sousDossier + QLatin1Char('/') + nomNumerote(nom, rang);
        switch (place(relatif, octets)) {
        case Place::Identique: c.relatif = relatif; return c;
        case Place::Libre:
            if (ecrire(relatif, octets, c.erreur))
                c.relatif = relatif;
            return c;
        case Place::Prise: break;
        }
    }
}

Copie copierDepuisLeMonde(const QString &dossierSource, const QString &relatif)
{
    Copie c;
    c.relatif = relatif;
    if (QFileInfo::exists(relatif))
        return c;
    const QString propre = QDir::cleanPath(relatif);
    if (relatif.isEmpty() || QDir::isAbsolutePath(propre) || propre.startsWith(QLatin1String(".."))) {
        c.erreur = QStringLiteral("%1 (hors du dossier du monde)").arg(cite(relatif));
        return c;
    }
    const QString source = QDir(dossierSource).filePath(propre);
    if (dossierSource.isEmpty() || !QFileInfo(source).isFile()) {
        c.erreur = cite(relatif);
        return c;
    }
    QByteArray octets;
    if (lireSource(source, octets, c.erreur))
        ecrire(propre, octets, c.erreur);
    return c;
}

// 1. The library's text, and the pictures it names in its folder or below
//    (a name leading out of it is left to the loader to report).
// 2. The first folder materiaux/<name>[-N] where every file is free or the
//    same; the files written there.
Copie copierBibliotheque(const QString &source)
{
    Copie c;
    // 1.
    struct Fichier
    {
        QString relatif;  // in the library's folder
        QByteArray octets;
    };
    std::vector<Fichier> fichiers(1);
    fichiers[0].relatif = QFileInfo(source).fileName();
    if (!lireSource(source, fichiers[0].octets, c.erreur))
        return c;
    const BibliothequeMateriaux bib =
        analyserMateriaux(fichiers[0].octets.constData(), static_cast<std::size_t>(fichiers[0].octets.size()),
                          QStringLiteral("."));
    const QDir dossierSource = QFileInfo(source).dir();
    for (const Materiau &m : bib.materiaux) {
        const QString image = QDir::cleanPath(m.image);
        if (m.image.isEmpty() || QDir::isAbsolutePath(image) || image.startsWith(QLatin1String("..")))
            continue;
        bool dejaPris = false;
        for (const Fichier &f : fichiers)
            dejaPris = dejaPris || f.relatif == image;
        const QString chemin = dossierSource.filePath(image);
        if (dejaPris || !QFileInfo(chemin).isFile())
            continue;
        Fichier f;
        f.relatif = image;
        if (!lireSource(chemin, f.octets, c.erreur))
            return c;
        fichiers.push_back(std::move(f));
    }
    // 2.
    const QString nom = QFileInfo(source).completeBaseName();
    for (int rang = 1;; ++rang) {
        const QString dossier = QStringLiteral("materiaux/") + nomNumerote(nom, rang);
        bool libre = true;
        for (const Fichier &f : fichiers)
            libre = libre && place(dossier + QLatin1Char('/') + f.relatif, f.octets) != Place::Prise;
        if (!libre)
            continue;
        for (const Fichier &f : fichiers) {
            const QString chemin = dossier + QLatin1Char('/') + f.relatif;
            if (place(chemin, f.octets) == Place::Libre && !ecrire(chemin, f.octets, c.erreur))
                return c;
        }
        c.relatif = dossier + QLatin1Char('/') + fichiers[0].relatif;
        return c;
    }
}
