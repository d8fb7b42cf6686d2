#ifndef VORLANE_LECTUREMESH_H
#define VORLANE_LECTUREMESH_H

// The reading of a mesh file's lines, shared by the loader's reading on one
// thread (chargeurmesh.cpp) and its reading in parts on several threads
// (lectureparallele.cpp). Internal to the loader.
//
// Lines end at '\n' (one '\r' before it is dropped); fields are cut at every
// single space, empty ones included; the first field is the keyword. Nothing
// is allocated per line: fields are byte ranges of the file and numbers are
// read from them in place. Every pass walks the lines with parcourirLignes,
// which classifies each line by its keyword and hands it to the pass.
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
// pairs, so that a convex polygon is covered exactly once.
//
// The filling pass refuses, as an ill-formed file, anything that would make
// it read outside a list: a corner reference to a vertex, texture pair or
// normal that does not exist or is not yet read, a required subfield that is
// missing, empty or not a number, a face line without any corner in a file
// with normals, a data line with too few numbers. Without normals, a face
// line without any corner is a face of 0 corners. The reading that meets the
// fault says which it is (DefautLigne), from which the loader writes the
// reason.

#include "chargeurmesh.h"
#include "nombres.h"

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// The corner reading is written once for the first four corners of a face
// and for the corners after them; it must stay inside the line loop.
#if defined(__GNUC__)
#define TOUJOURS_EN_LIGNE inline __attribute__((always_inline))
#else
#define TOUJOURS_EN_LIGNE inline
#endif

namespace lecturemesh {

using Position = std::array<float, 3>;
using Paire = std::array<float, 2>;

// --- Lines and fields ----------------------------------------------------

enum class MotCle { Autre, Sommet, CoordTexture, Normale, Face };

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

// A line read field by field from its keyword on; its end is found by the
// field that reaches it, so a line is scanned once.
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

