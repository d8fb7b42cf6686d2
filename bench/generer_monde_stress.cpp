// Writes the stress world used by bench_frame.
//   generer_monde_stress [dossier] [nombre d'objets]
// The default folder is monde_stress under the benchmarks' build folder.
#include "mondestress.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString dossier = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                     : QStringLiteral(VORLANE_BENCH_DIR "/monde_stress");
    mondestress::Options options;
    if (argc > 2)
        options.nbObjets = QString::fromLocal8Bit(argv[2]).toInt();
    if (!mondestress::creerMondeStress(dossier, options)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(dossier));
        return 1;
    }
    std::printf("%s\n", qPrintable(dossier));
    return 0;
}
