// The program's own frame-rate line on the sample world.
//
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1600x1200x24"
//       bench_fps [--dossier D] [--secondes N] [--direct] [--edition]
//
// Builds the real main window on the sample world (default: the source
// tree's monde/), shows it and lets its own timers run for N seconds
// (default 62); every report the window writes in labelValeurFPS is read
// as it is written, and the distribution of the reports is printed.
// --direct draws the objects vertex by vertex instead of through display
// lists; --edition plays the whole run in edit mode (every collision box
// drawn over both views). The first report, which covers the start, is
// shown apart.
#include "demarrage.h"
#include "mainwindow.h"
#include "mondestress.h"
#include "outilsbench.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTimer>

#include <cstdio>
#include <map>
#include <vector>

using namespace outilsbench;

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    installerCodecs();
    taireJournal();

    QString dossier = mondestress::dossierMondeExemple();
    int secondes = 62;
    bool direct = false;
    bool edition = false;
    const QStringList args = application.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--dossier") && i + 1 < args.size())
            dossier = args[++i];
        else if (args[i] == QLatin1String("--secondes") && i + 1 < args.size())
            secondes = qMax(2, args[++i].toInt());
        else if (args[i] == QLatin1String("--direct"))
            direct = true;
        else if (args[i] == QLatin1String("--edition"))
            edition = true;
        else {
            std::fprintf(stderr, "usage: bench_fps [--dossier D] [--secondes N] [--direct] [--edition]\n");
            return 2;
        }
    }
    QDir::setCurrent(dossier);
    const bool deuxModes = setDessinDirect(direct);
    const QByteArray chargeAvant = chargeMachine();

    MainWindow fenetre;
    if (!fenetre.partieChargee()) {
        std::fprintf(stderr, "no game: %s\n", qPrintable(fenetre.messageErreur()));
        return 1;
    }
    auto *label = fenetre.findChild<QLabel *>(QStringLiteral("labelValeurFPS"));
    if (!label) {
        std::fprintf(stderr, "no labelValeurFPS\n");
        return 1;
    }
    fenetre.show();
    if (edition)
        fenetre.setModeEdition(true);

    // Each report is read right after the window wrote it: this connection
    // to the report timer comes after the window's own.
    std::vector<QString> rapports;
    std::vector<double> cpuParSeconde;
    double cpuDernier = cpu();
    QObject::connect(fenetre.getTimerFPS(), &QTimer::timeout, &application, [&] {
        rapports.push_back(label->text());
        const double c = cpu();
        cpuParSeconde.push_back(c - cpuDernier);
        cpuDernier = c;
    });
    QTimer::singleShot(secondes * 1000, &application, &QApplication::quit);
    const double c0 = cpu();
    const double m0 = mur();
    application.exec();
    const double dureeCpu = cpu() - c0;
    const double dureeMur = mur() - m0;

    std::map<int, int> histogramme;
    int parfaits = 0;
    int plusLongueSerie = 0, serie = 0;
    std::vector<double> valeurs;
    for (std::size_t i = 1; i < rapports.size(); ++i) {
        const int n = rapports[i].section(QLatin1Char(' '), 0, 0).toInt();
        valeurs.push_back(n);
        ++histogramme[n];
        const bool parfait = rapports[i].contains(QLatin1String("(0 images perdues)"));
        parfaits += parfait ? 1 : 0;
        serie = parfait ? serie + 1 : 0;
        plusLongueSerie = qMax(plusLongueSerie, serie);
    }
    std::printf("bench_fps: %s, %d s with the window's own timers%s, objects drawn %s; load average "
                "before %s, after %s\n",
                qPrintable(dossier), secondes, edition ? " in edit mode" : "",
                !deuxModes ? "vertex by vertex (no other way)"
                           : direct ? "vertex by vertex (--direct)" : "compiled once (the program's way)",
                chargeAvant.constData(), chargeMachine().constData());
    std::printf("  process CPU %.1f s over %.1f s wall (%.0f %% of one core)\n", dureeCpu, dureeMur,
                100.0 * dureeCpu / dureeMur);
    if (!rapports.empty())
        std::printf("  first report (covers the start): \"%s\"\n", qPrintable(rapports.front()));
    std::printf("  %zu further reports: median %.0f img/sec, min %.0f, max %.0f; "
                "%d with \"0 images perdues\", longest run of them %d s\n",
                valeurs.size(), mediane(valeurs), valeurs.empty() ? 0.0 : quantile(valeurs, 0),
                valeurs.empty() ? 0.0 : quantile(valeurs, 1), parfaits, plusLongueSerie);
    std::printf("  distribution (img/sec: reports):");
    for (const auto &e : histogramme)
        std::printf(" %d:%d", e.first, e.second);
    std::printf("\n  CPU per reported second, median %.0f ms\n",
                cpuParSeconde.size() > 1
                    ? 1e3 * mediane(std::vector<double>(cpuParSeconde.begin() + 1, cpuParSeconde.end()))
                    : 0.0);
    return 0;
}
