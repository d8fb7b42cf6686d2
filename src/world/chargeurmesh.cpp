#include "chargeurmesh.h"

#include "nombres.h"

#include <QFile>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

// The mesh file is read once into memory and walked twice: a counting pass
// that sizes every list, then a filling pass that copies the corner data of
// each face while it reads the face line. Lines end at '\n' (one '\r' before
// it is dropped); fields are cut at every single space, empty ones included;
// the first field is the keyword. Nothing is allocated per line: fields are
// byte ranges of the file and numbers are read from them in place.
//
// The filling pass refuses, as an ill-formed file, anything that would make
// it read outside a list: a corner reference to a vertex, texture pair or
// normal that does not exist or is not yet read (only lines above a face
// count), a required subfield that is missing, empty or not a number, a face
// line without any corner, a data line with too few numbers.

namespace {

enum class MotCle { Autre, Sommet, CoordTexture, Normale, Face };

// The kind of a line, from its keyword (the bytes before its first space);
// [d, f) is the whole line or only its keyword.
inline MotCle motCle(const char *d, const char *f)
{
    const std::ptrdiff_t n = f - d;
    if (n == 0)
        return MotCle::Autre;
    if (d[0] == 'v') {
        if (n == 1 || d[1] == ' ')
            return MotCle::Sommet;
        if (n == 2 || d[2] == ' ') {
            if (d[1] == 't')
                return MotCle::CoordTexture;
            if (d[1] == 'n')
                return MotCle::Normale;
        }
        return MotCle::Autre;
    }
    if (d[0] == 'f' && (n == 1 || d[1] == ' '))
        return MotCle::Face;
    return MotCle::Autre;
}

// Cuts the next line off [p, fin): its text is [p, *finLigne) without its end
// of line; returns where the following line starts.
inline const char *couperLigne(const char *p, const char *fin, const char **finLigne)
{
    const void *nl = std::memchr(p, '\n', static_cast<std::size_t>(fin - p));
    const char *e = nl ? static_cast<const char *>(nl) : fin;
    const char *suite = nl ? e + 1 : fin;
    if (e > p && e[-1] == '\r')
        --e;
    *finLigne = e;
    return suite;
}

// Cuts the field that starts at d: it ends at the next space, or at the end
// of the line, where a '\r' before the '\n' is not part of it. Returns the
// end of the field and puts in *sep what stopped it: a space, the '\n' or
// the end of the data.
inline const char *couperChamp(const char *d, const char *fin, const char **sep)
{
    const char *q = d;
    while (q != fin && *q != ' ' && *q != '\n')
        ++q;
    *sep = q;
    if (q != d && q[-1] == '\r' && (q == fin || *q == '\n'))
        return q - 1;
    return q;
}

// A line of the filling pass, read field by field from its keyword on; its
// end is found by the field that reaches it, so a line is scanned once.
struct LigneLue
{
    const char *sep;  // what ended the last field read
    const char *fin;  // end of the data

    // The next field [*debut, *finChamp); false when the line has no more.
    bool suivant(const char **debut, const char **finChamp)
    {
        if (sep == fin || *sep != ' ')
            return false;
        *debut = sep + 1;
        *finChamp = couperChamp(sep + 1, fin, &sep);
        return true;
    }

    // Where the next line starts.
    const char *suite() const
    {
        if (sep == fin)
            return fin;
        if (*sep == '\n')
            return sep + 1;
        const void *nl = std::memchr(sep, '\n', static_cast<std::size_t>(fin - sep));
        return nl ? static_cast<const char *>(nl) + 1 : fin;
    }
};

// The end of a subfield starting at p inside a corner field [p, fin).
inline const char *finSousChamp(const char *p, const char *fin)
{
    while (p != fin && *p != '/')
        ++p;
    return p;
}

// A real of a data line; what does not give a finite number reads as 0, so
// that no position, texture pair or normal is ever infinite or NaN.
inline float reel(const char *d, const char *f)
{
    const float v = lireReel(d, f);
    return std::isfinite(v) ? v : 0.0f;
}

// A 1-based index into a list of which `disponibles` entries are read;
// returns the 0-based index, or -1 when it names no entry.
inline long long indice(const char *d, const char *f, std::size_t disponibles)
{
    bool ok = false;
    const int i = lireEntier(d, f, &ok);
    if (!ok || i < 1 || static_cast<std::size_t>(i) > disponibles)
        return -1;
    return i - 1;
}

using Position = std::array<float, 3>;
using Paire = std::array<float, 2>;

// Reads `n` reals from the next fields; false when the line has fewer fields.
template <std::size_t N>
bool lireReels(LigneLue &champs, std::array<float, N> &sortie)
{
    for (std::size_t k = 0; k < N; ++k) {
        const char *d;
        const char *f;
        if (!champs.suivant(&d, &f))
            return false;
        sortie[k] = reel(d, f);
    }
    return true;
}

void viderFaces(MeshLu &lu)
{
    std::vector<CoinsFace>().swap(lu.sommetsFaces);
    std::vector<CoordsFace>().swap(lu.coordTextureFaces);
    std::vector<NormaleFace>().swap(lu.normalesFaces);
}

// Where the corners of one face take their data from; null where nothing
// is read (corners beyond the count, texture pairs without UV map, the
// normal without normals in the file).
struct FaceLue
{
    const Position *sommets[4];
    const Paire *paires[4];
    const NormaleFace *normale;
};

// The face lines name their corner data in any order, so copying it means
// fetching from anywhere in the lists. A face's corner data is therefore
// only asked for (prefetched) when its line is read, and copied a few faces
// later, when it has arrived.
class CopieDesFaces
{
public:
    explicit CopieDesFaces(MeshLu &destination) : sortie(destination) {}

