// One tick of the weapon: charge, firing, the shot's flight and hit test,
// and the spin of the barrels. The projectile is the world's object 0.
#include "personnage.h"

#include "grille.h"
#include "regles.h"
#include "journal.h"

namespace {

inline float arrondi(double v) { return static_cast<float>(v); }

constexpr float chargePleine = 8.0f;
constexpr double pasCharge = 0.1;
constexpr double seuilRecharge = 5.6;
constexpr int coutTir = 5;
constexpr int dernierTickVol = 99;
constexpr float pasVol = 1.5f;

} // namespace

bool Personnage::gererArme(Objet **objets, int nbObjets, GrilleObjets *grille)
{
    Objet *projectile = (objets && nbObjets > regles::indiceProjectile) ? objets[regles::indiceProjectile] : nullptr;

    // 1. Charge.
    bool tirer = false;
    if (enCharge) {
        armeUtilisee = true;
        chargeArme = arrondi(double(chargeArme) + pasCharge);
        if (munitions <= 0)
            enCharge = false;
        // Still compared in the tick that finds the ammunition gone.
        tirer = chargeArme > chargePleine;
    } else if (chargeArme != 0.0f) {
        chargeArme = arrondi(double(chargeArme) - pasCharge);
        if (chargeArme < 0.0f)
            chargeArme = 0.0f;
        if (entree.boutonDroit && double(chargeArme) <= seuilRecharge)
            enCharge = true;
    }
    if (tirer) {
        chargeArme = chargePleine;
        journal() << "tir";
        tirEnCours = true;
        compteurTir = 0;
        if (projectile)
            projectile->setIsVisible(true);
        jouerSon(QLatin1String(regles::sonDuTir));
        munitions -= coutTir;
        enCharge = false;
    }

    // 2. The shot in flight (launched in the tick it is fired).
    if (tirEnCours) {
        if (!projectile) {
            // Nothing to launch: the shot ends where it starts.
            tirEnCours = false;
            compteurTir = 0;
            journal() << "Fin tir";
        } else if (compteurTir == 0) {
            compteurTir = 1;
            departTir = Vecteur(arrondi(double(position.x) + 1.0), arrondi(double(position.y) + 1.0),
                                arrondi(double(position.z) + 3.8));
            projectile->setPosition(departTir);
            directionTir = direction;
            directionTir.z = arrondi(double(directionTir.z) - 0.04);
        } else if (compteurTir <= dernierTickVol) {
            projectile->setPosition(departTir
                                    + (directionTir * static_cast<float>(compteurTir)) * pasVol);
            // The projectile's box always counts, whatever its own flag;
            // the first object after it in the list whose box it overlaps
            // is hit (the grid, when given, narrows the objects tested).
            const Vecteur p = projectile->getPosition();
            const Vecteur taille = projectile->getDiagCollisionBox();
            if (grille)
                grille->suivre(objets, nbObjets);
            const int k = premierCandidatBoite(grille, nbObjets, p, taille, [&](int i) {
                const Objet *o = objets[i];
                return i > regles::indiceProjectile && o && o->getPossedeCollisionBox() &&
                       collisionBoites(p, taille, o->getPosition(), o->getDiagCollisionBox());
            });
            Objet *touche = k >= 0 ? objets[k] : nullptr;
            enCollision = touche != nullptr;
            compteurTir += 1;
            if (touche) {
                tirEnCours = false;
                compteurTir = 0;
                projectile->setIsVisible(false);
                touche->setEstTouche(true);
                touche->setPossedeCollisionBox(false);
                journal() << "Fin tir";
            }
        } else {
            // Out of range: the projectile vanishes and no longer blocks.
            tirEnCours = false;
            compteurTir = 0;
            projectile->setIsVisible(false);
            projectile->setPossedeCollisionBox(false);
            journal() << "Fin tir";
        }
    }

    // 3. The barrels spin by 2 degrees a tick plus the charge.
    angleCanon = arrondi(2.0 + double(angleCanon) + double(chargeArme));
    if (angleCanon > 360.0f)
        angleCanon = arrondi(double(angleCanon) - 360.0);

    return armeUtilisee;
}

void Personnage::rangerArme(Objet *projectile)
{
    enCharge = false;
    entree.boutonDroit = false;
    chargeArme = 0.0f;
    armeUtilisee = false;
    if (tirEnCours) {
        tirEnCours = false;
        compteurTir = 0;
        if (projectile)
            projectile->setIsVisible(false);
        journal() << "Fin tir";
    }
}
