// One tick of the player's movement: terrain bounds, walking with collision,
// crouching, jumping and falling, then the camera.
#include "personnage.h"
#include "grille.h"
#include "regles.h"

#include "journal.h"

#include <cmath>

namespace {

inline float arrondi(double v) { return static_cast<float>(v); }

// a + b * s, computed in double and rounded once.
inline float plusProduit(float a, float b, float s) { return arrondi(double(a) + double(b) * double(s)); }
inline float moinsProduit(float a, float b, float s) { return arrondi(double(a) - double(b) * double(s)); }

// a < b, where a comparison with a NaN counts as true.
inline bool avant(double a, double b) { return !(a >= b); }

// t * t for the jump curve: an integer product, wrapping (as the 32-bit
// product does) instead of overflowing when a fall never ends.
inline int carreEntier(int t)
{
    const unsigned int u = static_cast<unsigned int>(t);
    return static_cast<int>(u * u);
}

inline int plus25(int t) { return static_cast<int>(static_cast<unsigned int>(t) + 25u); }

} // namespace

bool Personnage::collisionBoites(Vecteur position1, Vecteur taille1, Vecteur position2,
                                 Vecteur taille2)
{
    // Strict: boxes that only touch do not overlap. Written as negations so
    // that a NaN anywhere counts as an overlap.
    return avant(position2.x, double(position1.x) + taille1.x)
        && avant(position1.x, double(position2.x) + taille2.x)
        && avant(position2.y, double(position1.y) + taille1.y)
        && avant(position1.y, double(position2.y) + taille2.y)
        && avant(position2.z, double(position1.z) + taille1.z)
        && avant(position1.z, double(position2.z) + taille2.z);
}

// Whether the player's box overlaps the box of an object that has one; the
// grid, when given, narrows the objects tested to those near the player.
bool Personnage::scanCollision(Objet **objets, int nbObjets, GrilleObjets *grille)
{
    enCollision = false;
    if (!objets || nbObjets <= 0)
        return enCollision;
    enCollision = premierCandidatBoite(grille, nbObjets, position, diagCollisionBox, [&](int i) {
                      const Objet *o = objets[i];
                      return o && o->getPossedeCollisionBox() &&
                             collisionBoites(position, diagCollisionBox, o->getPosition(),
                                             o->getDiagCollisionBox());
                  }) >= 0;
    return enCollision;
}

void Personnage::demanderMouvement(int index, bool valeur)
{
    if (index < MouvAvant || index > MouvAccroupi) {
        journal() << "Erreur 03 ; Mouvement du personnage non-autorisé";
        return;
    }
    // The jump is a command: it starts at once and the tick ends it; the
    // others are held until let go.
    switch (index) {
    case MouvAvant: entree.avant = valeur; break;
    case MouvArriere: entree.arriere = valeur; break;
    case MouvGauche: entree.gauche = valeur; break;
    case MouvDroite: entree.droite = valeur; break;
    case MouvSaut: saut = valeur; break;
    default: entree.accroupi = valeur; break;
    }
}

void Personnage::preparerSaut(float depart, float sommet)
{
    // h(0) = depart, h(500) = sommet, h(1000) = depart.
    coeffSautA = arrondi((2.0 * depart - 2.0 * sommet) / 250000.0);
    coeffSautB = arrondi((4.0 * sommet - 4.0 * depart) / 1000.0);
}

