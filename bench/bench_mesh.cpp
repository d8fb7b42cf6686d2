// The mesh loader against tinyobjloader on the same large files, and the
// cost of a heavy mesh's levels of detail.
//
//   bench_mesh [--runs N] [--faces N] [--faces-sphere N] [--dossier D] [--seulement nous|tiny|niveaux]
//
// For each variant (v/vt/vn with p/t/n corners, and positions only) the file
// is generated in D if it is not there yet (bench/generateurmesh.h). Each
// loader runs in a child process of its own: one warm-up load, then N timed
// loads; the child reports the times, and its peak resident set (ru_maxrss
// of the child, and the growth of VmHWM over the child's start) measures the
// loader's memory. Throughput is the file size over the median wall time.
// The checksum of our per-face arrays identifies the results bit for bit.
// Our loader reads a file this large on several threads (up to four, one
// per core), so its CPU time, summed over them, can exceed its wall time.
// Against tinyobjloader, which only parses, our loader reads without making
// the versions of a heavy mesh (src/loaders/niveauxmesh.h). Then a
// sculpted sphere of 977,000 triangles (--faces-sphere) is read with its
// versions and without: the difference is what they cost a load.
#include "chargeurmesh.h"
#include "generateurmesh.h"
#include "niveauxmesh.h"
#include "sommecontrole.h"

#include <tiny_obj_loader.h>

#include <QString>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace {

