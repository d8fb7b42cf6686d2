#ifndef VORLANE_MESHLU_H
#define VORLANE_MESHLU_H

// What a mesh file gives an object: its faces, or why it was refused.

#include "etatfichier.h"

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Corner data of one face, as the drawing sends it: up to four corners.
using CoinsFace = std::array<std::array<float, 3>, 4>;   // positions
using CoordsFace = std::array<std::array<float, 2>, 4>;  // texture coordinates
using NormaleFace = std::array<float, 3>;

// Why a mesh file was refused: the line at fault (1-based; 0 when the fault
// is the file as a whole: it cannot be opened, or it lacks faces, vertices
// or, for a UV map, texture coordinates) and the reason, in French. Empty
// after a successful load. numeroErreur is the number of the ERREUR line
// the loader wrote (3, 4 or 5; 0 after a successful load).
struct DiagnosticMesh
{
    int ligne = 0;
    QString raison;
    int numeroErreur = 0;
};

// A material the faces name ("usemtl name"): its name, the rest of the line,
// and the line of the first "usemtl" that names it (from 1).
struct MateriauMesh
{
    QString nom;
    int ligne = 0;
};

// From face premiereFace on (up to the next run), the faces take the
// material numbered 'materiau' in MeshLu::materiaux; -1: none (the faces
// before any "usemtl").
struct PlageMateriau
{
    int premiereFace = 0;
    int materiau = -1;
};

// How faces are cut into triangles, for the drawing and for the versions
// below: a face of 3 corners is one triangle, a face of 4 the triangles of
// corners (0, 1, 2) and (0, 2, 3); a face of any other count has none.
namespace triangulation {
inline int nbTriangles(int nbCoins)
{
    return nbCoins == 3 ? 1 : nbCoins == 4 ? 2 : 0;
}
inline constexpr int coins[2][3] = {{0, 1, 2}, {0, 2, 3}};
} // namespace triangulation

// A simplified version of a heavy mesh's faces, made when it is read (see
// src/loaders/niveauxmesh.h; which one a view draws: src/world/niveaudetail.h).
// Its triangles are made of the reading's own corners, so each keeps its
// position and texture coordinates as read; corner c is corner c % 4 of face
// c / 4 (MeshLu::sommetsFaces, coordTextureFaces), and a triangle takes the
// normal of the face of its first corner, as a face takes that of its first
// corner.
struct NiveauMesh
{
    // Three corners a triangle.
    std::vector<std::uint32_t> coins;
    // With material runs (MeshLu::plagesMateriaux), the version keeps each
    // run, in order: run r is the triangles from premiersTriangles[r] to the
    // next run's first (the last: to the end). Empty when the mesh has none.
    std::vector<std::uint32_t> premiersTriangles;
    // How far, in the mesh's own units, the version's surface may stand from
    // the mesh's: at most this, as the simplifier measures it.
    float erreur = 0.0f;

    std::size_t nbTriangles() const { return coins.size() / 3; }
};

// What the mesh loader reads from one file (the OBJ subset of the world files).
struct MeshLu
{
    enum Resultat {
        Ok,               // the file was read completely
        NonOuvert,        // the file cannot be opened (ERREUR 03)
        FormatIncorrect,  // no face, no vertex, or an ill-formed line (ERREUR 04)
        SansCoordTexture  // UV map asked for and no texture coordinates (ERREUR 05)
    };

    Resultat resultat = NonOuvert;
    // The faces stored: a face line of more than four corners is stored as
    // several faces of three or four corners (see chargeurmesh.cpp), so
    // nbFaces and nbSommetsFace count those.
    int nbFaces = 0;
    int nbSommets = 0;
    int nbCoordTexture = 0;
    int nbNormales = 0;
    bool possedeNormales = false;
    std::vector<int> nbSommetsFace;
    // Filled only when resultat is Ok.
    std::vector<CoinsFace> sommetsFaces;
    std::vector<CoordsFace> coordTextureFaces;
    std::vector<NormaleFace> normalesFaces;
    // The materials the faces name, in the order of their first "usemtl",
    // and the runs of faces of each, in the order of the faces; both empty
    // when the file has no "usemtl" line. Filled only when resultat is Ok.
    std::vector<MateriauMesh> materiaux;
    std::vector<PlageMateriau> plagesMateriaux;
    // A heavy mesh's simplified versions, coarser and coarser, their errors
    // growing; empty for a mesh under the threshold (see niveauxmesh.h).
    // Filled only when resultat is Ok.
    std::vector<NiveauMesh> niveaux;
    // Set when resultat is not Ok: the line at fault and why.
    DiagnosticMesh diagnostic;
    // The file's state just before it was read, and whether the reading is
    // its whole content (false: the file changed while it was read).
    EtatFichier etatLu;
    bool lectureStable = true;
};

#endif
