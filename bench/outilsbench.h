#ifndef VORLANE_OUTILSBENCH_H
#define VORLANE_OUTILSBENCH_H

// Small helpers shared by the benchmarks that drive the real window.

#include "objet.h"
#if __has_include("dessinobjet.h")
#include "dessinobjet.h"
#endif

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

namespace outilsbench {

inline double horloge(clockid_t h)
{
    timespec t{};
    clock_gettime(h, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
inline double mur() { return horloge(CLOCK_MONOTONIC); }
inline double cpu() { return horloge(CLOCK_PROCESS_CPUTIME_ID); }

inline double mediane(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

inline double quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(q * double(v.size() - 1) + 0.5));
    return v[i];
}

// The process's peak resident memory (VmHWM of /proc/self/status), in kB;
// -1 when it cannot be read.
inline long picMemoireKo()
{
    long ko = -1;
    if (std::FILE *f = std::fopen("/proc/self/status", "r")) {
        char ligne[256];
        while (std::fgets(ligne, sizeof ligne, f)) {
            if (std::sscanf(ligne, "VmHWM: %ld", &ko) == 1)
                break;
        }
        std::fclose(f);
    }
    return ko;
}

// Starts the peak resident memory again from the current resident memory
// ("5" written to /proc/self/clear_refs); false when the kernel refused.
inline bool remettrePicMemoire()
{
    std::FILE *f = std::fopen("/proc/self/clear_refs", "w");
    if (!f)
        return false;
    const bool ecrit = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && ecrit;
}

inline QByteArray chargeMachine()
{
    double c[3] = {0, 0, 0};
    if (std::FILE *f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf %lf %lf", &c[0], &c[1], &c[2]) != 3)
            c[0] = -1;
        std::fclose(f);
    }
    return QByteArray::number(c[0], 'f', 2) + ' ' + QByteArray::number(c[1], 'f', 2) + ' ' +
           QByteArray::number(c[2], 'f', 2);
}

// The program's log lines are not what is measured: they are counted and dropped.
inline int &nbLignesJournal()
{
    static int n = 0;
    return n;
}
inline void taireJournal()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) { ++nbLignesJournal(); });
}

// Draws the objects vertex by vertex (true) or from their arrays and
// buffers (false), for the benchmarks that link the views; returns true.
#if __has_include("dessinobjet.h")
inline bool setDessinDirect(bool direct)
{
    reglagesDessin::setDirect(direct);
    return true;
}
#endif

} // namespace outilsbench

#endif
