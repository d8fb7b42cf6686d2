#ifndef VORLANE_REGLAGES_H
#define VORLANE_REGLAGES_H

#include <QSettings>

// The program's settings (the recent worlds, the edit dock's place), in one
// file whatever the executable's name: ~/.config/vorlane/vorlane.ini on
// Linux.
struct Reglages : QSettings
{
    Reglages()
        : QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("vorlane"), QStringLiteral("vorlane"))
    {
    }
};

#endif
