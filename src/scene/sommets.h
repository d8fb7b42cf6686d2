#ifndef VORLANE_SOMMETS_H
#define VORLANE_SOMMETS_H

// The arrays the views draw an object's mesh from, made on the CPU: every
// face the drawing sends (triangles, and quads as two triangles, no more
// than the mesh's arrays hold) as corners of texture coordinates, normal
// and position, with three indices a triangle; grouped by material when the
// object's texture is a material library. Both ways of drawing (face by
// face, and from the arrays) go through parcourirTriangles, so they send the
// same numbers. No OpenGL: the views upload them.

#include "elagage.h"
#include "facesdessinees.h"
#include "objet.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <vector>

// Texture coordinates of a face's corners when the picture is repeated over
// the face, in units of (repeatTextX, repeatTextY): corner k of the face, and
// so corner coinsTriangles[t][k] of its triangle t.
inline constexpr int repetitionCoins[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// One corner as a vertex buffer holds it (GL_T2F_N3F_V3F): texture coordinates,
// the face's normal, position.
struct SommetGL
{
    float s, t;
    float nx, ny, nz;
    float x, y, z;
};
static_assert(sizeof(SommetGL) == 8 * sizeof(float), "sommets serrés dans le tampon");

// The corners of an object's faces as the drawing sends them.
struct CoinsObjet
{
    explicit CoinsObjet(const Objet &o)
        : sommets(o.getSommetsFaces()), coords(o.getCoordTextureFaces()), normales(o.getNormalesFaces()),
          uv(o.getIsTextureUVmap()), rx(o.getRepeatTextX()), ry(o.getRepeatTextY())
    {
    }

    // Corner c of face 'face', with the normal given: the face's texture
    // coordinates with a UV map, the picture repeated otherwise.
    void remplir(SommetGL &v, std::size_t face, int c, const NormaleFace &normale) const
    {
        if (uv) {
            v.s = coords[face][c][0];
            v.t = coords[face][c][1];
        } else {
            v.s = static_cast<float>(repetitionCoins[c][0] * rx);
            v.t = static_cast<float>(repetitionCoins[c][1] * ry);
        }
        v.nx = normale[0];
        v.ny = normale[1];
        v.nz = normale[2];
        v.x = sommets[face][c][0];
        v.y = sommets[face][c][1];
        v.z = sommets[face][c][2];
    }

    const std::vector<CoinsFace> &sommets;
    const std::vector<CoordsFace> &coords;
    const std::vector<NormaleFace> &normales;
    const bool uv;
    const double rx;
    const double ry;
};

// Calls triangle(const SommetGL (&)[3]) for every triangle of the faces
// [debut, fin) of the object (no further than the faces that can be drawn),
// in the order they are drawn. Both ways of drawing go through here, so
// they send the same numbers.
template <typename Triangle>
void parcourirTriangles(const Objet &o, std::size_t debut, std::size_t fin, Triangle triangle)
{
    const std::size_t n = std::min(fin, nbFacesDessinees(o));
    const std::vector<int> &nbCoinsFaces = o.getNbSommetsFace();
    const CoinsObjet coins(o);
    SommetGL tri[3];
    for (std::size_t i = debut; i < n; ++i) {
        const int nbTriangles = nbTrianglesFace(nbCoinsFaces[i]);
        for (int t = 0; t < nbTriangles; ++t) {
            for (int k = 0; k < 3; ++k)
                coins.remplir(tri[k], i, coinsTriangles[t][k], coins.normales[i]);
            triangle(tri);
        }
    }
}

template <typename Triangle> inline void parcourirTriangles(const Objet &o, Triangle triangle)
{
    parcourirTriangles(o, 0, nbFacesDessinees(o), triangle);
}

// The number of vertices the triangles of the faces [debut, fin) make
// (three a triangle).
inline long long nbSommetsFaces(const Objet &o, std::size_t debut, std::size_t fin)
{
    const std::size_t n = std::min(fin, nbFacesDessinees(o));
    const std::vector<int> &nbCoinsFaces = o.getNbSommetsFace();
    long long nb = 0;
    for (std::size_t i = debut; i < n; ++i)
        nb += 3 * nbTrianglesFace(nbCoinsFaces[i]);
    return nb;
}

// The number of vertices the object's triangles make, or -1 when that does
// not fit a GL count.
inline long long nbSommetsDessines(const Objet &o)
{
    const long long nb = nbSommetsFaces(o, 0, nbFacesDessinees(o));
    return nb <= INT_MAX ? nb : -1;
}

// A run of faces [debut, fin) of one material of the mesh (-1: none).
struct PlageFaces
{
    std::size_t debut;
    std::size_t fin;
    int materiau;
};

// Whether the object's faces are drawn grouped by material: its texture is a
// material library and its faces name materials.
inline bool parMateriaux(const Objet &o)
{
    return o.getParMateriaux() && !o.getPlagesMateriaux().empty();
}

// The runs of faces in the order the object draws them when grouped by
// material: the faces of no material first, then the faces of each material
// of the mesh in the order of its first "usemtl", each in file order. Empty
// when the object is not drawn by material.
inline std::vector<PlageFaces> plagesParMateriau(const Objet &o)
{
    std::vector<PlageFaces> plages;
    if (!parMateriaux(o))
        return plages;
    const std::vector<PlageMateriau> &runs = o.getPlagesMateriaux();
    const std::size_t n = nbFacesDessinees(o);
    const auto face = [n](int i) { return std::min(static_cast<std::size_t>(std::max(i, 0)), n); };
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const std::size_t debut = face(runs[i].premiereFace);
        const std::size_t fin = i + 1 < runs.size() ? face(runs[i + 1].premiereFace) : n;
        if (debut < fin)
            plages.push_back(PlageFaces{debut, fin, runs[i].materiau});
    }
    std::stable_sort(plages.begin(), plages.end(),
                     [](const PlageFaces &a, const PlageFaces &b) { return a.materiau < b.materiau; });
    return plages;
}