void Personnage::deplacer(Objet **objets, int nbObjets, int tailleTerrainX, int tailleTerrainY,
                          GrilleObjets *grille)
{
    const float v = vitesseJoueur;
    const bool avance = entree.avant;
    const bool recule = entree.arriere;
    const bool gauche = entree.gauche;
    const bool droite = entree.droite;
    const bool accroupi = entree.accroupi;
    if (grille && objets && nbObjets > 0)
        grille->suivre(objets, nbObjets);

    // 1. Terrain bounds, on the position the previous tick left. A NaN
    // coordinate counts as below the lower bound.
    const float maxX = regles::limiteTerrain(tailleTerrainX);
    const float maxY = regles::limiteTerrain(tailleTerrainY);
    if (!(position.x >= 0.0f))
        position.x = 0.0f;
    else if (position.x > maxX)
        position.x = maxX;
    if (!(position.y >= 0.0f))
        position.y = 0.0f;
    else if (position.y > maxY)
        position.y = maxY;
    const Vecteur debutTick = position;

    // 2. Forward, each axis moved and undone on its own: the player slides
    // along a box met at an angle. direction.z takes no part.
    if (avance) {
        position.x = plusProduit(position.x, direction.x, v);
        if (scanCollision(objets, nbObjets, grille))
            position.x = moinsProduit(position.x, direction.x, v);
        position.y = plusProduit(position.y, direction.y, v);
        if (scanCollision(objets, nbObjets, grille))
            position.y = moinsProduit(position.y, direction.y, v);
    }

    // 3. Backward, never stopped by a box.
    if (recule) {
        position.x = moinsProduit(position.x, direction.x, v);
        position.y = moinsProduit(position.y, direction.y, v);
    }

    // 4, 5. Sideways along vecteurCote (to the left of the view), all three
    // components; a step that overlaps a box is taken back.
    const auto pasDeCote = [this, v](bool versLaGauche) {
        const auto operation = versLaGauche ? plusProduit : moinsProduit;
        position.x = operation(position.x, vecteurCote.x, v);
        position.y = operation(position.y, vecteurCote.y, v);
        position.z = operation(position.z, vecteurCote.z, v);
    };
    if (gauche) {
        pasDeCote(true);
        if (scanCollision(objets, nbObjets, grille))
            pasDeCote(false);
    }
    if (droite) {
        pasDeCote(false);
        if (scanCollision(objets, nbObjets, grille))
            pasDeCote(true);
    }

    // 6. Crouch: lowering waits for the end of a jump; neither change is
    // tested against the boxes.
    if (accroupi) {
        if (!etatAccroupi && !saut) {
            position.z = arrondi(double(position.z) - 2.0);
            etatAccroupi = true;
        }
    } else if (etatAccroupi) {
        position.z = arrondi(double(position.z) + 2.0);
        etatAccroupi = false;
    }

    // 7. Jump and fall along h(t) = A t^2 / 2 + B t + hauteurDepart.
    if (saut || surObjet) {
        if (saut && surObjet) {
            surObjet = false;
            tempsSaut = 0;
        }
        if (tempsSaut == 0) {
            hauteurDepart = position.z;
            preparerSaut(position.z, arrondi(double(position.z) + 7.0));
        }
        hauteurAvantPas = position.z;
        const int t = tempsSaut;
        position.z = arrondi(0.5 * coeffSautA * double(carreEntier(t)) + double(t) * coeffSautB
                             + hauteurDepart);
        tempsSaut = plus25(tempsSaut);

        const bool contact = scanCollision(objets, nbObjets, grille);
        if (contact && tempsSaut > 500) {
            // Coming down onto a box: back to the last free height.
            position.z = hauteurAvantPas;
            surObjet = true;
            saut = false;
            tempsSaut -= 25;
        } else if (!contact && surObjet && position.z > 0.0f) {
            // Nothing under the player any more: fall from here along the
            // second half of a curve whose top is the present height.
            surObjet = false;
            saut = true;
            hauteurDepart = 0.0f;
            preparerSaut(0.0f, position.z);
            tempsSaut = 500;
        } else if (avant(position.z, 0.0)) {
            position.z = 0.0f;
            saut = false;
            surObjet = false;
            tempsSaut = 0;
        }
    }

    // No coordinate leaves the tick as NaN, whatever the map gave (an
    // infinite speed or box can make a move and its undo cancel into NaN).
    if (std::isnan(position.x))
        position.x = debutTick.x;
    if (std::isnan(position.y))
        position.y = debutTick.y;
    if (std::isnan(position.z))
        position.z = std::isnan(debutTick.z) ? 0.0f : debutTick.z;

    // 8. Camera: direction from the angles, target one unit ahead of the eye,
    // sideways vector to the left of the view.
    calculerDirection();
    const Vecteur &oeil = regles::decalageOeil;
    cibleCamera = Vecteur(arrondi(double(position.x) + double(oeil.x) + direction.x),
                          arrondi(double(position.y) + double(oeil.y) + direction.y),
                          arrondi(double(position.z) + double(oeil.z) + direction.z));
    Vecteur cote = vecteurHaut.produitVectoriel(direction);
    // A vertical view has no side: the previous sideways vector stays.
    if (cote.norme() > 0.0f)
        vecteurCote = cote.normaliser();
}
