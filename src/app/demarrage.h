#ifndef VORLANE_DEMARRAGE_H
#define VORLANE_DEMARRAGE_H

class QApplication;

// Exit status when the map gives no player (no map file, or no player block).
constexpr int codeSortieSansJoueur = 2;

// Everything after the application object exists: the text codec, the
// OpenGL check, the window and the event loop. Returns the exit status.
int executerVorlane(QApplication &application);

#endif
