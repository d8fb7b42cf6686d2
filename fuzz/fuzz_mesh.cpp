// Drives the mesh loader's core over arbitrary bytes, once without and once
// with a UV map, and checks what it hands back is consistent. The
// sanitizers catch any read or write outside a list. A plain, slow reading
// of the same bytes (below) gives the result the loader's fast paths must
// match exactly: which files are well-formed, the line a refusal names, the
// corner counts and every value copied into the faces. The same bytes read
// in 2 and 3 parts must give the reading in one part exactly, diagnostic
// included. The parts are read on the fuzzer's own thread: they fill
// separate ranges, between joins, so the result does not depend on the
// threads, and starting threads under the sanitizers would cost each input
// far more than its reading (the Qt tests read parts on threads). Every
// mesh read is also simplified, however small (verifierNiveaux).
#include "chargeurmesh.h"
#include "niveauxmesh.h"
#include "nombres.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

[[noreturn]] void echec(const char *quoi, bool uv)
{
    std::fprintf(stderr, "fuzz_mesh: %s (isTextureUVmap %d)\n", quoi, uv ? 1 : 0);
    std::abort();
}

// The line counts, taken byte by byte as the format defines them: lines end
// at '\n' with one '\r' before it dropped, a byte-order mark before the first
// line is skipped, and the keyword is what stands before the first space.
struct Comptes
{
    long long faces = 0, sommets = 0, coordTexture = 0, normales = 0;
};

// The line starting at p: returns its end (without "\r\n" or "\n") and
// sets *suite to the start of the next line.
const char *finDeLigne(const char *p, const char *fin, const char **suite)
{
    const char *e = static_cast<const char *>(std::memchr(p, '\n', static_cast<std::size_t>(fin - p)));
    *suite = e ? e + 1 : fin;
    if (!e)
        e = fin;
    if (e > p && e[-1] == '\r')
        --e;
    return e;
}

// The end of a face line without its final spaces and tabs, which are not
// corners (the keyword stays).
const char *sansBlancsFinaux(const char *p, const char *e)
{
    while (e - p > 1 && (e[-1] == ' ' || e[-1] == '\t'))
        --e;
    return e;
}

// The faces a face line of n corners is stored as: one up to four corners,
// then a fan from its first corner, (0 1 2 3), (0 3 4 5), (0 5 6 7) ...,
// each of four corners but the last, which has three when n is odd. Gives
// the corner numbers (in the line) of each face.
std::vector<std::vector<std::size_t>> eventail(std::size_t n)
{
    std::vector<std::vector<std::size_t>> faces;
    if (n <= 4) {
        std::vector<std::size_t> f;
        for (std::size_t k = 0; k < n; ++k)
            f.push_back(k);
        faces.push_back(f);
        return faces;
    }
    faces.push_back({0, 1, 2, 3});
    for (std::size_t debut = 3; debut + 1 < n; debut += 2) {
        std::vector<std::size_t> f{0, debut, debut + 1};
        if (debut + 2 < n)
            f.push_back(debut + 2);
        faces.push_back(f);
    }
    return faces;
}

// Skips a UTF-8 byte-order mark at the start of the file.
const char *apresMarqueOrdre(const char *d, std::size_t n)
{
    return (n >= 3 && std::memcmp(d, "\xEF\xBB\xBF", 3) == 0) ? d + 3 : d;
}

Comptes compter(const char *d, std::size_t n)
{
    Comptes c;
    const char *p = d;
    const char *fin = d + n;
    p = apresMarqueOrdre(p, n);
    while (p < fin) {
        const char *suite = nullptr;
        const char *e = finDeLigne(p, fin, &suite);
        const char *s = static_cast<const char *>(std::memchr(p, ' ', static_cast<std::size_t>(e - p)));
        const std::size_t lg = static_cast<std::size_t>((s ? s : e) - p);
        if (lg == 1 && p[0] == 'v')
            ++c.sommets;
        else if (lg == 2 && p[0] == 'v' && p[1] == 't')
            ++c.coordTexture;
        else if (lg == 2 && p[0] == 'v' && p[1] == 'n')
            ++c.normales;
        else if (lg == 1 && p[0] == 'f')
            c.faces += static_cast<long long>(
                eventail(static_cast<std::size_t>(std::count(p, sansBlancsFinaux(p, e), ' '))).size());
        p = suite;
    }
    return c;
}

