// The arrays the views draw an object's mesh from.
#include "sommets.h"

#include "grandespages.h"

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

// Stores the triangles of the faces [debut, fin): their corners in
// sommets, from sommets[base] on, and three indices a triangle in indices. A
// corner equal, bit for bit, to a corner of the triangle before it (within
// these faces) is stored once. Returns the number of vertices stored.
unsigned int remplirSommets(const Objet &o, std::size_t debut, std::size_t fin, SommetGL *sommets, unsigned int base,
                      unsigned int *indices)
{
    unsigned int nbSommets = base;
    unsigned int precedents[3] = {0, 0, 0};
    int nbPrecedents = 0;
    parcourirTriangles(o, debut, fin, [&](const SommetGL (&tri)[3]) {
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
    return nbSommets - base;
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

std::shared_ptr<const SommetsDessin> creerSommets(const Objet &o)
{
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
    return resultat;
}

