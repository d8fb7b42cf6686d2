// Writes the stress world used by bench_frame, or the heavy world.
//   generer_monde_stress [dossier] [nombre d'objets]
//   generer_monde_stress --lourd [dossier] [nombre de faces]
// The default folder is monde_stress (monde_lourd) under the benchmarks'
// build folder. The heavy world's player and one object use a sculpted
// sphere of 977,000 triangles by default (bench/generateurmesh.h), written
// into its meshes/ folder: the mesh whose levels of detail
// docs/performance.md measures.
#include "generateurmesh.h"
#include "mondestress.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "--lourd") {
        const QString dossier = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                         : QStringLiteral(VORLANE_BENCH_DIR "/monde_lourd");
        const long long nbFaces = argc > 3 ? std::max(1LL, QByteArray(argv[3]).toLongLong()) : 977000;
        genmesh::Sphere sphere;
        sphere.rangees = static_cast<int>(std::max(2LL, (nbFaces + sphere.colonnes) / (2LL * sphere.colonnes)));
        const QString mesh = QDir(dossier).absoluteFilePath(QStringLiteral("meshes/sphere.obj"));
        QDir().mkpath(QDir(dossier).absoluteFilePath(QStringLiteral("meshes")));
        if (!genmesh::ecrireAvec(QFile::encodeName(mesh).constData(),
                                 [&](auto vider) { genmesh::produireSphere(sphere, vider); }) ||
            !mondestress::creerMondeGrosMesh(dossier, mesh, true)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(dossier));
            return 1;
        }
        std::printf("%s (%lld triangles)\n", qPrintable(dossier), sphere.nbFaces());
        return 0;
    }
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