// The plain reading. Lines as above; fields are cut at every space (empty
// ones included), a face line first losing its final spaces and tabs; a
// corner reference is cut at every '/'. A file is well-formed when every
// data line has the numbers it needs and every face line has at least one
// corner reference when the file has normals (without them, a bare "f" is a
// face of 0 corners), each of them naming, by a valid integer, a vertex (and
// a texture pair with a UV map, and on the first corner a normal when the
// file has any) already read above it: k from the first one, -k back from
// the last one. The faces stored are the fan of each face line (eventail).
struct Reference
{
    bool bienForme = true;
    long long ligneFautive = 0;  // the first ill-formed line, from 1
    std::vector<int> nbSommetsFace;
    std::vector<CoinsFace> sommetsFaces;
    std::vector<CoordsFace> coordTextureFaces;
    std::vector<NormaleFace> normalesFaces;
};

struct Morceau
{
    const char *d;
    const char *f;
};

std::vector<Morceau> couper(const char *d, const char *f, char sep)
{
    std::vector<Morceau> r;
    for (;;) {
        const char *q = static_cast<const char *>(std::memchr(d, sep, static_cast<std::size_t>(f - d)));
        r.push_back({d, q ? q : f});
        if (!q)
            return r;
        d = q + 1;
    }
}

float reelLu(const Morceau &m)
{
    const float v = lireReel(m.d, m.f);
    return std::isfinite(v) ? v : 0.0f;
}

// The 0-based index named by a subfield among the `disponibles` entries
// read so far, or -1.
long long indiceLu(const Morceau &m, std::size_t disponibles)
{
    bool ok = false;
    const int i = lireEntier(m.d, m.f, &ok);
    if (!ok || i == 0)
        return -1;
    const long long n = static_cast<long long>(disponibles);
    const long long position = i > 0 ? static_cast<long long>(i) - 1 : n + i;
    return position >= 0 && position < n ? position : -1;
}

Reference lireReference(const char *d, std::size_t n, bool uv, bool possedeNormales)
{
    Reference r;
    std::vector<std::array<float, 3>> sommets, normales;
    std::vector<std::array<float, 2>> paires;
    const char *p = d;
    const char *fin = d + n;
    p = apresMarqueOrdre(p, n);
    long long numero = 0;
    auto faute = [&]() {
        if (r.bienForme)
            r.ligneFautive = numero;
        r.bienForme = false;
    };
    while (p < fin) {
        ++numero;
        const char *suite = nullptr;
        const char *e = finDeLigne(p, fin, &suite);
        const std::vector<Morceau> mots = couper(p, e, ' ');
        const std::size_t lg = static_cast<std::size_t>(mots[0].f - mots[0].d);
        const char *m = mots[0].d;
        const bool estFace = lg == 1 && m[0] == 'f';
        const std::vector<Morceau> champs = estFace ? couper(p, sansBlancsFinaux(p, e), ' ') : mots;
        p = suite;
        if (lg == 1 && m[0] == 'v') {
            if (champs.size() < 4) { faute(); continue; }
            sommets.push_back({reelLu(champs[1]), reelLu(champs[2]), reelLu(champs[3])});
        } else if (lg == 2 && m[0] == 'v' && m[1] == 't') {
            if (champs.size() < 3) { faute(); continue; }
            paires.push_back({reelLu(champs[1]), reelLu(champs[2])});
        } else if (lg == 2 && m[0] == 'v' && m[1] == 'n') {
            if (champs.size() < 4) { faute(); continue; }
            normales.push_back({reelLu(champs[1]), reelLu(champs[2]), reelLu(champs[3])});
        } else if (estFace) {
            const std::size_t nbCoins = champs.size() - 1;
            if (nbCoins == 0 && possedeNormales)
                faute();
            // Every corner of the line, then its fan.
            std::vector<std::array<float, 3>> positionsCoins(nbCoins);
            std::vector<std::array<float, 2>> pairesCoins(nbCoins);
            NormaleFace normale{};
            for (std::size_t k = 0; k < nbCoins && r.bienForme; ++k) {
                const std::vector<Morceau> sous = couper(champs[k + 1].d, champs[k + 1].f, '/');
                const long long iP = indiceLu(sous[0], sommets.size());
                if (iP < 0) { faute(); break; }
                positionsCoins[k] = sommets[static_cast<std::size_t>(iP)];
                if (uv) {
                    const long long iT = sous.size() > 1 ? indiceLu(sous[1], paires.size()) : -1;
                    if (iT < 0) { faute(); break; }
                    pairesCoins[k] = paires[static_cast<std::size_t>(iT)];
                }
                if (k == 0 && possedeNormales) {
                    const long long iN = sous.size() > 2 ? indiceLu(sous[2], normales.size()) : -1;
                    if (iN < 0) { faute(); break; }
                    normale = normales[static_cast<std::size_t>(iN)];
                }
            }
            for (const std::vector<std::size_t> &face : eventail(nbCoins)) {
                CoinsFace coins{};
                CoordsFace coords{};
                for (std::size_t k = 0; k < face.size(); ++k) {
                    coins[k] = positionsCoins[face[k]];
                    coords[k] = pairesCoins[face[k]];
                }
                r.nbSommetsFace.push_back(static_cast<int>(face.size()));
                r.sommetsFaces.push_back(coins);
                r.coordTextureFaces.push_back(coords);
                r.normalesFaces.push_back(normale);
            }
        }
    }
    return r;
}

