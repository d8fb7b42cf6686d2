#ifndef VORLANE_NOMBRES_H
#define VORLANE_NOMBRES_H

#include <cstddef>

// Number reading shared by the world files' loaders. Each function reads the
// bytes [debut, fin) exactly as QString::toFloat and QString::toInt (base 10)
// read the same text decoded as UTF-8: white space around the number is
// allowed, anything else that is not a number gives 0.
float lireReel(const char *debut, const char *fin, bool *ok = nullptr);
int lireEntier(const char *debut, const char *fin, bool *ok = nullptr);

#endif
