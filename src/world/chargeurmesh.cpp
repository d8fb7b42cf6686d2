#include "chargeurmesh.h"

#include "nombres.h"

#include <QFile>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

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
// A line is a face line when its keyword is "f". The spaces and tabs at the
// end of a face line are not corners: the line reads as the same line
// without them. Any other empty field (a doubled space) is a corner, and an
// empty corner is ill-formed; the data lines keep every field, empty ones
// included.
//
// A corner index counts from 1, or back from the data read so far when it
// is negative: -1 is the last "v" (or "vt", "vn") line above the face. 0
// names nothing. Only the lines above a face count, so a file of several
// objects, each with its data lines followed by its faces, reads as written.
//
// A face line of n > 4 corners is stored as a fan of faces from its first
// corner: corners (0, 1, 2, 3), then (0, 3, 4, 5), (0, 5, 6, 7) ..., the last
// one of 3 corners when n is odd, ceil((n - 2) / 2) faces in all. Each keeps
// the line's normal (that of its first corner) and its own corners' texture
// pairs, so that a convex polygon is covered exactly once. nbFaces and
// nbSommetsFace count and describe the faces stored, so the drawing only
// ever meets faces of 3 or 4 corners, apart from the faces of 0, 1 or 2
// corners, which are stored as they are and not drawn. The counting pass
// counts the corners of every face line to make room for its pieces.
//
// The filling pass refuses, as an ill-formed file, anything that would make
// it read outside a list: a corner reference to a vertex, texture pair or
// normal that does not exist or is not yet read, a required subfield that is
// missing, empty or not a number, a face line without any corner in a file
// with normals, a data line with too few numbers. Without normals, a face
// line without any corner is a face of 0 corners. A refusal records the line
// at fault and the reason (MeshLu::diagnostic); the line is read again, by a
// plain reading, only to tell the reason.

// The corner reading is written once for the first four corners of a face
// and for the corners after them; it must stay inside the line loop.
#if defined(__GNUC__)
#define TOUJOURS_EN_LIGNE inline __attribute__((always_inline))
#else
#define TOUJOURS_EN_LIGNE inline
#endif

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

// Reads 1 to 9 digits at p; returns where they end, or null. Negative
// indices, which few exporters write, go through the general path.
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
// when asked for (as written, positive in this form).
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
TOUJOURS_EN_LIGNE const char *coinSimple(const char *d, const char *fin, bool lireT, bool lireN, CoinLu *coin)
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

// The entry of a list of which `lus` entries are read so far that an index
// written in a face names: 1 is the first, -1 the last read. Returns its
// 0-based position, or -1 when it names none (0, or beyond the list either way).
inline long long entreeDesignee(long long i, std::size_t lus)
{
    const auto n = static_cast<long long>(lus);
    if (i > 0)
        return i <= n ? i - 1 : -1;
    return (i < 0 && -i <= n) ? n + i : -1;
}

// The same for an index field [d, f) read by the general path.
inline long long indice(const char *d, const char *f, std::size_t lus)
{
    bool ok = false;
    const int i = lireEntier(d, f, &ok);
    return ok ? entreeDesignee(i, lus) : -1;
}

inline bool estBlanc(char c) { return c == ' ' || c == '\t'; }

// Whether only spaces and tabs stand between d and the end of its line (the
// '\n', a '\r' before it, or the end of the data): a face line's end, where
// blanks are not corners.
inline bool resteBlanc(const char *d, const char *fin)
{
    for (; d != fin; ++d) {
        if (*d == '\n')
            return true;
        if (*d == '\r')
            return d + 1 == fin || d[1] == '\n';
        if (!estBlanc(*d))
            return false;
    }
    return true;
}

// The end of a face line's text [ligne, finLigne) without its final spaces
// and tabs; never before the keyword.
inline const char *sansBlancsFinaux(const char *ligne, const char *finLigne)
{
    if (estBlanc(finLigne[-1])) {
        while (finLigne - ligne > 1 && estBlanc(finLigne[-1]))
            --finLigne;
    }
    return finLigne;
}

