#ifndef VORLANE_GRANDESPAGES_H
#define VORLANE_GRANDESPAGES_H

#include <cstddef>

// Memory for 'octets' bytes (at least one), to be given back with std::free;
// null when there is not enough. From a large page (2 MiB) on, in whole large
// pages that the system may back with large pages: filling hundreds of
// megabytes page by small page costs more than what is written into them. A
// smaller block keeps to small pages (a large page is resident as soon as
// one byte of it is written). Pages never written cost nothing.
void *allouerGrandesPages(std::size_t octets);

constexpr std::size_t tailleGrandePage = std::size_t(1) << 21;

#endif
