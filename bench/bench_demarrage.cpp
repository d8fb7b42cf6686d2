// Start-up and reload: time and peak memory from the start of the process to
// the first frame of each view, then for a reload of the same world.
//
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1600x1200x24"
//       bench_demarrage [--runs N] [--mesh F [--sans-uv]] [--monde exemple|stress|gros|ville] [--direct]
//
// Starts itself N times (default 5) for each world, each start in a fresh
// process, and prints the medians:
//   exemple  the sample world (the source tree's monde/);
//   stress   the 50-object stress world of bench_frame (monde_stress in the
//            benchmarks' build folder, written first when it has no map);
//   gros     a world whose player and one object use mesh F (default: the
//            2,000,000-face v/vt/vn mesh of bench_mesh, written first when
//            missing), with texture coordinates unless --sans-uv;
//   ville    the 5,000-object town of bench_tick (monde_ville in the
//            benchmarks' build folder, written first when it has no map).
// --monde measures one world only; --direct draws the objects vertex by
// vertex instead of the way the program draws them (compiled once: vertex
// arrays; display lists in earlier builds), where the objects have both ways.
//
// One start, in its own process (the game's timers stopped before show(),
// so that the frames measured are those of the start, not game ticks):
//   - wall times from the top of main to: the main window constructed; the
//     end of each view's first frame, and of its first frame drawn at the
//     view's size (see SuiviVue: an earlier build drew the first frame of
//     each view at the size its native window was created with, and the
//     view's own size only at the second, which the second Expose of a window
//     being mapped asked for); both views' getCompteurImages() seen
//     positive by a loop that polls them while the event loop runs after
//     show() (the event loop is then free again: the frames drawn in the
//     same pass are behind). Each view's hook, setSuiviImages, finishes the
//     frame with glFinish and takes the time. The time from the process's
//     creation to main is read from /proc (10 ms resolution); CPU time is
//     counted from the window's construction to the polling loop's sight;
//   - the peak resident memory (VmHWM of /proc/self/status) read at the end
//     of each view's first frame at its size, and when the loop sees both;
//   - the sums of tempsChargement() (reading meshes, reading pictures,
//     uploading pictures, making faces ready for drawing) as they stand at
//     the end of the minimap's first frame. They are parts of the times above:
//     reading happens in the window's constructor, uploads and drawing
//     set-up in the views' first frames.
// Then, in the same process, a reload (what F5 does), the game's timers
// still stopped: pending events are handled, the peak resident memory is started
// again from the current resident memory ("5" written to
// /proc/self/clear_refs; when the kernel refuses, the peak since the start
// is reported and the output says so), the sums and both views' frame
// counters are noted, and rechargerMonde() is called. Reported: the time to
// its return; the end of each view's first frame after the call (through
// the hooks; rechargerMonde draws both views before it returns); the time
// the polling loop sees both counters past the noted ones; the resident memory
// before the reload and its peak through the reload; the growth of the four
// sums. Then a second reload, the same way, after the dates of every mesh
// file of the world were set to now (utimes), as a save in an editor does:
// a file unchanged since the last read is not read again, a saved one is.
#include "demarrage.h"
#include "generateurmesh.h"
#include "mainwindow.h"
#include "mondestress.h"
#include "outilsbench.h"
#include "tempschargement.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSize>

#include <GL/gl.h>

#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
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

// The first two frames of a view: when each ended, the peak resident
// memory then, and whether the first was drawn at the view's size. Mesa's
// software renderer sizes a window's buffer when a context is first made
// current in it, and again after each buffer swap; a view whose native
// window still had the size it was created with (100 x 30) at that moment
// drew its first frame at that size, and only its second at its own.
struct SuiviVue
{
    int nb = 0;
    double fin[2] = {0, 0};
    long pic[2] = {0, 0};
    bool premiereJuste = false;

