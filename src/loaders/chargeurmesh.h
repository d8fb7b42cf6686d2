#ifndef VORLANE_CHARGEURMESH_H
#define VORLANE_CHARGEURMESH_H

#include "meshlu.h"

#include <QByteArray>
#include <QString>
#include <cstddef>

// Reads a mesh file (with a heavy mesh's versions unless niveaux is false).
MeshLu lireFichierMesh(const QString &fichier, bool isTextureUVmap, bool niveaux = true);
// Reads a mesh held in memory (the loader's core; also what the fuzzer drives).
// A large mesh is read on several threads (see chargeurmesh.cpp). A heavy
// mesh gets its simplified versions (see niveauxmesh.h) unless niveaux is
// false.
MeshLu analyserMesh(const char *donnees, std::size_t taille, bool isTextureUVmap, bool niveaux = true);
// The same reading cut into nbParties parts (1: no cut) on min(nbParties, nbFils, 4) threads, whatever the size.
MeshLu analyserMeshEnParties(const char *donnees, std::size_t taille, bool isTextureUVmap, int nbParties,
                             int nbFils = 4);

#endif
