#include "chargeurmesh.h"

#include "lecturefichier.h"
#include "nombres.h"

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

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
//
// A large file (see tailleMinParallele) is read on several threads. It is cut
// at line starts into parts of a few megabytes, which the threads take one
// after the other as they are free. The counting pass counts each part; the
// sums of the parts above one tell where its entries go in the lists, and
// how many of each list are read above its first line. The lists are then
// sized once, and each part fills its own ranges of them: first the data
// lines of every part, then, once all of them are in place, the face lines,
// whose indices name the data read above them exactly as in one pass. A part
// that meets an ill-formed line makes the whole filling pass start again on
// one thread, which finds the first fault in file order and tells why; so
// the result is the same, bit for bit, whatever the number of parts.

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

// Where the faces read go: appended to the lists of a MeshLu (one thread),
// or written at their own index in lists already at their full size (the
// parts of a file read on several threads).
struct SortieAjoutee
{
    MeshLu &lu;

    void nbCoins(std::size_t, int n) { lu.nbSommetsFace.push_back(n); }
    void ecrire(std::size_t, const CoinsFace &coins, const CoordsFace &coords, const NormaleFace &normale)
    {
        lu.sommetsFaces.push_back(coins);
        lu.coordTextureFaces.push_back(coords);
        lu.normalesFaces.push_back(normale);
    }
};

struct SortieEnPlace
{
    int *nbSommetsFace;
    CoinsFace *sommetsFaces;
    CoordsFace *coordTextureFaces;
    NormaleFace *normalesFaces;

    void nbCoins(std::size_t face, int n) { nbSommetsFace[face] = n; }
    void ecrire(std::size_t face, const CoinsFace &coins, const CoordsFace &coords, const NormaleFace &normale)
    {
        sommetsFaces[face] = coins;
        coordTextureFaces[face] = coords;
        normalesFaces[face] = normale;
    }
};

// The face lines name their corner data in any order, so copying it means
// fetching from anywhere in the lists. A face's corner data is therefore
// only asked for (prefetched) when its line is read, and copied a few faces
// later, when it has arrived. The faces are numbered from `premiere` on.
template <typename Sortie>
class CopieDesFaces
{
public:
    CopieDesFaces(Sortie destination, std::size_t numero) : sortie(destination), premiere(numero) {}

    // Face `face` has n corners.
    void nbCoins(std::size_t face, int n) { sortie.nbCoins(face, n); }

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
        sortie.ecrire(premiere + nbCopiees, coins, coords, normale);
        ++nbCopiees;
    }

    Sortie sortie;
    const std::size_t premiere;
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

