// The spatial index: the objects' footprints on the ground listed in a
// uniform grid, kept up with the list and with the objects' changes.
#include "grille.h"

#include "objet.h"
#include "visee.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The cells' side is the largest of three:
// - the typical object's size (the median of the footprints' larger
//   sides), so that most objects are listed in one to four cells;
// - the side that gives objetsParCellule objects a cell on average over the
//   world's extent, so that the grid holds about as many cells as objects
//   however thinly they are spread;
// - coteMin: below the player's own width (2 units in the sample world) a
//   scan only reads more cells for the same objects.
constexpr double objetsParCellule = 1.0;
constexpr double coteMin = 1.0;
// No more cells than this along an axis: a world spread along a line keeps
// a grid of bounded size.
constexpr int cellulesMaxParAxe = 256;
// An object covering more cells than this (a ground plate, a wall round the
// world) is tested by every scan instead: listing it everywhere would cost
// more than testing it once.
constexpr int cellulesMaxParObjet = 64;
// Beyond this many objects changed at once, the grid is sorted again from
// scratch (which also fits it to a world whose extent changed) rather than
// object by object.
constexpr int replacementsMax = 64;
// Footprints and scans are widened by this much, plus a share of their
// coordinates: picking tests the ray in the object's own frame, rounded to
// float, so where it meets a face may differ from the world's ray by the
// last bits of the coordinates.
constexpr double margeAbsolue = 1e-3;
constexpr double margeRelative = 1e-5;

constexpr double infini = std::numeric_limits<double>::infinity();

inline double margePour(double a, double b, double c, double d)
{
    return margeAbsolue + margeRelative * std::max({std::fabs(a), std::fabs(b), std::fabs(c), std::fabs(d)});
}

// Puts i into a sorted list of places, keeping it sorted.
inline void insererTrie(std::vector<int> &v, int i)
{
    if (v.empty() || v.back() < i)
        v.push_back(i);
    else
        v.insert(std::lower_bound(v.begin(), v.end(), i), i);
}

inline void retirerTrie(std::vector<int> &v, int i)
{
    const auto it = std::lower_bound(v.begin(), v.end(), i);
    if (it != v.end() && *it == i)
        v.erase(it);
}

} // namespace

// ---------------------------------------------------------------------------
// Footprints and cells

// A box spans position .. position + taille on each axis, whichever the
// sign of taille (the overlap test takes it so: see collisionBoites).
GrilleObjets::Emprise GrilleObjets::emprise(const Objet *o, Couche couche)
{
    Emprise e;
    if (!o)
        return e;
    // 1. The collision box, in double as the overlap test adds it.
    const Vecteur p = o->getPosition(), d = o->getDiagCollisionBox();
    const double ax = p.x, bx = double(p.x) + d.x, ay = p.y, by = double(p.y) + d.y;
    e.vide = false;
    // Tested before min and max, which would drop a NaN.
    e.finie = std::isfinite(ax) && std::isfinite(bx) && std::isfinite(ay) && std::isfinite(by);
    e.x0 = std::min(ax, bx);
    e.x1 = std::max(ax, bx);
    e.y0 = std::min(ay, by);
    e.y1 = std::max(ay, by);
    if (couche == Boites || !e.finie)
        return e;
    // 2. For the rays, besides: the faces turned and placed as drawn. Faces
    //    whose extent cannot be taken (a corner not finite) may still be
    //    met by their finite part: every ray tests the object.
    Vecteur min, max;
    if (etendueMesh(*o, min, max)) {
        e.x0 = std::min(e.x0, double(min.x));
        e.y0 = std::min(e.y0, double(min.y));
        e.x1 = std::max(e.x1, double(max.x));
        e.y1 = std::max(e.y1, double(max.y));
    } else if (!o->getSommetsFaces().empty()) {
        e.finie = false;
    }
    return e;
}

int GrilleObjets::colonne(double x) const
{
    const double c = std::floor((x - origineX) / cote);
    if (!(c >= 0.0))
        return 0;
    return c >= colonnes ? colonnes - 1 : static_cast<int>(c);
}

int GrilleObjets::ligne(double y) const
{
    const double l = std::floor((y - origineY) / cote);
    if (!(l >= 0.0))
        return 0;
    return l >= lignes ? lignes - 1 : static_cast<int>(l);
}

GrilleObjets::Cases GrilleObjets::casesDe(const Emprise &e) const
{
    Cases c;
    if (e.vide)
        return c;
    if (!e.finie) {
        c.partout = true;
        return c;
    }
    const double m = margePour(e.x0, e.x1, e.y0, e.y1);
    c.x0 = colonne(e.x0 - m);
    c.x1 = colonne(e.x1 + m);
    c.y0 = ligne(e.y0 - m);
    c.y1 = ligne(e.y1 + m);
    if ((c.x1 - c.x0 + 1) * (c.y1 - c.y0 + 1) > cellulesMaxParObjet)
        c = Cases{0, 0, -1, -1, true};
    return c;
}

