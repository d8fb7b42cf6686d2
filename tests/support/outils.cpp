#include "outils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace outils {

QString ecrire(const QString &chemin, const QByteArray &contenu)
{
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(contenu);
    return chemin;
}

QByteArray lire(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString fixture(const QString &nom)
{
    return QStringLiteral(VORLANE_FIXTURES_DIR) + QLatin1Char('/') + nom;
}

} // namespace outils