double maintenant(clockid_t horloge)
{
    timespec t{};
    clock_gettime(horloge, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

long champStatus(const char *nom)
{
    std::FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char ligne[256];
    long v = -1;
    const std::size_t n = std::strlen(nom);
    while (std::fgets(ligne, sizeof ligne, f)) {
        if (std::strncmp(ligne, nom, n) == 0 && ligne[n] == ':') {
            v = std::atol(ligne + n + 1);
            break;
        }
    }
    std::fclose(f);
    return v;
}

double mediane(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// What a child sends back through its pipe.
struct Rapport
{
    static constexpr int maxRuns = 64;
    int runs = 0;
    double mur[maxRuns];
    double cpu[maxRuns];
    long hwmDebutKo = 0;
    long hwmFinKo = 0;
    std::uint64_t somme = 0;
    long long nbFaces = 0;
    long long nbSommets = 0;
    int ok = 0;
    // The versions of a heavy mesh read with them: triangles and error of
    // each, and the bytes of all against those of the face arrays.
    static constexpr int maxNiveaux = 32;
    int nbNiveaux = 0;
    long long triangles[maxNiveaux];
    double erreurs[maxNiveaux];
    long long octetsNiveaux = 0;
    long long octetsFaces = 0;
};

// Our loader with a heavy mesh's versions, without, and tinyobjloader.
enum class Chargeur { Nous, NousSansNiveaux, Tiny };

// One load; fills the checksum and counts of the rapport.
bool charger(Chargeur c, const std::string &fichier, bool uv, Rapport &r)
{
    if (c != Chargeur::Tiny) {
        const MeshLu lu = lireFichierMesh(QString::fromStdString(fichier), uv, c == Chargeur::Nous);
        r.nbFaces = lu.nbFaces;
        r.nbSommets = lu.nbSommets;
        r.somme = sommecontrole::faces(lu.nbSommetsFace, lu.sommetsFaces, lu.coordTextureFaces,
                                       lu.normalesFaces);
        r.nbNiveaux = static_cast<int>(std::min<std::size_t>(lu.niveaux.size(), Rapport::maxNiveaux));
        for (int k = 0; k < r.nbNiveaux; ++k) {
            r.triangles[k] = static_cast<long long>(lu.niveaux[std::size_t(k)].nbTriangles());
            r.erreurs[k] = lu.niveaux[std::size_t(k)].erreur;
        }
        r.octetsNiveaux = static_cast<long long>(niveauxmesh::octetsNiveaux(lu.niveaux));
        r.octetsFaces = static_cast<long long>(niveauxmesh::octetsFaces(lu));
        return lu.resultat == MeshLu::Ok;
    }
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> formes;
    std::vector<tinyobj::material_t> materiaux;
    std::string avert, err;
    const bool ok = tinyobj::LoadObj(&attrib, &formes, &materiaux, &avert, &err, fichier.c_str(),
                                     nullptr, false, false);
    r.nbSommets = static_cast<long long>(attrib.vertices.size() / 3);
    r.nbFaces = 0;
    for (const auto &f : formes)
        r.nbFaces += static_cast<long long>(f.mesh.num_face_vertices.size());
    return ok;
}

// A timed load: only the load is timed, not the release of its result.
void chargerChrono(Chargeur c, const std::string &fichier, bool uv, double *mur, double *cpu)
{
    if (c != Chargeur::Tiny) {
        const double m0 = maintenant(CLOCK_MONOTONIC);
        const double c0 = maintenant(CLOCK_PROCESS_CPUTIME_ID);
        MeshLu lu = lireFichierMesh(QString::fromStdString(fichier), uv, c == Chargeur::Nous);
        *cpu = maintenant(CLOCK_PROCESS_CPUTIME_ID) - c0;
        *mur = maintenant(CLOCK_MONOTONIC) - m0;
        if (lu.resultat != MeshLu::Ok)
            std::_Exit(3);
        return;
    }
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> formes;
    std::vector<tinyobj::material_t> materiaux;
    std::string avert, err;
    const double m0 = maintenant(CLOCK_MONOTONIC);
    const double c0 = maintenant(CLOCK_PROCESS_CPUTIME_ID);
    const bool ok = tinyobj::LoadObj(&attrib, &formes, &materiaux, &avert, &err, fichier.c_str(),
                                     nullptr, false, false);
    *cpu = maintenant(CLOCK_PROCESS_CPUTIME_ID) - c0;
    *mur = maintenant(CLOCK_MONOTONIC) - m0;
    if (!ok)
        std::_Exit(3);
}

struct Resultat
{
    Rapport r;
    long maxRssKo = 0;
};

bool mesurer(Chargeur c, const std::string &fichier, bool uv, int runs, Resultat &res)
{
    int tube[2];
    if (pipe(tube) != 0)
        return false;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        close(tube[0]);
        Rapport r;
        r.hwmDebutKo = champStatus("VmHWM");
        // The warm-up: also gives the counts and the checksum.
        r.ok = charger(c, fichier, uv, r) ? 1 : 0;
        r.runs = std::min(runs, Rapport::maxRuns);
        for (int i = 0; i < r.runs && r.ok; ++i)
            chargerChrono(c, fichier, uv, &r.mur[i], &r.cpu[i]);
        r.hwmFinKo = champStatus("VmHWM");
        const char *o = reinterpret_cast<const char *>(&r);
        std::size_t reste = sizeof r;
        while (reste > 0) {
            const ssize_t n = write(tube[1], o, reste);
            if (n <= 0)
                std::_Exit(4);
            o += n;
            reste -= static_cast<std::size_t>(n);
        }
        std::_Exit(0);
    }
    close(tube[1]);
    char *o = reinterpret_cast<char *>(&res.r);
    std::size_t recu = 0;
    while (recu < sizeof res.r) {
        const ssize_t n = read(tube[0], o + recu, sizeof res.r - recu);
        if (n <= 0)
            break;
        recu += static_cast<std::size_t>(n);
    }
    close(tube[0]);
    int statut = 0;
    rusage ru{};
    wait4(pid, &statut, 0, &ru);
    res.maxRssKo = ru.ru_maxrss;
    return recu == sizeof res.r && WIFEXITED(statut) && WEXITSTATUS(statut) == 0 && res.r.ok;
}

long long tailleFichier(const std::string &chemin)
{
    struct stat s{};
    return stat(chemin.c_str(), &s) == 0 ? static_cast<long long>(s.st_size) : -1;
}

} // namespace

int main(int argc, char **argv)
{
    int runs = 7;
    long long nbFaces = 2000000;
    long long nbFacesSphere = 977000;
    std::string dossier = ".";
    std::string seulement;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::min(Rapport::maxRuns, std::atoi(argv[++i])));
        else if (a == "--faces" && i + 1 < argc)
            nbFaces = std::max(1LL, std::atoll(argv[++i]));
        else if (a == "--faces-sphere" && i + 1 < argc)
            nbFacesSphere = std::max(1LL, std::atoll(argv[++i]));
        else if (a == "--dossier" && i + 1 < argc)
            dossier = argv[++i];
        else if (a == "--seulement" && i + 1 < argc)
            seulement = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s [--runs N] [--faces N] [--faces-sphere N] [--dossier D] "
                                 "[--seulement nous|tiny|niveaux]\n",
                         argv[0]);
            return 2;
        }
    }

    double charge[3] = {0, 0, 0};
    if (std::FILE *f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf %lf %lf", &charge[0], &charge[1], &charge[2]) != 3)
            charge[0] = -1;
        std::fclose(f);
    }
    std::printf("bench_mesh: %d timed runs after 1 warm-up, each loader in its own child process; "
                "load average %.2f %.2f %.2f; %u cores (vorlane reads large files on up to 4 threads, "
                "CPU time sums them)\n",
                runs, charge[0], charge[1], charge[2], std::thread::hardware_concurrency());

    bool toutBon = true;
    for (int variante = 0; variante < 2 && seulement != "niveaux"; ++variante) {
        const bool complet = variante == 0;
        const std::string fichier = dossier + "/mesh_" + (complet ? "complet" : "positions") + "_" +
                                    std::to_string(nbFaces) + ".obj";
        if (tailleFichier(fichier) <= 0) {
            std::printf("writing %s ...\n", fichier.c_str());
            std::fflush(stdout);
            if (!genmesh::ecrire(fichier.c_str(), genmesh::pourFaces(nbFaces, complet))) {
                std::fprintf(stderr, "cannot write %s\n", fichier.c_str());
                return 1;
            }
        }
        const double mo = double(tailleFichier(fichier)) / 1e6;
        std::printf("\n%s: %.1f MB, %s\n", fichier.c_str(), mo,
                    complet ? "v/vt/vn, corners p/t/n, isTextureUVmap true" : "v only, corners p, isTextureUVmap false");

        Resultat res[2];
        const char *noms[2] = {"vorlane", "tinyobjloader"};
        bool mesure[2] = {false, false};
        for (int c = 0; c < 2; ++c) {
            if (!seulement.empty() && seulement != (c == 0 ? "nous" : "tiny"))
                continue;
            mesure[c] = mesurer(c == 0 ? Chargeur::NousSansNiveaux : Chargeur::Tiny, fichier, complet, runs, res[c]);
            if (!mesure[c]) {
                std::printf("  %-14s FAILED\n", noms[c]);
                toutBon = false;
                continue;
            }
            const Rapport &r = res[c].r;
            std::vector<double> mur(r.mur, r.mur + r.runs), cpu(r.cpu, r.cpu + r.runs);
            const double m = mediane(mur);
            std::printf("  %-14s median %.3f s wall (min %.3f, max %.3f), %.3f s CPU  ->  %.0f MB/s; "
                        "peak RSS %.0f MB (VmHWM +%.0f MB over the child's start); %lld faces, %lld vertices\n",
                        noms[c], m, *std::min_element(mur.begin(), mur.end()),
                        *std::max_element(mur.begin(), mur.end()), mediane(cpu), mo / m,
                        double(res[c].maxRssKo) / 1024.0,
                        double(r.hwmFinKo - r.hwmDebutKo) / 1024.0, r.nbFaces, r.nbSommets);
            if (c == 0)
                std::printf("  %-14s checksum FNV-1a64 of the per-face arrays: %016" PRIx64 "\n", "",
                            r.somme);
        }
        if (mesure[0] && mesure[1]) {
            std::vector<double> a(res[0].r.mur, res[0].r.mur + res[0].r.runs);
            std::vector<double> b(res[1].r.mur, res[1].r.mur + res[1].r.runs);
            std::printf("  ratio: vorlane is %.2f x tinyobjloader's throughput (target >= 3)\n",
                        mediane(b) / mediane(a));
        }
    }
    if (!seulement.empty() && seulement != "niveaux")
        return toutBon ? 0 : 1;

    // The heavy sculpted mesh, read with its versions and without.
    genmesh::Sphere sphere;
    sphere.rangees = static_cast<int>(std::max(2LL, (nbFacesSphere + sphere.colonnes) / (2LL * sphere.colonnes)));
    const std::string fichier = dossier + "/sphere_" + std::to_string(sphere.nbFaces()) + ".obj";
    if (tailleFichier(fichier) <= 0) {
        std::printf("writing %s ...\n", fichier.c_str());
        std::fflush(stdout);
        if (!genmesh::ecrireAvec(fichier.c_str(), [&](auto vider) { genmesh::produireSphere(sphere, vider); })) {
            std::fprintf(stderr, "cannot write %s\n", fichier.c_str());
            return 1;
        }
    }
    std::printf("\n%s: %.1f MB, sculpted sphere, v/vt/vn, isTextureUVmap true\n", fichier.c_str(),
                double(tailleFichier(fichier)) / 1e6);
    Resultat res[2];
    const char *noms[2] = {"with versions", "without"};
    for (int c = 0; c < 2; ++c) {
        if (!mesurer(c == 0 ? Chargeur::Nous : Chargeur::NousSansNiveaux, fichier, true, runs, res[c])) {
            std::printf("  %-14s FAILED\n", noms[c]);
            return 1;
        }
        const Rapport &r = res[c].r;
        std::vector<double> mur(r.mur, r.mur + r.runs), cpu(r.cpu, r.cpu + r.runs);
        std::printf("  %-14s median %.3f s wall (min %.3f, max %.3f), %.3f s CPU; peak RSS %.0f MB\n", noms[c],
                    mediane(mur), *std::min_element(mur.begin(), mur.end()),
                    *std::max_element(mur.begin(), mur.end()), mediane(cpu), double(res[c].maxRssKo) / 1024.0);
    }
    const Rapport &r = res[0].r;
    std::printf("  versions: %d, %.1f MB (%.0f %% of the face arrays' %.1f MB):", r.nbNiveaux,
                double(r.octetsNiveaux) / 1e6, 100.0 * double(r.octetsNiveaux) / double(r.octetsFaces),
                double(r.octetsFaces) / 1e6);
    for (int k = 0; k < r.nbNiveaux; ++k)
        std::printf(" %lld (%.2g)", r.triangles[k], r.erreurs[k]);
    std::printf(" triangles (error in units)\n");
    std::vector<double> a(res[0].r.mur, res[0].r.mur + res[0].r.runs);
    std::vector<double> b(res[1].r.mur, res[1].r.mur + res[1].r.runs);
    std::printf("  the versions add %.3f s wall to the load (%.0f %%)\n", mediane(a) - mediane(b),
                100.0 * (mediane(a) - mediane(b)) / mediane(b));
    return toutBon ? 0 : 1;
}