void GrilleObjets::placer(int indice, Couche couche, const Emprise &e)
{
    Cases &c = places[static_cast<std::size_t>(indice)].cases[couche];
    c = casesDe(e);
    if (c.partout) {
        insererTrie(partout[couche], indice);
        return;
    }
    for (int y = c.y0; y <= c.y1; ++y)
        for (int x = c.x0; x <= c.x1; ++x)
            insererTrie(cellule(couche, x, y), indice);
}

void GrilleObjets::retirer(int indice, Couche couche)
{
    const Cases &c = places[static_cast<std::size_t>(indice)].cases[couche];
    if (c.partout) {
        retirerTrie(partout[couche], indice);
        return;
    }
    for (int y = c.y0; y <= c.y1; ++y)
        for (int x = c.x0; x <= c.x1; ++x)
            retirerTrie(cellule(couche, x, y), indice);
}

// ---------------------------------------------------------------------------
// Following the world

// 1. The footprints of every object, and the extent of the finite ones.
// 2. The cells' side (see the constants above) and their number.
// 3. Every object in its cells, in the list's order.
void GrilleObjets::reconstruire(const Objet *const *objets, int nbObjets)
{
    vu = Objet::dernierePlacement();
    ++reconstructions;
    construite = true;
    const std::size_t n = static_cast<std::size_t>(std::max(nbObjets, 0));
    places.assign(n, Place());
    // 1.
    std::vector<Emprise> emprises(n * nbCouches);
    std::vector<double> tailles;
    tailles.reserve(n);
    double x0 = infini, y0 = infini, x1 = -infini, y1 = -infini;
    for (std::size_t i = 0; i < n; ++i) {
        const Objet *o = objets ? objets[i] : nullptr;
        places[i].objet = o;
        places[i].version = o ? o->getVersionPlacement() : 0;
        for (int c = 0; c < nbCouches; ++c) {
            const Emprise e = emprise(o, Couche(c));
            emprises[i * nbCouches + std::size_t(c)] = e;
            if (e.vide || !e.finie)
                continue;
            x0 = std::min(x0, e.x0);
            y0 = std::min(y0, e.y0);
            x1 = std::max(x1, e.x1);
            y1 = std::max(y1, e.y1);
            if (c == Vues)
                tailles.push_back(std::max(e.x1 - e.x0, e.y1 - e.y0));
        }
    }
    // 2.
    if (tailles.empty()) {
        x0 = y0 = x1 = y1 = 0.0;
    }
    double typique = 0.0;
    if (!tailles.empty()) {
        std::nth_element(tailles.begin(), tailles.begin() + std::ptrdiff_t(tailles.size() / 2), tailles.end());
        typique = tailles[tailles.size() / 2];
    }
    const double largeur = x1 - x0, hauteur = y1 - y0;
    const double parDensite =
        tailles.empty() ? 0.0 : std::sqrt(largeur * hauteur / (double(tailles.size()) * objetsParCellule));
    cote = std::max({typique, parDensite, largeur / cellulesMaxParAxe, hauteur / cellulesMaxParAxe, coteMin});
    if (!std::isfinite(cote))
        cote = std::numeric_limits<double>::max();
    origineX = x0;
    origineY = y0;
    colonnes = std::clamp(static_cast<int>(std::min(std::ceil(largeur / cote), double(cellulesMaxParAxe))), 1,
                          cellulesMaxParAxe);
    lignes = std::clamp(static_cast<int>(std::min(std::ceil(hauteur / cote), double(cellulesMaxParAxe))), 1,
                        cellulesMaxParAxe);
    marge = margePour(x0, x1, y0, y1);
    // 3.
    for (int c = 0; c < nbCouches; ++c) {
        cellules[c].assign(static_cast<std::size_t>(colonnes) * static_cast<std::size_t>(lignes), {});
        partout[c].clear();
    }
    for (std::size_t i = 0; i < n; ++i)
        for (int c = 0; c < nbCouches; ++c)
            placer(static_cast<int>(i), Couche(c), emprises[i * nbCouches + std::size_t(c)]);
    marques.assign(n, 0);
    marqueCourante = 0;
}

