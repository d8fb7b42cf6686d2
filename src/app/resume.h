#ifndef VORLANE_RESUME_H
#define VORLANE_RESUME_H

#include <QString>

struct RapportMonde;

// The French summary of a world check, one statement per line, each line
// ending with a line feed: the folder, the map, the objects read and refused
// ("Refusé : ..." lines), the faces, the player, the warnings
// ("Avertissement : ..." lines) and the result with the exit status.
QString formaterResume(const RapportMonde &rapport, const QString &dossier);

// The summary of a world folder that cannot be entered.
QString formaterResumeDossierIntrouvable(const QString &dossier);

// 0 when nothing is refused, 3 when something is, 2 when the world cannot
// be played at all.
int codeSortieVerification(const RapportMonde &rapport);

#endif
