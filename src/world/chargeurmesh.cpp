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
// that only classifies the lines and sizes every list, then a filling pass
// that copies the corner data of each face, and counts its corners, while it
// reads the face line. Lines end at '\n' (one '\r' before it is dropped);
// fields are cut at every single space, empty ones included; the first field
// is the keyword. Nothing is allocated per line: fields are byte ranges of
// the file and numbers are read from them in place.
//
// The filling pass refuses, as an ill-formed file, anything that would make
// it read outside a list: a corner reference to a vertex, texture pair or
// normal that does not exist or is not yet read (only lines above a face
// count), a required subfield that is missing, empty or not a number, a face
// line without any corner in a file with normals, a data line with too few
// numbers. Without normals, a face line without any corner is a face of 0
// corners.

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

// Fast paths for the plain forms exporters write ("-0.125", "17/17/3"). Each
// reads a field from its first byte and succeeds only when the field is in
// that form; the end of the field then comes out of the reading, so the
// field is scanned once. Any other text goes through the general path
// (couperChamp, finSousChamp, lireReel, lireEntier), which gives the same
// results for the plain forms.

inline bool estChiffre(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// When q ends a field (see couperChamp), what stopped the field: q itself
// for a space, a '\n' or the end of the data, the '\n' (or the end) after a
// '\r' that precedes it; null when q does not end a field.
inline const char *separateurEn(const char *q, const char *fin)
{
    if (q == fin || *q == ' ' || *q == '\n')
        return q;
    if (*q == '\r' && (q + 1 == fin || q[1] == '\n'))
        return q + 1;
    return nullptr;
}

const double puissancesDeDix[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Reads -?digits(.digits)? with 1 to 15 digits in all at p; returns where
// the number ends, or null for any other form. The mantissa and the power
// of ten are exact doubles, so their quotient is the correctly rounded
// double of the text, rounded once more to float: what lireReel (and
// QString::toFloat) give.
inline const char *reelSimple(const char *p, const char *fin, float *valeur)
{
    const bool negatif = p != fin && *p == '-';
    if (negatif)
        ++p;
    std::uint64_t mantisse = 0;
    const char *debut = p;
    while (p != fin && estChiffre(*p))
        mantisse = mantisse * 10 + static_cast<unsigned>(*p++ - '0');
    std::ptrdiff_t chiffres = p - debut;
    std::ptrdiff_t decimales = 0;
    if (p != fin && *p == '.') {
        const char *d = ++p;
        while (p != fin && estChiffre(*p))
            mantisse = mantisse * 10 + static_cast<unsigned>(*p++ - '0');
        decimales = p - d;
        chiffres += decimales;
    }
    if (chiffres == 0 || chiffres > 15)
        return nullptr;
    const double v = decimales ? static_cast<double>(mantisse) / puissancesDeDix[decimales]
                               : static_cast<double>(mantisse);
    *valeur = static_cast<float>(negatif ? -v : v);
    return p;
}

// Reads 1 to 9 digits at p; returns where they end, or null.
inline const char *entierSimple(const char *p, const char *fin, long long *valeur)
{
    const char *debut = p;
    long long v = 0;
    while (p != fin && estChiffre(*p) && p - debut < 10)
        v = v * 10 + (*p++ - '0');
    if (p == debut || p - debut > 9)
        return nullptr;
    *valeur = v;
    return p;
}

// The subfields of a corner reference that a face reads: p always, t and n
// when asked for (1-based, as written).
struct CoinLu
{
    long long p = 0;
    long long t = 0;
    long long n = 0;
};

// Reads the corner reference that starts at d in the plain form (digits,
// '/' between subfields; the subfields not read may hold anything). Returns
// what stopped the field, as couperChamp does, or null when the field is
// not in that form, in which case the general path reads it.
inline const char *coinSimple(const char *d, const char *fin, bool lireT, bool lireN, CoinLu *coin)
{
    const char *q = entierSimple(d, fin, &coin->p);
    if (!q)
        return nullptr;
    if (lireT || lireN) {
        if (q == fin || *q != '/')
            return nullptr;
        ++q;
        if (lireT) {
            q = entierSimple(q, fin, &coin->t);
            if (!q)
                return nullptr;
        } else {
            while (q != fin && *q != '/' && *q != ' ' && *q != '\n')
                ++q;
        }
        if (lireN) {
            if (q == fin || *q != '/')
                return nullptr;
            q = entierSimple(q + 1, fin, &coin->n);
            if (!q)
                return nullptr;
        }
    }
    // Whatever follows the subfields read, up to the end of the field.
    if (q != fin && *q == '/') {
        while (q != fin && *q != ' ' && *q != '\n')
            ++q;
        return q;
    }
    return separateurEn(q, fin);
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

// Whether a 1-based index read by a fast path names one of `disponibles` entries.
inline bool designe(long long i, std::size_t disponibles)
{
    return i >= 1 && static_cast<unsigned long long>(i) <= disponibles;
}

using Position = std::array<float, 3>;
using Paire = std::array<float, 2>;

// Reads `n` reals from the next fields; false when the line has fewer fields.
template <std::size_t N>
bool lireReels(LigneLue &champs, std::array<float, N> &sortie)
{
    for (std::size_t k = 0; k < N; ++k) {
        if (champs.sep == champs.fin || *champs.sep != ' ')
            return false;
        const char *e = reelSimple(champs.sep + 1, champs.fin, &sortie[k]);
        if (const char *apres = e ? separateurEn(e, champs.fin) : nullptr) {
            champs.sep = apres;
            continue;
        }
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

inline int borne(std::int64_t n) { return n > INT_MAX ? INT_MAX : static_cast<int>(n); }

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
    lu.nbSommetsFace.reserve(nbFaces);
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
            // Both passes cut the same lines, so there is room for each face.
            if (face >= nbFaces)
                return false;
            // Up to four corner references are read; the fields after them
            // are only counted.
            FaceLue &lue = copie.nouvelle();
            lue = FaceLue{};
            int k = 0;
            for (; k < 4 && champs.sep != champs.fin && *champs.sep == ' '; ++k) {
                const bool lireT = isTextureUVmap;
                const bool lireN = k == 0 && lireNormales;
                CoinLu coin;
                if (const char *apres = coinSimple(champs.sep + 1, champs.fin, lireT, lireN, &coin)) {
                    champs.sep = apres;
                    if (!designe(coin.p, positions.size()))
                        return false;
                    lue.sommets[k] = positions.data() + (coin.p - 1);
                    if (lireT) {
                        if (!designe(coin.t, paires.size()))
                            return false;
                        lue.paires[k] = paires.data() + (coin.t - 1);
                    }
                    if (lireN) {
                        if (!designe(coin.n, normales.size()))
                            return false;
                        lue.normale = normales.data() + (coin.n - 1);
                    }
                    continue;
                }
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
            // A bare "f" is a face of no corner: stored, never drawn. With
            // normals in the file its first corner must name one, so there
            // it is ill-formed.
            if (k == 0 && lireNormales)
                return false;
            std::int64_t nbCoins = k;
            if (champs.sep != champs.fin && *champs.sep == ' ') {
                const char *q = champs.sep;
                for (; q != champs.fin && *q != '\n'; ++q)
                    nbCoins += *q == ' ';
                champs.sep = q;
            }
            lu.nbSommetsFace.push_back(borne(nbCoins));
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

// The corner count of every face line: one corner reference per space, the
// fields after the keyword.
std::vector<int> nombresDeCoins(const char *debut, const char *fin)
{
    std::vector<int> nombres;
    for (const char *p = debut; p != fin;) {
        const char *finLigne;
        const char *ligne = p;
        p = couperLigne(p, fin, &finLigne);
        if (motCle(ligne, finLigne) == MotCle::Face)
            nombres.push_back(borne(std::count(ligne + 1, finLigne, ' ')));
    }
    return nombres;
}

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
            break;
        }
    }
    lu.nbFaces = borne(nbFaces);
    lu.nbSommets = borne(nbSommets);
    lu.nbCoordTexture = borne(nbCoordTexture);
    lu.nbNormales = borne(nbNormales);
    lu.possedeNormales = nbNormales > 0;

    // A failure keeps the counts, the corner count of every face line, and
    // no face data.
    auto echec = [&](MeshLu::Resultat resultat) {
        viderFaces(lu);
        lu.nbSommetsFace = nombresDeCoins(debut, fin);
        lu.resultat = resultat;
        return lu;
    };
    if (lu.nbFaces == 0 || lu.nbSommets == 0)
        return echec(MeshLu::FormatIncorrect);
    if (isTextureUVmap && lu.nbCoordTexture == 0)
        return echec(MeshLu::SansCoordTexture);
    // Counts beyond the range of the object's fields cannot be stored.
    if (nbFaces > INT_MAX || nbSommets > INT_MAX || nbCoordTexture > INT_MAX || nbNormales > INT_MAX)
        return echec(MeshLu::FormatIncorrect);

    // The filling pass counts the corners of the faces as it reads them.
    if (!remplir(debut, fin, isTextureUVmap, lu))
        return echec(MeshLu::FormatIncorrect);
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
