#ifndef VORLANE_LIGNECOMMANDE_H
#define VORLANE_LIGNECOMMANDE_H

#include <QString>
#include <QStringList>

// What the command line asks for.
struct Lancement
{
    enum Mode {
        Jouer,       // play the world of dossier (the working directory when empty)
        Verifier,    // check the world of dossier without a window
        Aide,        // print the usage on the standard output
        Version,     // print "Vorlane <version>" on the standard output
        ErreurUsage  // print erreur and the usage on the standard error stream
    };
    Mode mode = Jouer;
    QString dossier;
    QString erreur;
};

// Reads the program's arguments (without the program's name). Qt's own
// options (-platform xcb, -style fusion, -reverse, ...) are left to the
// application object and skipped here.
Lancement analyserArguments(const QStringList &arguments);

// The usage, in French, ending with a line feed.
extern const char *const texteUsage;

#endif
