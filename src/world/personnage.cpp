// The player: construction, camera geometry, accessors and the shot's sound
// handed to whoever plays it.
#include "personnage.h"

#include "regles.h"

#include <QtGlobal>

#include <cmath>
#include <utility>

namespace {

using regles::pi;

inline float arrondi(double v) { return static_cast<float>(v); }

// acos of a ratio that rounding may have pushed just beyond [-1, 1].
double acosBorne(double c)
{
    if (c > 1.0)
        c = 1.0;
    else if (c < -1.0)
        c = -1.0;
    return std::acos(c);
}

// A length computed in double and kept as a float; when the float overflows
// (a component near the float range) the double length is used instead, so
// that a ratio with it still gives the right angle.
double longueur(double carre)
{
    const double l = std::sqrt(carre);
    const float f = arrondi(l);
    return std::isinf(f) ? l : static_cast<double>(f);
}

Personnage::LecteurSon &lecteurSon()
{
    static Personnage::LecteurSon lecteur;
    return lecteur;
}

} // namespace

Personnage::Personnage(bool isVisible_, Vecteur position_, Vecteur cibleCamera_, Vecteur orientation_,
                       bool possedeCollisionBox_, Vecteur diagCollisionBox_,
                       bool rotation90degCollisionBox_, float vitesseJoueur_, float sensivity_,
                       QString fichierMesh_, QString fichierTexture_, bool isTextureUVmap_)
    : Objet(isVisible_, position_, orientation_, possedeCollisionBox_, diagCollisionBox_,
            rotation90degCollisionBox_, QStringLiteral("Personnage"), std::move(fichierMesh_),
            std::move(fichierTexture_), isTextureUVmap_, 1, 1)
{
    vitesseJoueur = vitesseJoueur_;
    sensivity = sensivity_;
    ficheJoueur.isVisible = isVisible_;
    ficheJoueur.position = position_;
    ficheJoueur.cibleCamera = cibleCamera_;
    ficheJoueur.orientation = orientation_;
    ficheJoueur.possedeCollisionBox = possedeCollisionBox_;
    ficheJoueur.diagCollisionBox = diagCollisionBox_;
    ficheJoueur.rotation90degCollisionBox = rotation90degCollisionBox_;
    ficheJoueur.vitesseJoueur = vitesseJoueur_;
    ficheJoueur.sensivity = sensivity_;
    ficheJoueur.fichierMesh = getFichierMesh();
    ficheJoueur.fichierTexture = getFichierTexture();
    ficheJoueur.isTextureUVmap = isTextureUVmap_;
    enCharge = false;
    tirEnCours = false;
    compteurTir = 0;
    departTir = Vecteur();
    directionTir = Vecteur();
    munitions = 100;
    angleCanon = 0.0f;
    chargeArme = 0.0f;
    armeUtilisee = false;
    vecteurCote = Vecteur();
    angleHorizontal = 0.0f;
    angleVertical = 0.0f;
    tempsSaut = 0;
    surObjet = false;
    cibleCamera = cibleCamera_;
    calculerAngles();
    vecteurHaut = Vecteur(0.0f, 0.0f, 1.0f);
}

void Personnage::calculerAngles()
{
    // The reference point sits 5 above the corner, one below the eye.
    const Vecteur d = cibleCamera - (position + Vecteur(1.0f, 1.0f, 5.0f));
    direction = d;

    // A target given with an infinite coordinate lies infinitely far along
    // that axis: its direction is the limit one, each infinite component
    // counting as +-1 and the finite ones as 0. A NaN leaves no direction.
    const bool infini = std::isinf(d.x) || std::isinf(d.y) || std::isinf(d.z);
    const bool indefini = std::isnan(d.x) || std::isnan(d.y) || std::isnan(d.z);
    double dx = d.x, dy = d.y, dz = d.z;
    if (infini && !indefini) {
        dx = std::isinf(d.x) ? std::copysign(1.0, dx) : 0.0;
        dy = std::isinf(d.y) ? std::copysign(1.0, dy) : 0.0;
        dz = std::isinf(d.z) ? std::copysign(1.0, dz) : 0.0;
    }

    const double len = longueur(dx * dx + dy * dy + dz * dz);
    if (indefini || !(len > 0.0)) {
        // Target on the reference point (or unreadable): a level view along +x.
        angleVertical = 90.0f;
        angleHorizontal = 0.0f;
        direction = Vecteur(1.0f, 0.0f, 0.0f);
        return;
    }
    angleVertical = arrondi(acosBorne(dz / len) * 180.0 / pi);

    const double m = longueur(dx * dx + dy * dy);
    if (m > 0.0) {
        const double a = acosBorne(dx / m) * 180.0 / pi;
        angleHorizontal = arrondi(dy >= 0.0 ? a : -a);
    } else {
        // Straight above or below: no heading, keep the x axis.
        angleHorizontal = 0.0f;
    }

    // An infinite direction would carry infinities (and NaN after a product
    // with 0) into the first step; the unit vector of the angles replaces it.
    if (infini)
        calculerDirection();
}

void Personnage::calculerDirection()
{
    const double theta = pi * angleVertical / 180.0;
    const double phi = pi * angleHorizontal / 180.0;
    direction.z = arrondi(std::cos(theta));
    const float s = arrondi(std::sin(theta));
    direction.x = arrondi(std::cos(phi) * s);
    direction.y = arrondi(std::sin(phi) * s);
}

void Personnage::tournerVue(int dx, int dy)
{
    // A turn that gives no number (a NaN sensitivity, or an infinite one
    // times a zero displacement) leaves that angle as it was.
    const double h = double(angleHorizontal) + double(dx) * double(sensivity);
    if (!std::isnan(h))
        angleHorizontal = arrondi(h);
    const double v = double(angleVertical) - double(dy) * double(sensivity);
    if (!std::isnan(v))
        angleVertical = arrondi(v);

    if (angleVertical < 10.0f)
        angleVertical = 10.0f;
    else if (angleVertical > 170.0f)
        angleVertical = 170.0f;

    // Not a modular wrap: whatever lies beyond the half turn is dropped.
    if (angleHorizontal > 180.0f)
        angleHorizontal = -180.0f;
    else if (angleHorizontal < -180.0f)
        angleHorizontal = 180.0f;

    orientation.z = angleHorizontal;
    calculerDirection();
}

int Personnage::getChargePourcent() const
{
    return static_cast<int>((100.0 * double(chargeArme)) * 0.125);
}

bool Personnage::getMouvement(int index) const
{
    switch (index) {
    case MouvAvant: return entree.avant;
    case MouvArriere: return entree.arriere;
    case MouvGauche: return entree.gauche;
    case MouvDroite: return entree.droite;
    case MouvSaut: return saut;
    case MouvAccroupi: return entree.accroupi;
    case MouvEtatAccroupi: return etatAccroupi;
    default: return false;
    }
}

void Personnage::setLecteurSon(LecteurSon lecteur)
{
    lecteurSon() = std::move(lecteur);
}

void Personnage::jouerSon(const QString &fichier)
{
    if (const LecteurSon &lecteur = lecteurSon())
        lecteur(fichier);
}

void Personnage::poserFicheJoueur(const FicheJoueur &nouvelle)
{
    ficheJoueur = nouvelle;
    vitesseJoueur = ficheJoueur.vitesseJoueur;
    sensivity = ficheJoueur.sensivity;
}
