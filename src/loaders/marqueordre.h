#ifndef VORLANE_MARQUEORDRE_H
#define VORLANE_MARQUEORDRE_H

#include <cstddef>
#include <cstring>

// The UTF-8 byte-order mark that some editors write before a text file's
// first line. The world's text files (the map, meshes, material libraries)
// read their first line past it; it belongs to no key.
inline constexpr char marqueOrdreUtf8[] = "\xEF\xBB\xBF";
inline constexpr std::size_t longueurMarqueOrdre = sizeof marqueOrdreUtf8 - 1;

// Past the mark when [debut, fin) starts with it, else debut.
inline const char *sauterMarqueOrdre(const char *debut, const char *fin)
{
    return fin - debut >= static_cast<std::ptrdiff_t>(longueurMarqueOrdre) &&
                   std::memcmp(debut, marqueOrdreUtf8, longueurMarqueOrdre) == 0
               ? debut + longueurMarqueOrdre
               : debut;
}

#endif