// The lists a face line's corners name: where they start, and how many
// entries of each are read above the line.
struct ListesLues
{
    const Position *positions;
    std::size_t nbPositions;
    const Paire *paires;
    std::size_t nbPaires;
    const NormaleFace *normales;
    std::size_t nbNormales;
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
        const long long iP = entreeDesignee(coin.p, l.nbPositions);
        if (iP < 0)
            return Coin::Defaut;
        sommet = l.positions + iP;
        if (lireT) {
            const long long iT = entreeDesignee(coin.t, l.nbPaires);
            if (iT < 0)
                return Coin::Defaut;
            paire = l.paires + iT;
        }
        if (lireN) {
            const long long iN = entreeDesignee(coin.n, l.nbNormales);
            if (iN < 0)
                return Coin::Defaut;
            normale = l.normales + iN;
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
    const long long iP = indice(d, finP, l.nbPositions);
    if (iP < 0)
        return Coin::Defaut;
    sommet = l.positions + iP;
    if (!lireT && !lireN)
        return Coin::Lu;
    // The t subfield: present whenever a later one is read.
    if (finP == f)
        return Coin::Defaut;
    const char *debutT = finP + 1;
    const char *finT = finSousChamp(debutT, f);
    if (lireT) {
        const long long iT = indice(debutT, finT, l.nbPaires);
        if (iT < 0)
            return Coin::Defaut;
        paire = l.paires + iT;
    }
    if (lireN) {
        if (finT == f)
            return Coin::Defaut;
        const char *debutN = finT + 1;
        const long long iN = indice(debutN, finSousChamp(debutN, f), l.nbNormales);
        if (iN < 0)
            return Coin::Defaut;
        normale = l.normales + iN;
    }
    return Coin::Lu;
}

// Reads a face line from the space after its keyword (champs.sep) into the
// faces from *face on: one, or the fan of a line of more than four corners
// (see above). False when the line is ill-formed, or when its faces would
// go to finFaces or beyond.
template <typename Sortie>
TOUJOURS_EN_LIGNE bool lireFace(LigneLue &champs, const ListesLues &listes, bool lireNormales,
                                CopieDesFaces<Sortie> &copie, std::size_t *face, std::size_t finFaces)
{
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
        return false;
    // A bare "f" is a face of no corner: stored, never drawn. With
    // normals in the file its first corner must name one, so there
    // it is ill-formed.
    if (k == 0 && lireNormales)
        return false;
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
                return false;
            if (c == Coin::FinDeLigne)
                break;
            if (place == 4) {
                // Both passes cut the same lines, so there is room for each face.
                if (*face >= finFaces)
                    return false;
                const FaceLue suivante{{premier, lue->sommets[3]},
                                       {pairePremier, lue->paires[3]},
                                       lue->normale};
                copie.nbCoins(*face, 4);
                copie.ajouter();
                ++*face;
                lue = &copie.nouvelle();
                *lue = suivante;
                place = 2;
            }
            lue->sommets[place] = sommet;
            lue->paires[place] = paire;
            ++place;
        }
    }
    if (*face >= finFaces)
        return false;
    copie.nbCoins(*face, place);
    copie.ajouter();
    ++*face;
    return true;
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

// The filling pass on one thread; false when the file is ill-formed (see
// above), with *defaut telling where.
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
    // The lists never grow beyond their reserved room, so where they start
    // stays the same.
    ListesLues listes{positions.data(), 0, paires.data(), 0, normales.data(), 0, isTextureUVmap};
    CopieDesFaces<SortieAjoutee> copie(SortieAjoutee{lu}, 0);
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
            listes.nbPositions = positions.size();
            break;
        }
        case MotCle::CoordTexture: {
            Paire t;
            if (!lireReels(champs, t) || !ajouterDonnee(paires, t))
                return refuser();
            listes.nbPaires = paires.size();
            break;
        }
        case MotCle::Normale: {
            NormaleFace n;
            if (!lireReels(champs, n) || !ajouterDonnee(normales, n))
                return refuser();
            listes.nbNormales = normales.size();
            break;
        }
        case MotCle::Face:
            if (!lireFace(champs, listes, lireNormales, copie, &face, nbFaces))
                return refuser();
            break;
        }
        p = champs.suite();
    }
    copie.terminer();
    return true;
}

// --- Large files on several threads --------------------------------------

// The lines of each kind in a piece of the file; faces counts the faces
// stored (a face line of more than four corners gives several).
struct Comptes
{
    std::int64_t sommets = 0;
    std::int64_t coordTexture = 0;
    std::int64_t normales = 0;
    std::int64_t faces = 0;
};

// The counting pass over the lines of [d, f), which ends at a line start or
// at the end of the data, finDonnees.
Comptes compter(const char *d, const char *f, const char *finDonnees)
{
    Comptes c;
    for (const char *p = d; p != f;) {
        const char *finLigne;
        const char *ligne = p;
        p = couperLigne(p, f, &finLigne);
        switch (motCle(ligne, finLigne)) {
        case MotCle::Autre:
            break;
        case MotCle::Sommet:
            ++c.sommets;
            break;
        case MotCle::CoordTexture:
            ++c.coordTexture;
            break;
        case MotCle::Normale:
            ++c.normales;
            break;
        case MotCle::Face:
            c.faces += nbMorceaux(nbEspaces(ligne, sansBlancsFinaux(ligne, finLigne), finDonnees));
            break;
        }
    }
    return c;
}

