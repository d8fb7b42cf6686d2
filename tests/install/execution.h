#ifndef VORLANE_EXECUTION_H
#define VORLANE_EXECUTION_H

// What the install tests share: running a program and reading what it said,
// the installed program run with no display, the build tree's install
// manifest kept as it was, and a desktop entry's keys.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

struct Execution
{
    bool fini = false;
    int code = -1;
    QByteArray sortie;
    QByteArray erreurs;
    QByteArray rapport() const { return sortie + erreurs; }
    bool reussie() const { return fini && code == 0; }
};

// Runs a program with the test's environment, changed by 'ajouts'
// (NAME=value) and less the variables of 'retraits', in the temporary folder.
inline Execution executer(const QString &programme, const QStringList &arguments,
                          const QStringList &ajouts = QStringList(), const QStringList &retraits = QStringList())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &nom : retraits)
        env.remove(nom);
    for (const QString &ajout : ajouts)
        env.insert(ajout.section(QLatin1Char('='), 0, 0), ajout.section(QLatin1Char('='), 1));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QDir::tempPath());
    p.start(programme, arguments);
    p.waitForFinished(240000);
    Execution e;
    e.fini = p.state() == QProcess::NotRunning && p.exitStatus() == QProcess::NormalExit;
    e.code = p.exitCode();
    e.sortie = p.readAllStandardOutput();
    e.erreurs = p.readAllStandardError();
    if (p.error() == QProcess::FailedToStart)
        e.erreurs += "impossible de lancer " + programme.toUtf8();
    return e;
}

// The installed program run as a user runs it on a server: no display at all.
inline Execution sansAffichage(const QString &programme, const QStringList &arguments)
{
    return executer(programme, arguments, {},
                    {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("QT_QPA_PLATFORM")});
}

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
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return cles;
    QString groupe;
    for (const QString &ligne : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (ligne.startsWith(QLatin1Char('[')))
            groupe = ligne;
        else if (groupe == QLatin1String("[Desktop Entry]") && ligne.contains(QLatin1Char('=')))
            cles.insert(ligne.section(QLatin1Char('='), 0, 0).trimmed(), ligne.section(QLatin1Char('='), 1));
    }
    return cles;
}

#endif
