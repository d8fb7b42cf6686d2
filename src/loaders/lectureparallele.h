#ifndef VORLANE_LECTUREPARALLELE_H
#define VORLANE_LECTUREPARALLELE_H

// The mesh loader's reading of a file in parts, on several threads. Internal
// to the loader (chargeurmesh.cpp).

#include "chargeurmesh.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

namespace lecturemesh {

// The lines of each kind in a piece of the file; faces counts the faces
// stored (a face line of more than four corners gives several).
struct Comptes
{
    std::int64_t sommets = 0;
    std::int64_t coordTexture = 0;
    std::int64_t normales = 0;
    std::int64_t faces = 0;
    std::int64_t usemtl = 0;  // "usemtl" lines
};

// A piece of the file made of whole lines: what it holds, and what the
// pieces above it hold, which is where its own entries go in the lists and
// how many of each list are read above its first line.
struct Partie
{
    const char *debut;
    const char *fin;
    Comptes nb;
    Comptes avant;
};

// Runs tache(0) ... tache(nbTaches - 1) on up to nbFils threads, the calling
// one included, each taking the next task as soon as it is done with one;
// returns when all are done and every thread has ended. A thread that cannot
// be started leaves its share to the others. False when a task threw.
template <typename Tache>
inline bool executer(int nbFils, std::size_t nbTaches, const Tache &tache)
{
    std::atomic<std::size_t> prochaine{0};
    std::atomic<bool> echec{false};
    auto travailler = [&]() {
        try {
            for (std::size_t i = prochaine++; i < nbTaches; i = prochaine++)
                tache(i);
        } catch (...) {
            echec = true;
        }
    };
    std::vector<std::thread> fils;
    const std::size_t aLancer = std::min(static_cast<std::size_t>(std::max(nbFils, 1)), nbTaches);
    try {
        if (aLancer > 1)
            fils.reserve(aLancer);
        while (fils.size() + 1 < aLancer)
            fils.emplace_back(travailler);
    } catch (...) {
    }
    travailler();
    for (std::thread &f : fils)
        f.join();
    return !echec;
}

// At most this many threads read one file.
constexpr int maxFils = 4;

// The threads, and the parts, a file of `taille` bytes is read with.
int filsPourTaille(std::size_t taille);
int partiesPourTaille(std::size_t taille, int nbFils);

// The counting pass: [debut, fin) cut at line starts into nbParties parts,
// each counted on one of up to nbFils threads and told the sums of the
// parts above it.
std::vector<Partie> compterEnParties(const char *debut, const char *fin, int nbParties, int nbFils);

// The filling pass on up to nbFils threads over the counted parts. False
// when a part met an ill-formed line, or a thread could not do its share:
// lu is then left without faces, for the filling pass on one thread to find
// the first fault in file order.
bool remplirEnParties(const std::vector<Partie> &parties, const char *fin, bool isTextureUVmap, MeshLu &lu,
                      int nbFils);

} // namespace lecturemesh

#endif
