// Start-up time: from the start of the process to the first frame.
//
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1600x1200x24"
//       bench_demarrage [--runs N] [--mesh F [--sans-uv]]
//
// Starts itself N times (default 5) for each world, each start in a fresh
// process, and prints the medians:
//   exemple  the sample world (the source tree's monde/);
//   gros     a world whose player and one object use mesh F (default: the
//            2,000,000-face v/vt/vn mesh of bench_mesh, written first when
//            missing), with texture coordinates unless --sans-uv.
// One start: a timestamp at the top of main, one before constructing the
// main window, one when the constructor returns, and one when the main
// view, then the minimap, have drawn their first frame (getCompteurImages()
// > 0, polled while the event loop runs after show()). The time from the
// process's creation to main is read from /proc (10 ms resolution).
// --monde runs one world only; --direct draws the objects vertex by vertex
// instead of through display lists.
#include "demarrage.h"
#include "generateurmesh.h"
#include "mainwindow.h"
#include "mondestress.h"
#include "outilsbench.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace outilsbench;

namespace {

// Seconds between the process's creation and now, from /proc/self/stat.
double depuisCreation()
{
    std::FILE *f = std::fopen("/proc/self/stat", "r");
    if (!f)
        return -1;
    char tampon[1024];
    const std::size_t n = std::fread(tampon, 1, sizeof tampon - 1, f);
    std::fclose(f);
    tampon[n] = 0;
    // Field 22, counted after the command name in parentheses.
    const char *p = std::strrchr(tampon, ')');
    if (!p)
        return -1;
    unsigned long long debut = 0;
    int champ = 2;
    for (const char *q = p + 1; *q; ++q) {
        if (*q == ' ') {
            ++champ;
            if (champ == 22) {
                debut = std::strtoull(q + 1, nullptr, 10);
                break;
            }
        }
    }
    timespec t{};
    clock_gettime(CLOCK_BOOTTIME, &t);
    const double maintenant = double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    return maintenant - double(debut) / double(sysconf(_SC_CLK_TCK));
}

// One start in this process; prints one line "mesure <5 numbers>".
int unDemarrage(const QString &dossier, double t0, double avantMain)
{
    QDir::setCurrent(dossier);
    const double t1 = mur();
    const double c1 = cpu();
    MainWindow fenetre;
    const double t2 = mur();
    if (!fenetre.partieChargee()) {
        std::fprintf(stderr, "no game: %s\n", qPrintable(fenetre.messageErreur()));
        return 1;
    }
    fenetre.show();
    double t3 = 0, t4 = 0;
    const double limite = mur() + 300;
    while ((t3 == 0 || t4 == 0) && mur() < limite) {
        QApplication::processEvents(QEventLoop::AllEvents, 1);
        if (t3 == 0 && fenetre.getVuePrincipale()->getCompteurImages() > 0)
            t3 = mur();
        if (t4 == 0 && fenetre.getMinicarte()->getCompteurImages() > 0)
            t4 = mur();
    }
    const double c4 = cpu();
    if (t3 == 0 || t4 == 0) {
        std::fprintf(stderr, "no first frame\n");
        return 1;
    }
    // process start -> main, main -> window, construction, -> main view's
    // first frame, -> minimap's first frame (all from the top of main), CPU.
    std::printf("mesure %.4f %.4f %.4f %.4f %.4f %.4f\n", avantMain, t1 - t0, t2 - t0, t3 - t0,
                t4 - t0, c4 - c1);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const double avantMain = depuisCreation();
    const double t0 = mur();
    QApplication application(argc, argv);
    installerCodecs();
    taireJournal();

    const QStringList args = application.arguments();
    int runs = 5;
    QString mesh;
    bool uv = true;
    QString dossierUn;
    bool direct = false;
    QString seulMonde;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = qMax(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--mesh") && i + 1 < args.size())
            mesh = QFileInfo(args[++i]).absoluteFilePath();
        else if (args[i] == QLatin1String("--sans-uv"))
            uv = false;
        else if (args[i] == QLatin1String("--un") && i + 1 < args.size())
            dossierUn = args[++i];
        else if (args[i] == QLatin1String("--direct"))
            direct = true;
        else if (args[i] == QLatin1String("--monde") && i + 1 < args.size())
            seulMonde = args[++i];
        else {
            std::fprintf(stderr, "usage: bench_demarrage [--runs N] [--mesh F [--sans-uv]] [--monde exemple|gros] [--direct]\n");
            return 2;
        }
    }
    if (!dossierUn.isEmpty()) {
        setDessinDirect(direct);
        return unDemarrage(dossierUn, t0, avantMain);
    }

    // The driver: worlds first, then the starts.
    if (mesh.isEmpty()) {
        mesh = QStringLiteral(VORLANE_BENCH_DIR "/mesh_complet_2000000.obj");
        uv = true;
        if (!QFileInfo::exists(mesh)) {
            std::printf("writing %s ...\n", qPrintable(mesh));
            std::fflush(stdout);
            if (!genmesh::ecrire(mesh.toLocal8Bit().constData(), genmesh::pourFaces(2000000, true))) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(mesh));
                return 1;
            }
        }
    }
    const QString dossierGros = QStringLiteral(VORLANE_BENCH_DIR "/monde_gros");
    if (!mondestress::creerMondeGrosMesh(dossierGros, mesh, uv)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(dossierGros));
        return 1;
    }
    struct Monde { const char *nom; QString dossier; };
    const Monde mondes[2] = {{"exemple", mondestress::dossierMondeExemple()}, {"gros", dossierGros}};
    std::printf("bench_demarrage: %d fresh processes per world, objects drawn %s; load average %s\n", runs,
                direct ? "vertex by vertex (--direct)" : "through display lists",
                chargeMachine().constData());
    std::printf("  gros: player and one object use %s (%.1f MB, %s)\n", qPrintable(mesh),
                double(QFileInfo(mesh).size()) / 1e6, uv ? "isTextureUVmap 1" : "isTextureUVmap 0");
    for (const Monde &m : mondes) {
        if (!seulMonde.isEmpty() && seulMonde != QLatin1String(m.nom))
            continue;
        std::vector<double> colonnes[6];
        for (int r = 0; r < runs; ++r) {
            QProcess p;
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            QStringList arguments = {QStringLiteral("--un"), m.dossier};
            if (direct)
                arguments << QStringLiteral("--direct");
            p.start(QCoreApplication::applicationFilePath(), arguments);
            if (!p.waitForFinished(600000) || p.exitCode() != 0) {
                std::fprintf(stderr, "start %d of %s failed\n", r, m.nom);
                return 1;
            }
            const QList<QByteArray> lignes = p.readAllStandardOutput().split('\n');
            for (const QByteArray &l : lignes) {
                if (!l.startsWith("mesure "))
                    continue;
                const QList<QByteArray> v = l.mid(7).split(' ');
                for (int k = 0; k < 6 && k < v.size(); ++k)
                    colonnes[k].push_back(v[k].toDouble());
            }
        }
        std::printf("  %-8s medians over %zu starts: process creation -> main %.0f ms; main -> "
                    "window constructed %.0f ms (maps and meshes read from %.0f ms); first frame "
                    "of the main view %.0f ms, of the minimap %.0f ms after main; CPU from the "
                    "window's construction to the minimap's frame %.0f ms\n",
                    m.nom, colonnes[0].size(), 1e3 * mediane(colonnes[0]), 1e3 * mediane(colonnes[2]),
                    1e3 * mediane(colonnes[1]), 1e3 * mediane(colonnes[3]), 1e3 * mediane(colonnes[4]),
                    1e3 * mediane(colonnes[5]));
        std::printf("  %-8s main view's first frame, each start (ms):", m.nom);
        for (double v : colonnes[3])
            std::printf(" %.0f", 1e3 * v);
        std::printf("\n");
    }
    return 0;
}
