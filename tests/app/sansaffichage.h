/*
 * The constructor does the whole run: it starts the program in the given folder, waits for it and
 * keeps both output streams. The methods then only read that result, and code() has a meaning only
 * once finiNormalement() is true.
 */
#ifndef VORLANE_SANSAFFICHAGE_H
#define VORLANE_SANSAFFICHAGE_H

#include <QProcess>
#include <QString>
#include <QStringList>

// Runs the program itself with no display at all: DISPLAY, WAYLAND_DISPLAY
// and QT_QPA_PLATFORM unset, as on a server or in a build job.
struct ProgrammeSansAffichage
{
    QProcess programme;
    QByteArray sortie;
    QByteArray erreurs;

    ProgrammeSansAffichage(const QStringList &arguments, const QString &dossierCourant)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        programme.setProcessEnvironment(env);
        programme.setWorkingDirectory(dossierCourant);
        programme.start(QStringLiteral(VORLANE_EXECUTABLE), arguments);
        programme.waitForFinished(60000);
        sortie = programme.readAllStandardOutput();
        erreurs = programme.readAllStandardError();
    }

    bool finiNormalement() const
    {
        // A run still going after the 60 s wait fails the first test, a crash the second.
        return programme.state() == QProcess::NotRunning && programme.exitStatus() == QProcess::NormalExit;
    }
    int code() const { return programme.exitCode(); }
    // Text ending in a newline gives an empty last entry: "a\n" becomes "a" and "".
    QStringList lignesSortie() const { return QString::fromUtf8(sortie).split(QLatin1Char('\n')); }
    QStringList lignesErreurs() const { return QString::fromUtf8(erreurs).split(QLatin1Char('\n')); }
};

#endif
