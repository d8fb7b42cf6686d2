// The views' cameras and the matrices GLU makes of them.
#include "camerasvues.h"

#include "regles.h"

#include <cmath>

namespace {

Matrice4 identite()
{
    Matrice4 m{};
    m[0] = m[5] = m[10] = m[15] = 1.0;
    return m;
}

inline double &element(Matrice4 &m, int ligne, int colonne) { return m[std::size_t(colonne * 4 + ligne)]; }

} // namespace

CameraVue cameraVue(const Vecteur &oeil, const Vecteur &cible, int largeur, int hauteur)
{
    CameraVue camera;
    camera.oeil = oeil;
    camera.cible = cible;
    camera.largeur = largeur;
    camera.hauteur = hauteur;
    return camera;
}

CameraVue cameraJoueur(const Vecteur &positionJoueur, const Vecteur &cibleJoueur, int largeur, int hauteur)
{
    return cameraVue(regles::pointOeil(positionJoueur), cibleJoueur, largeur, hauteur);
}

namespace {

// gluPerspective's matrix; false (and the identity) when the camera makes
// no picture.
// 1. The cotangent of half the field, as GLU takes it (cosine over sine).
// 2. x and y scaled by it (x also by the ratio), z mapped from -near..-far
//    to -1..1, w = -z.
bool projection(const CameraVue &c, Matrice4 &m)
{
    // 1.
    const double demiChamp = c.champVertical / 2.0 * regles::pi / 180.0;
    const double sinus = std::sin(demiChamp);
    const double profondeur = c.loin - c.proche;
    if (!(sinus != 0.0 && profondeur != 0.0 && c.rapport != 0.0) || !std::isfinite(sinus * profondeur * c.rapport)) {
        m = identite();
        return false;
    }
    const double cotangente = std::cos(demiChamp) / sinus;
    // 2.
    m = Matrice4{};
    element(m, 0, 0) = cotangente / c.rapport;
    element(m, 1, 1) = cotangente;
    element(m, 2, 2) = -(c.loin + c.proche) / profondeur;
    element(m, 3, 2) = -1.0;
    element(m, 2, 3) = -2.0 * c.proche * c.loin / profondeur;
    return true;
}

// gluLookAt's matrix; false (and the identity) when the camera makes no
// picture.
// 1. The line of sight f (unit), the right s = f x up (unit), the true up
//    u = s x f.
// 2. The rows s, u, -f, then the eye moved to the origin.
bool regard(const CameraVue &c, Matrice4 &m)
{
    m = identite();
    // 1.
    const double v[3] = {double(c.cible.x) - c.oeil.x, double(c.cible.y) - c.oeil.y, double(c.cible.z) - c.oeil.z};
    const double h[3] = {c.haut.x, c.haut.y, c.haut.z};
    const double lf = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (!(lf > 0.0) || !std::isfinite(lf))
        return false;
    const double f[3] = {v[0] / lf, v[1] / lf, v[2] / lf};
    double s[3] = {f[1] * h[2] - f[2] * h[1], f[2] * h[0] - f[0] * h[2], f[0] * h[1] - f[1] * h[0]};
    const double ls = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
    if (!(ls > 0.0) || !std::isfinite(ls))
        return false;
    for (double &x : s)
        x /= ls;
    const double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
    // 2.
    const double oeil[3] = {c.oeil.x, c.oeil.y, c.oeil.z};
    for (int k = 0; k < 3; ++k) {
        element(m, 0, k) = s[k];
        element(m, 1, k) = u[k];
        element(m, 2, k) = -f[k];
    }
    for (int l = 0; l < 3; ++l)
        element(m, l, 3) = -(element(m, l, 0) * oeil[0] + element(m, l, 1) * oeil[1] + element(m, l, 2) * oeil[2]);
    return true;
}

} // namespace

Matrice4 matriceProjection(const CameraVue &c)
{
    Matrice4 m;
    projection(c, m);
    return m;
}

Matrice4 matriceRegard(const CameraVue &c)
{
    Matrice4 m;
    regard(c, m);
    return m;
}

bool matriceVue(const CameraVue &c, Matrice4 &vue)
{
    Matrice4 p, r;
    const bool valide = projection(c, p) && regard(c, r);
    vue = produit(p, r);
    return valide;
}

Matrice4 produit(const Matrice4 &a, const Matrice4 &b)
{
    Matrice4 m{};
    for (int colonne = 0; colonne < 4; ++colonne)
        for (int ligne = 0; ligne < 4; ++ligne) {
            double somme = 0.0;
            for (int k = 0; k < 4; ++k)
                somme += a[std::size_t(k * 4 + ligne)] * b[std::size_t(colonne * 4 + k)];
            m[std::size_t(colonne * 4 + ligne)] = somme;
        }
    return m;
}

Vecteur appliquer(const Matrice4 &m, const Vecteur &v, double &w)
{
    const double p[4] = {v.x, v.y, v.z, 1.0};
    double r[4];
    for (int ligne = 0; ligne < 4; ++ligne)
        r[ligne] = m[std::size_t(ligne)] * p[0] + m[std::size_t(4 + ligne)] * p[1] + m[std::size_t(8 + ligne)] * p[2] +
                   m[std::size_t(12 + ligne)] * p[3];
    w = r[3];
    return Vecteur(static_cast<float>(r[0]), static_cast<float>(r[1]), static_cast<float>(r[2]));
}