    void image(const QSize &taille)
    {
        if (nb >= 2)
            return;
        glFinish();
        fin[nb] = mur();
        pic[nb] = picMemoireKo();
        if (nb == 0) {
            // The pixel at the top right corner reads back only from a
            // buffer of the view's size: a smaller one leaves the bytes as
            // they were.
            GLubyte pixel[4] = {1, 2, 3, 4};
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(taille.width() - 1, taille.height() - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            premiereJuste = pixel[0] != 1 || pixel[1] != 2 || pixel[2] != 3 || pixel[3] != 4;
        }
        ++nb;
    }
    // The first frame drawn at the view's size, or 0 when none was noted.
    double finJuste() const { return premiereJuste ? fin[0] : nb > 1 ? fin[1] : 0; }
    long picJuste() const { return premiereJuste ? pic[0] : nb > 1 ? pic[1] : -1; }
};

// The four sums of tempsChargement(), in its order.
using Sommes = std::array<double, 4>;

Sommes lireSommes()
{
    const TempsChargement &t = tempsChargement();
    return {t.lectureMeshes, t.lectureImages, t.envoiImages, t.preparationDessin};
}

double mio(long ko) { return ko < 0 ? -1 : double(ko) / 1024.0; }

// The line a start prints: "mesure" and these numbers (seconds, MiB).
enum ColonneDepart {
    dCreationMain,     // process creation -> main
    dAvantFenetre,     // main -> just before the window's construction
    dFenetre,          // main -> window constructed
    dImageVue,         // main -> main view's first frame
    dImageCarte,       // main -> minimap's first frame
    dJusteVue,         // main -> main view's first frame at its size (-1: none)
    dJusteCarte,       // main -> minimap's first frame at its size (-1: none)
    dCpu,              // CPU, window's construction -> both views drawn
    dBoucleLibre,      // main -> both first frames seen by the polling loop
    dPicVue,           // peak RSS at the main view's first frame at its size
    dPicCarte,         // peak RSS at the minimap's first frame at its size
    dPicLibre,         // peak RSS when the polling loop sees both frames
    dSommes,           // the four sums at the minimap's first frame
    nbColonnesDepart = dSommes + 4
};

// The line a reload prints: "rechargement" and these numbers.
enum ColonneRechargement {
    rPicRemis,         // 1 when the peak was started again, 0 otherwise
    rRetour,           // rechargerMonde() called -> returned
    rImageVue,         // called -> main view's new frame seen
    rImageCarte,       // called -> minimap's new frame seen
    rMemoireAvant,     // resident memory just before the call (MiB)
    rPic,              // peak RSS once both new frames are seen (MiB)
    rBoucleLibre,      // called -> both new frames seen by the polling loop
    rSommes,           // growth of the four sums through the reload
    nbColonnesRechargement = rSommes + 4
};

void imprimerLigne(const char *nom, const double *v, int n)
{
    std::printf("%s", nom);
    for (int i = 0; i < n; ++i)
        std::printf(" %.6f", v[i]);
    std::printf("\n");
    std::fflush(stdout);
}

// One reload of the running window (its timers stopped); fills r.
bool unRechargement(MainWindow &fenetre, double &finVue, double &finCarte, double *r)
{
    OpenGLWidget *vue = fenetre.getVuePrincipale();
    OpenGLWidget *carte = fenetre.getMinicarte();
    QApplication::processEvents();
    r[rPicRemis] = remettrePicMemoire() ? 1 : 0;
    r[rMemoireAvant] = mio(picMemoireKo());
    const Sommes avant = lireSommes();
    const int imagesVue = vue->getCompteurImages();
    const int imagesCarte = carte->getCompteurImages();
    finVue = finCarte = 0;
    const double debut = mur();
    if (!fenetre.rechargerMonde()) {
        std::fprintf(stderr, "rechargerMonde() returned false\n");
        return false;
    }
    const double retour = mur();
    // A view that drew during the call is seen at the time of the return.
    const double fin = retour + 300;
    double tVue = vue->getCompteurImages() > imagesVue ? retour : 0;
    double tCarte = carte->getCompteurImages() > imagesCarte ? retour : 0;
    while ((tVue == 0 || tCarte == 0) && mur() < fin) {
        QApplication::processEvents(QEventLoop::AllEvents, 1);
        if (tVue == 0 && vue->getCompteurImages() > imagesVue)
            tVue = mur();
        if (tCarte == 0 && carte->getCompteurImages() > imagesCarte)
            tCarte = mur();
    }
    if (tVue == 0 || tCarte == 0) {
        std::fprintf(stderr, "no new frame after the reload\n");
        return false;
    }
    r[rRetour] = retour - debut;
    r[rImageVue] = finVue - debut;
    r[rImageCarte] = finCarte - debut;
    r[rBoucleLibre] = std::max(tVue, tCarte) - debut;
    r[rPic] = mio(picMemoireKo());
    const Sommes apres = lireSommes();
    for (int k = 0; k < 4; ++k)
        r[rSommes + k] = apres[k] - avant[k];
    return true;
}

// Sets the dates of every mesh file of the running world to now, as an
// editor's save would: the next reload reads them all again.
void toucherMeshes(MainWindow &fenetre)
{
    QStringList fichiers;
    for (int i = 0; i < fenetre.getNbObjets(); ++i)
        fichiers << fenetre.getObjet(i)->getFichierMesh();
    fichiers << fenetre.getJoueur()->getFichierMesh();
    fichiers.removeDuplicates();
    for (const QString &f : fichiers)
        utimes(QFile::encodeName(f).constData(), nullptr);
}

// One start and one reload in this process; prints "mesure ..." then
// "rechargement ...".
int unDemarrage(const QString &dossier, double t0, double avantMain)
{
    double d[nbColonnesDepart] = {};
    d[dCreationMain] = avantMain;
    QDir::setCurrent(dossier);
    const double t1 = mur();
    const double c1 = cpu();
    MainWindow fenetre;
    const double t2 = mur();
    if (!fenetre.partieChargee()) {
        std::fprintf(stderr, "no game: %s\n", qPrintable(fenetre.messageErreur()));
        return 1;
    }
    OpenGLWidget *vue = fenetre.getVuePrincipale();
    OpenGLWidget *carte = fenetre.getMinicarte();
    // Each view's frames are timed where they end: the view's hook finishes
    // the frame (glFinish, which the buffer swap right after would wait for
    // anyway) and takes the time. The first two frames of each view are
    // noted, and whether the first was drawn at the view's size (see
    // SuiviVue).
    SuiviVue suiviVue, suiviCarte;
    Sommes sommes{};
    vue->setSuiviImages([&] { suiviVue.image(vue->size()); });
    carte->setSuiviImages([&] {
        if (suiviCarte.nb == 0)
            sommes = lireSommes();
        suiviCarte.image(carte->size());
    });
    // No game tick falls in the measure: the frames are those of the start.
    fenetre.arretPartie();
    fenetre.show();
    double t3 = 0, t4 = 0;
    const double limite = mur() + 300;
    while ((t3 == 0 || t4 == 0) && mur() < limite) {
        QApplication::processEvents(QEventLoop::AllEvents, 1);
        if (t3 == 0 && vue->getCompteurImages() > 0)
            t3 = mur();
        if (t4 == 0 && carte->getCompteurImages() > 0)
            t4 = mur();
    }
    const double c4 = cpu();
    if (t3 == 0 || t4 == 0) {
        std::fprintf(stderr, "no first frame\n");
        return 1;
    }
    d[dAvantFenetre] = t1 - t0;
    d[dFenetre] = t2 - t0;
    d[dImageVue] = suiviVue.fin[0] - t0;
    d[dImageCarte] = suiviCarte.fin[0] - t0;
    d[dJusteVue] = suiviVue.finJuste() > 0 ? suiviVue.finJuste() - t0 : -1;
    d[dJusteCarte] = suiviCarte.finJuste() > 0 ? suiviCarte.finJuste() - t0 : -1;
    d[dBoucleLibre] = std::max(t3, t4) - t0;
    d[dPicVue] = mio(suiviVue.picJuste());
    d[dPicCarte] = mio(suiviCarte.picJuste());
    d[dPicLibre] = mio(picMemoireKo());
    d[dCpu] = c4 - c1;
    for (int k = 0; k < 4; ++k)
        d[dSommes + k] = sommes[k];
    imprimerLigne("mesure", d, nbColonnesDepart);

    // The reloads (the game's timers still stopped): the files unchanged,
    // then every mesh file touched.
    double r[nbColonnesRechargement] = {};
    double finVue = 0, finCarte = 0;
    // Each hook notes the end of the view's first frame after fin is set to 0.
    const auto premiereFin = [](double &fin) {
        return [&fin] {
            if (fin == 0) {
                glFinish();
                fin = mur();
            }
        };
    };
    vue->setSuiviImages(premiereFin(finVue));
    carte->setSuiviImages(premiereFin(finCarte));
    if (!unRechargement(fenetre, finVue, finCarte, r))
        return 1;
    imprimerLigne("rechargement", r, nbColonnesRechargement);
    toucherMeshes(fenetre);
    if (!unRechargement(fenetre, finVue, finCarte, r))
        return 1;
    imprimerLigne("rechargementModifie", r, nbColonnesRechargement);
    return 0;
}

struct MondeDuTest
{
    const char *nom;
    QString dossier;
};

bool lireLigne(const QByteArray &ligne, const char *nom, std::vector<double> *colonnes, int n)
{
    const QByteArray tete = QByteArray(nom) + ' ';
    if (!ligne.startsWith(tete))
        return false;
    const QList<QByteArray> v = ligne.mid(tete.size()).split(' ');
    if (v.size() < n)
        return false;
    for (int k = 0; k < n; ++k)
        colonnes[k].push_back(v[k].toDouble());
    return true;
}

// How a column is printed in the tables.
enum Unite { enMio, enMs, enMsDixiemes };

// "| a | b |" with the medians of the given columns.
void ligneTableau(const char *monde, std::size_t nb, const std::vector<double> *colonnes,
                  const std::vector<std::pair<int, Unite>> &quoi)
{
    std::printf("| %s | %zu |", monde, nb);
    for (const auto &q : quoi) {
        const double v = mediane(colonnes[q.first]);
        if (q.second == enMio)
            std::printf(" %.0f |", v);
        else
            std::printf(q.second == enMs ? " %.0f |" : " %.1f |", 1e3 * v);
    }
    std::printf("\n");
}

void listeParDepart(const char *monde, const char *quoi, const std::vector<double> &v)
{
    std::printf("  %-8s %s, each start (ms):", monde, quoi);
    for (double x : v)
        std::printf(" %.0f", 1e3 * x);
    std::printf("\n");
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
    bool argumentsBons = true;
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
        else
            argumentsBons = false;
    }
    if (!seulMonde.isEmpty() && seulMonde != QLatin1String("exemple") &&
        seulMonde != QLatin1String("stress") && seulMonde != QLatin1String("gros") &&
        seulMonde != QLatin1String("ville"))
        argumentsBons = false;
    if (!argumentsBons) {
        std::fprintf(stderr, "usage: bench_demarrage [--runs N] [--mesh F [--sans-uv]] "
                             "[--monde exemple|stress|gros|ville] [--direct]\n");
        return 2;
    }
    if (!dossierUn.isEmpty()) {
        setDessinDirect(direct);
        return unDemarrage(dossierUn, t0, avantMain);
    }

