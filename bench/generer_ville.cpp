// Writes the town world used by bench_tick: 5,000 objects with collision
// boxes (houses, pillars, crates along streets) on a 250 x 250 terrain.
//   generer_ville [dossier] [nombre d'objets] [taille du terrain]
// The default folder is monde_ville under the benchmarks' build folder.
#include "mondestress.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString dossier = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                     : QStringLiteral(VORLANE_BENCH_DIR "/monde_ville");
    mondestress::OptionsVille options;
    if (argc > 2)
        options.nbObjets = QString::fromLocal8Bit(argv[2]).toInt();
    if (argc > 3)
        options.tailleTerrain = QString::fromLocal8Bit(argv[3]).toInt();
    if (!mondestress::creerVille(dossier, options)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(dossier));
        return 1;
    }
    std::printf("%s\n", qPrintable(dossier));
    return 0;
}
