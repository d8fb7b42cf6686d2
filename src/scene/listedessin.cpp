// What a view draws of the world's objects in one frame.
#include "listedessin.h"

#include "niveaudetail.h"
#include "objet.h"

namespace {

// What a frame needs to place and test its objects.
struct Cadre
{
    const CameraVue &camera;
    const ChoixDessin &choix;
    ListeDessin &liste;
    EchelleVue echelle;
};

// The box of the object's faces, taken once for each reading and way of
// drawing it (with a UV map, faces without texture coordinates are not
// drawn).
const BoiteAlignee &boiteDe(const Objet &o, ListeDessin &liste)
{
    const quint64 cle = 2 * o.getNumeroLecture() + (o.getIsTextureUVmap() ? 1 : 0);
    auto it = liste.boites.find(cle);
    if (it == liste.boites.end())
        it = liste.boites.emplace(cle, boiteFaces(o)).first;
    return it->second;
}

// The object's frame to the world's, 'leve' above its place: a lift along
// z before the placement adds to its translation.
Matrice4 repereLeve(const ObjetDessine &dessin, double leve)
{
    Matrice4 repere = matricePlacement(dessin.placement);
    repere[14] += leve;
    return repere;
}

// The object at its place as the frame draws it, if it is drawn or
// reported at all, 'leve' above its place.
// 1. Broken: reported, wherever it is; hidden: not drawn.
// 2. Its placement, and whether the camera can see its box placed so.
// 3. The version of its mesh: by the distance from the eye to its box.
bool noter(const Objet &o, int place, double leve, Cadre &cadre, ObjetDessine &dessin)
{
    // 1.
    dessin.casse = !o.estDessinable();
    if (!dessin.casse && !o.getIsVisible())
        return false;
    dessin.objet = &o;
    dessin.place = place;
    dessin.enfoncement = o.getEnfoncement();
    dessin.placement = placementObjet(o, dessin.enfoncement);
    dessin.niveau = 0;
    if (dessin.casse)
        return true;
    // 2.
    ListeDessin &liste = cadre.liste;
    const bool elaguer = cadre.choix.elaguer && liste.vueValide;
    const std::vector<NiveauMesh> *niveaux =
        cadre.choix.niveaux && o.getMeshLu() && !o.getMeshLu()->niveaux.empty() ? &o.getMeshLu()->niveaux : nullptr;
    if (!elaguer && !niveaux)
        return true;
    const BoiteAlignee &boite = boiteDe(o, liste);
    const Matrice4 repere = repereLeve(dessin, leve);
    if (elaguer && horsVue(produit(liste.vue, repere), boite)) {
        ++liste.nbHorsVue;
        return false;
    }
    // 3.
    if (niveaux) {
        const double distance = distanceBoite(cadre.camera.oeil, boiteDansMonde(repere, boite));
        dessin.niveau = niveauADessiner(*niveaux, 1.0, distance, cadre.echelle);
    }
    return true;
}

} // namespace

Matrice4 versClip(const ListeDessin &liste, const ObjetDessine &dessin, double leve)
{
    return produit(liste.vue, repereLeve(dessin, leve));
}

// 1. The camera's matrix; the boxes of readings gone are forgotten when
//    they outnumber the objects.
// 2. The objects not hit, then the hit ones, each pass in the list's order.
// 3. The player, in the minimap.
void listerDessins(TypeVue type, const CameraVue &camera, const Objet *const *objets, int nbObjets,
                   const Objet *joueur, ListeDessin &liste, const ChoixDessin &choix)
{
    // 1.
    liste.vueValide = matriceVue(camera, liste.vue);
    liste.nbHorsVue = 0;
    if (liste.boites.size() > 2 * static_cast<std::size_t>(std::max(nbObjets, 0)) + 64)
        liste.boites.clear();
    Cadre cadre{camera, choix, liste, EchelleVue::pourCamera(camera)};
    // 2.
    liste.objets.clear();
    liste.nbOpaques = 0;
    ObjetDessine dessin;
    for (const bool touches : {false, true}) {
        for (int i = 0; objets && i < nbObjets; ++i) {
            const Objet *o = objets[i];
            if (o && o->getEstTouche() == touches && noter(*o, i, 0.0, cadre, dessin))
                liste.objets.push_back(dessin);
        }
        if (!touches)
            liste.nbOpaques = static_cast<int>(liste.objets.size());
    }
    // 3.
    liste.avecMarqueur = type == TypeVue::Minicarte && joueur &&
                         noter(*joueur, nbObjets, ListeDessin::hauteurMarqueur, cadre, liste.marqueur);
}
