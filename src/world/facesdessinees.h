#ifndef VORLANE_FACESDESSINEES_H
#define VORLANE_FACESDESSINEES_H

// The faces of an object's mesh that the views draw, for drawing and picking
// alike. No OpenGL.

#include "meshlu.h"
#include "objet.h"

#include <algorithm>
#include <cstddef>

// The faces that can be drawn: never more than every array the drawing
// reads holds (the texture coordinates only with a UV map).
inline std::size_t nbFacesDessinees(const Objet &o)
{
    std::size_t n = std::min({static_cast<std::size_t>(std::max(o.getNbFaces(), 0)), o.getNbSommetsFace().size(),
                              o.getSommetsFaces().size(), o.getNormalesFaces().size()});
    if (o.getIsTextureUVmap())
        n = std::min(n, o.getCoordTextureFaces().size());
    return n;
}

// The triangles a face of nbCoins corners is drawn as, and their corners:
// the one cut of faces into triangles (meshlu.h), which the simplified
// versions of heavy meshes follow too.
inline int nbTrianglesFace(int nbCoins)
{
    return triangulation::nbTriangles(nbCoins);
}
inline constexpr const int (&coinsTriangles)[2][3] = triangulation::coins;

// The corners of a face that its triangles use: all of them, or none for a
// face that is not drawn.
inline int nbCoinsDessines(int nbCoins)
{
    return nbTrianglesFace(nbCoins) > 0 ? nbCoins : 0;
}

#endif
