#ifndef VORLANE_PERSONNAGE_H
#define VORLANE_PERSONNAGE_H

#include "objet.h"
#include "vecteur.h"

#include <QString>
#include <array>
#include <functional>

class GrilleObjets;

// Indices of the movement flags.
enum Mouvement {
    MouvAvant = 0,
    MouvArriere = 1,
    MouvGauche = 2,
    MouvDroite = 3,
    MouvSaut = 4,
    MouvAccroupi = 5,
    MouvEtatAccroupi = 6
};

// What the user asks of the player, as the keyboard and the mouse give it:
// the walking and crouching keys held, and the right button. The tick reads
// it and changes only the player's state.
struct EntreeJoueur
{
    bool avant = false;
    bool arriere = false;
    bool gauche = false;
    bool droite = false;
    bool accroupi = false;
    bool boutonDroit = false;
};

// The player: an object named "Personnage" with a camera, a jump, a crouch
// and a weapon. Its state (place, view, jump, crouch, weapon) is kept apart
// from its input (EntreeJoueur); one step a tick (deplacer, then gererArme)
// moves the state on from both.
class Personnage : public Objet
{
public:
    Personnage(bool isVisible, Vecteur position, Vecteur cibleCamera, Vecteur orientation,
               bool possedeCollisionBox, Vecteur diagCollisionBox, bool rotation90degCollisionBox,
               float vitesseJoueur, float sensivity, QString fichierMesh, QString fichierTexture,
               bool isTextureUVmap);

    // Camera.
    void calculerAngles();
    void calculerDirection();
    void tournerVue(int dx, int dy);

    // Movement (one tick) and collision. With a grid (see grille.h), which
    // then follows the list, the scans test only the objects it gives;
    // without one, every object: the result is the same.
    void deplacer(Objet **objets, int nbObjets, int tailleTerrainX, int tailleTerrainY,
                  GrilleObjets *grille = nullptr);
    void demanderMouvement(int index, bool valeur);
    static bool collisionBoites(Vecteur position1, Vecteur taille1, Vecteur position2,
                                Vecteur taille2);
    void preparerSaut(float depart, float sommet);

    // Weapon (one tick); returns whether the weapon has been used. The
    // grid as for deplacer.
    bool gererArme(Objet **objets, int nbObjets, GrilleObjets *grille = nullptr);
    // The weapon put away: the charge drops to nothing and a shot in flight
    // ends (the projectile hidden).
    void rangerArme(Objet *projectile);

    // What plays the shot's sound: the game hands the file to the sound
    // output (jouerSonDuJeu); tests replace it. Without one, nothing plays.
    using LecteurSon = std::function<void(const QString &fichier)>;
    static void setLecteurSon(LecteurSon lecteur);
    static void jouerSon(const QString &fichier);

    // The map's block of the player (see FicheJoueur).
    const FicheJoueur &getFicheJoueur() const { return ficheJoueur; }
    // Takes another block: the speed and the sensitivity apply at once;
    // the player stays where it stands and looks where it looks (the start
    // place and view are for the next start).
    void poserFicheJoueur(const FicheJoueur &nouvelle);

    float getVitesse() const { return vitesseJoueur; }
    void setVitesse(float v) { vitesseJoueur = v; }
    float getSensivity() const { return sensivity; }
    Vecteur getCibleCamera() const { return cibleCamera; }
    int getAngleCanon() const { return static_cast<int>(angleCanon); }
    float getAngleCanonReel() const { return angleCanon; }
    int getChargePourcent() const;
    float getChargeArme() const { return chargeArme; }
    int getMunitions() const { return munitions; }
    bool isTirEnCours() const { return tirEnCours; }
    int getCompteurTir() const { return compteurTir; }
    Vecteur getDepartTir() const { return departTir; }
    Vecteur getDirectionTir() const { return directionTir; }
    // The right button pressed or let go: the weapon starts or stops
    // charging at once.
    void setBoutonDroit(bool b) { enCharge = entree.boutonDroit = b; }
    const EntreeJoueur &getEntree() const { return entree; }
    bool isEnCharge() const { return enCharge; }
    bool isArmeUtilisee() const { return armeUtilisee; }

    Vecteur getDirection() const { return direction; }
    Vecteur getVecteurCote() const { return vecteurCote; }
    Vecteur getVecteurHaut() const { return vecteurHaut; }
    float getAngleHorizontal() const { return angleHorizontal; }
    float getAngleVertical() const { return angleVertical; }
    bool getMouvement(int index) const;
    bool isSurObjet() const { return surObjet; }
    int getTempsSaut() const { return tempsSaut; }
    float getCoeffSautA() const { return coeffSautA; }
    float getCoeffSautB() const { return coeffSautB; }

private:
    bool scanCollision(Objet **objets, int nbObjets, GrilleObjets *grille);

    FicheJoueur ficheJoueur;
    float vitesseJoueur;
    float sensivity;
    bool enCollision = false;
    bool enCharge = false;
    bool tirEnCours = false;
    int compteurTir = 0;
    Vecteur departTir;
    Vecteur directionTir;
    int munitions = 100;
    float angleCanon = 0.0f;
    float chargeArme = 0.0f;
    bool armeUtilisee = false;
    EntreeJoueur entree;
    // A jump under way (started by the jump command, ended on landing) and
    // the crouch in force.
    bool saut = false;
    bool etatAccroupi = false;
    Vecteur cibleCamera;
    Vecteur direction;
    Vecteur vecteurHaut;
    Vecteur vecteurCote;
    float angleHorizontal = 0.0f;
    float angleVertical = 0.0f;
    float coeffSautA = 0.0f;
    float coeffSautB = 0.0f;
    float hauteurDepart = 0.0f;
    int tempsSaut = 0;
    float hauteurAvantPas = 0.0f;
    bool surObjet = false;
};

#endif
