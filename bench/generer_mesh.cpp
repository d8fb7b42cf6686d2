// Writes a large mesh for the loader benchmark.
//   generer_mesh <fichier> [complet|positions] [nombre de faces]
// complet (the default) writes "v", "vt" and "vn" lines and p/t/n corners;
// positions writes "v" lines and p corners. The default is 2,000,000 faces.
#include "generateurmesh.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: %s <fichier> [complet|positions] [nombre de faces]\n", argv[0]);
        return 2;
    }
    bool complet = true;
    if (argc >= 3) {
        if (std::strcmp(argv[2], "positions") == 0)
            complet = false;
        else if (std::strcmp(argv[2], "complet") != 0) {
            std::fprintf(stderr, "variante inconnue : %s\n", argv[2]);
            return 2;
        }
    }
    const long long nbFaces = argc >= 4 ? std::atoll(argv[3]) : 2000000;
    if (nbFaces < 1) {
        std::fprintf(stderr, "nombre de faces incorrect\n");
        return 2;
    }
    const genmesh::Parametres p = genmesh::pourFaces(nbFaces, complet);
    if (!genmesh::ecrire(argv[1], p)) {
        std::fprintf(stderr, "ecriture impossible : %s\n", argv[1]);
        return 1;
    }
    std::printf("%s : %lld sommets, %lld faces (%s)\n", argv[1], p.nbSommets(), p.nbFaces(),
                complet ? "v/vt/vn" : "v");
    return 0;
}
