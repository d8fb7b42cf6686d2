/*
 * Runs a program to its end or to a time limit and gathers its exit state and both outputs into an
 * Execution.
 */
#include "programme.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

// Long enough for a package to be built; a program that runs longer is
// taken as hung.
constexpr int attenteMaxMs = 240000;

} // namespace

Execution executer(const QString &programme, const QStringList &arguments, const QStringList &ajouts,
                   const QStringList &retraits, const QString &dossier)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removals come before additions, so a name given in both lists ends up set.
    for (const QString &nom : retraits)
        env.remove(nom);
    // Only the first '=' separates: "A=b=c" sets A to "b=c".
    for (const QString &ajout : ajouts)
        env.insert(ajout.section(QLatin1Char('='), 0, 0), ajout.section(QLatin1Char('='), 1));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dossier.isEmpty() ? QDir::tempPath() : dossier);
    p.start(programme, arguments);
    p.waitForFinished(attenteMaxMs);
    Execution e;
    // Read before the kill below, so a program still running at the time limit gives fini false.
    e.fini = p.state() == QProcess::NotRunning && p.exitStatus() == QProcess::NormalExit;
    e.code = p.exitCode();
    e.sortie = p.readAllStandardOutput();
    e.erreurs = p.readAllStandardError();
    if (p.error() == QProcess::FailedToStart)
        e.erreurs += "impossible de lancer " + programme.toUtf8();
    // The outputs are already copied, so what was printed before the time limit is kept. The
    // second wait lets the killed process end before p is destroyed.
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
    }
    return e;
}

Execution sansAffichage(const QString &programme, const QStringList &arguments, const QString &dossier)
{
    return executer(programme, arguments, {},
                    {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("QT_QPA_PLATFORM")},
                    dossier);
}
