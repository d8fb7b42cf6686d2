// What a view draws of the world's objects in one frame.
#include "listedessin.h"

#include "objet.h"

namespace {

// The object at its place as the frame draws it, if it is drawn or
// reported at all.
bool noter(const Objet &o, int place, ObjetDessine &dessin)
{
    dessin.casse = !o.estDessinable();
    if (!dessin.casse && !o.getIsVisible())
        return false;
    dessin.objet = &o;
    dessin.place = place;
    dessin.enfoncement = o.getEnfoncement();
    dessin.placement = placementObjet(o, dessin.enfoncement);
    return true;
}

} // namespace

// 1. The objects not hit, then the hit ones, each pass in the list's order.
// 2. The player, in the minimap.
void listerDessins(TypeVue type, const Objet *const *objets, int nbObjets, const Objet *joueur, ListeDessin &liste)
{
    // 1.
    liste.objets.clear();
    liste.nbOpaques = 0;
    ObjetDessine dessin;
    for (const bool touches : {false, true}) {
        for (int i = 0; objets && i < nbObjets; ++i) {
            const Objet *o = objets[i];
            if (o && o->getEstTouche() == touches && noter(*o, i, dessin))
                liste.objets.push_back(dessin);
        }
        if (!touches)
            liste.nbOpaques = static_cast<int>(liste.objets.size());
    }
    // 2.
    liste.avecMarqueur = type == TypeVue::Minicarte && joueur && noter(*joueur, nbObjets, liste.marqueur);
}