template <typename T>
bool memesOctets(const std::vector<T> &a, const std::vector<T> &b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

void comparer(const MeshLu &lu, const Reference &r, bool uv)
{
    if (lu.nbSommetsFace != r.nbSommetsFace)
        echec("corner counts differ from the plain reading", uv);
    const bool complet = lu.nbFaces > 0 && lu.nbSommets > 0 && (!uv || lu.nbCoordTexture > 0);
    if (!complet)
        return;
    if (r.bienForme != (lu.resultat == MeshLu::Ok))
        echec(r.bienForme ? "a well-formed file is refused" : "an ill-formed file is loaded", uv);
    if (!r.bienForme && lu.diagnostic.ligne != std::min<long long>(r.ligneFautive, INT_MAX))
        echec("the refusal names another line than the first ill-formed one", uv);
    if (lu.resultat == MeshLu::Ok
        && (!memesOctets(lu.sommetsFaces, r.sommetsFaces) || !memesOctets(lu.coordTextureFaces, r.coordTextureFaces)
            || !memesOctets(lu.normalesFaces, r.normalesFaces)))
        echec("face data differ from the plain reading", uv);
}

// The reading in parts against the reading in one: every field, bit for bit.
void memeLecture(const MeshLu &un, const MeshLu &parties, bool uv)
{
    if (parties.resultat != un.resultat || parties.nbFaces != un.nbFaces || parties.nbSommets != un.nbSommets
        || parties.nbCoordTexture != un.nbCoordTexture || parties.nbNormales != un.nbNormales
        || parties.possedeNormales != un.possedeNormales)
        echec("a reading in parts differs in its outcome or counts", uv);
    if (parties.nbSommetsFace != un.nbSommetsFace || !memesOctets(parties.sommetsFaces, un.sommetsFaces)
        || !memesOctets(parties.coordTextureFaces, un.coordTextureFaces)
        || !memesOctets(parties.normalesFaces, un.normalesFaces))
        echec("a reading in parts differs in its faces", uv);
    if (parties.diagnostic.ligne != un.diagnostic.ligne || parties.diagnostic.raison != un.diagnostic.raison)
        echec("a reading in parts differs in its diagnostic", uv);
    if (parties.plagesMateriaux.size() != un.plagesMateriaux.size() || parties.materiaux.size() != un.materiaux.size())
        echec("a reading in parts differs in its materials", uv);
}

void verifier(const MeshLu &lu, const Comptes &c, bool uv)
{
    if (lu.nbFaces != c.faces || lu.nbSommets != c.sommets || lu.nbCoordTexture != c.coordTexture
        || lu.nbNormales != c.normales)
        echec("counts differ from the lines of the file", uv);
    if (lu.possedeNormales != (lu.nbNormales > 0))
        echec("possedeNormales does not match nbNormales", uv);
    if (lu.nbSommetsFace.size() != static_cast<std::size_t>(lu.nbFaces))
        echec("nbSommetsFace does not hold one count per face", uv);
    const auto nbFaces = static_cast<std::size_t>(lu.nbFaces);
    switch (lu.resultat) {
    case MeshLu::Ok:
        if (lu.nbFaces == 0 || lu.nbSommets == 0 || (uv && lu.nbCoordTexture == 0))
            echec("loaded although a required line is missing", uv);
        if (lu.diagnostic.ligne != 0 || !lu.diagnostic.raison.isEmpty())
            echec("a diagnostic after a successful load", uv);
        if (lu.sommetsFaces.size() != nbFaces || lu.coordTextureFaces.size() != nbFaces
            || lu.normalesFaces.size() != nbFaces)
            echec("face arrays are not nbFaces long", uv);
        for (std::size_t i = 0; i < nbFaces; ++i) {
            if (lu.nbSommetsFace[i] < 0 || lu.nbSommetsFace[i] > 4)
                echec("a stored face of a negative count or of more than four corners", uv);
            // Corners beyond the face's count stay at zero.
            for (int k = lu.nbSommetsFace[i]; k < 4; ++k)
                for (float x : lu.sommetsFaces[i][static_cast<std::size_t>(k)])
                    if (x != 0.0f)
                        echec("a corner beyond the face's count is set", uv);
            if (!uv)
                for (const auto &paire : lu.coordTextureFaces[i])
                    if (paire[0] != 0.0f || paire[1] != 0.0f)
                        echec("texture pairs set without UV map", uv);
            if (!lu.possedeNormales)
                for (float x : lu.normalesFaces[i])
                    if (x != 0.0f)
                        echec("a normal set in a file without normals", uv);
        }
        // The material runs start in order, within the faces, each naming a
        // material of the list or none.
        for (std::size_t i = 0; i < lu.plagesMateriaux.size(); ++i) {
            const PlageMateriau &p = lu.plagesMateriaux[i];
            if (p.premiereFace < 0 || p.premiereFace > lu.nbFaces ||
                (i > 0 && p.premiereFace <= lu.plagesMateriaux[i - 1].premiereFace))
                echec("a material run out of order or beyond the faces", uv);
            if (p.materiau < -1 || p.materiau >= static_cast<int>(lu.materiaux.size()))
                echec("a material run naming no material of the list", uv);
        }
        break;
    case MeshLu::FormatIncorrect:
    case MeshLu::SansCoordTexture:
        if (!lu.sommetsFaces.empty() || !lu.coordTextureFaces.empty() || !lu.normalesFaces.empty())
            echec("face arrays left filled after a failure", uv);
        if (lu.diagnostic.raison.isEmpty() || lu.diagnostic.raison == QString::fromUtf8("ligne mal formée"))
            echec("a refusal without the fault it met", uv);
        if (lu.resultat == MeshLu::SansCoordTexture
            && (!uv || lu.nbCoordTexture != 0 || lu.nbFaces == 0 || lu.nbSommets == 0))
            echec("ERREUR 05 outcome without its condition", uv);
        if (lu.resultat == MeshLu::FormatIncorrect && (lu.nbFaces == 0 || lu.nbSommets == 0) == false
            && uv && lu.nbCoordTexture == 0)
            echec("ERREUR 04 outcome where ERREUR 05 applies", uv);
        break;
    case MeshLu::NonOuvert:
        echec("NonOuvert from bytes in memory", uv);
    }
    if (lu.nbFaces == 0 || lu.nbSommets == 0) {
        if (lu.resultat != MeshLu::FormatIncorrect)
            echec("no face or no vertex but not ERREUR 04", uv);
    }
}

} // namespace

