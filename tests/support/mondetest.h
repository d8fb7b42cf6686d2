#ifndef VORLANE_MONDETEST_H
#define VORLANE_MONDETEST_H

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

// Small worlds written by the tests: pictures, a box mesh, and a map.
namespace mondetest {

// The five pictures of pics/ in flat, distinct colours.
void ecrireImagesVue(const QString &dossier);
// A PNG of one colour.
QString ecrireTexture(const QString &chemin, const QColor &couleur, int taille = 16);
// A box [0,dx]x[0,dy]x[0,dz] of six quads with texture coordinates and normals.
QString ecrireBoite(const QString &chemin, float dx, float dy, float dz);

struct Bloc
{
    QString nom;
    bool visible = true;
    float pos[3] = {0, 0, 0};
    float orientation[3] = {0, 0, 0};
    bool collision = true;
    float diag[3] = {1, 1, 1};
    bool rotation90 = false;
    QString mesh;
    QString texture;
    bool uv = true;
    float repeatX = 1;
    float repeatY = 1;
};

struct BlocJoueur
{
    float pos[3] = {10, 10, 0};
    float cible[3] = {12, 11, 5};
    float diag[3] = {2, 2, 7};
    float vitesse = 1;
    float sensivity = 0.2f;
    QString mesh;
    QString texture;
};

// The text of a map with the given objects (the first is the projectile)
// and player.
QByteArray carte(int tailleX, int tailleY, const QList<Bloc> &objets, const BlocJoueur &joueur);

// The player of creerMonde's world looking at the red crate (20..23,
// 10..13, 0..3) from its eye at (11, 11, 6): the crate's face x = 20 in the
// middle of the main view, the camera facing +x (+y on its left).
BlocJoueur joueurFaceALaCaisse();

// A complete small world in dossier: pictures, meshes, textures and the map
// listeObjetsMap.txt with a projectile, two crates and the player.
void creerMonde(const QString &dossier, const BlocJoueur &joueur = BlocJoueur());

} // namespace mondetest

#endif
