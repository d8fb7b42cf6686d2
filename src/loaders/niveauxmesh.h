#ifndef VORLANE_NIVEAUXMESH_H
#define VORLANE_NIVEAUXMESH_H

// The levels of detail of a heavy mesh: simplified versions of its faces,
// made when it is read (MeshLu::niveaux), with meshoptimizer's simplifier.
//
// A mesh of more than seuilTriangles triangles gets a chain of versions,
// each aiming at rapportNiveaux of the triangles of the one before, down to
// plancherTriangles. A version is a list of triangles over the reading's own
// corners (see NiveauMesh), so texture coordinates are those read. Corners
// equal in position and texture coordinates are one vertex for the
// simplifier, which therefore keeps the texture seams. Each run of a
// material is simplified on its own, its border (where it meets another
// run) held in place so that the runs still meet without a crack, and keeps
// its place and material in every version. The runs, and the pieces of a
// large run (see trianglesParMorceauMin), are simplified at once on the
// reading's threads. A version's error (in the mesh's units) is the
// simplifier's, added up along the chain, the largest of the runs'.
//
// The chain stops early when a version would gain too little over the one
// before (the simplifier cannot go further without breaking the shape) or
// keep no triangle (all that was left had no area), or
// when the versions' corner lists would take more than partMemoireMax of the
// bytes of the mesh's face arrays. A mesh with a position that is not a
// finite number gets none.

#include "meshlu.h"

#include <cstddef>
#include <vector>

namespace niveauxmesh {

// A mesh of more triangles than this gets versions; every mesh of the
// sample world has far fewer.
constexpr std::size_t seuilTriangles = 50000;
// Each version aims at this share of the triangles of the one before.
constexpr double rapportNiveaux = 0.5;
// No version aims at fewer triangles than this.
constexpr std::size_t plancherTriangles = 1000;
// A version keeping more than this share of the triangles of the one
// before is not kept, and the chain stops there.
constexpr double rapportMaxGarde = 0.8;
// The versions' corner lists take at most this share of the bytes of the
// mesh's face arrays.
constexpr double partMemoireMax = 0.5;
// A run of at least twice this many triangles is first simplified in
// pieces of at least this many (at most lecturemesh::maxFils pieces), each
// on a thread, their borders held, until a piece would aim at fewer than a
// quarter of this; then whole. The pieces depend on the mesh only, so the
// versions are the same whatever the number of threads.
constexpr std::size_t trianglesParMorceauMin = 100000;

// The triangles the mesh's faces are drawn as (two a quad; faces of other
// corner counts are not drawn).
std::size_t nbTriangles(const MeshLu &lu);
// The bytes of the mesh's face arrays (corners, texture coordinates,
// normals, corner counts), and those of its versions.
std::size_t octetsFaces(const MeshLu &lu);
std::size_t octetsNiveau(const NiveauMesh &niveau);
std::size_t octetsNiveaux(const std::vector<NiveauMesh> &niveaux);

// The versions of a read mesh (resultat Ok), on up to nbFils threads; none
// when it has at most 'seuil' triangles. No version aims at fewer than
// 'plancher' triangles (the fuzzer lowers both to reach the simplifier
// with small files).
std::vector<NiveauMesh> construireNiveaux(const MeshLu &lu, int nbFils, std::size_t seuil = seuilTriangles,
                                          std::size_t plancher = plancherTriangles);

} // namespace niveauxmesh

#endif
