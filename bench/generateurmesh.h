#ifndef VORLANE_GENERATEURMESH_H
#define VORLANE_GENERATEURMESH_H

// Deterministic large meshes in the OBJ subset of the world files: a height
// field of `largeur` x `hauteur` vertices cut into two triangles per cell,
// and a sculpted-looking sphere (Sphere, below).
// Fields are separated by single spaces, every data line comes before the
// first face line, indices are 1-based and positive, and each face has three
// corners. Two variants:
//   complet    "v", "vt" and "vn" lines (one pair and one normal per vertex),
//              corners "p/t/n";
//   positions  "v" lines only, corners "p".
// Numbers are written from integers (millionths), never through a float
// formatter, so the text is the same on every machine; header-only so that
// the benchmark and the test that checks the loader against it share it.

#include <cmath>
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

// The text a generator produces, handed to vider in pieces of about
// `morceau` bytes as it grows.
template <typename Vider>
class Morceaux
{
public:
    Morceaux(Vider &vider, std::size_t morceau) : vider_(vider), morceau_(morceau) { texte.reserve(morceau + 256); }
    void peutEtreVider()
    {
        if (texte.size() >= morceau_) {
            vider_(texte);
            texte.clear();
        }
    }
    void finir()
    {
        if (!texte.empty())
            vider_(texte);
    }
    std::string texte;

private:
    Vider &vider_;
    std::size_t morceau_;
};

// Produces the file's text in order, handing it to vider(texte) in pieces
// of about `morceau` bytes; the whole file goes through vider.
template <typename Vider>
void produire(const Parametres &p, Vider vider, std::size_t morceau = 1 << 20)
{
    Morceaux<Vider> sortie(vider, morceau);
    std::string &s = sortie.texte;
    auto peutEtreVider = [&] { sortie.peutEtreVider(); };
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
    sortie.finir();
}

// Writes to a file what produire(vider) hands to vider; false when it
// cannot be written.
template <typename Produire>
bool ecrireAvec(const char *chemin, Produire produire)
{
    std::FILE *f = std::fopen(chemin, "wb");
    if (!f)
        return false;
    bool ok = true;
    produire([&](const std::string &s) {
        if (std::fwrite(s.data(), 1, s.size(), f) != s.size())
            ok = false;
    });
    return std::fclose(f) == 0 && ok;
}

// Writes the mesh to a file; false when it cannot be written.
inline bool ecrire(const char *chemin, const Parametres &p)
{
    return ecrireAvec(chemin, [&](auto vider) { produire(p, vider); });
}

// A sphere with a relief, like a sculpted model: `rangees` rows of
// `colonnes` cells from pole to pole, two triangles a cell (those at the
// poles are thin slivers of no area, as exporters write them), centred on
// (rayon, rayon, rayon), the radius changed by a few waves and a little
// noise. Every vertex has its texture pair (its place in the grid) and its
// normal (the direction from the centre); the vertices of the seam column
// and of the poles are repeated with their own texture pairs, at the same
// positions, so the surface is closed. With materiaux > 0, the rows are cut
// into that many bands, each a "usemtl materiauN" (N from 0).
struct Sphere
{
    int colonnes = 977;
    int rangees = 500;
    long long rayon = 1000000;  // millionths
    long long relief = 80000;   // the waves' amplitude, in millionths
    int materiaux = 0;

    long long nbSommets() const { return static_cast<long long>(colonnes + 1) * (rangees + 1); }
    long long nbFaces() const { return 2LL * colonnes * rangees; }
};

// The position (millionths) and the unit direction of the vertex of row i
// and column j.
inline void pointSphere(const Sphere &p, int i, int j, long long position[3], double direction[3])
{
    const double pi = 3.141592653589793;
    const int jj = (i == 0 || i == p.rangees) ? 0 : j % p.colonnes;
    const double theta = pi * i / p.rangees;
    const double phi = 2 * pi * jj / p.colonnes;
    direction[0] = std::sin(theta) * std::cos(phi);
    direction[1] = std::sin(theta) * std::sin(phi);
    direction[2] = std::cos(theta);
    const std::uint64_t cle = 0xC0FFEEULL + static_cast<std::uint64_t>(i) * 1000003ULL + static_cast<std::uint64_t>(jj);
    const double vagues = std::sin(5 * theta) * std::cos(3 * phi) + 0.5 * std::sin(11 * theta + 7 * phi);
    const double r = static_cast<double>(p.rayon) + static_cast<double>(p.relief) * vagues +
                     static_cast<double>(bruit(cle, p.relief / 20));
    for (int a = 0; a < 3; ++a)
        position[a] = p.rayon + std::llround(r * direction[a]);
}

template <typename Vider>
void produireSphere(const Sphere &p, Vider vider, std::size_t morceau = 1 << 20)
{
    Morceaux<Vider> sortie(vider, morceau);
    std::string &s = sortie.texte;
    auto peutEtreVider = [&] { sortie.peutEtreVider(); };
    s += "# sphere generee : ";
    ajouterEntier(s, p.nbFaces());
    s += " faces\n";
    const int n = p.colonnes + 1;
    long long v[3];
    double d[3];
    for (int i = 0; i <= p.rangees; ++i)
        for (int j = 0; j < n; ++j) {
            pointSphere(p, i, j, v, d);
            s += 'v';
            for (long long x : v) {
                s += ' ';
                ajouterNombre(s, x);
            }
            s += '\n';
            peutEtreVider();
        }
    for (int i = 0; i <= p.rangees; ++i)
        for (int j = 0; j < n; ++j) {
            s += "vt ";
            ajouterNombre(s, 1000000LL * j / p.colonnes);
            s += ' ';
            ajouterNombre(s, 1000000LL - 1000000LL * i / p.rangees);
            s += '\n';
            peutEtreVider();
        }
    for (int i = 0; i <= p.rangees; ++i)
        for (int j = 0; j < n; ++j) {
            pointSphere(p, i, j, v, d);
            s += "vn";
            for (double x : d) {
                s += ' ';
                ajouterNombre(s, std::llround(x * 1000000));
            }
            s += '\n';
            peutEtreVider();
        }
    const int bande = p.materiaux > 0 ? (p.rangees + p.materiaux - 1) / p.materiaux : 0;
    auto coin = [&](int i, int j) {
        const long long k = static_cast<long long>(i) * n + j + 1;
        s += ' ';
        ajouterEntier(s, k);
        s += '/';
        ajouterEntier(s, k);
        s += '/';
        ajouterEntier(s, k);
    };
    for (int i = 0; i < p.rangees; ++i) {
        if (bande > 0 && i % bande == 0) {
            s += "usemtl materiau";
            ajouterEntier(s, i / bande);
            s += '\n';
        }
        for (int j = 0; j < p.colonnes; ++j) {
            s += 'f';
            coin(i, j);
            coin(i + 1, j);
            coin(i + 1, j + 1);
            s += "\nf";
            coin(i, j);
            coin(i + 1, j + 1);
            coin(i, j + 1);
            s += '\n';
            peutEtreVider();
        }
    }
    sortie.finir();
}

// The sphere's text whole.
inline std::string texteSphere(const Sphere &p)
{
    std::string texte;
    produireSphere(p, [&](const std::string &s) { texte += s; });
    return texte;
}

} // namespace genmesh

#endif