    FaceLue &nouvelle() { return enAttente[nbLues % taille]; }

    // The face returned by nouvelle() is complete.
    void ajouter()
    {
        const FaceLue &f = enAttente[nbLues % taille];
        for (int k = 0; k < 4; ++k) {
            prefetch(f.sommets[k]);
            prefetch(f.paires[k]);
        }
        prefetch(f.normale);
        ++nbLues;
        if (nbLues - nbCopiees == taille)
            copier();
    }

    void terminer()
    {
        while (nbCopiees != nbLues)
            copier();
    }

private:
    static constexpr std::size_t taille = 16;

    template <typename T>
    static void prefetch(const T *p)
    {
#if defined(__GNUC__)
        if (p)
            __builtin_prefetch(p);
#else
        (void)p;
#endif
    }

    void copier()
    {
        const FaceLue &f = enAttente[nbCopiees % taille];
        CoinsFace coins{};
        CoordsFace coords{};
        NormaleFace normale{};
        for (int k = 0; k < 4; ++k) {
            if (f.sommets[k])
                coins[k] = *f.sommets[k];
            if (f.paires[k])
                coords[k] = *f.paires[k];
        }
        if (f.normale)
            normale = *f.normale;
        sortie.sommetsFaces.push_back(coins);
        sortie.coordTextureFaces.push_back(coords);
        sortie.normalesFaces.push_back(normale);
        ++nbCopiees;
    }

    MeshLu &sortie;
    FaceLue enAttente[taille];
    std::size_t nbLues = 0;
    std::size_t nbCopiees = 0;
};

// Appends to a list sized by the counting pass. The list never grows beyond
// its reserved room, so the addresses held by the waiting faces stay valid.
template <typename T>
bool ajouterDonnee(std::vector<T> &liste, const T &valeur)
{
    if (liste.size() == liste.capacity())
        return false;
    liste.push_back(valeur);
    return true;
}

// Large meshes fill lists of hundreds of megabytes, which are written once
// from start to end; on Linux they are given large pages, which spares most
// of the page faults of a first write.
template <typename T>
void grandesPages(std::vector<T> &liste)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const std::uintptr_t page = std::uintptr_t(1) << 21;
    const auto debut = reinterpret_cast<std::uintptr_t>(liste.data());
    const std::uintptr_t a = (debut + page - 1) & ~(page - 1);
    const std::uintptr_t b = (debut + liste.capacity() * sizeof(T)) & ~(page - 1);
    if (b > a)
        madvise(reinterpret_cast<void *>(a), b - a, MADV_HUGEPAGE);
#else
    (void)liste;
#endif
}

