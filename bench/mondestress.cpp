/*
 * Writes ready-to-load world folders: resources copied from the sample world, OBJ meshes built as
 * text in memory, and a text map listing the objects. The three public functions work alike: they
 * copy the resources, write what meshes they generate, build the map in one string as header,
 * projectile, other objects and player, then save it. The copy comes first, so a generated mesh
 * replaces a copied file of the same name. The first failed write or copy stops the work with
 * false and leaves what was already written in the folder. Nothing random is used, so the same
 * options give the same meshes and map.
 */
#include "mondestress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace mondestress {

namespace {

const double pi = 3.141592653589793;

// Fixed notation with six decimals, so an OBJ line never holds an exponent. A tiny negative rounds
// to minus zero: sin(pi) * cos(pi) is about -1.2e-16 and would print as "-0.000000".
QString nombre(double v)
{
    // Never "-0.000000": the same text for the same geometry.
    QString s = QString::number(v, 'f', 6);
    if (s == QLatin1String("-0.000000"))
        s = QStringLiteral("0.000000");
    return s;
}

bool ecrireTexte(const QString &chemin, const QString &texte)
{
    // The result of mkpath is not tested: if the folder is missing, the open below fails and
    // reports it.
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray octets = texte.toUtf8();
    // The count is compared in UTF-8 bytes, not in characters, since an accented letter takes more
    // than one byte.
    return f.write(octets) == octets.size();
}

bool copierDossier(const QString &source, const QString &destination)
{
    // Takes the files directly in the source, not its subfolders. A source with no files gives an
    // empty loop and counts as success.
    QDir().mkpath(destination);
    const QDir d(source);
    for (const QString &nom : d.entryList(QDir::Files)) {
        const QString cible = destination + QLatin1Char('/') + nom;
        // QFile::copy refuses to overwrite, so without this removal a second run into the same
        // folder would fail.
        QFile::remove(cible);
        if (!QFile::copy(d.filePath(nom), cible))
            return false;
    }
    return true;
}

bool copierRessources(const QString &dossier)
{
    const QString exemple = dossierMondeExemple();
    return copierDossier(exemple + QStringLiteral("/pics"), dossier + QStringLiteral("/pics")) &&
           copierDossier(exemple + QStringLiteral("/sounds"), dossier + QStringLiteral("/sounds")) &&
           copierDossier(exemple + QStringLiteral("/textures"), dossier + QStringLiteral("/textures")) &&
           copierDossier(exemple + QStringLiteral("/meshes"), dossier + QStringLiteral("/meshes"));
}

// A sphere of radius r centred on (r, r, r): a (segments + 1)^2 grid of
// vertices with their texture pairs and normals, two triangles per cell.
// With materials, the rows of a sphere and the sides of a box go in turn to
// the three materials of the stress library.
const char *const materiauxStress[3] = {"brique", "pierre", "peinte"};

// Needs segments of at least 1, since it divides both angles. The first row is the pole at +z and
// the last the pole at -z.
QString sphere(int segments, double r, bool materiaux = false)
{
    QString s;
    QTextStream t(&s);
    const int n = segments + 1;
    // The last column repeats the positions of the first, and each pole is n vertices at one
    // point. This lets the texture coordinate run from 0 to 1 without wrapping back in the last
    // cell.
    for (int i = 0; i < n; ++i) {
        const double theta = pi * i / segments;
        for (int j = 0; j < n; ++j) {
            const double phi = 2 * pi * j / segments;
            t << "v " << nombre(r + r * std::sin(theta) * std::cos(phi)) << ' '
              << nombre(r + r * std::sin(theta) * std::sin(phi)) << ' '
              << nombre(r + r * std::cos(theta)) << '\n';
        }
    }
    // Same row and column order as the positions, as the corners below use one index for all three
    // lists. The second coordinate falls from 1 at the +z pole to 0 at the other.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            t << "vt " << nombre(double(j) / segments) << ' ' << nombre(1.0 - double(i) / segments) << '\n';
    for (int i = 0; i < n; ++i) {
        const double theta = pi * i / segments;
        for (int j = 0; j < n; ++j) {
            const double phi = 2 * pi * j / segments;
            t << "vn " << nombre(std::sin(theta) * std::cos(phi)) << ' '
              << nombre(std::sin(theta) * std::sin(phi)) << ' ' << nombre(std::cos(theta)) << '\n';
        }
    }
    auto coin = [&](int i, int j) {
        // OBJ indices start at 1. With 32 segments n is 33, so the corner of row 1, column 2 is 33
        // + 2 + 1 = 36.
        const int k = i * n + j + 1;
        t << ' ' << k << '/' << k << '/' << k;
    };
    for (int i = 0; i < segments; ++i) {
        // Changes material every third of the rows; the max avoids a modulo by zero below 3
        // segments. With 32 segments the step is 10: rows 0, 10 and 20 start the three materials,
        // and rows 30 and 31 go back to the first.
        if (materiaux && i % std::max(segments / 3, 1) == 0)
            t << "usemtl " << materiauxStress[(i / std::max(segments / 3, 1)) % 3] << '\n';
        for (int j = 0; j < segments; ++j) {
            t << 'f';
            // Both triangles of the cell turn counter-clockwise seen from outside, in agreement
            // with the outward normals. Swapping two corners would turn a face inwards.
            coin(i, j);
            coin(i + 1, j);
            coin(i + 1, j + 1);
            t << "\nf";
            coin(i, j);
            coin(i + 1, j + 1);
            coin(i, j + 1);
            t << '\n';
        }
    }
    t.flush();
    return s;
}

// A box [0, cx] x [0, cy] x [0, cz] whose six sides are each cut into
// carreaux x carreaux quads.
QString pave(int carreaux, double cx, double cy, double cz, bool materiaux = false)
{
    // Needs carreaux of at least 1, as it divides the steps along each side. No "vt" lines are
    // written, which is why the maps here give these boxes isTextureUVmap=0.
    QString s;
    QTextStream t(&s);
    // Each side: an origin and two edge directions; its normal is u x v.
    struct Cote { double o[3], u[3], v[3], n[3]; };
    // Sides of a unit cube, scaled by cx, cy and cz when the vertices are written. The normals
    // need no scaling because each side stays perpendicular to its axis.
    const Cote cotes[6] = {
        {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  // bottom
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},   // top
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // south
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   // north
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},  // west
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},   // east
    };
    const int n = carreaux + 1;
    for (const Cote &k : cotes)
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const double a = double(i) / carreaux, b = double(j) / carreaux;
                t << "v " << nombre(cx * (k.o[0] + a * k.u[0] + b * k.v[0])) << ' '
                  << nombre(cy * (k.o[1] + a * k.u[1] + b * k.v[1])) << ' '
                  << nombre(cz * (k.o[2] + a * k.u[2] + b * k.v[2])) << '\n';
            }
    for (const Cote &k : cotes)
        t << "vn " << nombre(k.n[0]) << ' ' << nombre(k.n[1]) << ' ' << nombre(k.n[2]) << '\n';
    for (int cote = 0; cote < 6; ++cote) {
        // Opposite sides get different materials: bottom and north the first, top and west the
        // second, south and east the third.
        if (materiaux)
            t << "usemtl " << materiauxStress[cote % 3] << '\n';
        // Each side has its own n * n vertices, shared with no other side. With 13 quads a side n
        // is 14, so side 0 starts at 1 and side 1 at 197.
        const int base = cote * n * n + 1;
        for (int i = 0; i < carreaux; ++i)
            for (int j = 0; j < carreaux; ++j) {
                // i advances along u and j along v, so the order a, a + n, a + n + 1, a + 1
                // follows u x v and faces outwards.
                const int a = base + i * n + j;
                t << "f " << a << "//" << cote + 1 << ' ' << a + n << ' ' << a + n + 1 << ' ' << a + 1
                  << '\n';
            }
    }
    t.flush();
    return s;
}

