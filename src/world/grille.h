#ifndef VORLANE_GRILLE_H
#define VORLANE_GRILLE_H

// The spatial index of the world's objects: a uniform grid of square cells
// over the ground (x, y), in which each object is listed in the cells its
// footprint covers, so that a scan tests only the objects near what it
// looks for. A scan through it gives what the scan of the whole list gives:
// the grid only hands out the places to test, in the list's order, and the
// scan tests them as it tests the whole list. No OpenGL here.

#include "vecteur.h"

#include <QtGlobal>
#include <vector>

class Objet;
struct Rayon;

class GrilleObjets
{
public:
    // The two footprints an object has. Its collision box, for the
    // player's movement and the shot; what picking can meet of it, for the
    // rays: its faces turned and placed as drawn, and its box, which edit
    // mode draws (see ModeVisee). Both are kept whatever the object's
    // flags, which the scans test themselves: a flag that changes (a box
    // lost to a shot, a hidden object) does not move the object in the grid.
    enum Couche { Boites, Vues, nbCouches };

    // Brings the grid up to the list: sorted again from scratch when the
    // list is not the one sorted (an object added, removed, replaced or
    // moved in it, another world), the objects that moved or changed shape
    // since put in their new cells. Cheap when nothing changed: a look at
    // the list's pointers.
    void suivre(const Objet *const *objets, int nbObjets);

    // The places (in the list given to suivre, in increasing order) of the
    // objects whose box may overlap the box position .. position + taille;
    // null when the box is not finite: the caller then tests every object.
    // Good until the next call.
    const std::vector<int> *candidatsBoite(const Vecteur &position, const Vecteur &taille);
    // The places of the objects the ray may meet, in increasing order; null
    // when the ray is not finite.
    const std::vector<int> *candidatsRayon(const Rayon &rayon);

    // What the grid is, for the tests and the benchmarks.
    int nbColonnes() const { return colonnes; }
    int nbLignes() const { return lignes; }
    double getCote() const { return cote; }
    // How many times it was sorted from scratch.
    int nbReconstructions() const { return reconstructions; }
    // The objects of a layer that every scan tests (footprint not finite,
    // or larger than cellulesMaxParObjet cells).
    int nbPartout(Couche couche) const { return static_cast<int>(partout[couche].size()); }

private:
    // A rectangle of cells, bounds included; partout: every scan tests it.
    struct Cases
    {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        bool partout = false;
    };
    struct Place
    {
        const Objet *objet = nullptr;
        quint64 version = 0;
        Cases cases[nbCouches];
    };
    // A footprint on the ground, in world units.
    struct Emprise
    {
        double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
        bool vide = true;    // nothing to list (no object)
        bool finie = true;   // false: a bound is not finite
    };

    void reconstruire(const Objet *const *objets, int nbObjets);
    void placer(int indice, Couche couche, const Emprise &e);
    void retirer(int indice, Couche couche);
    static Emprise emprise(const Objet *o, Couche couche);
    Cases casesDe(const Emprise &e) const;
    int colonne(double x) const;
    int ligne(double y) const;
    const std::vector<int> &rassembler(Couche couche, int x0, int y0, int x1, int y1, bool ajouterPartout);
    std::vector<int> &cellule(Couche couche, int x, int y)
    {
        return cellules[couche][static_cast<std::size_t>(y) * static_cast<std::size_t>(colonnes) +
                                static_cast<std::size_t>(x)];
    }

    std::vector<Place> places;
    quint64 vu = 0;  // Objet::dernierePlacement() when last brought up
    bool construite = false;
    // The grid: the lower corner of cell (0, 0), the cells' side, and how
    // many. The cells of the edges reach to infinity: an object beyond the
    // grid is listed in the edge's cells, a scan beyond it looks there.
    double origineX = 0.0, origineY = 0.0, cote = 1.0;
    int colonnes = 1, lignes = 1;
    double marge = 0.0;
    std::vector<std::vector<int>> cellules[nbCouches];
    std::vector<int> partout[nbCouches];
    int reconstructions = 0;
    // A scan's places, and a mark per object so that one listed in several
    // cells is handed out once.
    std::vector<int> resultat;
    std::vector<quint32> marques;
    quint32 marqueCourante = 0;
};

// The first place, in increasing order, among the first nbObjets that
// essai(place) accepts, testing only those the grid gives for the box
// position .. position + taille (all of them without a grid or for a box
// that is not finite); -1 when none. The grid must follow the list (a
// place beyond it is not tested).
template <typename Essai>
int premierCandidatBoite(GrilleObjets *grille, int nbObjets, const Vecteur &position, const Vecteur &taille,
                         Essai essai)
{
    const std::vector<int> *places = grille ? grille->candidatsBoite(position, taille) : nullptr;
    if (places) {
        for (int i : *places)
            if (i < nbObjets && essai(i))
                return i;
        return -1;
    }
    for (int i = 0; i < nbObjets; ++i)
        if (essai(i))
            return i;
    return -1;
}

#endif
