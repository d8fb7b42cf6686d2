#ifndef VORLANE_NIVEAUDETAIL_H
#define VORLANE_NIVEAUDETAIL_H

// Which version of a heavy mesh a view draws (the versions: MeshLu::niveaux,
// made when the mesh is read): the coarsest whose error, seen from the eye,
// covers less than one pixel. Pure geometry, no OpenGL.

#include "camerasvues.h"
#include "meshlu.h"

#include <vector>

// How a view turns lengths into pixels: in perspective, the pixels a length
// of 1 covers at distance 1 from the eye (it covers 1 / d of that at
// distance d); in an orthographic view, the pixels it covers anywhere.
struct EchelleVue
{
    bool perspective = true;
    double pixelsParUnite = 0.0;

    // gluPerspective(champVertical, ...) on a viewport hauteur pixels high:
    // hauteur / (2 tan(champVertical / 2)) (champVertical in degrees).
    static EchelleVue enPerspective(double hauteur, double champVertical);
    // A view's camera: the larger of its two scales (the picture is 4:3
    // whatever the viewport's shape, so a wide viewport stretches it).
    static EchelleVue pourCamera(const CameraVue &camera);
    // An orthographic view showing hauteurVue units over hauteur pixels.
    static EchelleVue orthographique(int hauteur, double hauteurVue);
};

// The largest error a version drawn may show, in pixels.
inline constexpr double erreurMaxPixels = 1.0;

// The version to draw: 0 for the mesh itself, k for niveaux[k - 1], the
// coarsest of them whose error, times the object's scale, covers less than
// erreurMaxPixels in the view at that distance from the eye (the distance
// from the eye to the nearest point of the object, in world units: nearer
// points would show more). A distance that is not positive (the eye inside
// the object), or anything not a number, gives the mesh itself.
int niveauADessiner(const std::vector<NiveauMesh> &niveaux, double echelle, double distance, const EchelleVue &vue);

#endif
