#ifndef VORLANE_CHARGEURMATERIAUX_H
#define VORLANE_CHARGEURMATERIAUX_H

#include "materiaux.h"

#include <QString>
#include <cstddef>

// Reads a material library held in memory (the loader's core; also what the
// fuzzer drives). 'dossier' is the library's folder as the world names it
// ("." for the world's own), which its pictures' names are relative to.
BibliothequeMateriaux analyserMateriaux(const char *donnees, std::size_t taille, const QString &dossier);

// Reads the material library 'fichier' (relative to the world).
BibliothequeMateriaux lireFichierMateriaux(const QString &fichier);

#endif