// A piece of the file made of whole lines: what it holds, and what the
// pieces above it hold, which is where its own entries go in the lists and
// how many of each list are read above its first line.
struct Partie
{
    const char *debut;
    const char *fin;
    Comptes nb;
    Comptes avant;
};

// Cuts [debut, fin) into nbParties pieces of about the same size, each cut
// moved forward to the next line start (the byte after a '\n'); a piece
// inside one long line is empty.
std::vector<Partie> couperEnParties(const char *debut, const char *fin, int nbParties)
{
    const auto taille = static_cast<std::size_t>(fin - debut);
    const auto n = static_cast<std::size_t>(nbParties);
    std::vector<Partie> parties(n, Partie{debut, fin, {}, {}});
    for (std::size_t i = 1; i < n; ++i) {
        const char *coupe = std::max(debut + taille / n * i + taille % n * i / n, parties[i - 1].debut);
        if (coupe != debut && coupe[-1] != '\n') {
            const void *nl = std::memchr(coupe, '\n', static_cast<std::size_t>(fin - coupe));
            coupe = nl ? static_cast<const char *>(nl) + 1 : fin;
        }
        parties[i - 1].fin = coupe;
        parties[i].debut = coupe;
    }
    return parties;
}

// Runs tache(0) ... tache(nbTaches - 1) on up to nbFils threads, the calling
// one included, each taking the next task as soon as it is done with one;
// returns when all are done and every thread has ended. A thread that cannot
// be started leaves its share to the others. False when a task threw.
template <typename Tache>
bool executer(int nbFils, std::size_t nbTaches, const Tache &tache)
{
    std::atomic<std::size_t> prochaine{0};
    std::atomic<bool> echec{false};
    auto travailler = [&]() {
        try {
            for (std::size_t i = prochaine++; i < nbTaches; i = prochaine++)
                tache(i);
        } catch (...) {
            echec = true;
        }
    };
    std::vector<std::thread> fils;
    const std::size_t aLancer = std::min(static_cast<std::size_t>(std::max(nbFils, 1)), nbTaches);
    try {
        if (aLancer > 1)
            fils.reserve(aLancer);
        while (fils.size() + 1 < aLancer)
            fils.emplace_back(travailler);
    } catch (...) {
    }
    travailler();
    for (std::thread &f : fils)
        f.join();
    return !echec;
}

// The data lines of a part, each written at its place in the lists; false
// at an ill-formed one.
bool donneesDePartie(const Partie &q, const char *finDonnees, Position *positions, Paire *paires,
                     NormaleFace *normales)
{
    std::int64_t iV = q.avant.sommets, iT = q.avant.coordTexture, iN = q.avant.normales;
    const std::int64_t finV = iV + q.nb.sommets, finT = iT + q.nb.coordTexture, finN = iN + q.nb.normales;
    // The lines after the last data line of the part are not read.
    for (const char *p = q.debut; p < q.fin && (iV != finV || iT != finT || iN != finN);) {
        const char *sep;
        const char *finMot = couperChamp(p, finDonnees, &sep);
        LigneLue champs{sep, finDonnees};
        switch (motCle(p, finMot)) {
        case MotCle::Autre:
        case MotCle::Face:
            break;
        case MotCle::Sommet:
            if (iV == finV || !lireReels(champs, positions[iV++]))
                return false;
            break;
        case MotCle::CoordTexture:
            if (iT == finT || !lireReels(champs, paires[iT++]))
                return false;
            break;
        case MotCle::Normale:
            if (iN == finN || !lireReels(champs, normales[iN++]))
                return false;
            break;
        }
        p = champs.suite();
    }
    return iV == finV && iT == finT && iN == finN;
}

