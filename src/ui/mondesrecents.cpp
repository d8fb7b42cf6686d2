// The worlds opened last, kept in the user's settings.
#include "mondesrecents.h"

#include "jeu.h"
#include "reglages.h"

#include <QDir>
#include <QFileInfo>

namespace mondesrecents {

namespace {

const char *const cle = "mondesRecents";

// One name for one folder, however it was reached.
QString cheminDuDossier(const QString &dossier)
{
    const QFileInfo info(dossier);
    // Links are resolved here, but a folder that doesn't exist gives an empty path: its cleaned
    // absolute path then stands in.
    const QString canonique = info.canonicalFilePath();
    return canonique.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonique;
}

} // namespace

QStringList lire()
{
    QStringList liste = Reglages().value(QLatin1String(cle)).toStringList();
    // Empty entries go before the cut, so they take no place among the nbMax.
    liste.removeAll(QString());
    while (liste.size() > nbMax)
        liste.removeLast();
    return liste;
}

QStringList avecEnTete(QStringList liste, const QString &dossier)
{
    const QString chemin = cheminDuDossier(dossier);
    // The match is on exact text, hence the resolved path: B noted in [A, B, C] gives [B, A, C],
    // while a ninth world pushes out the oldest.
    liste.removeAll(chemin);
    liste.prepend(chemin);
    while (liste.size() > nbMax)
        liste.removeLast();
    return liste;
}

QStringList noter(const QString &dossier)
{
    const QStringList liste = avecEnTete(lire(), dossier);
    Reglages r;
    r.setValue(QLatin1String(cle), liste);
    r.sync();
    return liste;
}

bool existe(const QString &dossier)
{
    // A folder bearing the map's name does not count.
    return QFileInfo(QDir(dossier).filePath(QLatin1String(Jeu::fichierCarte))).isFile();
}

} // namespace mondesrecents
