// The versions of a heavy mesh, simplified when it is read (see niveauxmesh.h).
#include "niveauxmesh.h"

#include "lectureparallele.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <cstdint>
#include <limits>

namespace niveauxmesh {

namespace {

using Indices = std::vector<std::uint32_t>;

constexpr std::uint32_t aucun = std::numeric_limits<std::uint32_t>::max();

// The simplifier stops at the triangle count aimed at, or when a collapse
// would move the surface by more than this share of the run's size: never,
// here, so the count alone decides.
constexpr float erreurRelativeMax = 1.0f;

// The faces whose arrays are all there.
std::size_t nbFacesLues(const MeshLu &lu)
{
    return std::min({static_cast<std::size_t>(std::max(lu.nbFaces, 0)), lu.nbSommetsFace.size(),
                     lu.sommetsFaces.size(), lu.coordTextureFaces.size(), lu.normalesFaces.size()});
}

// The faces [debut, fin) of a run of one material (the whole mesh when it
// names none), in file order.
struct Plage
{
    std::size_t debut;
    std::size_t fin;
};

std::vector<Plage> plagesDe(const MeshLu &lu, std::size_t nbFaces)
{
    if (lu.plagesMateriaux.empty())
        return {Plage{0, nbFaces}};
    const auto face = [nbFaces](int i) { return std::min(static_cast<std::size_t>(std::max(i, 0)), nbFaces); };
    std::vector<Plage> plages;
    for (std::size_t r = 0; r < lu.plagesMateriaux.size(); ++r) {
        const std::size_t debut = face(lu.plagesMateriaux[r].premiereFace);
        const std::size_t fin =
            r + 1 < lu.plagesMateriaux.size() ? face(lu.plagesMateriaux[r + 1].premiereFace) : nbFaces;
        plages.push_back(Plage{debut, std::max(debut, fin)});
    }
    return plages;
}

// The mesh as the simplifier takes it: its triangles by vertex, a vertex
// being the corners of one position and one pair of texture coordinates.
struct MeshSoude
{
    Indices coins;                      // three corners a triangle, run after run
    Indices triangles;                  // the same by vertex
    std::vector<std::size_t> premiers;  // the first index of each run in both, and the end
    std::vector<float> positions;       // three a vertex
};

// 1. Each run's triangles as corners (4 x face + k), in file order.
// 2. Corners equal bit for bit in position and texture coordinates made one
//    vertex.
// False when a position is not a finite number.
bool souder(const MeshLu &lu, const std::vector<Plage> &plages, MeshSoude &m)
{
    // 1.
    Indices &coins = m.coins;
    coins.reserve(3 * nbTriangles(lu));
    for (const Plage &p : plages) {
        m.premiers.push_back(coins.size());
        for (std::size_t i = p.debut; i < p.fin; ++i) {
            const int n = triangulation::nbTriangles(lu.nbSommetsFace[i]);
            for (int t = 0; t < n; ++t)
                for (int k : triangulation::coins[t])
                    coins.push_back(static_cast<std::uint32_t>(4 * i + static_cast<std::size_t>(k)));
        }
    }
    m.premiers.push_back(coins.size());

    // 2.
    const std::size_t nbCoins = 4 * nbFacesLues(lu);
    const meshopt_Stream flux[2] = {
        {lu.sommetsFaces.data(), sizeof(float) * 3, sizeof(float) * 3},
        {lu.coordTextureFaces.data(), sizeof(float) * 2, sizeof(float) * 2},
    };
    Indices remplacement(nbCoins);
    const std::size_t nbSommets =
        meshopt_generateVertexRemapMulti(remplacement.data(), coins.data(), coins.size(), nbCoins, flux, 2);
    m.triangles.resize(coins.size());
    meshopt_remapIndexBuffer(m.triangles.data(), coins.data(), coins.size(), remplacement.data());
    m.positions.resize(3 * nbSommets);
    for (std::size_t j = 0; j < coins.size(); ++j) {
        const auto &position = lu.sommetsFaces[coins[j] / 4][coins[j] % 4];
        for (int a = 0; a < 3; ++a) {
            if (!std::isfinite(position[a]))
                return false;
            m.positions[3 * std::size_t(m.triangles[j]) + a] = position[a];
        }
    }
    return true;
}

// A piece of a run, simplified on its own: its triangles over its own
// vertices, numbered from 0, and for each vertex its position, the welded
// vertex it is and the corner it is drawn as (its first in the piece).
struct Morceau
{
    Indices triangles;
    std::vector<float> positions;
    Indices sommetSoude;
    Indices coinDuSommet;
    float erreur = 0.0f;  // added up along the chain so far
};

// The piece of the triangles given by welded vertex (soudes) and by corner
// (coins), of the welded mesh m.
Morceau morceauDe(const MeshSoude &m, Indices soudes, const Indices::const_iterator coins)
{
    Morceau p;
    p.sommetSoude = soudes;
    std::sort(p.sommetSoude.begin(), p.sommetSoude.end());
    p.sommetSoude.erase(std::unique(p.sommetSoude.begin(), p.sommetSoude.end()), p.sommetSoude.end());
    p.coinDuSommet.assign(p.sommetSoude.size(), aucun);
    for (std::size_t j = 0; j < soudes.size(); ++j) {
        const auto s = static_cast<std::uint32_t>(
            std::lower_bound(p.sommetSoude.begin(), p.sommetSoude.end(), soudes[j]) - p.sommetSoude.begin());
        soudes[j] = s;
        if (p.coinDuSommet[s] == aucun)
            p.coinDuSommet[s] = coins[static_cast<std::ptrdiff_t>(j)];
    }
    p.triangles = std::move(soudes);
    p.positions.resize(3 * p.sommetSoude.size());
    for (std::size_t s = 0; s < p.sommetSoude.size(); ++s)
        std::copy_n(&m.positions[3 * std::size_t(p.sommetSoude[s])], 3, &p.positions[3 * s]);
    return p;
}

// Renumbers from 0, in the order the triangles first name them, the
// vertices the piece's triangles still use, what each carries along: each
// version is simplified over its own vertices only, and costs what its size
// does.
void compacter(Morceau &p)
{
    Indices nouveau(p.coinDuSommet.size(), aucun);
    std::vector<float> positions;
    Indices soudes, coins;
    for (std::uint32_t &s : p.triangles) {
        if (nouveau[s] == aucun) {
            nouveau[s] = static_cast<std::uint32_t>(coins.size());
            coins.push_back(p.coinDuSommet[s]);
            soudes.push_back(p.sommetSoude[s]);
            positions.insert(positions.end(), &p.positions[3 * std::size_t(s)], &p.positions[3 * std::size_t(s)] + 3);
        }
        s = nouveau[s];
    }
    p.positions = std::move(positions);
    p.sommetSoude = std::move(soudes);
    p.coinDuSommet = std::move(coins);
}

// The versions of a piece or a run: for each level, its triangles as
// corners of the reading, and its error.
struct Versions
{
    std::vector<Indices> coins;
    std::vector<float> erreurs;
};

// Levels [premier, dernier] of the chain on the piece, each from the one
// before, level k aiming at depart x rapportNiveaux^k triangles. With
// bordsTenus, the vertices on the piece's border stay where they are.
void simplifier(Morceau &p, std::size_t premier, std::size_t dernier, std::size_t depart, bool bordsTenus,
                Versions &sortie)
{
    for (std::size_t k = premier; k <= dernier; ++k) {
        const auto vise = static_cast<std::size_t>(
            std::ceil(static_cast<double>(depart) * std::pow(rapportNiveaux, static_cast<double>(k))));
        if (p.triangles.size() > 3 * vise && !p.triangles.empty()) {
            // (The simplifier's error is relative to the size of the
            // vertices it is given.)
            const std::size_t nbSommets = p.coinDuSommet.size();
            const float echelle = meshopt_simplifyScale(p.positions.data(), nbSommets, sizeof(float) * 3);
            Indices simplifies(p.triangles.size());
            float relative = 0.0f;
            simplifies.resize(meshopt_simplify(simplifies.data(), p.triangles.data(), p.triangles.size(),
                                               p.positions.data(), nbSommets, sizeof(float) * 3,
                                               std::max<std::size_t>(3 * vise, 3), erreurRelativeMax,
                                               bordsTenus ? unsigned(meshopt_SimplifyLockBorder) : 0u, &relative));
            p.triangles = std::move(simplifies);
            compacter(p);
            p.erreur += relative * echelle;
        }
        Indices coins(p.triangles.size());
        for (std::size_t j = 0; j < p.triangles.size(); ++j)
            coins[j] = p.coinDuSommet[p.triangles[j]];
        sortie.coins.push_back(std::move(coins));
        sortie.erreurs.push_back(p.erreur);
    }
}

// How a run is simplified: a large one first in pieces (contiguous ranges of
// its triangles), on several threads at once, their borders held, as long
// as each piece keeps enough triangles for its border to matter little;
// then whole, from where the pieces stopped.
struct PlanPlage
{
    std::size_t nbMorceaux = 1;
    std::size_t niveauxEnMorceaux = 0;  // the first levels, made in pieces
};

PlanPlage planifier(std::size_t nbTrianglesPlage, std::size_t nbNiveaux)
{
    PlanPlage plan;
    plan.nbMorceaux = std::max<std::size_t>(
        1, std::min<std::size_t>(lecturemesh::maxFils, nbTrianglesPlage / trianglesParMorceauMin));
    if (plan.nbMorceaux == 1)
        return plan;
    while (plan.niveauxEnMorceaux < nbNiveaux &&
           static_cast<double>(nbTrianglesPlage) / plan.nbMorceaux *
                   std::pow(rapportNiveaux, static_cast<double>(plan.niveauxEnMorceaux + 1)) >=
               static_cast<double>(trianglesParMorceauMin) / 4)
        ++plan.niveauxEnMorceaux;
    return plan;
}

} // namespace

std::size_t nbTriangles(const MeshLu &lu)
{
    std::size_t n = 0;
    for (std::size_t i = 0, fin = nbFacesLues(lu); i < fin; ++i)
        n += static_cast<std::size_t>(triangulation::nbTriangles(lu.nbSommetsFace[i]));
    return n;
}

std::size_t octetsFaces(const MeshLu &lu)
{
    return lu.sommetsFaces.size() * sizeof(CoinsFace) + lu.coordTextureFaces.size() * sizeof(CoordsFace) +
           lu.normalesFaces.size() * sizeof(NormaleFace) + lu.nbSommetsFace.size() * sizeof(int);
}

std::size_t octetsNiveau(const NiveauMesh &niveau)
{
    return (niveau.coins.size() + niveau.premiersTriangles.size()) * sizeof(std::uint32_t);
}

std::size_t octetsNiveaux(const std::vector<NiveauMesh> &niveaux)
{
    std::size_t octets = 0;
    for (const NiveauMesh &n : niveaux)
        octets += octetsNiveau(n);
    return octets;
}

// 1. The mesh welded, each run's triangles apart.
// 2. Each run simplified, level after level, on the reading's threads.
// 3. The runs put together level by level, as long as each level gains
//    enough and the versions fit in their share of memory.
std::vector<NiveauMesh> construireNiveaux(const MeshLu &lu, int nbFils, std::size_t seuil, std::size_t plancher)
{
    const std::size_t nbFaces = nbFacesLues(lu);
    const std::size_t total = nbTriangles(lu);
    if (lu.resultat != MeshLu::Ok || total <= seuil || nbFaces > aucun / 4)
        return {};
    std::size_t nbNiveaux = 0;
    while (static_cast<double>(total) * std::pow(rapportNiveaux, static_cast<double>(nbNiveaux + 1)) >=
           static_cast<double>(std::max<std::size_t>(plancher, 1)))
        ++nbNiveaux;
    if (nbNiveaux == 0)
        return {};

    // 1.
    const std::vector<Plage> plages = plagesDe(lu, nbFaces);
    MeshSoude m;
    if (!souder(lu, plages, m))
        return {};

    // 2. First the pieces of every run, then each run whole from where its
    //    pieces stopped, every piece and run on the reading's threads.
    const bool bordsTenus = plages.size() > 1;
    struct Tache
    {
        std::size_t plage;
        std::size_t debut, fin;  // its triangles, as indices of m.triangles
    };
    std::vector<PlanPlage> plans;
    std::vector<Tache> taches;
    for (std::size_t r = 0; r < plages.size(); ++r) {
        const std::size_t nb = (m.premiers[r + 1] - m.premiers[r]) / 3;
        plans.push_back(planifier(nb, nbNiveaux));
        for (std::size_t q = 0; q < plans.back().nbMorceaux; ++q)
            taches.push_back(Tache{r, m.premiers[r] + 3 * (nb * q / plans.back().nbMorceaux),
                                   m.premiers[r] + 3 * (nb * (q + 1) / plans.back().nbMorceaux)});
    }
    std::vector<Morceau> morceaux(taches.size());
    std::vector<Versions> versionsMorceaux(taches.size());
    bool ok = lecturemesh::executer(nbFils, taches.size(), [&](std::size_t i) {
        const Tache &t = taches[i];
        const PlanPlage &plan = plans[t.plage];
        const auto debut = m.triangles.begin() + static_cast<std::ptrdiff_t>(t.debut);
        morceaux[i] = morceauDe(m, Indices(debut, debut + static_cast<std::ptrdiff_t>(t.fin - t.debut)),
                                m.coins.begin() + static_cast<std::ptrdiff_t>(t.debut));
        const std::size_t derniere = plan.nbMorceaux > 1 ? plan.niveauxEnMorceaux : nbNiveaux;
        simplifier(morceaux[i], 1, derniere, (m.premiers[t.plage + 1] - m.premiers[t.plage]) / 3 / plan.nbMorceaux,
                   bordsTenus || plan.nbMorceaux > 1, versionsMorceaux[i]);
    });
    // Each run: its pieces' versions put together, level by level.
    std::vector<Versions> versions(plages.size());
    for (std::size_t i = 0; ok && i < taches.size(); ++i) {
        Versions &v = versions[taches[i].plage];
        const Versions &w = versionsMorceaux[i];
        v.coins.resize(w.coins.size());
        v.erreurs.resize(w.erreurs.size());
        for (std::size_t k = 0; k < w.coins.size(); ++k) {
            v.coins[k].insert(v.coins[k].end(), w.coins[k].begin(), w.coins[k].end());
            v.erreurs[k] = std::max(v.erreurs[k], w.erreurs[k]);
        }
    }
    ok = ok && lecturemesh::executer(nbFils, plages.size(), [&](std::size_t r) {
        const PlanPlage &plan = plans[r];
        if (plan.nbMorceaux == 1 || plan.niveauxEnMorceaux == nbNiveaux)
            return;
        // The pieces' last versions, as one.
        Indices soudes, coins;
        float erreur = 0.0f;
        for (std::size_t i = 0; i < taches.size(); ++i) {
            if (taches[i].plage != r)
                continue;
            const Morceau &p = morceaux[i];
            for (std::uint32_t s : p.triangles) {
                soudes.push_back(p.sommetSoude[s]);
                coins.push_back(p.coinDuSommet[s]);
            }
            erreur = std::max(erreur, p.erreur);
            morceaux[i] = Morceau();
        }
        Morceau entier = morceauDe(m, std::move(soudes), coins.begin());
        entier.erreur = erreur;
        simplifier(entier, plan.niveauxEnMorceaux + 1, nbNiveaux, (m.premiers[r + 1] - m.premiers[r]) / 3,
                   bordsTenus, versions[r]);
    });
    if (!ok)
        return {};

    // 3.
    std::vector<NiveauMesh> niveaux;
    const double octetsMax = partMemoireMax * static_cast<double>(octetsFaces(lu));
    std::size_t octets = 0;
    std::size_t precedent = total;
    float erreur = 0.0f;
    for (std::size_t k = 0; k < nbNiveaux; ++k) {
        NiveauMesh n;
        for (std::size_t r = 0; r < plages.size(); ++r) {
            if (!lu.plagesMateriaux.empty())
                n.premiersTriangles.push_back(static_cast<std::uint32_t>(n.nbTriangles()));
            const Indices &coins = versions[r].coins[k];
            n.coins.insert(n.coins.end(), coins.begin(), coins.end());
            erreur = std::max(erreur, versions[r].erreurs[k]);
        }
        n.erreur = erreur;
        octets += octetsNiveau(n);
        if (!std::isfinite(n.erreur) || n.nbTriangles() == 0 ||
            static_cast<double>(n.nbTriangles()) > rapportMaxGarde * precedent ||
            static_cast<double>(octets) > octetsMax)
            break;
        precedent = n.nbTriangles();
        niveaux.push_back(std::move(n));
    }
    return niveaux;
}

} // namespace niveauxmesh