    // The driver: the worlds first (only those measured), then the starts.
    const auto mesure = [&](const char *nom) { return seulMonde.isEmpty() || seulMonde == QLatin1String(nom); };
    std::vector<MondeDuTest> mondes;
    if (mesure("exemple"))
        mondes.push_back({"exemple", mondestress::dossierMondeExemple()});
    if (mesure("stress")) {
        const QString dossierStress = QStringLiteral(VORLANE_BENCH_DIR "/monde_stress");
        if (!QFileInfo::exists(dossierStress + QStringLiteral("/listeObjetsMap.txt")) &&
            !mondestress::creerMondeStress(dossierStress)) {
            std::fprintf(stderr, "cannot write the stress world in %s\n", qPrintable(dossierStress));
            return 1;
        }
        mondes.push_back({"stress", dossierStress});
    }
    if (mesure("gros")) {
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
        mondes.push_back({"gros", dossierGros});
    }
    if (mesure("ville")) {
        const QString dossierVille = QStringLiteral(VORLANE_BENCH_DIR "/monde_ville");
        if (!QFileInfo::exists(dossierVille + QStringLiteral("/listeObjetsMap.txt")) &&
            !mondestress::creerVille(dossierVille)) {
            std::fprintf(stderr, "cannot write the town in %s\n", qPrintable(dossierVille));
            return 1;
        }
        mondes.push_back({"ville", dossierVille});
    }