// The face lines of a part, once every data line of the file is in the
// lists; false at an ill-formed one. A face names the data above it: that
// of the parts above, and the data lines of its own part met so far.
bool facesDePartie(const Partie &q, const char *finDonnees, ListesLues listes, bool lireNormales,
                   const SortieEnPlace &sortie)
{
    listes.nbPositions = static_cast<std::size_t>(q.avant.sommets);
    listes.nbPaires = static_cast<std::size_t>(q.avant.coordTexture);
    listes.nbNormales = static_cast<std::size_t>(q.avant.normales);
    std::size_t face = static_cast<std::size_t>(q.avant.faces);
    const std::size_t finFaces = face + static_cast<std::size_t>(q.nb.faces);
    CopieDesFaces<SortieEnPlace> copie(sortie, face);
    // The lines after the last face line of the part are not read.
    for (const char *p = q.debut; p < q.fin && face != finFaces;) {
        const char *sep;
        const char *finMot = couperChamp(p, finDonnees, &sep);
        LigneLue champs{sep, finDonnees};
        switch (motCle(p, finMot)) {
        case MotCle::Autre:
            break;
        case MotCle::Sommet:
            ++listes.nbPositions;
            break;
        case MotCle::CoordTexture:
            ++listes.nbPaires;
            break;
        case MotCle::Normale:
            ++listes.nbNormales;
            break;
        case MotCle::Face:
            if (!lireFace(champs, listes, lireNormales, copie, &face, finFaces))
                return false;
            break;
        }
        p = champs.suite();
    }
    copie.terminer();
    return face == finFaces;
}

// The filling pass on up to nbFils threads over the parts (whose counts are
// known). False when a part met an ill-formed line, or a thread could not
// do its share: lu is then left without faces, for the filling pass on one
// thread to find the first fault in file order.
bool remplirEnParties(const std::vector<Partie> &parties, const char *fin, bool isTextureUVmap, MeshLu &lu,
                      int nbFils)
{
    const auto nbFaces = static_cast<std::size_t>(lu.nbFaces);
    const auto nbPositions = static_cast<std::size_t>(lu.nbSommets);
    const auto nbPaires = static_cast<std::size_t>(lu.nbCoordTexture);
    const auto nbNormales = static_cast<std::size_t>(lu.nbNormales);
    // The lists take their room here, then are sized at once: the first
    // writes of hundreds of megabytes are shared among the threads, and no
    // list moves afterwards.
    std::vector<Position> positions;
    std::vector<Paire> paires;
    std::vector<NormaleFace> normales;
    positions.reserve(nbPositions);
    paires.reserve(nbPaires);
    normales.reserve(nbNormales);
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
    bool ok = executer(nbFils, 4, [&](std::size_t i) {
        switch (i) {
        case 0:
            lu.sommetsFaces.resize(nbFaces);
            break;
        case 1:
            lu.coordTextureFaces.resize(nbFaces);
            break;
        case 2:
            lu.normalesFaces.resize(nbFaces);
            lu.nbSommetsFace.resize(nbFaces);
            break;
        default:
            positions.resize(nbPositions);
            paires.resize(nbPaires);
            normales.resize(nbNormales);
            break;
        }
    });

    // 1. The data lines of every part.
    std::atomic<bool> defaut{false};
    ok = ok && executer(nbFils, parties.size(), [&](std::size_t i) {
        if (!defaut && !donneesDePartie(parties[i], fin, positions.data(), paires.data(), normales.data()))
            defaut = true;
    });
    // 2. Then their face lines.
    const ListesLues listes{positions.data(), 0, paires.data(), 0, normales.data(), 0, isTextureUVmap};
    const SortieEnPlace sortie{lu.nbSommetsFace.data(), lu.sommetsFaces.data(), lu.coordTextureFaces.data(),
                               lu.normalesFaces.data()};
    ok = ok && !defaut && executer(nbFils, parties.size(), [&](std::size_t i) {
        if (!defaut && parties[i].nb.faces != 0
            && !facesDePartie(parties[i], fin, listes, lu.possedeNormales, sortie))
            defaut = true;
    });
    if (ok && !defaut)
        return true;
    viderFaces(lu);
    std::vector<int>().swap(lu.nbSommetsFace);
    return false;
}