    // The end of the line's text (without its '\r\n' or '\n'); the fields
    // not read yet are skipped.
    const char *finTexte()
    {
        if (sep != fin && *sep != '\n') {
            const void *nl = std::memchr(sep, '\n', static_cast<std::size_t>(fin - sep));
            sep = nl ? static_cast<const char *>(nl) : fin;
        }
        // A face or data line has its keyword before sep, so this stays in the line.
        return sep[-1] == '\r' ? sep - 1 : sep;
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

// The kind of the line that starts at p (before fin), from its keyword, the
// bytes before its first space. For a data or face line, *sep is what ends
// the keyword (see separateurEn); for any other line, p.
inline MotCle motCleEn(const char *p, const char *fin, const char **sep)
{
    *sep = p;
    const char *s;
    if (*p == 'v') {
        if ((s = separateurEn(p + 1, fin)) != nullptr) {
            *sep = s;
            return MotCle::Sommet;
        }
        if ((p[1] == 't' || p[1] == 'n') && (s = separateurEn(p + 2, fin)) != nullptr) {
            *sep = s;
            return p[1] == 't' ? MotCle::CoordTexture : MotCle::Normale;
        }
        return MotCle::Autre;
    }
    if (*p == 'f' && (s = separateurEn(p + 1, fin)) != nullptr) {
        *sep = s;
        return MotCle::Face;
    }
    return MotCle::Autre;
}

// What a pass does with each kind of line: given the line's fields after
// its keyword (and, for a face, where the line starts), it answers whether
// the walk goes on. A pass defines the kinds it reads; the others are
// passed over, as are the lines of no kind (autre: given where the line
// starts, for the passes that look for a statement the loader does not
// classify, "usemtl"). continuer() tells whether the pass still wants lines.
struct VisiteurLignes
{
    bool continuer() const { return true; }
    bool sommet(LigneLue &) { return true; }
    bool coordTexture(LigneLue &) { return true; }
    bool normale(LigneLue &) { return true; }
    bool face(const char *, LigneLue &) { return true; }
    bool autre(const char *) { return true; }
};

// Whether the line starting at p (before fin) is a "usemtl" statement: the
// keyword followed by a space or a tab.
inline bool estUsemtl(const char *p, const char *fin)
{
    static const char mot[] = "usemtl";
    const std::size_t n = sizeof mot - 1;
    return static_cast<std::size_t>(fin - p) > n && std::memcmp(p, mot, n) == 0 && (p[n] == ' ' || p[n] == '\t');
}

// The one walk over the lines starting in [p, finPartie) (the data end at
// fin): cuts each line, classifies it by its keyword and hands it to the
// visitor. Returns the line the visitor refused, or null when it refused none.
template <typename Visiteur>
TOUJOURS_EN_LIGNE const char *parcourirLignes(const char *p, const char *finPartie, const char *fin,
                                              Visiteur &visiteur)
{
    while (p < finPartie && visiteur.continuer()) {
        LigneLue champs{p, fin};
        bool suite = true;
        switch (motCleEn(p, fin, &champs.sep)) {
        case MotCle::Autre:
            suite = visiteur.autre(p);
            break;
        case MotCle::Sommet:
            suite = visiteur.sommet(champs);
            break;
        case MotCle::CoordTexture:
            suite = visiteur.coordTexture(champs);
            break;
        case MotCle::Normale:
            suite = visiteur.normale(champs);
            break;
        case MotCle::Face:
            suite = visiteur.face(p, champs);
            break;
        }
        if (!suite)
            return p;
        p = champs.suite();
    }
    return nullptr;
}

// --- Numbers -------------------------------------------------------------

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

inline constexpr double puissancesDeDix[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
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

// A real of a data line; what does not give a finite number reads as 0, so
// that no position, texture pair or normal is ever infinite or NaN.
inline float reel(const char *d, const char *f)
{
    const float v = lireReel(d, f);
    return std::isfinite(v) ? v : 0.0f;
}

// Reads the N reals of a data line from its next fields; returns how many
// it read: N, or fewer when the line has fewer fields.
template <std::size_t N>
std::size_t lireReels(LigneLue &champs, std::array<float, N> &sortie)
{
    for (std::size_t k = 0; k < N; ++k) {
        if (champs.sep == champs.fin || *champs.sep != ' ')
            return k;
        const char *e = reelSimple(champs.sep + 1, champs.fin, &sortie[k]);
        if (const char *apres = e ? separateurEn(e, champs.fin) : nullptr) {
            champs.sep = apres;
            continue;
        }
        const char *d;
        const char *f;
        if (!champs.suivant(&d, &f))
            return k;
        sortie[k] = reel(d, f);
    }
    return N;
}

// --- Face lines ----------------------------------------------------------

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

// The corner references of the face line that starts at `ligne`, whose
// fields are not read yet: one per space before its final blanks.
inline std::int64_t nbCoinsLigne(const char *ligne, LigneLue &champs)
{
    return nbEspaces(ligne, sansBlancsFinaux(ligne, champs.finTexte()), champs.fin);
}

// The faces a face line of n corners is stored as.
inline std::int64_t nbMorceaux(std::int64_t n) { return n <= 4 ? 1 : (n - 1) >> 1; }

// --- Why a line is refused -------------------------------------------------

// What is wrong with one corner reference of a face line.
enum class DefautCoin {
    Aucun,
    CoinVide,             // an empty corner field: two spaces in a row
    IndiceVide,           // an index subfield present but empty
    IndiceIllisible,      // an index subfield that is not an integer
    IndiceZero,           // index 0, which names nothing
    IndiceHorsListe,      // an index beyond the entries read above the line
    CoordTextureAbsente,  // no texture pair index, with a UV map
    NormaleAbsente        // no normal index on the first corner, in a file with normals
};

// The lists a corner index names.
enum class ListeNommee { Sommets, CoordTexture, Normales };

// Why the filling pass refused a line: a data line short of numbers, a face
// line without any corner in a file with normals (coin Aucun), or the fault
// of one of its corners. A line of no kind is a refusal nothing explains.
struct DefautLigne
{
    MotCle mot = MotCle::Autre;
    std::size_t trouves = 0;                 // a data line: the numbers it has
    DefautCoin coin = DefautCoin::Aucun;
    std::size_t numeroCoin = 0;              // the corner at fault, from 1
    ListeNommee liste = ListeNommee::Sommets;  // the list its index names
    long long valeur = 0;                    // the index as written
    const char *texte = nullptr;             // the index subfield as written
    const char *finTexte = nullptr;
    std::size_t lus = 0;                     // the entries of that list above the line
};

// --- Corners -------------------------------------------------------------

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

// A corner's fault in one of its subfields [texte, finTexte) naming an entry
// of `liste`, of which `lus` are read.
inline void defautIndice(DefautLigne *defaut, DefautCoin coin, ListeNommee liste, std::size_t lus,
                         long long valeur = 0, const char *texte = nullptr, const char *finTexte = nullptr)
{
    defaut->coin = coin;
    defaut->liste = liste;
    defaut->lus = lus;
    defaut->valeur = valeur;
    defaut->texte = texte;
    defaut->finTexte = finTexte;
}

// The entry that index i names among the `lus` entries of `liste` read so
// far, or -1, with the fault told in *defaut.
TOUJOURS_EN_LIGNE long long designer(long long i, ListeNommee liste, std::size_t lus, DefautLigne *defaut)
{
    const long long entree = entreeDesignee(i, lus);
    if (entree < 0)
        defautIndice(defaut, i == 0 ? DefautCoin::IndiceZero : DefautCoin::IndiceHorsListe, liste, lus, i);
    return entree;
}

// The same for the index subfield [d, f) as written: empty or not an
// integer is a fault of its own.
inline long long designer(const char *d, const char *f, ListeNommee liste, std::size_t lus, DefautLigne *defaut)
{
    if (d == f) {
        defautIndice(defaut, DefautCoin::IndiceVide, liste, lus);
        return -1;
    }
    bool ok = false;
    const int i = lireEntier(d, f, &ok);
    if (!ok) {
        defautIndice(defaut, DefautCoin::IndiceIllisible, liste, lus, 0, d, f);
        return -1;
    }
    return designer(i, liste, lus, defaut);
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

// What reading one corner reference of a face line gave.
enum class Coin { Lu, FinDeLigne, Defaut };

// The one corner reader. Reads the corner reference that follows the space
// at champs.sep: its vertex, its texture pair with a UV map, its normal
// when lireN. FinDeLigne when only blanks are left on the line, which are
// not a corner; Defaut, with its fault in *defaut, when it names nothing.
// The plain form is read by coinSimple, any other by the general path;
// both check every index with designer.
TOUJOURS_EN_LIGNE Coin lireCoin(LigneLue &champs, const ListesLues &l, bool lireN, const Position *&sommet,
                                const Paire *&paire, const NormaleFace *&normale, DefautLigne *defaut)
{
    const bool lireT = l.lireT;
    CoinLu coin;
    if (const char *apres = coinSimple(champs.sep + 1, champs.fin, lireT, lireN, &coin)) {
        champs.sep = apres;
        const long long iP = designer(coin.p, ListeNommee::Sommets, l.nbPositions, defaut);
        if (iP < 0)
            return Coin::Defaut;
        sommet = l.positions + iP;
        if (lireT) {
            const long long iT = designer(coin.t, ListeNommee::CoordTexture, l.nbPaires, defaut);
            if (iT < 0)
                return Coin::Defaut;
            paire = l.paires + iT;
        }
        if (lireN) {
            const long long iN = designer(coin.n, ListeNommee::Normales, l.nbNormales, defaut);
            if (iN < 0)
                return Coin::Defaut;
            normale = l.normales + iN;
        }
        return Coin::Lu;
    }
    if (resteBlanc(champs.sep + 1, champs.fin))
        return Coin::FinDeLigne;
    // (The caller saw the space before the field.)
    const char *d = champs.sep + 1;
    const char *f = d;
    champs.suivant(&d, &f);
    // The last corner ends before the line's final blanks.
    if (d != f && estBlanc(f[-1]) && resteBlanc(f, champs.fin)) {
        while (f != d && estBlanc(f[-1]))
            --f;
    }
    if (d == f) {
        defaut->coin = DefautCoin::CoinVide;
        return Coin::Defaut;
    }
    const char *finP = finSousChamp(d, f);
    const long long iP = designer(d, finP, ListeNommee::Sommets, l.nbPositions, defaut);
    if (iP < 0)
        return Coin::Defaut;
    sommet = l.positions + iP;
    if (!lireT && !lireN)
        return Coin::Lu;
    // The t subfield: present whenever a later one is read.
    if (finP == f) {
        defaut->coin = lireT ? DefautCoin::CoordTextureAbsente : DefautCoin::NormaleAbsente;
        return Coin::Defaut;
    }
    const char *debutT = finP + 1;
    const char *finT = finSousChamp(debutT, f);
    if (lireT) {
        const long long iT = designer(debutT, finT, ListeNommee::CoordTexture, l.nbPaires, defaut);
        if (iT < 0)
            return Coin::Defaut;
        paire = l.paires + iT;
    }
    if (lireN) {
        if (finT == f) {
            defaut->coin = DefautCoin::NormaleAbsente;
            return Coin::Defaut;
        }
        const char *debutN = finT + 1;
        const long long iN = designer(debutN, finSousChamp(debutN, f), ListeNommee::Normales, l.nbNormales, defaut);
        if (iN < 0)
            return Coin::Defaut;
        normale = l.normales + iN;
    }
    return Coin::Lu;
}

// --- Copying the faces ---------------------------------------------------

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
// later, when it has arrived. The faces are numbered from `premiere` on.
// Sortie is where they go: appended to the lists of a MeshLu (one thread),
// or written at their own index in lists already at their full size (the
// parts of a file read on several threads).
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

// Reads a face line from the space after its keyword (champs.sep) into the
// faces from *face on: one, or the fan of a line of more than four corners
// (see above). False when the line is ill-formed, with the fault in
// *defaut, or when its faces would go to finFaces or beyond.
template <typename Sortie>
TOUJOURS_EN_LIGNE bool lireFace(LigneLue &champs, const ListesLues &listes, bool lireNormales,
                                CopieDesFaces<Sortie> &copie, std::size_t *face, std::size_t finFaces,
                                DefautLigne *defaut)
{
    // Up to four corner references fill the face; the line's other
    // corners, if any, go to the next faces of its fan (see above).
    FaceLue *lue = &copie.nouvelle();
    *lue = FaceLue{};
    std::size_t k = 0;
    Coin lu4 = Coin::Lu;
    for (; k < 4 && champs.sep != champs.fin && *champs.sep == ' '; ++k) {
        lu4 = lireCoin(champs, listes, k == 0 && lireNormales, lue->sommets[k], lue->paires[k], lue->normale,
                       defaut);
        if (lu4 != Coin::Lu)
            break;
    }
    if (lu4 == Coin::Defaut) {
        defaut->mot = MotCle::Face;
        defaut->numeroCoin = k + 1;
        return false;
    }
    // A bare "f" is a face of no corner: stored, never drawn. With
    // normals in the file its first corner must name one, so there
    // it is ill-formed.
    if (k == 0 && lireNormales) {
        defaut->mot = MotCle::Face;
        defaut->coin = DefautCoin::Aucun;
        return false;
    }
    int place = static_cast<int>(k);
    if (k == 4 && lu4 == Coin::Lu) {
        const Position *premier = lue->sommets[0];
        const Paire *pairePremier = lue->paires[0];
        while (champs.sep != champs.fin && *champs.sep == ' ') {
            const Position *sommet = nullptr;
            const Paire *paire = nullptr;
            const NormaleFace *sansNormale = nullptr;
            ++k;
            const Coin c = lireCoin(champs, listes, false, sommet, paire, sansNormale, defaut);
            if (c == Coin::Defaut) {
                defaut->mot = MotCle::Face;
                defaut->numeroCoin = k;
                return false;
            }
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

// --- Lists ---------------------------------------------------------------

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

// The lists of the data lines, and the room the filling pass takes at once
// for them and for the face lists of lu, from the counts: no list moves
// while it is filled.
struct Donnees
{
    std::vector<Position> positions;
    std::vector<Paire> paires;
    std::vector<NormaleFace> normales;

    explicit Donnees(MeshLu &lu)
    {
        const auto nbFaces = static_cast<std::size_t>(lu.nbFaces);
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
    }
};

inline void viderFaces(MeshLu &lu)
{
    std::vector<CoinsFace>().swap(lu.sommetsFaces);
    std::vector<CoordsFace>().swap(lu.coordTextureFaces);
    std::vector<NormaleFace>().swap(lu.normalesFaces);
}

} // namespace lecturemesh

#endif
