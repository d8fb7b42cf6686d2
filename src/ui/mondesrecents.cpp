// The worlds opened last, kept in the user's settings.
#include "mondesrecents.h"

#include "jeu.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace mondesrecents {

namespace {

const char *const cle = "mondesRecents";

// The program's settings, in the same file whatever the executable's name.
struct Reglages : QSettings
{
    Reglages() : QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("vorlane"), QStringLiteral("vorlane")) {}
};

// One name for one folder, however it was reached.
QString cheminDuDossier(const QString &dossier)
{
    const QFileInfo info(dossier);
    const QString canonique = info.canonicalFilePath();
    return canonique.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonique;
}

} // namespace

QStringList lire()
{
    QStringList liste = Reglages().value(QLatin1String(cle)).toStringList();
    liste.removeAll(QString());
    while (liste.size() > nbMax)
        liste.removeLast();
    return liste;
}

QStringList avecEnTete(QStringList liste, const QString &dossier)
{
    const QString chemin = cheminDuDossier(dossier);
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
    return QFileInfo(QDir(dossier).filePath(QLatin1String(Jeu::fichierCarte))).isFile();
}

} // namespace mondesrecents
