// Picking: rays through a view's pixels, and what they meet of the world's
// objects as the views draw them.
#include "visee.h"

#include "boitealignee.h"
#include "facesdessinees.h"
#include "grille.h"
#include "monde.h"
#include "objet.h"
#include "placement.h"
#include "regles.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

using regles::pi;

// A triangle's determinant below this share of the product of its edges'
// and the direction's lengths: the ray runs in the triangle's plane.
constexpr double determinantMin = 1e-12;

// Three doubles: the geometry is done in double and rounded to float once.
struct D3
{
    double x = 0.0, y = 0.0, z = 0.0;
};

inline D3 d3(const Vecteur &v) { return {v.x, v.y, v.z}; }
inline Vecteur versVecteur(const D3 &v)
{
    return Vecteur(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
}
inline D3 plus(const D3 &a, const D3 &b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline D3 moins(const D3 &a, const D3 &b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline D3 fois(const D3 &a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double scalaire(const D3 &a, const D3 &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline D3 vectoriel(const D3 &a, const D3 &b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double longueur(const D3 &a) { return std::sqrt(scalaire(a, a)); }
inline bool fini(const D3 &a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); }

// A ray that can meet something: finite, with a direction that is not null.
inline bool rayonValide(const Rayon &r)
{
    const D3 d = d3(r.direction);
    return fini(d3(r.origine)) && fini(d) && longueur(d) > 0.0;
}

inline Vecteur coin(const CoinsFace &coins, int c) { return Vecteur(coins[c][0], coins[c][1], coins[c][2]); }

// Whether the object is drawn: visible, its mesh and its picture loaded.
inline bool estDessine(const Objet &o) { return o.getIsVisible() && o.estDessinable(); }

// The nearest face of the object's mesh the ray (in the object's frame)
// meets.
bool rayonFaces(const Objet &o, const Rayon &local, double &distance)
{
    const std::size_t n = nbFacesDessinees(o);
    const std::vector<int> &nbCoins = o.getNbSommetsFace();
    const std::vector<CoinsFace> &faces = o.getSommetsFaces();
    bool touche = false;
    for (std::size_t i = 0; i < n; ++i) {
        const int nb = nbCoinsDessines(nbCoins[i]);
        for (int t = 0; t + 2 < nb; ++t) {
            const int *c = coinsTriangles[t];
            double d = 0.0;
            if (rayonTriangle(local, coin(faces[i], c[0]), coin(faces[i], c[1]), coin(faces[i], c[2]), d) &&
                (!touche || d < distance)) {
                distance = d;
                touche = true;
            }
        }
    }
    return touche;
}

// A view's axes: the line of sight f, the right s and the up u (unit
// vectors, as gluLookAt makes them), and the half-height of the picture at
// one unit from the eye. False when the camera makes no picture.
struct AxesVue
{
    D3 oeil, f, s, u;
    double demiHauteur = 0.0;
};

bool axesVue(const CameraVue &camera, AxesVue &axes)
{
    const D3 oeil = d3(camera.oeil);
    const D3 vers = moins(d3(camera.cible), oeil);
    const D3 haut = d3(camera.haut);
    if (!fini(oeil) || !fini(vers) || !fini(haut) || camera.largeur <= 0 || camera.hauteur <= 0)
        return false;
    if (!(camera.champVertical > 0.0 && camera.champVertical < 180.0) ||
        !(camera.rapport > 0.0 && std::isfinite(camera.rapport)) || !std::isfinite(camera.proche))
        return false;
    const double lf = longueur(vers);
    if (!(lf > 0.0))
        return false;
    axes.f = fois(vers, 1.0 / lf);
    const D3 s = vectoriel(axes.f, haut);
    const double ls = longueur(s);
    if (!(ls > 0.0))
        return false;
    axes.s = fois(s, 1.0 / ls);
    axes.u = vectoriel(axes.s, axes.f);
    axes.oeil = oeil;
    axes.demiHauteur = std::tan(camera.champVertical * 0.5 * pi / 180.0);
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// An object's placement

PlacementObjet::PlacementObjet(const Objet &o)
{
    const Matrice4 m = matricePlacement(placementObjet(o));
    for (int l = 0; l < 3; ++l) {
        for (int k = 0; k < 3; ++k)
            rotation[l][k] = m[std::size_t(k * 4 + l)];
        translation[l] = m[std::size_t(12 + l)];
    }
}

Vecteur PlacementObjet::versMonde(const Vecteur &local) const
{
    const double v[3] = {local.x, local.y, local.z};
    double w[3];
    for (int l = 0; l < 3; ++l)
        w[l] = translation[l] + rotation[l][0] * v[0] + rotation[l][1] * v[1] + rotation[l][2] * v[2];
    return Vecteur(static_cast<float>(w[0]), static_cast<float>(w[1]), static_cast<float>(w[2]));
}

Rayon PlacementObjet::versObjet(const Rayon &rayon) const
{
    // The inverse of a turn is its transpose; lengths, hence distances
    // along the ray, are kept.
    const double o[3] = {double(rayon.origine.x) - translation[0], double(rayon.origine.y) - translation[1],
                         double(rayon.origine.z) - translation[2]};
    const double d[3] = {rayon.direction.x, rayon.direction.y, rayon.direction.z};
    double lo[3], ld[3];
    for (int k = 0; k < 3; ++k) {
        lo[k] = rotation[0][k] * o[0] + rotation[1][k] * o[1] + rotation[2][k] * o[2];
        ld[k] = rotation[0][k] * d[0] + rotation[1][k] * d[1] + rotation[2][k] * d[2];
    }
    return {versVecteur({lo[0], lo[1], lo[2]}), versVecteur({ld[0], ld[1], ld[2]})};
}

// ---------------------------------------------------------------------------
// What a ray meets

// Möller–Trumbore, in double; every test is written so that a NaN fails it.
bool rayonTriangle(const Rayon &rayon, const Vecteur &a, const Vecteur &b, const Vecteur &c, double &distance)
{
    const D3 o = d3(rayon.origine), d = d3(rayon.direction);
    const D3 pa = d3(a);
    const D3 e1 = moins(d3(b), pa), e2 = moins(d3(c), pa);
    // 1. The ray's direction against the triangle's plane.
    const D3 p = vectoriel(d, e2);
    const double det = scalaire(e1, p);
    const double echelle = longueur(e1) * longueur(e2) * longueur(d);
    if (!(std::fabs(det) > determinantMin * echelle))
        return false;
    const double inverse = 1.0 / det;
    // 2. The barycentric coordinates of the crossing, edges included.
    const D3 s = moins(o, pa);
    const double u = scalaire(s, p) * inverse;
    if (!(u >= 0.0 && u <= 1.0))
        return false;
    const D3 q = vectoriel(s, e1);
    const double v = scalaire(d, q) * inverse;
    if (!(v >= 0.0 && u + v <= 1.0))
        return false;
    // 3. In front of the origin.
    const double t = scalaire(e2, q) * inverse;
    if (!(t >= 0.0 && std::isfinite(t)))
        return false;
    distance = t;
    return true;
}

bool rayonBoite(const Rayon &rayon, const Vecteur &min, const Vecteur &max, double &distance)
{
    if (!rayonValide(rayon))
        return false;
    const double o[3] = {rayon.origine.x, rayon.origine.y, rayon.origine.z};
    const double d[3] = {rayon.direction.x, rayon.direction.y, rayon.direction.z};
    const double a[3] = {min.x, min.y, min.z};
    const double b[3] = {max.x, max.y, max.z};
    double entree = -std::numeric_limits<double>::infinity();
    double sortie = std::numeric_limits<double>::infinity();
    for (int k = 0; k < 3; ++k) {
        const double bas = std::min(a[k], b[k]), haut = std::max(a[k], b[k]);
        if (!(bas <= haut))
            return false;  // a NaN corner
        if (d[k] == 0.0) {
            if (!(o[k] >= bas && o[k] <= haut))
                return false;
            continue;
        }
        double t1 = (bas - o[k]) / d[k], t2 = (haut - o[k]) / d[k];
        if (t1 > t2)
            std::swap(t1, t2);
        entree = std::max(entree, t1);
        sortie = std::min(sortie, t2);
    }
    if (!(entree <= sortie && sortie >= 0.0))
        return false;
    distance = entree >= 0.0 ? entree : sortie;
    return std::isfinite(distance);
}

bool rayonObjet(const Objet &o, const Rayon &rayon, ModeVisee mode, double &distance)
{
    if (!rayonValide(rayon))
        return false;
    // 1. A drawn object: its faces, turned and placed as drawn (the ray
    //    brought into the object's frame instead, which keeps distances).
    if (estDessine(o))
        return rayonFaces(o, PlacementObjet(o).versObjet(rayon), distance);
    // 2. In edit mode, one that is not drawn: the collision box drawn for it.
    if (mode == ModeVisee::Edition && o.getPossedeCollisionBox()) {
        const Vecteur debut = o.getPosition();
        return rayonBoite(rayon, debut, debut + o.getDiagCollisionBox(), distance);
    }
    return false;
}

int objetSousRayon(const Objet *const *objets, int nbObjets, const Rayon &rayon, ModeVisee mode,
                   GrilleObjets *grille)
{
    if (!objets || !rayonValide(rayon))
        return -1;
    int plusProche = -1;
    double distanceMin = 0.0;
    const auto essai = [&](int i) {
        const Objet *o = objets[i];
        if (!o || (i == regles::indiceProjectile && !o->getIsVisible()))
            return;
        double d = 0.0;
        if (rayonObjet(*o, rayon, mode, d) && (plusProche < 0 || d < distanceMin)) {
            plusProche = i;
            distanceMin = d;
        }
    };
    if (grille)
        grille->suivre(objets, nbObjets);
    if (const std::vector<int> *places = grille ? grille->candidatsRayon(rayon) : nullptr) {
        for (int i : *places)
            if (i < nbObjets)
                essai(i);
    } else {
        for (int i = 0; i < nbObjets; ++i)
            essai(i);
    }
    return plusProche;
}

int objetSousRayon(const Monde &monde, const Vecteur &origine, const Vecteur &direction, ModeVisee mode)
{
    const std::vector<Objet *> liste = monde.liste();
    return objetSousRayon(liste.data(), static_cast<int>(liste.size()), {origine, direction}, mode,
                          &monde.grille());
}

// ---------------------------------------------------------------------------
// Pixels and rays

// 1. The pixel point in normalised device coordinates (y upwards).
// 2. Its line of sight: one unit along the view, then across by the
//    picture's half-size at one unit; it crosses the near plane at
//    'proche' times that vector from the eye.
Rayon rayonPixel(const CameraVue &camera, double x, double y)
{
    AxesVue axes;
    if (!axesVue(camera, axes) || !std::isfinite(x) || !std::isfinite(y))
        return {camera.oeil, Vecteur()};
    // 1.
    const double xn = 2.0 * x / camera.largeur - 1.0;
    const double yn = 1.0 - 2.0 * y / camera.hauteur;
    // 2.
    const D3 vue = plus(axes.f, plus(fois(axes.s, xn * axes.demiHauteur * camera.rapport),
                                     fois(axes.u, yn * axes.demiHauteur)));
    return {versVecteur(plus(axes.oeil, fois(vue, camera.proche))), versVecteur(fois(vue, 1.0 / longueur(vue)))};
}

bool projeterPoint(const CameraVue &camera, const Vecteur &point, double &x, double &y)
{
    AxesVue axes;
    if (!axesVue(camera, axes))
        return false;
    const D3 v = moins(d3(point), axes.oeil);
    const double profondeur = scalaire(v, axes.f);
    if (!(profondeur > 0.0))
        return false;
    const double xn = scalaire(v, axes.s) / (profondeur * axes.demiHauteur * camera.rapport);
    const double yn = scalaire(v, axes.u) / (profondeur * axes.demiHauteur);
    x = (xn + 1.0) * 0.5 * camera.largeur;
    y = (1.0 - yn) * 0.5 * camera.hauteur;
    return std::isfinite(x) && std::isfinite(y);
}

bool pointSurPlan(const Rayon &rayon, double hauteur, Vecteur &point)
{
    if (!rayonValide(rayon) || !std::isfinite(hauteur))
        return false;
    const double dz = rayon.direction.z;
    if (dz == 0.0)
        return false;
    const double t = (hauteur - double(rayon.origine.z)) / dz;
    if (!(t >= 0.0))
        return false;
    D3 p = plus(d3(rayon.origine), fois(d3(rayon.direction), t));
    p.z = hauteur;
    if (!fini(p))
        return false;
    point = versVecteur(p);
    return true;
}

bool etendueMesh(const Objet &o, Vecteur &min, Vecteur &max)
{
    const PlacementObjet placement(o);
    const std::size_t n = nbFacesDessinees(o);
    const std::vector<int> &nbCoins = o.getNbSommetsFace();
    const std::vector<CoinsFace> &faces = o.getSommetsFaces();
    BoiteAlignee boite;
    for (std::size_t i = 0; i < n; ++i) {
        const int nb = nbCoinsDessines(nbCoins[i]);
        for (int c = 0; c < nb && boite.finie; ++c)
            boite.ajouter(placement.versMonde(coin(faces[i], c)));
    }
    min = boite.min;
    max = boite.max;
    return !boite.vide && boite.finie;
}
