// Writes a large mesh for the loader benchmark.
//   generer_mesh <fichier> [complet|positions|sphere] [nombre de faces]
// complet (the default) writes "v", "vt" and "vn" lines and p/t/n corners;
// positions writes "v" lines and p corners; both a height field, 2,000,000
// faces by default. sphere writes a sculpted-looking sphere with texture
// coordinates and normals (bench/generateurmesh.h), 977,000 faces by
// default: the heavy mesh whose levels of detail docs/performance.md
// measures (bench_demarrage --mesh puts it on the player and a crate).
#include "generateurmesh.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: %s <fichier> [complet|positions|sphere] [nombre de faces]\n", argv[0]);
        return 2;
    }
    const char *variante = argc >= 3 ? argv[2] : "complet";
    const bool sphere = std::strcmp(variante, "sphere") == 0;
    if (!sphere && std::strcmp(variante, "positions") != 0 && std::strcmp(variante, "complet") != 0) {
        std::fprintf(stderr, "variante inconnue : %s\n", variante);
        return 2;
    }
    const long long nbFaces = argc >= 4 ? std::atoll(argv[3]) : sphere ? 977000 : 2000000;
    if (nbFaces < 1) {
        std::fprintf(stderr, "nombre de faces incorrect\n");
        return 2;
    }
    if (sphere) {
        // Rows of 977 cells, as many as give about nbFaces triangles.
        genmesh::Sphere s;
        s.rangees = static_cast<int>(std::max(2LL, (nbFaces + s.colonnes) / (2LL * s.colonnes)));
        if (!genmesh::ecrireAvec(argv[1], [&](auto vider) { genmesh::produireSphere(s, vider); })) {
            std::fprintf(stderr, "ecriture impossible : %s\n", argv[1]);
            return 1;
        }
        std::printf("%s : %lld sommets, %lld faces (sphere v/vt/vn)\n", argv[1], s.nbSommets(), s.nbFaces());
        return 0;
    }
    const bool complet = std::strcmp(variante, "complet") == 0;
    const genmesh::Parametres p = genmesh::pourFaces(nbFaces, complet);
    if (!genmesh::ecrire(argv[1], p)) {
        std::fprintf(stderr, "ecriture impossible : %s\n", argv[1]);
        return 1;
    }
    std::printf("%s : %lld sommets, %lld faces (%s)\n", argv[1], p.nbSommets(), p.nbFaces(),
                complet ? "v/vt/vn" : "v");
    return 0;
}