// The filling pass; false when the file is ill-formed (see above).
bool remplir(const char *debut, const char *fin, bool isTextureUVmap, MeshLu &lu)
{
    const auto nbFaces = static_cast<std::size_t>(lu.nbFaces);
    std::vector<Position> positions;
    std::vector<Paire> paires;
    std::vector<NormaleFace> normales;
    positions.reserve(static_cast<std::size_t>(lu.nbSommets));
    paires.reserve(static_cast<std::size_t>(lu.nbCoordTexture));
    normales.reserve(static_cast<std::size_t>(lu.nbNormales));
    lu.sommetsFaces.reserve(nbFaces);
    lu.coordTextureFaces.reserve(nbFaces);
    lu.normalesFaces.reserve(nbFaces);
    grandesPages(lu.sommetsFaces);
    grandesPages(lu.coordTextureFaces);
    grandesPages(lu.normalesFaces);
    grandesPages(positions);
    grandesPages(paires);
    grandesPages(normales);

    const bool lireNormales = lu.possedeNormales;
    CopieDesFaces copie(lu);
    std::size_t face = 0;
    for (const char *p = debut; p != fin;) {
        const char *sep;
        const char *finMot = couperChamp(p, fin, &sep);
        const MotCle mot = motCle(p, finMot);
        LigneLue champs{sep, fin};
        switch (mot) {
        case MotCle::Autre:
            break;
        case MotCle::Sommet: {
            Position v;
            if (!lireReels(champs, v) || !ajouterDonnee(positions, v))
                return false;
            break;
        }
        case MotCle::CoordTexture: {
            Paire t;
            if (!lireReels(champs, t) || !ajouterDonnee(paires, t))
                return false;
            break;
        }
        case MotCle::Normale: {
            NormaleFace n;
            if (!lireReels(champs, n) || !ajouterDonnee(normales, n))
                return false;
            break;
        }
        case MotCle::Face: {
            // Both passes cut the same lines, so there is one count per face.
            if (face >= lu.nbSommetsFace.size())
                return false;
            const int nbCoins = std::min(lu.nbSommetsFace[face], 4);
            if (nbCoins < 1)
                return false;
            FaceLue &lue = copie.nouvelle();
            lue = FaceLue{};
            for (int k = 0; k < nbCoins; ++k) {
                const char *d;
                const char *f;
                if (!champs.suivant(&d, &f))
                    return false;
                const char *finP = finSousChamp(d, f);
                const long long iP = indice(d, finP, positions.size());
                if (iP < 0)
                    return false;
                lue.sommets[k] = positions.data() + iP;
                if (!isTextureUVmap && !(k == 0 && lireNormales))
                    continue;
                // The t subfield: present whenever a later one is read.
                if (finP == f)
                    return false;
                const char *debutT = finP + 1;
                const char *finT = finSousChamp(debutT, f);
                if (isTextureUVmap) {
                    const long long iT = indice(debutT, finT, paires.size());
                    if (iT < 0)
                        return false;
                    lue.paires[k] = paires.data() + iT;
                }
                if (k == 0 && lireNormales) {
                    if (finT == f)
                        return false;
                    const char *debutN = finT + 1;
                    const long long iN = indice(debutN, finSousChamp(debutN, f), normales.size());
                    if (iN < 0)
                        return false;
                    lue.normale = normales.data() + iN;
                }
            }
            copie.ajouter();
            ++face;
            break;
        }
        }
        p = champs.suite();
    }
    copie.terminer();
    return true;
}

inline int borne(std::int64_t n) { return n > INT_MAX ? INT_MAX : static_cast<int>(n); }

} // namespace

MeshLu analyserMesh(const char *donnees, std::size_t taille, bool isTextureUVmap)
{
    MeshLu lu;
    const char *debut = donnees;
    const char *fin = donnees + taille;
    // A byte-order mark before the first line is not part of it.
    if (taille >= 3 && std::memcmp(debut, "\xEF\xBB\xBF", 3) == 0)
        debut += 3;

    // Counting pass.
    std::int64_t nbFaces = 0, nbSommets = 0, nbCoordTexture = 0, nbNormales = 0;
    for (const char *p = debut; p != fin;) {
        const char *finLigne;
        const char *ligne = p;
        p = couperLigne(p, fin, &finLigne);
        switch (motCle(ligne, finLigne)) {
        case MotCle::Autre:
            break;
        case MotCle::Sommet:
            ++nbSommets;
            break;
        case MotCle::CoordTexture:
            ++nbCoordTexture;
            break;
        case MotCle::Normale:
            ++nbNormales;
            break;
        case MotCle::Face:
            ++nbFaces;
            // One corner reference per space: the fields after the keyword.
            lu.nbSommetsFace.push_back(
                borne(std::count(ligne + 1, finLigne, ' ')));
            break;
        }
    }
    lu.nbFaces = borne(nbFaces);
    lu.nbSommets = borne(nbSommets);
    lu.nbCoordTexture = borne(nbCoordTexture);
    lu.nbNormales = borne(nbNormales);
    lu.possedeNormales = nbNormales > 0;

    if (lu.nbFaces == 0 || lu.nbSommets == 0) {
        lu.resultat = MeshLu::FormatIncorrect;
        return lu;
    }
    if (isTextureUVmap && lu.nbCoordTexture == 0) {
        lu.resultat = MeshLu::SansCoordTexture;
        return lu;
    }
    // Counts beyond the range of the object's fields cannot be stored.
    if (nbFaces > INT_MAX || nbSommets > INT_MAX || nbCoordTexture > INT_MAX || nbNormales > INT_MAX) {
        lu.resultat = MeshLu::FormatIncorrect;
        return lu;
    }

    if (!remplir(debut, fin, isTextureUVmap, lu)) {
        viderFaces(lu);
        lu.resultat = MeshLu::FormatIncorrect;
        return lu;
    }
    lu.resultat = MeshLu::Ok;
    return lu;
}

MeshLu lireFichierMesh(const QString &fichier, bool isTextureUVmap)
{
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly))
        return MeshLu();
    // A regular file is mapped; anything that cannot be (an empty file, a
    // device) is read.
    const qint64 taille = f.size();
    if (taille > 0) {
        if (uchar *vue = f.map(0, taille)) {
            MeshLu lu = analyserMesh(reinterpret_cast<const char *>(vue),
                                     static_cast<std::size_t>(taille), isTextureUVmap);
            f.unmap(vue);
            return lu;
        }
    }
    const QByteArray contenu = f.readAll();
    return analyserMesh(contenu.constData(), static_cast<std::size_t>(contenu.size()), isTextureUVmap);
}