// How a file of `taille` bytes is read: on one thread below a few
// megabytes or on a single core, else in parts of about 2 MiB on up to four
// threads (more parts than threads, so that the threads stay busy when the
// data lines and the face lines lie in different regions of the file).
constexpr std::size_t tailleMinParallele = std::size_t(8) << 20;
constexpr std::size_t taillePartie = std::size_t(2) << 20;
constexpr int maxFils = 4;

int filsPourTaille(std::size_t taille)
{
    const unsigned coeurs = std::thread::hardware_concurrency();
    if (taille < tailleMinParallele || coeurs < 2)
        return 1;
    return static_cast<int>(std::min<unsigned>(coeurs, maxFils));
}

int partiesPourTaille(std::size_t taille, int nbFils)
{
    if (nbFils < 2)
        return 1;
    return static_cast<int>(std::min<std::size_t>(std::max<std::size_t>(taille / taillePartie, nbFils), 4096));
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

// The reading in nbParties parts on up to nbFils threads (1 part: the plain
// reading on the calling thread).
MeshLu lireMesh(const char *donnees, std::size_t taille, bool isTextureUVmap, int nbParties, int nbFils)
{
    MeshLu lu;
    const char *debut = donnees;
    const char *fin = donnees + taille;
    // A byte-order mark before the first line is not part of it.
    if (taille >= 3 && std::memcmp(debut, "\xEF\xBB\xBF", 3) == 0)
        debut += 3;

    // Counting pass, part by part; the sums of the parts above one place it.
    std::vector<Partie> parties = couperEnParties(debut, fin, std::max(nbParties, 1));
    // (Counting allocates nothing and cannot fail.)
    executer(nbFils, parties.size(), [&](std::size_t i) {
        parties[i].nb = compter(parties[i].debut, parties[i].fin, fin);
    });
    Comptes total;
    for (Partie &q : parties) {
        q.avant = total;
        total.sommets += q.nb.sommets;
        total.coordTexture += q.nb.coordTexture;
        total.normales += q.nb.normales;
        total.faces += q.nb.faces;
    }
    const std::int64_t nbFaces = total.faces, nbSommets = total.sommets, nbCoordTexture = total.coordTexture,
                       nbNormales = total.normales;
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
    // Cut into parts, it gives up at any fault, which the plain pass below
    // then finds and tells.
    if (parties.size() > 1 && remplirEnParties(parties, fin, isTextureUVmap, lu, nbFils)) {
        lu.resultat = MeshLu::Ok;
        return lu;
    }
    Defaut defaut;
    if (!remplir(debut, fin, isTextureUVmap, lu, &defaut))
        return echec(MeshLu::FormatIncorrect, defaut.numero,
                     raisonDuDefaut(defaut, fin, isTextureUVmap, lu.possedeNormales));
    lu.resultat = MeshLu::Ok;
    return lu;
}

} // namespace

MeshLu analyserMesh(const char *donnees, std::size_t taille, bool isTextureUVmap)
{
    const int nbFils = filsPourTaille(taille);
    return lireMesh(donnees, taille, isTextureUVmap, partiesPourTaille(taille, nbFils), nbFils);
}

MeshLu analyserMeshEnParties(const char *donnees, std::size_t taille, bool isTextureUVmap, int nbParties,
                             int nbFils)
{
    nbParties = std::max(nbParties, 1);
    return lireMesh(donnees, taille, isTextureUVmap, nbParties, std::min({nbParties, nbFils, maxFils}));
}

MeshLu lireFichierMesh(const QString &fichier, bool isTextureUVmap)
{
    // Read into memory of our own rather than mapped: a file another program
    // truncates or rewrites while it is read cannot pull pages from under the
    // loader.
    const FichierLu contenu = lireFichier(fichier);
    if (!contenu.ouvert) {
        MeshLu lu;
        lu.etatLu = contenu.avant;
        lu.diagnostic.raison = QString::fromUtf8("le fichier ne peut pas être ouvert");
        return lu;
    }
    MeshLu lu = analyserMesh(contenu.donnees(), contenu.taille, isTextureUVmap);
    lu.etatLu = contenu.avant;
    lu.lectureStable = contenu.stable;
    return lu;
}