// A box [0, c]^3.
QString boite(int carreaux, double c, bool materiaux = false)
{
    return pave(carreaux, c, c, c, materiaux);
}

// One object entry of the map. The default box of 3 units fits both stress meshes, a sphere of
// radius 1.5 and a box of side 3, each starting at its origin; change the sizes together.
struct Bloc
{
    QString nom;
    bool visible = true;
    double pos[3] = {0, 0, 0};
    double orientationZ = 0;
    double diag[3] = {3, 3, 3};
    QString mesh;
    QString texture;
    bool uv = true;
    int repeat = 1;
};

// The projectile's block (the map's first object): hidden, half a unit a
// side, with the given mesh and the projectile's picture.
Bloc blocProjectile(const QString &mesh)
{
    Bloc b;
    b.nom = QStringLiteral("projectile");
    b.visible = false;
    b.diag[0] = b.diag[1] = b.diag[2] = 0.5;
    b.mesh = mesh;
    b.texture = QStringLiteral("textures/projectile.png");
    return b;
}

// Writes 18 keys between the two markers, the number that nbParamParObjet announces in each map
// header. Adding or removing a key here means changing those headers too.
void ecrireBloc(QTextStream &t, const Bloc &b)
{
    t << "!NouvelObjet\n"
      << "nomObjet=" << b.nom << '\n'
      << "isVisible=" << (b.visible ? 1 : 0) << '\n'
      << "posX=" << b.pos[0] << '\n'
      << "posY=" << b.pos[1] << '\n'
      << "posZ=" << b.pos[2] << '\n'
      << "orientationX=0\n"
      << "orientationY=0\n"
      << "orientationZ=" << b.orientationZ << '\n'
      << "possedeCollisionBox=1\n"
      << "diagCollisionBoxX=" << b.diag[0] << '\n'
      << "diagCollisionBoxY=" << b.diag[1] << '\n'
      << "diagCollisionBoxZ=" << b.diag[2] << '\n'
      << "rotation90degCollisionBox=0\n"
      << "fichierMesh=" << b.mesh << '\n'
      << "fichierTexture=" << b.texture << '\n'
      << "isTextureUVmap=" << (b.uv ? 1 : 0) << '\n'
      << "repeatTextX=" << b.repeat << '\n'
      << "repeatTextY=" << b.repeat << '\n'
      << "!FinObjet\n";
}

