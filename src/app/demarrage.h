#ifndef VORLANE_DEMARRAGE_H
#define VORLANE_DEMARRAGE_H

#include <QString>

class QApplication;
class QCoreApplication;

// Exit status when the world cannot be played: its folder is missing, it has
// no map file, or the map gives no player.
constexpr int codeSortieSansJoueur = 2;
// Exit status of a world check that found something refused.
constexpr int codeSortieRefus = 3;
// Exit status of a wrong command line (EX_USAGE).
constexpr int codeSortieUsage = 64;

// Makes every narrow literal and every local 8-bit text (map values, file
// names, arguments, the log channel) UTF-8, whatever the locale says.
void installerCodecs();

// Qt's own texts (the standard buttons, the file chooser, the message
// boxes, the undo history's default texts) in French: Qt's French
// translations, from Qt's translations folder, installed in the
// application. False, and Qt's texts stay in English, when they cannot be
// read (the translations package is missing).
bool installerTraductionsQt(QCoreApplication &application);
// Makes dossierMonde the working directory. When it is not a folder that can
// be entered: logs the refusal line, fills message for the user and returns
// false; the working directory is then unchanged.
bool entrerDansLeMonde(const QString &dossierMonde, QString &message);

// Everything after the application object exists: the text codec, the
// OpenGL check, the world's folder (dossierMonde; the working directory as
// it is when empty), the window and the event loop. Returns the exit status.
int executerVorlane(QApplication &application, const QString &dossierMonde = QString());

// Checks the world of dossierMonde (the working directory when empty)
// without a window: the loaders' log lines on the debug channel, the summary
// on the standard output. Needs only a QCoreApplication. Returns the exit
// status (0, codeSortieRefus or codeSortieSansJoueur).
int executerVerification(const QString &dossierMonde = QString());

#endif
