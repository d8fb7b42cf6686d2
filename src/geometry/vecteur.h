#ifndef VORLANE_VECTEUR_H
#define VORLANE_VECTEUR_H

// Three single-precision floats: a point, a direction, an extent or a triple
// of angles. Every operation computes in double precision and rounds each
// stored component to float once.
class Vecteur
{
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vecteur() = default;
    Vecteur(float vx, float vy, float vz) : x(vx), y(vy), z(vz) {}
    // The vector going from point a to point b: b - a.
    Vecteur(const Vecteur &a, const Vecteur &b);
    Vecteur(const Vecteur &) = default;
    Vecteur &operator=(const Vecteur &) = default;

    Vecteur &operator+=(const Vecteur &v);
    Vecteur &operator-=(const Vecteur &v);
    Vecteur operator+(const Vecteur &v) const;
    Vecteur operator-(const Vecteur &v) const;

    // The scalar goes to every component.
    Vecteur &operator+=(float s);
    Vecteur &operator-=(float s);
    Vecteur &operator*=(float s);
    Vecteur &operator/=(float s);
    Vecteur operator*(float s) const;
    Vecteur operator/(float s) const;

    Vecteur produitVectoriel(const Vecteur &b) const;
    float norme() const;
    Vecteur &normaliser();
    // Distance of point p from the straight line through a along this vector.
    float distanceDroite(const Vecteur &a, const Vecteur &p) const;
};

Vecteur operator*(float s, const Vecteur &v);

#endif
