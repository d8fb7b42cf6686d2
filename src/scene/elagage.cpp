// What a view can see of the world (see elagage.h).
#include "elagage.h"

#include "facesdessinees.h"
#include "objet.h"

#include <algorithm>
#include <cmath>

namespace {

// How far beyond a plane of the frustum a corner must lie, as a share of
// its w, for the box to go: OpenGL clips in single precision, so a point
// this close to the plane is kept as if on it.
constexpr double margeRelative = 1e-4;

// Nothing farther than this from the eye, measured in the ground plane, can
// reach the picture: the frustum's corner rays leave the view axis at about
// 49 degrees, so they reach the far plane 1 / cos 49° ≈ 1.52 times its
// distance away.
constexpr double porteeVisible = 1.6 * camerasvues::planLointain;

inline double element(const Matrice4 &m, int ligne, int colonne)
{
    return m[std::size_t(colonne * 4 + ligne)];
}

} // namespace

BoiteAlignee boiteFaces(const Objet &o)
{
    BoiteAlignee boite;
    const std::size_t n = nbFacesDessinees(o);
    const std::vector<int> &nbCoins = o.getNbSommetsFace();
    const std::vector<CoinsFace> &faces = o.getSommetsFaces();
    for (std::size_t i = 0; i < n; ++i) {
        const int nb = nbCoinsDessines(nbCoins[i]);
        for (int c = 0; c < nb; ++c)
            boite.ajouter(Vecteur(faces[i][std::size_t(c)][0], faces[i][std::size_t(c)][1], faces[i][std::size_t(c)][2]));
    }
    return boite;
}

namespace {

// 1. The eight corners in clip coordinates (x, y, z, w).
// 2. Out when, for one of the six planes (-w <= x, x <= w, the same for y
//    and z), every corner lies beyond it and the margin. Written so that a
//    NaN keeps the box.
bool coinsHorsVue(const Matrice4 &m, const double (&mini)[3], const double (&maxi)[3])
{
    // 1.
    double coins[8][4];
    for (int k = 0; k < 8; ++k) {
        const double p[3] = {(k & 1) ? maxi[0] : mini[0], (k & 2) ? maxi[1] : mini[1], (k & 4) ? maxi[2] : mini[2]};
        for (int l = 0; l < 4; ++l)
            coins[k][l] = element(m, l, 0) * p[0] + element(m, l, 1) * p[1] + element(m, l, 2) * p[2] + element(m, l, 3);
    }
    // 2.
    for (int axe = 0; axe < 3; ++axe) {
        for (const double signe : {-1.0, 1.0}) {
            bool tousDehors = true;
            for (int k = 0; k < 8 && tousDehors; ++k) {
                const double w = coins[k][3];
                const double limite = w + margeRelative * std::abs(w);
                tousDehors = signe * coins[k][axe] > limite;
            }
            if (tousDehors)
                return true;
        }
    }
    return false;
}

} // namespace

bool horsVue(const Matrice4 &m, const BoiteAlignee &b)
{
    if (b.vide)
        return true;
    if (!b.finie)
        return false;
    return coinsHorsVue(m, {b.min.x, b.min.y, b.min.z}, {b.max.x, b.max.y, b.max.z});
}

double distanceBoite(const Vecteur &p, const BoiteAlignee &b)
{
    if (!b.finie || b.vide)
        return std::nan("");
    const auto ecart = [](double v, double lo, double hi) { return v < lo ? lo - v : v > hi ? v - hi : 0.0; };
    const double dx = ecart(p.x, b.min.x, b.max.x);
    const double dy = ecart(p.y, b.min.y, b.max.y);
    const double dz = ecart(p.z, b.min.z, b.max.z);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

BoiteAlignee boiteDansMonde(const Matrice4 &repere, const BoiteAlignee &b)
{
    BoiteAlignee monde;
    if (b.vide)
        return monde;
    for (int k = 0; k < 8; ++k) {
        const Vecteur coin((k & 1) ? b.max.x : b.min.x, (k & 2) ? b.max.y : b.min.y, (k & 4) ? b.max.z : b.min.z);
        double w = 1.0;
        monde.ajouter(appliquer(repere, coin, w));
    }
    monde.finie = monde.finie && b.finie;
    return monde;
}

// 1. The blocks within reach of the eye, on each axis.
// 2. Each of them, row after row, kept when the camera can see its tiles
//    (a flat box at height 0).
void blocsSolVisibles(int tailleX, int tailleY, const CameraVue &camera, bool elaguer, std::vector<BlocSol> &blocs)
{
    blocs.clear();
    const double ox = camera.oeil.x;
    const double oy = camera.oeil.y;
    // An eye that is not a point (never in play) sees nothing at all.
    if (tailleX < 0 || tailleY < 0 || !std::isfinite(ox) || !std::isfinite(oy))
        return;
    // 1.
    const auto premier = [](double centre) {
        return static_cast<long long>(std::max(std::floor((centre - porteeVisible) / tuilesParBloc), 0.0));
    };
    const auto dernier = [](double centre, int taille) {
        const double derniereTuile = std::min(std::ceil(centre + porteeVisible), static_cast<double>(taille));
        return static_cast<long long>(std::floor(derniereTuile / tuilesParBloc));
    };
    const long long bx0 = premier(ox), bx1 = dernier(ox, tailleX);
    const long long by0 = premier(oy), by1 = dernier(oy, tailleY);
    // 2.
    Matrice4 vue;
    const bool tester = elaguer && matriceVue(camera, vue);
    for (long long by = by0; by <= by1; ++by) {
        for (long long bx = bx0; bx <= bx1; ++bx) {
            BlocSol bloc;
            bloc.bx = static_cast<int>(bx);
            bloc.by = static_cast<int>(by);
            bloc.iMin = bx * tuilesParBloc;
            bloc.iMax = std::min<long long>(bloc.iMin + tuilesParBloc - 1, tailleX);
            bloc.jMin = by * tuilesParBloc;
            bloc.jMax = std::min<long long>(bloc.jMin + tuilesParBloc - 1, tailleY);
            if (tester && coinsHorsVue(vue, {double(bloc.iMin), double(bloc.jMin), 0.0},
                                       {double(bloc.iMax + 1), double(bloc.jMax + 1), 0.0}))
                continue;
            blocs.push_back(bloc);
        }
    }
}
