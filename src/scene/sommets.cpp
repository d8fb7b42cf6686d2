// The arrays the views draw an object's mesh from.
#include "sommets.h"

#include "grandespages.h"

#include <climits>
#include <cstring>
#include <system_error>
#include <thread>

namespace {

// The vertex arrays are laid in memory of their own, which the system may
// back with large pages: filling a large mesh's array then costs a page
// fault every 2 MiB instead of every 4 KiB. Memory for n elements of type T
// (see allouerGrandesPages).
template <typename T> T *allouerGrandesPages(std::size_t n)
{
    return static_cast<T *>(::allouerGrandesPages(std::max<std::size_t>(n, 1) * sizeof(T)));
}

// Stores the triangles parcours(triangle) gives: their corners in sommets,
// from sommets[base] on, and three indices a triangle in indices. A corner
// equal, bit for bit, to a corner of the triangle before it (within these
// triangles) is stored once. Returns the number of vertices stored, and the
// number of indices in nbIndices.
template <typename Parcours>
unsigned int remplir(Parcours parcours, SommetGL *sommets, unsigned int base, unsigned int *indices,
                     long long *nbIndices = nullptr)
{
    unsigned int nbSommets = base;
    unsigned int precedents[3] = {0, 0, 0};
    int nbPrecedents = 0;
    unsigned int *const premier = indices;
    parcours([&](const SommetGL (&tri)[3]) {
        unsigned int courants[3];
        for (int k = 0; k < 3; ++k) {
            unsigned int indice = nbSommets;
            for (int j = 0; j < nbPrecedents; ++j)
                if (std::memcmp(&sommets[precedents[j]], &tri[k], sizeof(SommetGL)) == 0) {
                    indice = precedents[j];
                    break;
                }
            if (indice == nbSommets)
                sommets[nbSommets++] = tri[k];
            courants[k] = indice;
            *indices++ = indice;
        }
        std::copy(courants, courants + 3, precedents);
        nbPrecedents = 3;
    });
    if (nbIndices)
        *nbIndices = indices - premier;
    return nbSommets - base;
}

// The triangles of the faces [debut, fin) (see remplir).
unsigned int remplirSommets(const Objet &o, std::size_t debut, std::size_t fin, SommetGL *sommets, unsigned int base,
                            unsigned int *indices)
{
    return remplir([&](auto triangle) { parcourirTriangles(o, debut, fin, triangle); }, sommets, base, indices);
}

// 1. The corner the drawing ends on: the last one of the arrays as drawn.
// 2. A heavy mesh's pieces: each group's triangles (all of them when there
//    are no groups) cut in their order, each piece with its box.
void finir(SommetsDessin &s)
{
    // 1.
    if (s.nbIndices == 0)
        return;
    s.dernier = s.sommets.get()[s.indices.get()[s.nbIndices - 1]];
    // 2.
    if (s.nbIndices / 3 <= trianglesAmasMin)
        return;
    std::vector<SommetsDessin::Groupe> groupes = s.groupes;
    if (groupes.empty())
        groupes.push_back(SommetsDessin::Groupe{-1, 0, s.nbIndices});
    for (const SommetsDessin::Groupe &g : groupes) {
        const unsigned int *indices = s.indices.get() + g.premier;
        for (int debut = 0; debut < g.nb; debut += 3 * trianglesParAmas) {
            SommetsDessin::Amas amas{g.materiau, g.premier + debut, std::min(3 * trianglesParAmas, g.nb - debut), {}};
            for (int i = 0; i < amas.nb; ++i) {
                const SommetGL &v = s.sommets.get()[indices[debut + i]];
                amas.boite.ajouter(Vecteur(v.x, v.y, v.z));
            }
            s.amas.push_back(amas);
        }
    }
}

// The arrays of the simplified version 'niveau' of the object's mesh, its
// runs of materials grouped as the mesh's faces are.
std::shared_ptr<const SommetsDessin> creerSommetsNiveau(const Objet &o, int niveau)
{
    const std::vector<NiveauMesh> &niveaux = o.getMeshLu()->niveaux;
    const NiveauMesh &version = niveaux[static_cast<std::size_t>(niveau - 1)];
    const std::size_t nbTriangles = version.nbTriangles();
    if (3 * nbTriangles > static_cast<std::size_t>(INT_MAX))
        return nullptr;
    auto resultat = std::make_shared<SommetsDessin>();
    if (nbTriangles == 0)
        return resultat;
    resultat->sommets.reset(allouerGrandesPages<SommetGL>(3 * nbTriangles));
    resultat->indices.reset(allouerGrandesPages<unsigned int>(3 * nbTriangles));
    if (!resultat->sommets || !resultat->indices)
        return nullptr;

    // The runs of the version in the order the mesh's faces are drawn:
    // grouped by material, the runs of no material first.
    std::vector<PlageFaces> plages;
    const std::vector<PlageMateriau> &runs = o.getPlagesMateriaux();
    if (parMateriaux(o) && version.premiersTriangles.size() == runs.size()) {
        for (std::size_t r = 0; r < runs.size(); ++r) {
            const std::size_t fin = r + 1 < runs.size() ? version.premiersTriangles[r + 1] : nbTriangles;
            plages.push_back(PlageFaces{version.premiersTriangles[r], std::max<std::size_t>(fin, version.premiersTriangles[r]),
                                        runs[r].materiau});
        }
        std::stable_sort(plages.begin(), plages.end(),
                         [](const PlageFaces &a, const PlageFaces &b) { return a.materiau < b.materiau; });
    }
    const bool groupes = !plages.empty();
    if (!groupes)
        plages.push_back(PlageFaces{0, nbTriangles, -1});
    unsigned int nbStockes = 0;
    long long place = 0;
    for (const PlageFaces &p : plages) {
        long long n = 0;
        nbStockes += remplir([&](auto triangle) { parcourirTrianglesNiveau(o, niveau, p.debut, p.fin, triangle); },
                             resultat->sommets.get(), nbStockes, resultat->indices.get() + place, &n);
        if (groupes && n > 0) {
            if (resultat->groupes.empty() || resultat->groupes.back().materiau != p.materiau)
                resultat->groupes.push_back(SommetsDessin::Groupe{p.materiau, static_cast<int>(place), 0});
            resultat->groupes.back().nb += static_cast<int>(n);
        }
        place += n;
    }
    resultat->nbSommets = static_cast<int>(nbStockes);
    resultat->nbIndices = static_cast<int>(place);
    finir(*resultat);
    return resultat;
}

// Whether the arrays of a mesh of nbCoins corners are made on two threads:
// from a few hundred thousand corners (several megabytes to write), on a
// machine with two cores or more.
bool deuxFils(long long nbCoins)
{
    constexpr long long coinsMinParFil = 100000;
    return nbCoins >= 2 * coinsMinParFil && std::thread::hardware_concurrency() >= 2;
}

} // namespace

