/*
 * Picks between malloc and aligned_alloc by size, so that one std::free serves both.
 */
#include "grandespages.h"

#include <algorithm>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

void *allouerGrandesPages(std::size_t octets)
{
    octets = std::max<std::size_t>(octets, 1);
    if (octets < tailleGrandePage)
        return std::malloc(octets);
    // Rounded up because aligned_alloc wants a multiple of its alignment: 3 MiB becomes 4 MiB.
    const std::size_t arrondi = (octets + tailleGrandePage - 1) / tailleGrandePage * tailleGrandePage;
    void *memoire = std::aligned_alloc(tailleGrandePage, arrondi);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (memoire)
        madvise(memoire, arrondi, MADV_HUGEPAGE);
#endif
    return memoire;
}
