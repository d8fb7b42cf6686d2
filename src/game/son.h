#ifndef VORLANE_SON_H
#define VORLANE_SON_H

#include <QString>

// Plays a sound file on the machine's sound output, without waiting; a
// missing or unreadable file, or a machine without sound output, plays
// nothing and writes nothing. What the game hands the player for the shot's
// sound.
void jouerSonDuJeu(const QString &fichier);

#endif
