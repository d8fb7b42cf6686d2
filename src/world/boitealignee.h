#ifndef VORLANE_BOITEALIGNEE_H
#define VORLANE_BOITEALIGNEE_H

// An axis-aligned box grown point by point: the extent of a mesh, for
// picking's index and for the views' culling. No OpenGL.

#include "vecteur.h"

#include <algorithm>
#include <cmath>

// min..max on each axis. vide: no point at all (a mesh without faces);
// finie false: a point given was not a finite number, and the box says
// nothing (what it bounds is never left out).
struct BoiteAlignee
{
    Vecteur min;
    Vecteur max;
    bool vide = true;
    bool finie = true;

    // Grows the box to hold p.
    void ajouter(const Vecteur &p)
    {
        if (!(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)))
            finie = false;
        if (vide) {
            min = max = p;
            vide = false;
            return;
        }
        min = Vecteur(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
        max = Vecteur(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
    }
};

#endif
