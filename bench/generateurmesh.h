#ifndef VORLANE_GENERATEURMESH_H
#define VORLANE_GENERATEURMESH_H

// Deterministic large meshes in the OBJ subset of the world files: a height
// field of `largeur` x `hauteur` vertices cut into two triangles per cell.
// Fields are separated by single spaces, every data line comes before the
// first face line, indices are 1-based and positive, and each face has three
// corners. Two variants:
//   complet    "v", "vt" and "vn" lines (one pair and one normal per vertex),
//              corners "p/t/n";
//   positions  "v" lines only, corners "p".
// Numbers are written from integers (millionths), never through a float
// formatter, so the text is the same on every machine; header-only so that
// the benchmark and the test that checks the loader against it share it.

#include <cstdint>
#include <cstdio>
#include <string>

namespace genmesh {

struct Parametres
{
    int largeur = 1001;   // vertices per row
    int hauteur = 1001;   // rows
    bool complet = true;  // with "vt" and "vn"

    long long nbSommets() const { return static_cast<long long>(largeur) * hauteur; }
    long long nbFaces() const { return 2LL * (largeur - 1) * (hauteur - 1); }
};

// Rows of 1001 vertices, as many as give about nbFaces triangles.
inline Parametres pourFaces(long long nbFaces, bool complet)
{
    Parametres p;
    p.largeur = 1001;
    const long long lignes = (nbFaces + 1999) / 2000;
    p.hauteur = static_cast<int>(lignes < 1 ? 2 : lignes + 1);
    p.complet = complet;
    return p;
}

inline std::uint64_t melange(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// A value in millionths, in [-amplitude, amplitude], from a key.
inline long long bruit(std::uint64_t cle, long long amplitude)
{
    return static_cast<long long>(melange(cle) % static_cast<std::uint64_t>(2 * amplitude + 1)) -
           amplitude;
}

// Appends a number given in millionths as text with six decimals
// ("-12.000350").
inline void ajouterNombre(std::string &s, long long millioniemes)
{
    if (millioniemes < 0) {
        s += '-';
        millioniemes = -millioniemes;
    }
    char tampon[32];
    const int n = std::snprintf(tampon, sizeof tampon, "%lld.%06lld", millioniemes / 1000000,
                                millioniemes % 1000000);
    s.append(tampon, static_cast<std::size_t>(n));
}

inline void ajouterEntier(std::string &s, long long v)
{
    char tampon[24];
    const int n = std::snprintf(tampon, sizeof tampon, "%lld", v);
    s.append(tampon, static_cast<std::size_t>(n));
}

// The numbers of vertex k (0-based), in millionths: a grid of step 0.05
// with a little jitter, and a height.
inline void position(const Parametres &p, long long k, long long sortie[3])
{
    const long long col = k % p.largeur;
    const long long lig = k / p.largeur;
    sortie[0] = col * 50000 + bruit(3 * static_cast<std::uint64_t>(k), 20000);
    sortie[1] = lig * 50000 + bruit(3 * static_cast<std::uint64_t>(k) + 1, 20000);
    sortie[2] = bruit(3 * static_cast<std::uint64_t>(k) + 2, 4000000);
}

// The texture pair of vertex k, in millionths: its place in the grid.
inline void paire(const Parametres &p, long long k, long long sortie[2])
{
    const long long col = k % p.largeur;
    const long long lig = k / p.largeur;
    sortie[0] = col * 1000000 / (p.largeur - 1);
    sortie[1] = lig * 1000000 / (p.hauteur - 1);
}

// The normal of vertex k, in millionths.
inline void normale(long long k, long long sortie[3])
{
    const std::uint64_t b = 0x5A5A5A5A5A5AULL + 3 * static_cast<std::uint64_t>(k);
    sortie[0] = bruit(b, 300000);
    sortie[1] = bruit(b + 1, 300000);
    sortie[2] = 900000 + bruit(b + 2, 99999);
}

// The three 0-based vertices of face f: cell (lig, col) gives (a, b, c) and
// (a, c, d), with a its lower left corner, b lower right, c upper right, d
// upper left.
inline void coinsFace(const Parametres &p, long long f, long long sortie[3])
{
    const long long cellule = f / 2;
    const long long col = cellule % (p.largeur - 1);
    const long long lig = cellule / (p.largeur - 1);
    const long long a = lig * p.largeur + col;
    const long long b = a + 1;
    const long long c = a + p.largeur + 1;
    const long long d = a + p.largeur;
    sortie[0] = a;
    if (f % 2 == 0) {
        sortie[1] = b;
        sortie[2] = c;
    } else {
        sortie[1] = c;
        sortie[2] = d;
    }
}

// Produces the file's text in order, handing it to vider(texte) in pieces
// of about `morceau` bytes; the whole file goes through vider.
template <typename Vider>
void produire(const Parametres &p, Vider vider, std::size_t morceau = 1 << 20)
{
    std::string s;
    s.reserve(morceau + 256);
    auto peutEtreVider = [&] {
        if (s.size() >= morceau) {
            vider(s);
            s.clear();
        }
    };
    s += "# maillage genere : ";
    ajouterEntier(s, p.nbSommets());
    s += " sommets, ";
    ajouterEntier(s, p.nbFaces());
    s += " faces\n";
    long long v[3];
    for (long long k = 0; k < p.nbSommets(); ++k) {
        position(p, k, v);
        s += 'v';
        for (int i = 0; i < 3; ++i) {
            s += ' ';
            ajouterNombre(s, v[i]);
        }
        s += '\n';
        peutEtreVider();
    }
    if (p.complet) {
        for (long long k = 0; k < p.nbSommets(); ++k) {
            paire(p, k, v);
            s += "vt ";
            ajouterNombre(s, v[0]);
            s += ' ';
            ajouterNombre(s, v[1]);
            s += '\n';
            peutEtreVider();
        }
        for (long long k = 0; k < p.nbSommets(); ++k) {
            normale(k, v);
            s += "vn";
            for (int i = 0; i < 3; ++i) {
                s += ' ';
                ajouterNombre(s, v[i]);
            }
            s += '\n';
            peutEtreVider();
        }
    }
    for (long long f = 0; f < p.nbFaces(); ++f) {
        coinsFace(p, f, v);
        s += 'f';
        for (int i = 0; i < 3; ++i) {
            s += ' ';
            ajouterEntier(s, v[i] + 1);
            if (p.complet) {
                s += '/';
                ajouterEntier(s, v[i] + 1);
                s += '/';
                ajouterEntier(s, v[i] + 1);
            }
        }
        s += '\n';
        peutEtreVider();
    }
    if (!s.empty())
        vider(s);
}

// Writes the mesh to a file; false when it cannot be written.
inline bool ecrire(const char *chemin, const Parametres &p)
{
    std::FILE *f = std::fopen(chemin, "wb");
    if (!f)
        return false;
    bool ok = true;
    produire(p, [&](const std::string &s) {
        if (std::fwrite(s.data(), 1, s.size(), f) != s.size())
            ok = false;
    });
    return std::fclose(f) == 0 && ok;
}

} // namespace genmesh

#endif