// Ends the map, after the last object. The target (30, 30) seen from (8, 8) is 22 units away on
// both axes, hence the view along the diagonal.
void ecrireJoueur(QTextStream &t, const QString &mesh, const QString &texture, bool uv)
{
    t << "isVisible=1\n"
      << "posX=8\nposY=8\nposZ=0\n"
      << "orientationX=0\norientationY=0\norientationZ=0\n"
      << "possedeCollisionBox=1\n"
      << "diagCollisionBoxX=2\ndiagCollisionBoxY=2\ndiagCollisionBoxZ=7\n"
      << "rotation90degCollisionBox=0\n"
      << "fichierMesh=" << mesh << '\n'
      << "fichierTexture=" << texture << '\n'
      << "isTextureUVmap=" << (uv ? 1 : 0) << '\n'
      << "cibleCameraX=30\ncibleCameraY=30\ncibleCameraZ=3\n"
      << "vitesseJoueur=1\nsensivity=0.2\n"
      << "!FinJoueur\n";
}

} // namespace

QString dossierMondeExemple()
{
    return QStringLiteral(VORLANE_MONDE_DIR);
}

bool creerMondeStress(const QString &dossier, const Options &options)
{
    if (!copierRessources(dossier))
        return false;
    const bool m = options.materiaux;
    const QString bibliotheque = QStringLiteral("materiaux/stress.mtl");
    // The material names must match materiauxStress, which the usemtl lines of the meshes use. The
    // picture paths start with ../ because the library sits in its own subfolder.
    if (m && !ecrireTexte(dossier + QLatin1Char('/') + bibliotheque,
                          QStringLiteral("# stress library\nnewmtl brique\nKd 0.8 0.8 0.8\n"
                                         "map_Kd -s 1 1 1 ../textures/brique.png\n\nnewmtl pierre\n"
                                         "map_Kd ../textures/pierre.png\n\nnewmtl peinte\nKd 0.9 0.6 0.2\n")))
        return false;
    // The projectile's sphere has radius 0.25, to span the 0.5 of its collision box, and stays
    // without materials since it keeps its picture.
    if (!ecrireTexte(dossier + QStringLiteral("/meshes/stress_sphere.obj"), sphere(options.segments, 1.5, m)) ||
        !ecrireTexte(dossier + QStringLiteral("/meshes/stress_boite.obj"), boite(options.carreaux, 3.0, m)) ||
        !ecrireTexte(dossier + QStringLiteral("/meshes/stress_projectile.obj"), sphere(options.segments, 0.25)))
        return false;

    QString carte;
    QTextStream t(&carte);
    t << "# stress world: " << options.nbObjets << " objects\n"
      << "tailleTerrainX=63\ntailleTerrainY=47\nnbParamParObjet=18\n";
    Bloc projectile = blocProjectile(QStringLiteral("meshes/stress_projectile.obj"));
    ecrireBloc(t, projectile);
    // The projectile counts as one, so the maximum of 50 leaves 49 objects, exactly the 7 x 7 grid
    // below. Zero or a negative count still gives the projectile.
    const int nb = std::min(std::max(options.nbObjets, 1), 50);
    const QString texturesSphere[2] = {QStringLiteral("textures/brique.png"), QStringLiteral("textures/pierre.png")};
    const QString texturesBoite[2] = {QStringLiteral("textures/caisse.png"), QStringLiteral("textures/metal.png")};
    for (int i = 1; i < nb; ++i) {
        // Index on the grid, without the projectile. For i = 10, k is 9: column 2, row 1, so
        // position (26, 21), turned by 60, a box with the first picture repeated once.
        const int k = i - 1;
        Bloc b;
        b.nom = QStringLiteral("stress %1").arg(i);
        b.pos[0] = 16 + 5 * (k % 7);
        b.pos[1] = 16 + 5 * (k / 7);
        b.orientationZ = 15 * (k % 5);
        if (k % 2 == 0) {
            b.mesh = QStringLiteral("meshes/stress_sphere.obj");
            // k / 2 alternates the pictures among the spheres; k % 2 would give them all the same
            // one, as k is even here.
            b.texture = texturesSphere[(k / 2) % 2];
            b.uv = true;
        } else {
            b.mesh = QStringLiteral("meshes/stress_boite.obj");
            b.texture = texturesBoite[(k / 2) % 2];
            b.uv = false;
            b.repeat = 1 + k % 3;
        }
        // Replaces the picture chosen above. The meshes have no mtllib line, so this field is what
        // names the library.
        if (m)
            b.texture = bibliotheque;
        ecrireBloc(t, b);
    }
    ecrireJoueur(t, QStringLiteral("meshes/joueur.obj"), QStringLiteral("textures/joueur.png"), true);
    t.flush();
    return ecrireTexte(dossier + QStringLiteral("/listeObjetsMap.txt"), carte);
}

