/*
 * Arithmetic on three-component vectors, built in layers. The compound operators compute and
 * round, and the binary ones apply them to a copy of the left operand, so both forms give the same
 * result. Normalising and the distance to a line rest in turn on the norm, the division and the
 * cross product.
 */
#include "vecteur.h"

#include <cmath>

namespace {
inline float arrondi(double v) { return static_cast<float>(v); }
}

Vecteur::Vecteur(const Vecteur &a, const Vecteur &b)
    : x(arrondi(double(b.x) - a.x)), y(arrondi(double(b.y) - a.y)), z(arrondi(double(b.z) - a.z))
{
}

Vecteur &Vecteur::operator+=(const Vecteur &v)
{
    x = arrondi(double(x) + v.x);
    y = arrondi(double(y) + v.y);
    z = arrondi(double(z) + v.z);
    return *this;
}

Vecteur &Vecteur::operator-=(const Vecteur &v)
{
    x = arrondi(double(x) - v.x);
    y = arrondi(double(y) - v.y);
    z = arrondi(double(z) - v.z);
    return *this;
}

Vecteur Vecteur::operator+(const Vecteur &v) const
{
    Vecteur r(*this);
    r += v;
    return r;
}

Vecteur Vecteur::operator-(const Vecteur &v) const
{
    Vecteur r(*this);
    r -= v;
    return r;
}

Vecteur &Vecteur::operator+=(float s)
{
    x = arrondi(double(x) + s);
    y = arrondi(double(y) + s);
    z = arrondi(double(z) + s);
    return *this;
}

Vecteur &Vecteur::operator-=(float s)
{
    x = arrondi(double(x) - s);
    y = arrondi(double(y) - s);
    z = arrondi(double(z) - s);
    return *this;
}

Vecteur &Vecteur::operator*=(float s)
{
    x = arrondi(double(x) * s);
    y = arrondi(double(y) * s);
    z = arrondi(double(z) * s);
    return *this;
}

Vecteur &Vecteur::operator/=(float s)
{
    x = arrondi(double(x) / s);
    y = arrondi(double(y) / s);
    z = arrondi(double(z) / s);
    return *this;
}

Vecteur Vecteur::operator*(float s) const
{
    Vecteur r(*this);
    r *= s;
    return r;
}

Vecteur Vecteur::operator/(float s) const
{
    Vecteur r(*this);
    r /= s;
    return r;
}

Vecteur operator*(float s, const Vecteur &v)
{
    return v * s;
}

Vecteur Vecteur::produitVectoriel(const Vecteur &b) const
{
    // Both products and their difference stay in double; one rounding each.
    return Vecteur(arrondi(double(y) * b.z - double(z) * b.y),
                   arrondi(double(z) * b.x - double(x) * b.z),
                   arrondi(double(x) * b.y - double(y) * b.x));
}

float Vecteur::norme() const
{
    // The squares are summed in double, so large floats do not overflow before the root: (3, 4, 0)
    // gives 25, then 5.
    const double somme = double(x) * x + double(y) * y;
    return arrondi(std::sqrt(somme + double(z) * z));
}

Vecteur &Vecteur::normaliser()
{
    // Taken before the division overwrites the components. A zero vector has norm 0, and 0 / 0
    // leaves NaN in them.
    const float n = norme();
    *this /= n;
    return *this;
}

float Vecteur::distanceDroite(const Vecteur &a, const Vecteur &p) const
{
    // Cross product length over direction length, so the direction need not be a unit vector:
    // along (2, 0, 0) through the origin, (5, 3, 0) gives (0, 0, 6), and 6 / 2 = 3.
    const Vecteur w = p - a;
    const Vecteur c = produitVectoriel(w);
    return arrondi(double(c.norme()) / norme());
}
