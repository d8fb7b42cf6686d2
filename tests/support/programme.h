#ifndef VORLANE_PROGRAMME_H
#define VORLANE_PROGRAMME_H

// A program run by a test, and what it said.
#include <QByteArray>
#include <QString>
#include <QStringList>

struct Execution
{
    bool fini = false;  // it ended by itself (no crash, no time-out)
    int code = -1;
    QByteArray sortie;
    QByteArray erreurs;
    QByteArray rapport() const { return sortie + erreurs; }
    bool reussie() const { return fini && code == 0; }
    QStringList lignesSortie() const { return QString::fromUtf8(sortie).split(QLatin1Char('\n')); }
    QStringList lignesErreurs() const { return QString::fromUtf8(erreurs).split(QLatin1Char('\n')); }
};

// Runs a program with the test's environment, changed by 'ajouts'
// (NAME=value) and less the variables of 'retraits', in 'dossier' (empty:
// the temporary folder).
Execution executer(const QString &programme, const QStringList &arguments,
                   const QStringList &ajouts = QStringList(), const QStringList &retraits = QStringList(),
                   const QString &dossier = QString());

// A program run as a user runs it on a server or in a build job: no display
// at all (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM unset).
Execution sansAffichage(const QString &programme, const QStringList &arguments,
                        const QString &dossier = QString());

#endif