// The number of spaces in [d, f), which lies inside [d, finDonnees). Face
// lines are short, so this costs the counting pass a few vector operations
// per face: sixteen bytes at a time, the last block masked to the line when
// the data goes on beyond it, byte by byte otherwise.
#if defined(__SSE2__) && defined(__x86_64__)
inline std::int64_t nbEspaces(const char *d, const char *f, const char *finDonnees)
{
    static const signed char masques[32] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                            -1, -1, -1, -1, -1, 0,  0,  0,  0,  0,  0,
                                            0,  0,  0,  0,  0,  0,  0,  0,  0,  0};
    const __m128i espace = _mm_set1_epi8(' ');
    const __m128i zero = _mm_setzero_si128();
    std::int64_t n = 0;
    // Each byte of acc counts the spaces of its column, over 255 blocks at most.
    auto ajouter = [&](__m128i acc) {
        const __m128i s = _mm_sad_epu8(acc, zero);
        n += _mm_cvtsi128_si64(s) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(s, s));
    };
    __m128i acc = zero;
    int blocs = 0;
    for (; f - d >= 16; d += 16) {
        const __m128i octets = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d));
        acc = _mm_sub_epi8(acc, _mm_cmpeq_epi8(octets, espace));
        if (++blocs == 255) {
            ajouter(acc);
            acc = zero;
            blocs = 0;
        }
    }
    const std::ptrdiff_t reste = f - d;
    if (reste != 0 && finDonnees - d >= 16) {
        const __m128i octets = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d));
        const __m128i masque = _mm_loadu_si128(reinterpret_cast<const __m128i *>(masques + 16 - reste));
        acc = _mm_sub_epi8(acc, _mm_and_si128(_mm_cmpeq_epi8(octets, espace), masque));
        d = f;
    }
    ajouter(acc);
    for (; d != f; ++d)
        n += *d == ' ';
    return n;
}
#else
inline std::int64_t nbEspaces(const char *d, const char *f, const char *)
{
    return std::count(d, f, ' ');
}
#endif

// The faces a face line of n corners is stored as.
inline std::int64_t nbMorceaux(std::int64_t n) { return n <= 4 ? 1 : (n - 1) >> 1; }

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

// What reading one corner reference of a face line gave.
enum class Coin { Lu, FinDeLigne, Defaut };

// The lists a face line's corners name, as read so far.
struct ListesLues
{
    const std::vector<Position> &positions;
    const std::vector<Paire> &paires;
    const std::vector<NormaleFace> &normales;
    bool lireT;
};

// Reads the corner reference that follows the space at champs.sep: its
// vertex, its texture pair with a UV map, its normal when lireN. FinDeLigne
// when only blanks are left on the line, which are not a corner.
TOUJOURS_EN_LIGNE Coin lireCoin(LigneLue &champs, const ListesLues &l, bool lireN, const Position *&sommet,
                       const Paire *&paire, const NormaleFace *&normale)
{
    const bool lireT = l.lireT;
    CoinLu coin;
    if (const char *apres = coinSimple(champs.sep + 1, champs.fin, lireT, lireN, &coin)) {
        champs.sep = apres;
        const long long iP = entreeDesignee(coin.p, l.positions.size());
        if (iP < 0)
            return Coin::Defaut;
        sommet = l.positions.data() + iP;
        if (lireT) {
            const long long iT = entreeDesignee(coin.t, l.paires.size());
            if (iT < 0)
                return Coin::Defaut;
            paire = l.paires.data() + iT;
        }
        if (lireN) {
            const long long iN = entreeDesignee(coin.n, l.normales.size());
            if (iN < 0)
                return Coin::Defaut;
            normale = l.normales.data() + iN;
        }
        return Coin::Lu;
    }
    if (resteBlanc(champs.sep + 1, champs.fin))
        return Coin::FinDeLigne;
    const char *d;
    const char *f;
    if (!champs.suivant(&d, &f))
        return Coin::Defaut;
    const char *finP = finSousChamp(d, f);
    const long long iP = indice(d, finP, l.positions.size());
    if (iP < 0)
        return Coin::Defaut;
    sommet = l.positions.data() + iP;
    if (!lireT && !lireN)
        return Coin::Lu;
    // The t subfield: present whenever a later one is read.
    if (finP == f)
        return Coin::Defaut;
    const char *debutT = finP + 1;
    const char *finT = finSousChamp(debutT, f);
    if (lireT) {
        const long long iT = indice(debutT, finT, l.paires.size());
        if (iT < 0)
            return Coin::Defaut;
        paire = l.paires.data() + iT;
    }
    if (lireN) {
        if (finT == f)
            return Coin::Defaut;
        const char *debutN = finT + 1;
        const long long iN = indice(debutN, finSousChamp(debutN, f), l.normales.size());
        if (iN < 0)
            return Coin::Defaut;
        normale = l.normales.data() + iN;
    }
    return Coin::Lu;
}

