// The version of a heavy mesh a view draws (see niveaudetail.h).
#include "niveaudetail.h"

#include "regles.h"

#include <algorithm>
#include <cmath>

EchelleVue EchelleVue::enPerspective(double hauteur, double champVertical)
{
    return EchelleVue{true, hauteur / (2.0 * std::tan(champVertical * regles::pi / 360.0))};
}

EchelleVue EchelleVue::pourCamera(const CameraVue &camera)
{
    const double hauteur = std::max(double(camera.hauteur), camera.rapport > 0.0 ? camera.largeur / camera.rapport : 0.0);
    return enPerspective(hauteur, camera.champVertical);
}

EchelleVue EchelleVue::orthographique(int hauteur, double hauteurVue)
{
    return EchelleVue{false, hauteur / hauteurVue};
}

// 1. The pixels one unit of error covers on the object, from its scale and,
//    in perspective, its distance.
// 2. From the coarsest version down, the first whose error covers less than
//    erreurMaxPixels. Written so that a NaN anywhere fails the test, and the
//    mesh itself is drawn.
int niveauADessiner(const std::vector<NiveauMesh> &niveaux, double echelle, double distance, const EchelleVue &vue)
{
    // 1.
    if (vue.perspective && !(distance > 0.0))
        return 0;
    const double pixelsParErreur = vue.pixelsParUnite * echelle / (vue.perspective ? distance : 1.0);
    if (!(pixelsParErreur >= 0.0))
        return 0;
    // 2.
    for (int k = static_cast<int>(niveaux.size()); k > 0; --k) {
        if (niveaux[static_cast<std::size_t>(k - 1)].erreur * pixelsParErreur < erreurMaxPixels)
            return k;
    }
    return 0;
}
