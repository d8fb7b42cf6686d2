#include "chargeurmesh.h"

#include "nombres.h"

#include <QFile>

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

// The keyword of a line: the bytes before its first space.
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

// The fields of one line after its keyword. `sep` is the position of the
// space that ends the previous field (or the end of the line: no more).
struct Champs
{
    const char *sep;
    const char *finLigne;

    // The next field [*debut, *fin); false when the line has no more.
    bool suivant(const char **debut, const char **fin)
    {
        if (sep == finLigne)
            return false;
        const char *p = sep + 1;
        const char *q = p;
        while (q != finLigne && *q != ' ')
            ++q;
        *debut = p;
        *fin = q;
        sep = q;
        return true;
    }
};

inline Champs champsApresMotCle(const char *debutLigne, const char *finLigne, std::ptrdiff_t longueurMot)
{
    return Champs{debutLigne + longueurMot, finLigne};
}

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
bool lireReels(Champs &champs, std::array<float, N> &sortie)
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

    const bool lireNormales = lu.possedeNormales;
    std::size_t face = 0;
    const char *p = debut;
    while (p != fin) {
        const char *finLigne;
        const char *ligne = p;
        p = couperLigne(p, fin, &finLigne);
        switch (motCle(ligne, finLigne)) {
        case MotCle::Autre:
            break;
        case MotCle::Sommet: {
            Champs champs = champsApresMotCle(ligne, finLigne, 1);
            Position v;
            if (!lireReels(champs, v))
                return false;
            positions.push_back(v);
            break;
        }
        case MotCle::CoordTexture: {
            Champs champs = champsApresMotCle(ligne, finLigne, 2);
            Paire t;
            if (!lireReels(champs, t))
                return false;
            paires.push_back(t);
            break;
        }
        case MotCle::Normale: {
            Champs champs = champsApresMotCle(ligne, finLigne, 2);
            NormaleFace n;
            if (!lireReels(champs, n))
                return false;
            normales.push_back(n);
            break;
        }
        case MotCle::Face: {
            // Both passes cut the same lines, so there is one count per face.
            if (face >= lu.nbSommetsFace.size())
                return false;
            const int nbCoins = std::min(lu.nbSommetsFace[face], 4);
            if (nbCoins < 1)
                return false;
            Champs champs = champsApresMotCle(ligne, finLigne, 1);
            CoinsFace coins{};
            CoordsFace coords{};
            NormaleFace normale{};
            for (int k = 0; k < nbCoins; ++k) {
                const char *d;
                const char *f;
                if (!champs.suivant(&d, &f))
                    return false;
                const char *finP = finSousChamp(d, f);
                const long long iP = indice(d, finP, positions.size());
                if (iP < 0)
                    return false;
                coins[k] = positions[static_cast<std::size_t>(iP)];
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
                    coords[k] = paires[static_cast<std::size_t>(iT)];
                }
                if (k == 0 && lireNormales) {
                    if (finT == f)
                        return false;
                    const char *debutN = finT + 1;
                    const long long iN = indice(debutN, finSousChamp(debutN, f), normales.size());
                    if (iN < 0)
                        return false;
                    normale = normales[static_cast<std::size_t>(iN)];
                }
            }
            lu.sommetsFaces.push_back(coins);
            lu.coordTextureFaces.push_back(coords);
            lu.normalesFaces.push_back(normale);
            ++face;
            break;
        }
        }
    }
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
