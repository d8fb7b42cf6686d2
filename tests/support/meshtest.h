#ifndef VORLANE_MESHTEST_H
#define VORLANE_MESHTEST_H

// Meshes made in memory by the tests, as the loader stores them.
#include "meshlu.h"

#include <array>
#include <memory>

namespace meshtest {

// A box mesh [0,dx]x[0,dy]x[0,dz] of six quads, as the loader stores one.
inline std::shared_ptr<MeshLu> meshBoite(float dx, float dy, float dz)
{
    auto m = std::make_shared<MeshLu>();
    m->resultat = MeshLu::Ok;
    const auto face = [&](std::array<std::array<float, 3>, 4> coins, std::array<float, 3> normale) {
        m->sommetsFaces.push_back(coins);
        m->coordTextureFaces.push_back({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}});
        m->normalesFaces.push_back(normale);
        m->nbSommetsFace.push_back(4);
    };
    face({{{0, 0, 0}, {0, dy, 0}, {dx, dy, 0}, {dx, 0, 0}}}, {0, 0, -1});
    face({{{0, 0, dz}, {dx, 0, dz}, {dx, dy, dz}, {0, dy, dz}}}, {0, 0, 1});
    face({{{0, 0, 0}, {dx, 0, 0}, {dx, 0, dz}, {0, 0, dz}}}, {0, -1, 0});
    face({{{0, dy, 0}, {0, dy, dz}, {dx, dy, dz}, {dx, dy, 0}}}, {0, 1, 0});
    face({{{0, 0, 0}, {0, 0, dz}, {0, dy, dz}, {0, dy, 0}}}, {-1, 0, 0});
    face({{{dx, 0, 0}, {dx, dy, 0}, {dx, dy, dz}, {dx, 0, dz}}}, {1, 0, 0});
    m->nbFaces = 6;
    m->nbSommets = 8;
    m->nbCoordTexture = 4;
    m->nbNormales = 6;
    m->possedeNormales = true;
    return m;
}

} // namespace meshtest

#endif
