#ifndef VORLANE_CAMERASVUES_H
#define VORLANE_CAMERASVUES_H

// The views' cameras: the projection both views draw with, where each view's
// eye stands and looks, and the matrices GLU makes of them. Written once for
// drawing (which hands these numbers to gluPerspective and gluLookAt) and
// picking (which casts rays through a view's pixels with them). No OpenGL.

#include "vecteur.h"

#include <array>

// The two kinds of view: the first-person view at the player's eye, and the
// overview from a fixed point.
enum class TypeVue { Principale = 0, Minicarte = 1 };

namespace camerasvues {

// Both views' projection: a vertical field of 70 degrees on a 4:3 picture
// whatever the view's size, near and far planes at 0.5 and 200. The ratio
// is the single-precision 4/3, the number the views have always drawn with.
inline constexpr double champVertical = 70.0;
inline constexpr double rapportImage = static_cast<double>(4.0f / 3.0f);
inline constexpr double planProche = 0.5;
inline constexpr double planLointain = 200.0;

// The world's up, for every camera.
inline const Vecteur haut(0.0f, 0.0f, 1.0f);

// The minimap looks from this point towards this one, whatever the player
// does: down on the terrain, about 47 degrees below the horizontal.
inline const Vecteur oeilMinicarte(25.0f, 20.0f, 20.0f);
inline const Vecteur cibleMinicarte(41.0f, 29.0f, 0.0f);

} // namespace camerasvues

// A view's camera: gluLookAt(oeil, cible, haut) under
// gluPerspective(champVertical, rapport, proche, loin), drawn on a viewport
// of largeur x hauteur pixels.
struct CameraVue
{
    Vecteur oeil;
    Vecteur cible;
    Vecteur haut = camerasvues::haut;
    double champVertical = camerasvues::champVertical;  // degrees
    double rapport = camerasvues::rapportImage;         // width over height of the picture
    double proche = camerasvues::planProche;
    double loin = camerasvues::planLointain;
    int largeur = 0;
    int hauteur = 0;
};

// The camera of a view looking from oeil at cible, on a viewport of
// largeur x hauteur pixels.
CameraVue cameraVue(const Vecteur &oeil, const Vecteur &cible, int largeur, int hauteur);
// The main view's camera for a player standing at positionJoueur and
// looking at cibleJoueur: from its eye (regles::pointOeil).
CameraVue cameraJoueur(const Vecteur &positionJoueur, const Vecteur &cibleJoueur, int largeur, int hauteur);

// A 4 x 4 matrix in column-major order, as glLoadMatrixd reads it.
using Matrice4 = std::array<double, 16>;

// The matrices gluPerspective and gluLookAt make of the camera (in double,
// where GLU rounds some steps to float); the identity for a camera that
// makes no picture (a null field or ratio, near and far planes equal, the
// eye on the target, up along the line of sight).
Matrice4 matriceProjection(const CameraVue &camera);
Matrice4 matriceRegard(const CameraVue &camera);
// Projection times look-at: world to clip coordinates. False when the
// camera makes no picture (see above); the matrix is then that product of
// identities.
bool matriceVue(const CameraVue &camera, Matrice4 &vue);
// a * b, column-major.
Matrice4 produit(const Matrice4 &a, const Matrice4 &b);
// The point m * (v, 1) before the division by w, and its w.
Vecteur appliquer(const Matrice4 &m, const Vecteur &v, double &w);

#endif