// Calls triangle(const SommetGL (&)[3]) for every triangle of the simplified
// version niveau (from 1: MeshLu::niveaux[niveau - 1]) from its triangle
// debut to fin, as parcourirTriangles would draw its corners: each corner
// with its face's position and texture coordinates, the triangle with the
// normal of the face of its first corner. A triangle naming a corner the
// object cannot draw is left out.
template <typename Triangle>
void parcourirTrianglesNiveau(const Objet &o, int niveau, std::size_t debut, std::size_t fin, Triangle triangle)
{
    const std::shared_ptr<const MeshLu> &lu = o.getMeshLu();
    if (!lu || niveau < 1 || static_cast<std::size_t>(niveau) > lu->niveaux.size())
        return;
    const std::vector<std::uint32_t> &coinsNiveau = lu->niveaux[static_cast<std::size_t>(niveau - 1)].coins;
    const std::size_t n = std::min(fin, coinsNiveau.size() / 3);
    const std::size_t nbFaces = nbFacesDessinees(o);
    const std::vector<int> &nbCoinsFaces = o.getNbSommetsFace();
    const CoinsObjet coins(o);
    SommetGL tri[3];
    for (std::size_t i = debut; i < n; ++i) {
        bool dessinable = true;
        for (int k = 0; k < 3 && dessinable; ++k) {
            const std::size_t coin = coinsNiveau[3 * i + std::size_t(k)];
            const std::size_t face = coin / 4;
            const int c = static_cast<int>(coin % 4);
            dessinable = face < nbFaces && c < nbCoinsDessines(nbCoinsFaces[face]);
            if (dessinable)
                coins.remplir(tri[k], face, c, coins.normales[coinsNiveau[3 * i] / 4]);
        }
        if (dessinable)
            triangle(tri);
    }
}

// The triangles of one reading of a mesh, drawn one way (see cleSommets):
// their vertices, and three indices into them a triangle, in the order the
// faces give them. A corner equal, bit for bit, to a corner of the triangle
// before it is stored once (the two triangles of a quad, the pairs a
// triangulated grid writes): the renderer then transforms and lights it
// once. (A large mesh's two halves are stored on two threads; the first
// triangle of the second half is then stored whole.)
struct SommetsDessin
{
    struct Liberer
    {
        void operator()(void *p) const { std::free(p); }
    };
    std::unique_ptr<SommetGL, Liberer> sommets;
    std::unique_ptr<unsigned int, Liberer> indices;
    int nbSommets = 0;
    int nbIndices = 0;
    // Drawn grouped by material: the indices [premier, premier + nb) of each
    // material of the mesh (-1: none), each bound to its texture. Empty: all
    // the indices with the object's one texture.
    struct Groupe
    {
        int materiau;
        int premier;
        int nb;
    };
    std::vector<Groupe> groupes;
    // A heavy mesh (more than trianglesAmasMin triangles) is drawn in
    // pieces: its triangles (each material's apart) cut, in the order they
    // are drawn, into runs of trianglesParAmas, each with its box, so that a
    // view draws only the pieces it can see. The order is kept, so a mesh
    // drawn whole is drawn exactly as before (a hit object's translucent
    // triangles add up in that order); the faces a modelling tool writes
    // one after the other lie side by side, which keeps the boxes small.
    // The pieces then take the place of the groups, material by material
    // in the groups' order. Empty for a lighter mesh.
    struct Amas
    {
        int materiau;
        int premier;
        int nb;
        BoiteAlignee boite;
    };
    std::vector<Amas> amas;
    // The corner the faces sent one by one end on: its normal and texture
    // coordinates are left current after the drawing.
    SommetGL dernier{};
};

inline constexpr int trianglesParAmas = 16384;
inline constexpr int trianglesAmasMin = 4 * trianglesParAmas;

// Makes the arrays of the object's triangles, of the mesh itself (niveau 0)
// or of its simplified version 'niveau'; null when they cannot be made (too
// many corners for a GL count, or no memory): the faces of the mesh are then
// sent one by one.
std::shared_ptr<const SommetsDessin> creerSommets(const Objet &o, int niveau = 0);

#endif
