#ifndef VORLANE_SOMMECONTROLE_H
#define VORLANE_SOMMECONTROLE_H

// FNV-1a (64 bits) over the bytes of the loader's per-face arrays, in the
// order nbSommetsFace, sommetsFaces, coordTextureFaces, normalesFaces: equal
// checksums mean bit-identical results, whatever changed in the loader.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sommecontrole {

inline void fnv1a(std::uint64_t &h, const void *donnees, std::size_t taille)
{
    const auto *o = static_cast<const unsigned char *>(donnees);
    for (std::size_t i = 0; i < taille; ++i) {
        h ^= o[i];
        h *= 0x100000001B3ULL;
    }
}

template <typename A, typename B, typename C, typename D>
std::uint64_t faces(const std::vector<A> &nbSommetsFace, const std::vector<B> &sommetsFaces,
                    const std::vector<C> &coordTextureFaces, const std::vector<D> &normalesFaces)
{
    std::uint64_t h = 0xCBF29CE484222325ULL;
    fnv1a(h, nbSommetsFace.data(), nbSommetsFace.size() * sizeof(A));
    fnv1a(h, sommetsFaces.data(), sommetsFaces.size() * sizeof(B));
    fnv1a(h, coordTextureFaces.data(), coordTextureFaces.size() * sizeof(C));
    fnv1a(h, normalesFaces.data(), normalesFaces.size() * sizeof(D));
    return h;
}

} // namespace sommecontrole

#endif
