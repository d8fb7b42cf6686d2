// Where the views put an object's mesh.
#include "placement.h"

#include "objet.h"
#include "regles.h"

#include <cmath>

namespace {

using regles::pi;

// The turn of 'degres' about axis 'axe', rows then columns.
void rotationAxe(int axe, double degres, double m[3][3])
{
    const double a = degres * pi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    // The two other axes follow in cyclic order, so the same four terms give a right-handed turn
    // about each axis. For axe 1, i is 2 and j is 0: -s lands in m[2][0] and s in m[0][2].
    const int i = (axe + 1) % 3, j = (axe + 2) % 3;
    for (int l = 0; l < 3; ++l)
        for (int k = 0; k < 3; ++k)
            m[l][k] = l == k ? 1.0 : 0.0;
    m[i][i] = c;
    m[i][j] = -s;
    m[j][i] = s;
    m[j][j] = c;
}

} // namespace

PlacementDessin placementObjet(const Objet &o, float enfoncement)
{
    PlacementDessin p;
    // 1.
    p.enfonce = o.getEstTouche();
    // An object that is not hit gets 0 whatever depth is passed, so matricePlacement can subtract
    // it without testing enfonce.
    p.enfoncement = p.enfonce ? double(enfoncement) : 0.0;
    // 2.
    p.position = o.getPosition();
    // 3.
    const Vecteur orientation = o.getOrientation();
    const float angles[3] = {orientation.x, orientation.y, orientation.z};
    // One step at most per axis, so three places are enough. Angles (0, 0, 90) leave nbTours at 1
    // and tours[0] at {2, 90.0}.
    for (int axe = 0; axe < 3; ++axe)
        if (angles[axe] != 0.0f)
            p.tours[p.nbTours++] = TourPlacement{axe, double(angles[axe])};
    return p;
}

PlacementDessin placementObjet(const Objet &o)
{
    return placementObjet(o, o.getEnfoncement());
}

Matrice4 matricePlacement(const PlacementDessin &p)
{
    // The turns in their order: R = R1 * R2 * R3.
    double r[3][3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
    for (int t = 0; t < p.nbTours; ++t) {
        double tour[3][3], produit[3][3];
        rotationAxe(p.tours[t].axe, p.tours[t].degres, tour);
        for (int l = 0; l < 3; ++l)
            for (int k = 0; k < 3; ++k)
                produit[l][k] = r[l][0] * tour[0][k] + r[l][1] * tour[1][k] + r[l][2] * tour[2][k];
        // The product is copied back only once complete, as its rows are computed from r.
        for (int l = 0; l < 3; ++l)
            for (int k = 0; k < 3; ++k)
                r[l][k] = produit[l][k];
    }
    Matrice4 m{};
    // Row l, column k goes to k * 4 + l: r[0][2] lands in m[8].
    for (int l = 0; l < 3; ++l)
        for (int k = 0; k < 3; ++k)
            m[std::size_t(k * 4 + l)] = r[l][k];
    m[12] = p.position.x;
    m[13] = p.position.y;
    m[14] = double(p.position.z) - p.enfoncement;
    m[15] = 1.0;
    return m;
}
