#ifndef VORLANE_EXECUTION_H
#define VORLANE_EXECUTION_H

// What the install tests share: running a program and reading what it said
// (programme.h), the build tree's install manifest kept as it was, and a
// desktop entry's keys.
#include "outils.h"
#include "programme.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

// An install from the build tree (`cmake --install`, cpack) writes its list
// of installed files into the build tree; the list a real install left there
// is put back afterwards, so that a staged install never stands in for it.
struct ManifesteGarde
{
    const QString chemin = QStringLiteral(VORLANE_BINARY_DIR "/install_manifest.txt");
    bool existait = false;
    QByteArray contenu;
    ManifesteGarde()
    {
        QFile f(chemin);
        existait = f.open(QIODevice::ReadOnly);
        if (existait)
            contenu = f.readAll();
    }
    ~ManifesteGarde()
    {
        QFile::remove(chemin);
        if (existait) {
            QFile f(chemin);
            if (f.open(QIODevice::WriteOnly))
                f.write(contenu);
        }
    }
    ManifesteGarde(const ManifesteGarde &) = delete;
    ManifesteGarde &operator=(const ManifesteGarde &) = delete;
};

// The keys of the group [Desktop Entry], values as written in the file.
inline QMap<QString, QString> lireEntree(const QString &chemin)
{
    QMap<QString, QString> cles;
    QString groupe;
    for (const QString &ligne : QString::fromUtf8(outils::lire(chemin)).split(QLatin1Char('\n'))) {
        if (ligne.startsWith(QLatin1Char('[')))
            groupe = ligne;
        else if (groupe == QLatin1String("[Desktop Entry]") && ligne.contains(QLatin1Char('=')))
            cles.insert(ligne.section(QLatin1Char('='), 0, 0).trimmed(), ligne.section(QLatin1Char('='), 1));
    }
    return cles;
}

#endif
