// The cost of one game tick on a heavy world.
//
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1600x1200x24"
//       bench_frame [--dossier D] [--tours N] [--ticks N] [--echauffement N] [--materiaux]
//                   [--edition]
//
// Builds the real main window on the stress world (written to D first when
// D has no map; default monde_stress in the benchmarks' build folder), shows
// it, waits for both views' first frame, stops the game's timers and then
// runs the tick slot directly, back to back: each tick moves the player,
// runs the weapon and draws both views. When the objects can be drawn
// compiled once (vertex arrays; display lists in earlier builds), both
// ways are measured in the same run, in alternating blocks (vertex by
// vertex, then compiled once, `tours` times, default 5),
// each of `ticks` ticks (default 60) after `echauffement` unmeasured ticks
// (default 10). Each tick is timed alone and together with the events
// handled right after it (where a window built on QOpenGLWidget is put on
// screen). --edition measures the ticks in edit mode (every collision box
// drawn over both views).
#include "demarrage.h"
#include "mainwindow.h"
#include "mondestress.h"
#include "outilsbench.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <vector>

using namespace outilsbench;

namespace {

struct Mesures
{
    std::vector<double> cpu;
    std::vector<double> mur;
    // The tick and the events handled right after it, where the window is
    // put on screen when the views do not present their frames themselves.
    std::vector<double> cpuAvecEvenements;
    std::vector<double> murAvecEvenements;
};

void tick(MainWindow &fenetre)
{
    QMetaObject::invokeMethod(&fenetre, "cycleTimerJeu", Qt::DirectConnection);
}

void bloc(MainWindow &fenetre, int echauffement, int ticks, Mesures &m)
{
    for (int i = 0; i < echauffement; ++i) {
        tick(fenetre);
        QApplication::processEvents();
    }
    for (int i = 0; i < ticks; ++i) {
        const double c0 = cpu();
        const double m0 = mur();
        tick(fenetre);
        const double c1 = cpu();
        const double m1 = mur();
        m.cpu.push_back(c1 - c0);
        m.mur.push_back(m1 - m0);
        // Events between ticks, as the event loop would handle them; timed
        // apart.
        QApplication::processEvents();
        m.cpuAvecEvenements.push_back(cpu() - c0);
        m.murAvecEvenements.push_back(mur() - m0);
    }
}

void afficher(const char *nom, const Mesures &m)
{
    std::printf("  %-22s %4zu ticks: CPU median %7.2f ms (p10 %.2f, p90 %.2f); wall median %7.2f ms "
                "(p10 %.2f, p90 %.2f)\n",
                nom, m.cpu.size(), 1e3 * mediane(m.cpu), 1e3 * quantile(m.cpu, 0.1),
                1e3 * quantile(m.cpu, 0.9), 1e3 * mediane(m.mur), 1e3 * quantile(m.mur, 0.1),
                1e3 * quantile(m.mur, 0.9));
    std::printf("  %-22s %4zu ticks: CPU median %7.2f ms (p10 %.2f, p90 %.2f); wall median %7.2f ms "
                "(p10 %.2f, p90 %.2f)\n",
                "  with the events after", m.cpuAvecEvenements.size(), 1e3 * mediane(m.cpuAvecEvenements),
                1e3 * quantile(m.cpuAvecEvenements, 0.1), 1e3 * quantile(m.cpuAvecEvenements, 0.9),
                1e3 * mediane(m.murAvecEvenements), 1e3 * quantile(m.murAvecEvenements, 0.1),
                1e3 * quantile(m.murAvecEvenements, 0.9));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    installerCodecs();
    taireJournal();

    QString dossier = QStringLiteral(VORLANE_BENCH_DIR "/monde_stress");
    int tours = 5;
    int ticks = 60;
    int echauffement = 10;
    mondestress::Options options;
    bool edition = false;
    const QStringList args = application.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--dossier") && i + 1 < args.size())
            dossier = args[++i];
        else if (args[i] == QLatin1String("--tours") && i + 1 < args.size())
            tours = qMax(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--ticks") && i + 1 < args.size())
            ticks = qMax(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--echauffement") && i + 1 < args.size())
            echauffement = qMax(0, args[++i].toInt());
        else if (args[i] == QLatin1String("--materiaux")) {
            options.materiaux = true;
            if (dossier == QLatin1String(VORLANE_BENCH_DIR "/monde_stress"))
                dossier = QStringLiteral(VORLANE_BENCH_DIR "/monde_stress_materiaux");
        } else if (args[i] == QLatin1String("--edition")) {
            edition = true;
        } else {
            std::fprintf(stderr, "usage: bench_frame [--dossier D] [--tours N] [--ticks N] [--echauffement N] "
                                 "[--materiaux] [--edition]\n");
            return 2;
        }
    }
    if (!QFileInfo::exists(dossier + QStringLiteral("/listeObjetsMap.txt")) &&
        !mondestress::creerMondeStress(dossier, options)) {
        std::fprintf(stderr, "cannot write the stress world in %s\n", qPrintable(dossier));
        return 1;
    }
    QDir::setCurrent(dossier);

    MainWindow fenetre;
    if (!fenetre.partieChargee()) {
        std::fprintf(stderr, "no game: %s\n", qPrintable(fenetre.messageErreur()));
        return 1;
    }
    fenetre.show();
    if (edition)
        fenetre.setModeEdition(true);
    const double limite = mur() + 60;
    while ((fenetre.getVuePrincipale()->getCompteurImages() == 0 ||
            fenetre.getMinicarte()->getCompteurImages() == 0) &&
           mur() < limite)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    fenetre.arretPartie();
    QApplication::processEvents();
    if (fenetre.getVuePrincipale()->getCompteurImages() == 0) {
        std::fprintf(stderr, "the main view never drew a frame\n");
        return 1;
    }

    fenetre.getVuePrincipale()->makeCurrent();
    const QByteArray rendu = reinterpret_cast<const char *>(glGetString(GL_RENDERER));
    long long triangles = 0;
    int dessines = 0;
    for (int i = 0; i < fenetre.getNbObjets(); ++i) {
        const Objet *o = fenetre.getObjet(i);
        if (!o->getIsVisible() || !o->getMeshCharge() || !o->getTextureChargee())
            continue;
        ++dessines;
        for (int n : o->getNbSommetsFace())
            triangles += n == 3 ? 1 : n == 4 ? 2 : 0;
    }
    std::printf("bench_frame: %s%s, %d objects (%d drawn), %lld triangles per view and frame; "
                "GL renderer %s; load average %s\n",
                qPrintable(dossier), edition ? " in edit mode" : "", fenetre.getNbObjets(), dessines, triangles,
                rendu.constData(),
                chargeMachine().constData());

    const bool deuxModes = setDessinDirect(true);
    Mesures direct, listes;
    for (int t = 0; t < tours; ++t) {
        setDessinDirect(true);
        bloc(fenetre, echauffement, ticks, direct);
        if (deuxModes) {
            setDessinDirect(false);
            bloc(fenetre, echauffement, ticks, listes);
        }
    }
    std::printf("  %d blocks of %d ticks per way, each after %d unmeasured ticks\n", tours, ticks,
                echauffement);
    afficher(deuxModes ? "vertex by vertex" : "tick", direct);
    if (deuxModes) {
        setDessinDirect(false);
        afficher("compiled once", listes);
        std::printf("  compiled once / vertex by vertex: CPU %.3f, wall %.3f (target <= 0.333)\n",
                    mediane(listes.cpu) / mediane(direct.cpu), mediane(listes.mur) / mediane(direct.mur));
    } else {
        std::printf("  (the objects have no display-list switch: one way only)\n");
    }
    std::printf("  log lines dropped: %d; load average now %s\n", nbLignesJournal(),
                chargeMachine().constData());
    return 0;
}
