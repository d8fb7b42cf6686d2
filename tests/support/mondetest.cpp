/*
 * Builds on disk the small worlds the tests load: flat pictures, box meshes as OBJ text and a map
 * of key=value lines. creerMonde drives the rest: it writes the pictures and meshes under the
 * folder, describes the objects as blocks, then has carte turn those blocks and the player into
 * the map's text. The map names its meshes and textures by paths relative to that folder, so each
 * path appears twice in creerMonde and both must agree.
 */
#include "mondetest.h"

#include "outils.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace mondetest {

QString ecrireTexture(const QString &chemin, const QColor &couleur, int taille)
{
    // QImage::save does not create folders, so the picture's own is made first.
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QImage image(taille, taille, QImage::Format_RGB32);
    image.fill(couleur);
    image.save(chemin, "PNG");
    return chemin;
}

void ecrireImagesVue(const QString &dossier)
{
    ecrireTexture(dossier + QStringLiteral("/pics/metalGun1.png"), QColor(120, 120, 130));
    ecrireTexture(dossier + QStringLiteral("/pics/metalGun2.png"), QColor(90, 90, 100));
    ecrireTexture(dossier + QStringLiteral("/pics/floor.png"), QColor(200, 180, 140));
    ecrireTexture(dossier + QStringLiteral("/pics/whisp.png"), QColor(255, 255, 255));
    ecrireTexture(dossier + QStringLiteral("/pics/vueInactive.png"), QColor(40, 40, 160));
}

QString ecrireBoite(const QString &chemin, float dx, float dy, float dz)
{
    QByteArray t;
    // Nine significant digits are enough for a float to be read back unchanged; 0.5 stays "0.5"
    // and 3 is written "3".
    const auto n = [](float v) { return QByteArray::number(double(v), 'g', 9); };
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the side on each axis: i = 5 gives (dx, 0, dz), the sixth corner
        // written, hence number 6 in the faces below.
        const float x = (i & 1) ? dx : 0, y = (i & 2) ? dy : 0, z = (i & 4) ? dz : 0;
        t += "v " + n(x) + ' ' + n(y) + ' ' + n(z) + '\n';
    }
    t += "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n";
    t += "vn -1 0 0\nvn 1 0 0\nvn 0 -1 0\nvn 0 1 0\nvn 0 0 -1\nvn 0 0 1\n";
    // Corners 1-based: index = 1 + x + 2y + 4z; counter-clockwise from outside.
    const int faces[6][4] = {{1, 5, 7, 3}, {2, 4, 8, 6}, {1, 2, 6, 5},
                             {3, 7, 8, 4}, {1, 3, 4, 2}, {5, 6, 8, 7}};
    // Normals are listed in the order of the faces, so face f takes normal f + 1, and its corners
    // take the four texture coordinates in turn. The first face, x = 0, becomes "f 1/1/1 5/2/1
    // 7/3/1 3/4/1".
    for (int f = 0; f < 6; ++f) {
        t += "f";
        for (int k = 0; k < 4; ++k)
            t += ' ' + QByteArray::number(faces[f][k]) + '/' + QByteArray::number(k + 1) + '/' +
                 QByteArray::number(f + 1);
        t += '\n';
    }
    return outils::ecrire(chemin, t);
}

QByteArray carte(int tailleX, int tailleY, const QList<Bloc> &objets, const BlocJoueur &joueur)
{
    const auto n = [](float v) { return QByteArray::number(double(v), 'g', 9); };
    QByteArray t = "# carte de test\n";
    t += "tailleTerrainX=" + QByteArray::number(tailleX) + '\n';
    t += "tailleTerrainY=" + QByteArray::number(tailleY) + '\n';
    // The number of keys written for each object in the loop below, from nomObjet to repeatTextY;
    // adding or removing a key there changes it.
    t += "nbParamParObjet=18\n";
    for (const Bloc &b : objets) {
        t += "!NouvelObjet\n";
        t += "nomObjet=" + b.nom.toUtf8() + '\n';
        t += "isVisible=" + QByteArray(b.visible ? "1" : "0") + '\n';
        t += "posX=" + n(b.pos[0]) + "\nposY=" + n(b.pos[1]) + "\nposZ=" + n(b.pos[2]) + '\n';
        t += "orientationX=" + n(b.orientation[0]) + "\norientationY=" + n(b.orientation[1]) +
             "\norientationZ=" + n(b.orientation[2]) + '\n';
        t += "possedeCollisionBox=" + QByteArray(b.collision ? "1" : "0") + '\n';
        t += "diagCollisionBoxX=" + n(b.diag[0]) + "\ndiagCollisionBoxY=" + n(b.diag[1]) +
             "\ndiagCollisionBoxZ=" + n(b.diag[2]) + '\n';
        t += "rotation90degCollisionBox=" + QByteArray(b.rotation90 ? "1" : "0") + '\n';
        t += "fichierMesh=" + b.mesh.toUtf8() + '\n';
        t += "fichierTexture=" + b.texture.toUtf8() + '\n';
        t += "isTextureUVmap=" + QByteArray(b.uv ? "1" : "0") + '\n';
        t += "repeatTextX=" + n(b.repeatX) + "\nrepeatTextY=" + n(b.repeatY) + '\n';
        t += "!FinObjet\n";
    }
    // The player comes after the last object, with no opening marker, name or repeat keys; its
    // visibility, orientation and collision flag are fixed here, and !FinJoueur closes it.
    t += "isVisible=1\n";
    t += "posX=" + n(joueur.pos[0]) + "\nposY=" + n(joueur.pos[1]) + "\nposZ=" + n(joueur.pos[2]) + '\n';
    t += "orientationX=0\norientationY=0\norientationZ=0\n";
    t += "possedeCollisionBox=1\n";
    t += "diagCollisionBoxX=" + n(joueur.diag[0]) + "\ndiagCollisionBoxY=" + n(joueur.diag[1]) +
         "\ndiagCollisionBoxZ=" + n(joueur.diag[2]) + '\n';
    t += "rotation90degCollisionBox=0\n";
    t += "fichierMesh=" + joueur.mesh.toUtf8() + '\n';
    t += "fichierTexture=" + joueur.texture.toUtf8() + '\n';
    t += "isTextureUVmap=1\n";
    t += "cibleCameraX=" + n(joueur.cible[0]) + "\ncibleCameraY=" + n(joueur.cible[1]) +
         "\ncibleCameraZ=" + n(joueur.cible[2]) + '\n';
    t += "vitesseJoueur=" + n(joueur.vitesse) + '\n';
    t += "sensivity=" + n(joueur.sensivity) + '\n';
    t += "!FinJoueur\n";
    return t;
}

