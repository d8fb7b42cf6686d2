// The edit mode's wireframes: collision boxes, and the selected object.
#include "dessinedition.h"

#include "objet.h"
#include "visee.h"

#include <cmath>

#include <GL/gl.h>

namespace {

// Width of the wireframes' lines, in pixels.
constexpr float largeurTrait = 2.0f;

// A line is drawn this share of its distance nearer to the eye: on the same
// pixels, in front of a face it lies on by about as much as a pixel spans
// there, so the face's own depth never hides it.
constexpr double rapprochement = 0.01;

// Half the length of each arm of the cross that marks an object without
// box or mesh.
constexpr float demiCroix = 0.5f;

bool fini(const Vecteur &v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// One end of a line, moved towards the eye.
void sommet(const Vecteur &p, const Vecteur &oeil)
{
    const double k = 1.0 - rapprochement;
    glVertex3d(oeil.x + (double(p.x) - oeil.x) * k, oeil.y + (double(p.y) - oeil.y) * k,
               oeil.z + (double(p.z) - oeil.z) * k);
}

// The twelve edges of the box with corners a and b.
void aretesBoite(const Vecteur &a, const Vecteur &b, const Vecteur &oeil)
{
    if (!fini(a) || !fini(b))
        return;
    const auto coin = [&](int i) { return Vecteur(i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z); };
    // Corners i and j share an edge when their numbers differ by one bit.
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit)) {
                sommet(coin(i), oeil);
                sommet(coin(i | bit), oeil);
            }
}

void croix(const Vecteur &p, const Vecteur &oeil)
{
    if (!fini(p))
        return;
    for (int axe = 0; axe < 3; ++axe) {
        Vecteur a = p, b = p;
        float *ca = axe == 0 ? &a.x : axe == 1 ? &a.y : &a.z;
        float *cb = axe == 0 ? &b.x : axe == 1 ? &b.y : &b.z;
        *ca -= demiCroix;
        *cb += demiCroix;
        sommet(a, oeil);
        sommet(b, oeil);
    }
}

void boiteCollision(const Objet &o, const Vecteur &oeil)
{
    const Vecteur debut = o.getPosition();
    aretesBoite(debut, debut + o.getDiagCollisionBox(), oeil);
}

// The selected object: its collision box, else its mesh's, else a cross.
void marqueSelection(const Objet &o, const Vecteur &oeil)
{
    Vecteur min, max;
    if (o.getPossedeCollisionBox())
        boiteCollision(o, oeil);
    else if (etendueMesh(o, min, max))
        aretesBoite(min, max, oeil);
    else
        croix(o.getPosition(), oeil);
}

} // namespace

// 1. The state: lines tested against the scene's depth without writing it,
//    unlit, untextured, opaque.
// 2. The other boxes, then the selection over them.
// 3. The state as it was.
void dessinerBoitesEdition(const Objet *const *objets, int nbObjets, const Objet *joueur, int selection,
                           const Vecteur &oeil)
{
    // 1.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_LINE_SMOOTH);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glLineWidth(largeurTrait);

    // 2.
    glBegin(GL_LINES);
    glColor3ubv(edition::couleurBoite);
    for (int i = 0; objets && i < nbObjets; ++i)
        if (objets[i] && i != selection && objets[i]->getPossedeCollisionBox())
            boiteCollision(*objets[i], oeil);
    if (joueur && joueur->getPossedeCollisionBox())
        boiteCollision(*joueur, oeil);
    if (objets && selection >= 0 && selection < nbObjets && objets[selection]) {
        glColor3ubv(edition::couleurSelection);
        marqueSelection(*objets[selection], oeil);
    }
    glEnd();

    // 3.
    glPopAttrib();
}
