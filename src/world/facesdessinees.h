#ifndef VORLANE_FACESDESSINEES_H
#define VORLANE_FACESDESSINEES_H

// The faces of an object's mesh that the views draw, for drawing and picking
// alike. No OpenGL.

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

// The triangles a face of nbCoins corners is drawn as: a triangle, a quad as
// two; faces of other sizes are not drawn.
inline int nbTrianglesFace(int nbCoins)
{
    return nbCoins == 3 ? 1 : nbCoins == 4 ? 2 : 0;
}

// The corners of those triangles: (c0, c1, c2), then (c0, c2, c3) for a quad.
inline constexpr int coinsTriangles[2][3] = {{0, 1, 2}, {0, 2, 3}};

#endif