std::shared_ptr<const SommetsDessin> creerSommets(const Objet &o, int niveau)
{
    if (niveau != 0) {
        const std::shared_ptr<const MeshLu> &lu = o.getMeshLu();
        if (!lu || niveau < 0 || static_cast<std::size_t>(niveau) > lu->niveaux.size())
            return nullptr;
        return creerSommetsNiveau(o, niveau);
    }
    const long long nbCoins = nbSommetsDessines(o);
    if (nbCoins < 0)
        return nullptr;
    auto resultat = std::make_shared<SommetsDessin>();
    if (nbCoins == 0)
        return resultat;
    // As many vertices as corners at most; the pages past the last one
    // stored are never touched.
    resultat->sommets.reset(allouerGrandesPages<SommetGL>(static_cast<std::size_t>(nbCoins)));
    resultat->indices.reset(allouerGrandesPages<unsigned int>(static_cast<std::size_t>(nbCoins)));
    if (!resultat->sommets || !resultat->indices)
        return nullptr;

    // 1. Grouped by material: the runs of each material one after the other,
    //    on this thread.
    SommetGL *sommets = resultat->sommets.get();
    unsigned int *indices = resultat->indices.get();
    const std::vector<PlageFaces> plages = plagesParMateriau(o);
    if (!plages.empty()) {
        unsigned int nbStockes = 0;
        long long place = 0;
        for (const PlageFaces &p : plages) {
            if (resultat->groupes.empty() || resultat->groupes.back().materiau != p.materiau)
                resultat->groupes.push_back(SommetsDessin::Groupe{p.materiau, static_cast<int>(place), 0});
            nbStockes += remplirSommets(o, p.debut, p.fin, sommets, nbStockes, indices + place);
            const long long n = nbSommetsFaces(o, p.debut, p.fin);
            place += n;
            resultat->groupes.back().nb += static_cast<int>(n);
        }
        resultat->nbSommets = static_cast<int>(nbStockes);
        resultat->nbIndices = static_cast<int>(nbCoins);
        finir(*resultat);
        return resultat;
    }

    // 2. A large mesh's second half of faces on a thread of its own, its
    //    vertices from the place they would have if the first half stored
    //    one a corner; the first half (or everything) on this thread.
    const std::size_t nbFaces = nbFacesDessinees(o);
    const std::size_t milieu = deuxFils(nbCoins) ? nbFaces / 2 : nbFaces;
    unsigned int coinsAvant = 0;
    unsigned int nbApres = 0;
    std::thread fil;
    if (milieu != nbFaces) {
        coinsAvant = static_cast<unsigned int>(nbSommetsFaces(o, 0, milieu));
        try {
            fil = std::thread([&] { nbApres = remplirSommets(o, milieu, nbFaces, sommets, coinsAvant, indices + coinsAvant); });
        } catch (const std::system_error &) {
        }
    }
    if (!fil.joinable()) {
        resultat->nbSommets = static_cast<int>(remplirSommets(o, 0, nbFaces, sommets, 0, indices));
        resultat->nbIndices = static_cast<int>(nbCoins);
        finir(*resultat);
        return resultat;
    }
    const unsigned int nbAvant = remplirSommets(o, 0, milieu, sommets, 0, indices);
    fil.join();
    // 3. The second half's vertices moved down next to the first half's,
    //    and its indices with them.
    const unsigned int ecart = coinsAvant - nbAvant;
    if (ecart != 0) {
        std::memmove(sommets + nbAvant, sommets + coinsAvant, nbApres * sizeof(SommetGL));
        for (unsigned int *i = indices + coinsAvant, *fin = indices + nbCoins; i != fin; ++i)
            *i -= ecart;
    }
    resultat->nbSommets = static_cast<int>(nbAvant + nbApres);
    resultat->nbIndices = static_cast<int>(nbCoins);
    finir(*resultat);
    return resultat;
}