// Only the path of the mesh goes into the map: the file is neither opened nor copied, so its
// absence is not reported here.
bool creerMondeGrosMesh(const QString &dossier, const QString &fichierMesh, bool uv)
{
    if (!copierRessources(dossier))
        return false;
    QString carte;
    QTextStream t(&carte);
    t << "# a player and an object of a large mesh\n"
      << "tailleTerrainX=63\ntailleTerrainY=47\nnbParamParObjet=18\n";
    Bloc projectile = blocProjectile(QStringLiteral("meshes/projectile.obj"));
    projectile.uv = false;
    ecrireBloc(t, projectile);
    // The collision box keeps its default 3 units whatever the size of the mesh.
    Bloc gros;
    gros.nom = QStringLiteral("gros mesh");
    gros.pos[0] = 20;
    gros.pos[1] = 20;
    gros.mesh = fichierMesh;
    gros.texture = QStringLiteral("textures/pierre.png");
    gros.uv = uv;
    ecrireBloc(t, gros);
    ecrireJoueur(t, fichierMesh, QStringLiteral("textures/joueur.png"), uv);
    t.flush();
    return ecrireTexte(dossier + QStringLiteral("/listeObjetsMap.txt"), carte);
}

bool creerVille(const QString &dossier, const OptionsVille &options)
{
    if (!copierRessources(dossier))
        return false;
    // What a town is made of: a kind of object, its mesh and its box.
    struct Genre
    {
        const char *nom;
        const char *mesh;
        const char *texture;
        double taille[3];
    };
    // The size serves both the mesh and the collision box, so the two agree.
    const Genre maison{"maison", "meshes/ville_maison.obj", "textures/brique.png", {8, 6, 5}};
    const Genre pilier{"pilier", "meshes/ville_pilier.obj", "textures/metal.png", {1, 1, 6}};
    const Genre caisse{"caisse", "meshes/ville_caisse.obj", "textures/caisse.png", {2, 2, 2}};
    // One quad a side: six quads for each mesh, to keep the drawing light next to the number of
    // objects.
    for (const Genre *g : {&maison, &pilier, &caisse})
        if (!ecrireTexte(dossier + QLatin1Char('/') + QLatin1String(g->mesh),
                         pave(1, g->taille[0], g->taille[1], g->taille[2])))
            return false;

    const int nb = std::max(options.nbObjets, 1);
    const int terrain = std::max(options.tailleTerrain, 1);
    QString carte;
    QTextStream t(&carte);
    t << "# town: " << nb << " objects on " << terrain << " x " << terrain << "\n"
      << "tailleTerrainX=" << terrain << "\ntailleTerrainY=" << terrain << "\nnbParamParObjet=18\n";
    Bloc projectile = blocProjectile(QStringLiteral("meshes/stress_projectile.obj"));
    if (!ecrireTexte(dossier + QStringLiteral("/meshes/stress_projectile.obj"), sphere(8, 0.25)))
        return false;
    ecrireBloc(t, projectile);

    // Blocks 32 units wide, one every options.pas units (the rest is the
    // street), from (20, 20) so that the player's start (8, 8) is in the
    // open. In each block: two houses, a pillar at each corner, two crates along the
    // street and a third on top of one (to jump onto), until the count is
    // reached (a larger count fills the terrain's 4 units a terrain unit
    // with more rows).
    struct Place
    {
        const Genre *genre;
        double x, y, z;
    };
    // Offsets from the block's corner. When the count ends inside a block, the list is cut in this
    // order, so the stacked crate must stay after the one that carries it.
    const Place dansLeBloc[] = {
        {&maison, 6, 6, 0},  {&maison, 18, 20, 0}, {&pilier, 0, 0, 0},  {&pilier, 31, 0, 0}, {&pilier, 0, 31, 0},
        {&pilier, 31, 31, 0}, {&caisse, 14, 0, 0}, {&caisse, 14, 30, 0}, {&caisse, 14, 30, 2},
    };
    const int nbParBloc = int(sizeof dansLeBloc / sizeof dansLeBloc[0]);
    const double pas = options.pas;
    // The default terrain gives (1000 - 20) / 40 = 24.5, so 24 blocks; the last starts at 940 and
    // ends at 972. The max keeps the modulo below valid on a small terrain. pas must be above
    // zero.
    const int blocsParLigne = std::max(1, int((4.0 * terrain - 20.0) / pas));
    // Starts at 1 for the projectile already written. With 5,000 objects the last k is 4998: block
    // 555, in row 23 and column 3, entry 3 of the list.
    int ecrits = 1;
    for (int k = 0; ecrits < nb; ++k, ++ecrits) {
        const int bloc = k / nbParBloc;
        const Place &p = dansLeBloc[k % nbParBloc];
        Bloc b;
        b.nom = QStringLiteral("%1 %2").arg(QLatin1String(p.genre->nom)).arg(ecrits);
        b.pos[0] = 20 + pas * (bloc % blocsParLigne) + p.x;
        b.pos[1] = 20 + pas * (bloc / blocsParLigne) + p.y;
        b.pos[2] = p.z;
        for (int a = 0; a < 3; ++a)
            b.diag[a] = p.genre->taille[a];
        b.mesh = QLatin1String(p.genre->mesh);
        b.texture = QLatin1String(p.genre->texture);
        b.uv = false;
        ecrireBloc(t, b);
    }
    ecrireJoueur(t, QStringLiteral("meshes/joueur.obj"), QStringLiteral("textures/joueur.png"), true);
    t.flush();
    return ecrireTexte(dossier + QStringLiteral("/listeObjetsMap.txt"), carte);
}

} // namespace mondestress