// 1. Another list than the one sorted: sorted again.
// 2. No object of the program changed place or shape since the last look:
//    nothing to do.
// 3. One object made every change since (the projectile in flight, an
//    object dragged): it goes to its new cells, wherever it is listed.
// 4. Otherwise, the objects that changed go to their new cells (or, when
//    many did, the grid is sorted again).
void GrilleObjets::suivre(const Objet *const *objets, int nbObjets)
{
    // 1.
    const std::size_t n = static_cast<std::size_t>(std::max(nbObjets, 0));
    bool meme = construite && places.size() == n;
    for (std::size_t i = 0; meme && i < n; ++i)
        meme = places[i].objet == (objets ? objets[i] : nullptr);
    if (!meme) {
        reconstruire(objets, nbObjets);
        return;
    }
    // 2.
    const Objet *seul = nullptr;
    const quint64 maintenant = Objet::dernierePlacement(vu, seul);
    if (maintenant == vu)
        return;
    // 3, 4.
    std::vector<int> changes;
    for (std::size_t i = 0; i < n; ++i) {
        const Objet *o = places[i].objet;
        if (o && (!seul || o == seul) && o->getVersionPlacement() != places[i].version) {
            if (changes.size() >= std::size_t(replacementsMax)) {
                reconstruire(objets, nbObjets);
                return;
            }
            changes.push_back(static_cast<int>(i));
        }
    }
    for (int i : changes) {
        Place &p = places[static_cast<std::size_t>(i)];
        p.version = p.objet->getVersionPlacement();
        for (int c = 0; c < nbCouches; ++c) {
            retirer(i, Couche(c));
            placer(i, Couche(c), emprise(p.objet, Couche(c)));
        }
    }
    vu = maintenant;
}

// ---------------------------------------------------------------------------
// Scans

const std::vector<int> &GrilleObjets::rassembler(Couche couche, int x0, int y0, int x1, int y1,
                                                 bool ajouterPartout)
{
    if (x0 <= x1 && y0 <= y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                for (int i : cellule(couche, x, y)) {
                    quint32 &m = marques[static_cast<std::size_t>(i)];
                    if (m != marqueCourante) {
                        m = marqueCourante;
                        resultat.push_back(i);
                    }
                }
    }
    if (ajouterPartout) {
        for (int i : partout[couche])
            resultat.push_back(i);  // listed in no cell
        std::sort(resultat.begin(), resultat.end());
    }
    return resultat;
}

namespace {

// A new mark for a scan: the marks of earlier scans no longer count.
inline void nouvelleMarque(quint32 &courante, std::vector<quint32> &marques)
{
    if (++courante == 0) {
        std::fill(marques.begin(), marques.end(), 0);
        courante = 1;
    }
}

} // namespace

const std::vector<int> *GrilleObjets::candidatsBoite(const Vecteur &position, const Vecteur &taille)
{
    if (!construite)
        return nullptr;
    const double ax = position.x, bx = double(position.x) + taille.x;
    const double ay = position.y, by = double(position.y) + taille.y;
    if (!(std::isfinite(ax) && std::isfinite(bx) && std::isfinite(ay) && std::isfinite(by)))
        return nullptr;
    const double m = std::max(marge, margePour(ax, bx, ay, by));
    nouvelleMarque(marqueCourante, marques);
    resultat.clear();
    return &rassembler(Boites, colonne(std::min(ax, bx) - m), ligne(std::min(ay, by) - m),
                       colonne(std::max(ax, bx) + m), ligne(std::max(ay, by) + m), true);
}

// The ray's trace on the ground crosses each row of cells over a stretch of
// its length: the cells of that stretch, widened by the margin, are read.
// The rows of the edges reach to infinity, as do their cells.
const std::vector<int> *GrilleObjets::candidatsRayon(const Rayon &rayon)
{
    if (!construite)
        return nullptr;
    const double ox = rayon.origine.x, oy = rayon.origine.y;
    const double dx = rayon.direction.x, dy = rayon.direction.y;
    if (!(std::isfinite(ox) && std::isfinite(oy) && std::isfinite(dx) && std::isfinite(dy)))
        return nullptr;
    const double m = std::max(marge, margePour(ox, oy, 0.0, 0.0));
    nouvelleMarque(marqueCourante, marques);
    resultat.clear();
    for (int j = 0; j < lignes; ++j) {
        // 1. Where along the ray its trace is within the row.
        const double bas = j == 0 ? -infini : origineY + j * cote - m;
        const double haut = j == lignes - 1 ? infini : origineY + (j + 1) * cote + m;
        double t0 = 0.0, t1 = infini;
        if (dy == 0.0) {
            if (!(oy >= bas && oy <= haut))
                continue;
        } else {
            double ta = (bas - oy) / dy, tb = (haut - oy) / dy;
            if (ta > tb)
                std::swap(ta, tb);
            t0 = std::max(0.0, ta);
            t1 = tb;
            if (!(t0 <= t1))
                continue;
        }
        // 2. The columns the trace crosses there.
        double xa = ox, xb = ox;
        if (dx != 0.0) {
            xa = ox + t0 * dx;
            xb = t1 == infini ? (dx > 0.0 ? infini : -infini) : ox + t1 * dx;
        }
        rassembler(Vues, colonne(std::min(xa, xb) - m), j, colonne(std::max(xa, xb) + m), j, false);
    }
    return &rassembler(Vues, 0, 0, -1, -1, true);
}
