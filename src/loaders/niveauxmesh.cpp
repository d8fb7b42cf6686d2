// The versions of a heavy mesh, simplified when it is read (see niveauxmesh.h).
#include "niveauxmesh.h"

#include "lectureparallele.h"

#include <meshoptimizer.h>

#include <algorithm>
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

// The versions of one run: for each level, its triangles as corners of the
// reading, and its error added up along the chain.
struct VersionsPlage
{
    std::vector<Indices> coins;
    std::vector<float> erreurs;
};

// Simplifies the run whose triangles are [debut, fin) of the welded mesh
// into nbNiveaux versions, each from the one before. With bordsTenus, the
// vertices on the run's border stay where they are. A vertex of a version
// is drawn as its first corner in the run, so a run's triangles are made of
// its own faces' corners.
void simplifierPlage(const MeshSoude &m, std::size_t debut, std::size_t fin, std::size_t nbNiveaux, bool bordsTenus,
                     VersionsPlage &sortie)
{
    // The run's own vertices, numbered from 0, so that the simplifier works
    // on the run's size, not the mesh's.
    Indices triangles(m.triangles.begin() + static_cast<std::ptrdiff_t>(debut),
                      m.triangles.begin() + static_cast<std::ptrdiff_t>(fin));
    Indices sommets = triangles;
    std::sort(sommets.begin(), sommets.end());
    sommets.erase(std::unique(sommets.begin(), sommets.end()), sommets.end());
    Indices coinDuSommet(sommets.size(), aucun);
    for (std::size_t j = 0; j < triangles.size(); ++j) {
        std::uint32_t &s = triangles[j];
        s = static_cast<std::uint32_t>(std::lower_bound(sommets.begin(), sommets.end(), s) - sommets.begin());
        if (coinDuSommet[s] == aucun)
            coinDuSommet[s] = m.coins[debut + j];
    }
    std::vector<float> positions(3 * sommets.size());
    for (std::size_t s = 0; s < sommets.size(); ++s)
        std::copy_n(&m.positions[3 * std::size_t(sommets[s])], 3, &positions[3 * s]);
    const float echelle = sommets.empty() ? 0.0f : meshopt_simplifyScale(positions.data(), sommets.size(),
                                                                          sizeof(float) * 3);

    const std::size_t nbTrianglesPlage = triangles.size() / 3;
    float erreur = 0.0f;
    for (std::size_t k = 1; k <= nbNiveaux; ++k) {
        const auto vise = static_cast<std::size_t>(
            std::ceil(static_cast<double>(nbTrianglesPlage) * std::pow(rapportNiveaux, static_cast<double>(k))));
        if (triangles.size() > 3 * vise && !triangles.empty()) {
            Indices simplifies(triangles.size());
            float relative = 0.0f;
            simplifies.resize(meshopt_simplify(simplifies.data(), triangles.data(), triangles.size(),
                                               positions.data(), sommets.size(), sizeof(float) * 3,
                                               std::max<std::size_t>(3 * vise, 3), erreurRelativeMax,
                                               bordsTenus ? unsigned(meshopt_SimplifyLockBorder) : 0u, &relative));
            triangles = std::move(simplifies);
            erreur += relative * echelle;
        }
        Indices coins(triangles.size());
        for (std::size_t j = 0; j < triangles.size(); ++j)
            coins[j] = coinDuSommet[triangles[j]];
        sortie.coins.push_back(std::move(coins));
        sortie.erreurs.push_back(erreur);
    }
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

    // 2.
    std::vector<VersionsPlage> versions(plages.size());
    const bool bordsTenus = plages.size() > 1;
    const bool ok = lecturemesh::executer(nbFils, plages.size(), [&](std::size_t r) {
        simplifierPlage(m, m.premiers[r], m.premiers[r + 1], nbNiveaux, bordsTenus, versions[r]);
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
        if (!std::isfinite(n.erreur) || static_cast<double>(n.nbTriangles()) > rapportMaxGarde * precedent ||
            static_cast<double>(octets) > octetsMax)
            break;
        precedent = n.nbTriangles();
        niveaux.push_back(std::move(n));
    }
    return niveaux;
}

} // namespace niveauxmesh