BlocJoueur joueurFaceALaCaisse()
{
    BlocJoueur joueur;
    // The centre of creerMonde's red crate, which stands at (20, 10, 0) with sides of 3: 20 + 1.5,
    // 10 + 1.5, 0 + 1.5. Moving the crate there means changing these too.
    joueur.cible[0] = 21.5f;
    joueur.cible[1] = 11.5f;
    joueur.cible[2] = 1.5f;
    return joueur;
}

void creerMonde(const QString &dossier, const BlocJoueur &joueurDonne)
{
    ecrireImagesVue(dossier);
    ecrireBoite(dossier + QStringLiteral("/meshes/projectile.obj"), 0.5f, 0.5f, 0.5f);
    ecrireBoite(dossier + QStringLiteral("/meshes/caisse.obj"), 3, 3, 3);
    ecrireBoite(dossier + QStringLiteral("/meshes/joueur.obj"), 2, 2, 7);
    ecrireTexture(dossier + QStringLiteral("/textures/projectile.png"), QColor(255, 255, 0));
    ecrireTexture(dossier + QStringLiteral("/textures/rouge.png"), QColor(220, 30, 30));
    ecrireTexture(dossier + QStringLiteral("/textures/vert.png"), QColor(30, 200, 30));
    ecrireTexture(dossier + QStringLiteral("/textures/joueur.png"), QColor(30, 30, 220));

    Bloc projectile;
    projectile.nom = QStringLiteral("projectile");
    projectile.visible = false;
    // Collision diagonals repeat the sides given to ecrireBoite above, so each box fits its mesh.
    projectile.diag[0] = projectile.diag[1] = projectile.diag[2] = 0.5f;
    projectile.mesh = QStringLiteral("meshes/projectile.obj");
    projectile.texture = QStringLiteral("textures/projectile.png");
    Bloc caisseRouge;
    caisseRouge.nom = QStringLiteral("caisse rouge");
    caisseRouge.pos[0] = 20;
    caisseRouge.pos[1] = 10;
    caisseRouge.diag[0] = caisseRouge.diag[1] = caisseRouge.diag[2] = 3;
    caisseRouge.mesh = QStringLiteral("meshes/caisse.obj");
    caisseRouge.texture = QStringLiteral("textures/rouge.png");
    // The copy keeps the red crate's mesh, height and collision box; only name, place and texture
    // differ.
    Bloc caisseVerte = caisseRouge;
    caisseVerte.nom = QStringLiteral("caisse verte");
    caisseVerte.pos[0] = 10;
    caisseVerte.pos[1] = 20;
    caisseVerte.texture = QStringLiteral("textures/vert.png");

    BlocJoueur joueur = joueurDonne;
    // An empty path means the default player file written above; a path set by the caller is kept,
    // and its file is not created here.
    if (joueur.mesh.isEmpty())
        joueur.mesh = QStringLiteral("meshes/joueur.obj");
    if (joueur.texture.isEmpty())
        joueur.texture = QStringLiteral("textures/joueur.png");
    // The projectile must stay first in the list. Both crates fit in the 40 x 30 floor, the green
    // one reaching (13, 23).
    outils::ecrire(dossier + QStringLiteral("/listeObjetsMap.txt"),
                   carte(40, 30, {projectile, caisseRouge, caisseVerte}, joueur));
}

} // namespace mondetest