    const bool deuxFacons = setDessinDirect(false);
    std::printf("bench_demarrage: %d fresh processes per world, objects drawn %s; load average %s\n", runs,
                !deuxFacons ? "the one way they have (--direct has no effect)"
                : direct    ? "vertex by vertex (--direct)"
                            : "compiled once (the program's way)",
                chargeMachine().constData());
    for (const MondeDuTest &m : mondes)
        std::printf("  %-8s %s\n", m.nom, qPrintable(m.dossier));
    if (mesure("gros"))
        std::printf("  gros: player and one object use %s (%.1f MB, %s)\n", qPrintable(mesh),
                    double(QFileInfo(mesh).size()) / 1e6, uv ? "isTextureUVmap 1" : "isTextureUVmap 0");
    std::fflush(stdout);

    struct Resultat
    {
        const char *nom;
        std::vector<double> depart[nbColonnesDepart];
        std::vector<double> rechargement[nbColonnesRechargement];
        std::vector<double> rechargementModifie[nbColonnesRechargement];
    };
    std::vector<Resultat> resultats(mondes.size());
    for (std::size_t w = 0; w < mondes.size(); ++w) {
        const MondeDuTest &m = mondes[w];
        Resultat &res = resultats[w];
        res.nom = m.nom;
        for (int r = 0; r < runs; ++r) {
            QProcess p;
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            QStringList arguments = {QStringLiteral("--un"), m.dossier};
            if (direct)
                arguments << QStringLiteral("--direct");
            p.start(QCoreApplication::applicationFilePath(), arguments);
            if (!p.waitForFinished(900000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
                std::fprintf(stderr, "start %d of %s failed\n", r, m.nom);
                return 1;
            }
            bool vuDepart = false, vuRechargement = false;
            for (const QByteArray &l : p.readAllStandardOutput().split('\n')) {
                vuDepart = lireLigne(l, "mesure", res.depart, nbColonnesDepart) || vuDepart;
                vuRechargement =
                    lireLigne(l, "rechargement", res.rechargement, nbColonnesRechargement) || vuRechargement;
                lireLigne(l, "rechargementModifie", res.rechargementModifie, nbColonnesRechargement);
            }
            if (!vuDepart || !vuRechargement) {
                std::fprintf(stderr, "start %d of %s printed no measure\n", r, m.nom);
                return 1;
            }
        }
        listeParDepart(m.nom, "first frame of the main view after main", res.depart[dImageVue]);
        listeParDepart(m.nom, "the main view's first frame at its size", res.depart[dJusteVue]);
        listeParDepart(m.nom, "the minimap's first frame at its size", res.depart[dJusteCarte]);
        listeParDepart(m.nom, "reload to the main view's new frame", res.rechargement[rImageVue]);
        std::fflush(stdout);
    }

    // The medians, as markdown tables: times in ms, memory in MiB.
    std::printf("\nStart, medians (ms from the top of main; peak RSS in MiB; the four sums, in ms, as "
                "they stand at the minimap's first frame):\n\n");
    std::printf("| world | starts | creation -> main | window constructed | first frame main view | "
                "at its size | first frame minimap | at its size | both seen by the event loop | peak RSS at "
                "main view's frame at its size | at minimap's | when the loop sees both | reading meshes | "
                "reading pictures | picture upload | drawing set-up | CPU to the frames |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const Resultat &res : resultats)
        ligneTableau(res.nom, res.depart[dFenetre].size(), res.depart,
                     {{dCreationMain, enMs}, {dFenetre, enMs}, {dImageVue, enMs}, {dJusteVue, enMs},
                      {dImageCarte, enMs}, {dJusteCarte, enMs}, {dBoucleLibre, enMs}, {dPicVue, enMio},
                      {dPicCarte, enMio}, {dPicLibre, enMio}, {dSommes, enMsDixiemes},
                      {dSommes + 1, enMsDixiemes}, {dSommes + 2, enMsDixiemes},
                      {dSommes + 3, enMsDixiemes}, {dCpu, enMs}});

    int nonRemis = 0, total = 0;
    const char *const titres[2] = {"Reload, files unchanged", "Reload after every mesh file was touched (dates set to now)"};
    for (int k = 0; k < 2; ++k) {
        std::printf("\n%s (rechargerMonde(), the game's timers stopped first with arretPartie()), medians "
                    "(ms from the call; RSS in MiB; growth of the four sums in ms):\n\n", titres[k]);
        std::printf("| world | reloads | return | new frame main view | new frame minimap | both seen by the event "
                    "loop | RSS before | peak RSS through the reload | reading meshes | reading pictures | "
                    "picture upload | drawing set-up |\n");
        std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|\n");
        for (const Resultat &res : resultats) {
            const std::vector<double> *colonnes = k == 0 ? res.rechargement : res.rechargementModifie;
            ligneTableau(res.nom, colonnes[rRetour].size(), colonnes,
                         {{rRetour, enMs}, {rImageVue, enMs}, {rImageCarte, enMs}, {rBoucleLibre, enMs},
                          {rMemoireAvant, enMio}, {rPic, enMio}, {rSommes, enMsDixiemes},
                          {rSommes + 1, enMsDixiemes}, {rSommes + 2, enMsDixiemes}, {rSommes + 3, enMsDixiemes}});
            for (double v : colonnes[rPicRemis]) {
                ++total;
                nonRemis += v == 0 ? 1 : 0;
            }
        }
    }
    if (nonRemis > 0)
        std::printf("\nThe peak could not be started again (/proc/self/clear_refs) in %d of %d reloads: "
                    "their peak RSS is the process's peak since its start.\n",
                    nonRemis, total);
    std::printf("\nlog lines dropped by the driver: %d; load average now %s\n", nbLignesJournal(),
                chargeMachine().constData());
    return 0;
}
