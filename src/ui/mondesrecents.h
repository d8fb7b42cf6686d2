#ifndef VORLANE_MONDESRECENTS_H
#define VORLANE_MONDESRECENTS_H

#include <QString>
#include <QStringList>

// The worlds opened last, newest first, kept in the user's settings from one
// run to the next (QSettings: ~/.config/vorlane/vorlane.ini on Linux). A
// world is its folder's absolute path.
namespace mondesrecents {

// How many worlds the list keeps.
inline constexpr int nbMax = 8;

// The list as stored (at most nbMax paths, no empty one).
QStringList lire();
// Puts 'dossier' first (once: an earlier place in the list goes), keeps the
// nbMax newest and stores the list. Returns it.
QStringList noter(const QString &dossier);
// 'liste' with 'dossier' first, as noter() stores it; nothing stored.
QStringList avecEnTete(QStringList liste, const QString &dossier);
// Whether 'dossier' still holds a world to open (a folder with a map file).
bool existe(const QString &dossier);

} // namespace mondesrecents

#endif
