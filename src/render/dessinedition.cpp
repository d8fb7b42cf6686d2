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

// The lines of a frame as they are noted, each end with the colour in force.
class Traits
{
public:
    Traits(TraitsEdition &t, const Vecteur &o) : tampon(t), oeil(o)
    {
        tampon.sommets.clear();
        tampon.couleurs.clear();
    }
    void couleur(const unsigned char (&c)[3]) { courante = c; }
    // One end of a line, moved towards the eye; computed in double and
    // rounded once to float, as GL rounds the double of a glVertex3d.
    void sommet(const Vecteur &p)
    {
        const double k = 1.0 - rapprochement;
        tampon.sommets.push_back(static_cast<float>(oeil.x + (double(p.x) - oeil.x) * k));
        tampon.sommets.push_back(static_cast<float>(oeil.y + (double(p.y) - oeil.y) * k));
        tampon.sommets.push_back(static_cast<float>(oeil.z + (double(p.z) - oeil.z) * k));
        tampon.couleurs.insert(tampon.couleurs.end(), courante, courante + 3);
    }

private:
    TraitsEdition &tampon;
    const Vecteur &oeil;
    const unsigned char *courante = edition::couleurBoite;
};

// The twelve edges of the box with corners a and b.
void aretesBoite(const Vecteur &a, const Vecteur &b, Traits &traits)
{
    if (!fini(a) || !fini(b))
        return;
    const auto coin = [&](int i) { return Vecteur(i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z); };
    // Corners i and j share an edge when their numbers differ by one bit.
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit)) {
                traits.sommet(coin(i));
                traits.sommet(coin(i | bit));
            }
}

void croix(const Vecteur &p, Traits &traits)
{
    if (!fini(p))
        return;
    for (int axe = 0; axe < 3; ++axe) {
        Vecteur a = p, b = p;
        float *ca = axe == 0 ? &a.x : axe == 1 ? &a.y : &a.z;
        float *cb = axe == 0 ? &b.x : axe == 1 ? &b.y : &b.z;
        *ca -= demiCroix;
        *cb += demiCroix;
        traits.sommet(a);
        traits.sommet(b);
    }
}

void boiteCollision(const Objet &o, Traits &traits)
{
    const Vecteur debut = o.getPosition();
    aretesBoite(debut, debut + o.getDiagCollisionBox(), traits);
}

// The selected object: its collision box, else its mesh's, else a cross.
void marqueSelection(const Objet &o, Traits &traits)
{
    Vecteur min, max;
    if (o.getPossedeCollisionBox())
        boiteCollision(o, traits);
    else if (etendueMesh(o, min, max))
        aretesBoite(min, max, traits);
    else
        croix(o.getPosition(), traits);
}

} // namespace

// 1. The lines: the other boxes, then the selection over them.
// 2. The state: lines tested against the scene's depth without writing it,
//    unlit, untextured, opaque.
// 3. Every line in one call, from the arrays of 1.
// 4. The state as it was.
void dessinerBoitesEdition(const Objet *const *objets, int nbObjets, const Objet *joueur, int selection,
                           const Vecteur &oeil, TraitsEdition &traitsEdition)
{
    // 1.
    Traits traits(traitsEdition, oeil);
    traits.couleur(edition::couleurBoite);
    for (int i = 0; objets && i < nbObjets; ++i)
        if (objets[i] && i != selection && objets[i]->getPossedeCollisionBox())
            boiteCollision(*objets[i], traits);
    if (joueur && joueur->getPossedeCollisionBox())
        boiteCollision(*joueur, traits);
    if (objets && selection >= 0 && selection < nbObjets && objets[selection]) {
        traits.couleur(edition::couleurSelection);
        marqueSelection(*objets[selection], traits);
    }

    // 2.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_DEPTH_BUFFER_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_LINE_SMOOTH);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glLineWidth(largeurTrait);

    // 3.
    const GLsizei nbSommets = static_cast<GLsizei>(traitsEdition.sommets.size() / 3);
    if (nbSommets > 0) {
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, traitsEdition.sommets.data());
        glColorPointer(3, GL_UNSIGNED_BYTE, 0, traitsEdition.couleurs.data());
        glDrawArrays(GL_LINES, 0, nbSommets);
    }

    // 4.
    glPopClientAttrib();
    glPopAttrib();
}