// The simplified versions of whatever was read (the threshold and the floor
// lowered to reach the simplifier with small files): every corner one of a
// face drawn, some triangles but fewer and no smaller error from one
// version to the next, every material run in order.
void verifierNiveaux(const MeshLu &lu)
{
    if (lu.resultat != MeshLu::Ok)
        return;
    const std::vector<NiveauMesh> niveaux = niveauxmesh::construireNiveaux(lu, 1, 0, 1);
    std::size_t precedent = niveauxmesh::nbTriangles(lu);
    float erreur = 0.0f;
    for (const NiveauMesh &n : niveaux) {
        if (n.coins.size() % 3 != 0 || n.nbTriangles() == 0 || n.nbTriangles() >= precedent)
            echec("version : triangles", false);
        if (!(n.erreur >= erreur) || !std::isfinite(n.erreur))
            echec("version : erreur", false);
        for (std::uint32_t c : n.coins)
            if (c / 4 >= lu.sommetsFaces.size() || int(c % 4) >= lu.nbSommetsFace[c / 4] ||
                triangulation::nbTriangles(lu.nbSommetsFace[c / 4]) == 0)
                echec("version : coin hors des faces", false);
        if (n.premiersTriangles.size() != lu.plagesMateriaux.size())
            echec("version : plages", false);
        for (std::size_t r = 0; r < n.premiersTriangles.size(); ++r)
            if (n.premiersTriangles[r] > (r + 1 < n.premiersTriangles.size() ? n.premiersTriangles[r + 1]
                                                                             : n.nbTriangles()))
                echec("version : ordre des plages", false);
        precedent = n.nbTriangles();
        erreur = n.erreur;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const char *d = reinterpret_cast<const char *>(data);
    const Comptes c = compter(d, size);
    for (bool uv : {false, true}) {
        const MeshLu lu = analyserMesh(d, size, uv);
        verifier(lu, c, uv);
        verifierNiveaux(lu);
        comparer(lu, lireReference(d, size, uv, c.normales > 0), uv);
        const MeshLu un = analyserMeshEnParties(d, size, uv, 1);
        memeLecture(un, lu, uv);
        for (int parties : {2, 3})
            memeLecture(un, analyserMeshEnParties(d, size, uv, parties, 1), uv);
    }
    return 0;
}
