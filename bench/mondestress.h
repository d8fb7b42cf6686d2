#ifndef VORLANE_MONDESTRESS_H
#define VORLANE_MONDESTRESS_H

#include <QString>

// Worlds written for the benchmarks (and the display-list test): each is a
// folder with listeObjetsMap.txt, meshes/, textures/ and the five pictures
// of pics/ (copied from the sample world, with its sound).
namespace mondestress {

struct Options
{
    int nbObjets = 50;   // the projectile included (at most 50)
    int segments = 32;   // spheres of segments x segments cells, two triangles each
    int carreaux = 13;   // box sides of carreaux x carreaux quads
    // Every object's texture a material library (materiaux/stress.mtl):
    // each mesh's faces in three materials, two pictures and a colour.
    bool materiaux = false;
};

// Entry 0 is the projectile; then spheres (UV-mapped triangles) and boxes
// (quads with the texture repeated) alternate, on a grid in front of the
// player, who stands at (8, 8, 0) looking along the diagonal. With the
// default options every object has about 2,000 triangles.
// False when a file cannot be written.
bool creerMondeStress(const QString &dossier, const Options &options = Options());

// The sample world's pictures, sounds and textures, and a map whose player
// and first object after the projectile use the given mesh (absolute path),
// with its texture coordinates when uv is true.
bool creerMondeGrosMesh(const QString &dossier, const QString &fichierMesh, bool uv);

// A town for the spatial index: blocks of two houses (8 x 6 x 5), four
// pillars (1 x 1 x 6) and three crates (2 x 2 x 2, one on another) along
// streets, every object with its collision box, on a square terrain; the
// player stands at (8, 8, 0) looking along the diagonal, down a street.
struct OptionsVille
{
    int nbObjets = 5000;      // the projectile included
    int tailleTerrain = 250;  // terrain units (4 world units each)
    double pas = 40.0;        // a block and its street, in world units
};
bool creerVille(const QString &dossier, const OptionsVille &options = OptionsVille());

// The sample world of the source tree.
QString dossierMondeExemple();

} // namespace mondestress

#endif