// Where the filling pass stopped on an ill-formed line: the line, its
// number (from 1) and how many entries of each list were read above it.
struct Defaut
{
    const char *ligne = nullptr;
    std::int64_t numero = 0;
    std::size_t nbPositions = 0;
    std::size_t nbPaires = 0;
    std::size_t nbNormales = 0;
};

// The filling pass; false when the file is ill-formed (see above), with
// *defaut telling where.
bool remplir(const char *debut, const char *fin, bool isTextureUVmap, MeshLu &lu, Defaut *defaut)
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
    const ListesLues listes{positions, paires, normales, isTextureUVmap};
    CopieDesFaces copie(lu);
    std::size_t face = 0;
    std::int64_t numero = 0;
    const char *p = debut;
    auto refuser = [&]() {
        *defaut = Defaut{p, numero, positions.size(), paires.size(), normales.size()};
        return false;
    };
    for (; p != fin;) {
        ++numero;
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
                return refuser();
            break;
        }
        case MotCle::CoordTexture: {
            Paire t;
            if (!lireReels(champs, t) || !ajouterDonnee(paires, t))
                return refuser();
            break;
        }
        case MotCle::Normale: {
            NormaleFace n;
            if (!lireReels(champs, n) || !ajouterDonnee(normales, n))
                return refuser();
            break;
        }
        case MotCle::Face: {
            // Up to four corner references fill the face; the line's other
            // corners, if any, go to the next faces of its fan (see above).
            FaceLue *lue = &copie.nouvelle();
            *lue = FaceLue{};
            int k = 0;
            Coin lu4 = Coin::Lu;
            for (; k < 4 && champs.sep != champs.fin && *champs.sep == ' '; ++k) {
                lu4 = lireCoin(champs, listes, k == 0 && lireNormales, lue->sommets[k], lue->paires[k], lue->normale);
                if (lu4 != Coin::Lu)
                    break;
            }
            if (lu4 == Coin::Defaut)
                return refuser();
            // A bare "f" is a face of no corner: stored, never drawn. With
            // normals in the file its first corner must name one, so there
            // it is ill-formed.
            if (k == 0 && lireNormales)
                return refuser();
            int place = k;
            if (k == 4 && lu4 == Coin::Lu) {
                const Position *premier = lue->sommets[0];
                const Paire *pairePremier = lue->paires[0];
                while (champs.sep != champs.fin && *champs.sep == ' ') {
                    const Position *sommet = nullptr;
                    const Paire *paire = nullptr;
                    const NormaleFace *sansNormale = nullptr;
                    const Coin c = lireCoin(champs, listes, false, sommet, paire, sansNormale);
                    if (c == Coin::Defaut)
                        return refuser();
                    if (c == Coin::FinDeLigne)
                        break;
                    if (place == 4) {
                        // Both passes cut the same lines, so there is room for each face.
                        if (face >= nbFaces)
                            return refuser();
                        const FaceLue suivante{{premier, lue->sommets[3]},
                                               {pairePremier, lue->paires[3]},
                                               lue->normale};
                        lu.nbSommetsFace.push_back(4);
                        copie.ajouter();
                        ++face;
                        lue = &copie.nouvelle();
                        *lue = suivante;
                        place = 2;
                    }
                    lue->sommets[place] = sommet;
                    lue->paires[place] = paire;
                    ++place;
                }
            }
            if (face >= nbFaces)
                return refuser();
            lu.nbSommetsFace.push_back(place);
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

// The corner count of every face stored, as the filling pass gives it: a
// face line has one corner reference per space before its final blanks, and
// one of more than four corners gives faces of 4 corners and, when its count
// is odd, a last one of 3.
std::vector<int> nombresDeCoins(const char *debut, const char *fin)
{
    std::vector<int> nombres;
    for (const char *p = debut; p != fin;) {
        const char *finLigne;
        const char *ligne = p;
        p = couperLigne(p, fin, &finLigne);
        if (motCle(ligne, finLigne) != MotCle::Face)
            continue;
        const std::int64_t n = nbEspaces(ligne, sansBlancsFinaux(ligne, finLigne), fin);
        if (n <= 4) {
            nombres.push_back(static_cast<int>(n));
            continue;
        }
        for (std::int64_t m = nbMorceaux(n); m > 1; --m)
            nombres.push_back(4);
        nombres.push_back(n % 2 ? 3 : 4);
    }
    return nombres;
}

// --- Why a file is refused -----------------------------------------------
// Only run on a refusal: a plain reading of the line at fault, which finds
// the first fault in the order the filling pass meets them.

QString u(const char *texte) { return QString::fromUtf8(texte); }

// A list of the file, as the reasons name it.
struct Liste
{
    const char *indice;  // "indice de sommet"
    const char *aucun;   // "aucun sommet lu"
    const char *un;      // "1 sommet lu"
    const char *plus;    // "%1 sommets lus"
};
const Liste listeSommets{"indice de sommet", "aucun sommet lu", "1 sommet lu", "%1 sommets lus"};
const Liste listePaires{"indice de coordonnée de texture", "aucune coordonnée de texture lue",
                        "1 coordonnée de texture lue", "%1 coordonnées de texture lues"};
const Liste listeNormales{"indice de normale", "aucune normale lue", "1 normale lue", "%1 normales lues"};

QString entreesLues(const Liste &l, std::size_t n)
{
    if (n == 0)
        return u(l.aucun);
    return n == 1 ? u(l.un) : u(l.plus).arg(static_cast<qulonglong>(n));
}

// A piece of the file quoted in a reason, cut when long.
QString cite(const char *d, const char *f)
{
    const std::ptrdiff_t max = 24;
    const bool coupe = f - d > max;
    return QLatin1Char('"') + QString::fromUtf8(d, static_cast<int>(coupe ? max : f - d))
        + (coupe ? u("…\"") : QStringLiteral("\""));
}

// What is wrong with the index field [d, f) of a corner, or an empty text.
QString defautIndice(std::size_t coin, const Liste &l, const char *d, const char *f, std::size_t lus)
{
    const QString debut = u("coin %1 : %2 ").arg(static_cast<qulonglong>(coin)).arg(u(l.indice));
    if (d == f)
        return debut + u("vide");
    bool ok = false;
    const int i = lireEntier(d, f, &ok);
    if (!ok)
        return debut + u("illisible ") + cite(d, f);
    if (i == 0)
        return debut + u("0 : les indices partent de 1, ou de -1 pour le dernier lu");
    if (entreeDesignee(i, lus) < 0)
        return debut + u("%1 hors de la liste (%2 au-dessus de cette ligne)").arg(i).arg(entreesLues(l, lus));
    return QString();
}

QString raisonDuDefaut(const Defaut &defaut, const char *fin, bool isTextureUVmap, bool possedeNormales)
{
    const char *finLigne;
    couperLigne(defaut.ligne, fin, &finLigne);
    const char *sep;
    const char *finMot = couperChamp(defaut.ligne, fin, &sep);
    const MotCle mot = motCle(defaut.ligne, finMot);

    // The fields after the keyword, cut at every space.
    std::vector<std::pair<const char *, const char *>> champs;
    const char *finTexte = mot == MotCle::Face ? sansBlancsFinaux(defaut.ligne, finLigne) : finLigne;
    for (const char *d = finMot; d != finTexte;) {
        const char *e = std::find(d + 1, finTexte, ' ');
        champs.emplace_back(d + 1, e);
        d = e;
    }

    auto incomplete = [&](const char *motCle, int attendus) {
        const int trouves = static_cast<int>(champs.size());
        return u("ligne %1 incomplète : %2 nombres attendus, %3 trouvé%4")
            .arg(u(motCle)).arg(attendus).arg(trouves).arg(trouves > 1 ? u("s") : QString());
    };
    switch (mot) {
    case MotCle::Sommet:
        return incomplete("v", 3);
    case MotCle::CoordTexture:
        return incomplete("vt", 2);
    case MotCle::Normale:
        return incomplete("vn", 3);
    case MotCle::Autre:
        break;
    case MotCle::Face: {
        if (champs.empty() && possedeNormales)
            return u("face sans coin alors que le fichier a des normales (lignes vn) : "
                     "le premier coin doit en désigner une");
        for (std::size_t k = 0; k < champs.size(); ++k) {
            const char *d = champs[k].first;
            const char *f = champs[k].second;
            if (d == f)
                return u("coin %1 vide : deux espaces de suite").arg(static_cast<qulonglong>(k + 1));
            const char *finP = finSousChamp(d, f);
            QString r = defautIndice(k + 1, listeSommets, d, finP, defaut.nbPositions);
            if (!r.isEmpty())
                return r;
            const bool lireN = k == 0 && possedeNormales;
            if (!isTextureUVmap && !lireN)
                continue;
            const char *debutT = finP == f ? nullptr : finP + 1;
            const char *finT = debutT ? finSousChamp(debutT, f) : nullptr;
            if (isTextureUVmap) {
                if (!debutT)
                    return u("coin %1 : pas d'indice de coordonnée de texture, que l'UV map demande")
                        .arg(static_cast<qulonglong>(k + 1));
                r = defautIndice(k + 1, listePaires, debutT, finT, defaut.nbPaires);
                if (!r.isEmpty())
                    return r;
            }
            if (lireN) {
                if (!debutT || finT == f)
                    return u("coin 1 : pas d'indice de normale, que le premier coin doit donner "
                             "quand le fichier a des normales (lignes vn)");
                r = defautIndice(1, listeNormales, finT + 1, finSousChamp(finT + 1, f), defaut.nbNormales);
                if (!r.isEmpty())
                    return r;
            }
        }
        break;
    }
    }
    return u("ligne mal formée");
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
            nbFaces += nbMorceaux(nbEspaces(ligne, sansBlancsFinaux(ligne, finLigne), fin));
            break;
        }
    }
    lu.nbFaces = borne(nbFaces);
    lu.nbSommets = borne(nbSommets);
    lu.nbCoordTexture = borne(nbCoordTexture);
    lu.nbNormales = borne(nbNormales);
    lu.possedeNormales = nbNormales > 0;

    // A failure keeps the counts, the corner count of every face, no face
    // data, and tells why.
    auto echec = [&](MeshLu::Resultat resultat, std::int64_t ligne, const QString &raison) {
        viderFaces(lu);
        lu.nbSommetsFace = nombresDeCoins(debut, fin);
        lu.resultat = resultat;
        lu.diagnostic.ligne = borne(ligne);
        lu.diagnostic.raison = raison;
        return lu;
    };
    if (lu.nbFaces == 0 && lu.nbSommets == 0)
        return echec(MeshLu::FormatIncorrect, 0, u("ni face (ligne f) ni sommet (ligne v)"));
    if (lu.nbFaces == 0)
        return echec(MeshLu::FormatIncorrect, 0, u("aucune face (ligne f)"));
    if (lu.nbSommets == 0)
        return echec(MeshLu::FormatIncorrect, 0, u("aucun sommet (ligne v)"));
    if (isTextureUVmap && lu.nbCoordTexture == 0)
        return echec(MeshLu::SansCoordTexture, 0,
                     u("aucune coordonnée de texture (ligne vt) pour l'UV map"));
    // Counts beyond the range of the object's fields cannot be stored.
    if (nbFaces > INT_MAX || nbSommets > INT_MAX || nbCoordTexture > INT_MAX || nbNormales > INT_MAX)
        return echec(MeshLu::FormatIncorrect, 0, u("plus de 2147483647 faces, sommets, "
                                                   "coordonnées de texture ou normales"));

    // The filling pass counts the corners of the faces as it reads them.
    Defaut defaut;
    if (!remplir(debut, fin, isTextureUVmap, lu, &defaut))
        return echec(MeshLu::FormatIncorrect, defaut.numero,
                     raisonDuDefaut(defaut, fin, isTextureUVmap, lu.possedeNormales));
    lu.resultat = MeshLu::Ok;
    return lu;
}

MeshLu lireFichierMesh(const QString &fichier, bool isTextureUVmap)
{
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly)) {
        MeshLu lu;
        lu.diagnostic.raison = QString::fromUtf8("le fichier ne peut pas être ouvert");
        return lu;
    }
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
