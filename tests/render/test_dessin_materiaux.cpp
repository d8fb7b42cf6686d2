// Objects whose texture is a material library, as the views draw them: each
// face with its material's picture or colour, the faces of no material (or
// of a material the library lacks) white; and the same mesh with a picture
// as its texture drawing exactly what it drew before materials existed.

#include "dessinobjet.h"
#include "outils.h"
#include "test_outilsrendu.h"

#include <QtTest>

using namespace rendu;

namespace {

// Where the cube stands: as in test_dessin_objet, away from the light
// markers and the axes, with no floor under it.
const QVector3D lieu(-30, -30, 20);
const QSize taille(640, 480);

// How the views draw the faces.
enum Dessin { Tableaux, Tampons, Direct };

// Sets the drawing for the life of the value.
struct ReglageDessin
{
    explicit ReglageDessin(Dessin d)
    {
        reglagesDessin::setTamponsForces(d == Tampons);
        reglagesDessin::setDirect(d == Direct);
    }
    ~ReglageDessin()
    {
        reglagesDessin::setTamponsForces(false);
        reglagesDessin::setDirect(false);
    }
};

// The hue of the middle of each side of the cube at 'lieu', in the order
// +X, -Y, +Z (seen by view A), -X, +Y, -Z (seen by view B).
QString teintesDesCotes(const QImage &imgA, const QImage &imgB)
{
    const Vecteur cible = versVecteur(lieu);
    const QMatrix4x4 mA = camera(versVecteur(lieu + QVector3D(4, -5, 3.5f)), cible);
    const QMatrix4x4 mB = camera(versVecteur(lieu + QVector3D(-4, 5, -3.5f)), cible);
    const QVector3D cotes[6] = {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}};
    QString vu;
    for (int k = 0; k < 6; ++k)
        vu += teinte(k < 3 ? imgA : imgB, projeter(k < 3 ? mA : mB, lieu + cotes[k], taille));
    return vu;
}

// Draws the cube from both sides; its two pictures. The views draw their
// first frame for the pictures (whatever frames the window system asked
// for before), so the turning light stands where it does in any other run.
std::pair<QImage, QImage> dessinerCube(MondeRendu &monde, const QString &mesh, const QString &texture, bool uv)
{
    Objet *cube = monde.objetDessine(QStringLiteral("Cube"), versVecteur(lieu), Vecteur(), mesh, texture, uv);
    if (!cube->getMeshCharge())
        return {};
    const Vecteur cible = versVecteur(lieu);
    auto *vueA = static_cast<VueRetenue *>(monde.vue<VueRetenue>(1, taille, versVecteur(lieu + QVector3D(4, -5, 3.5f)), cible, -1, -1,
                                   QStringLiteral("A")));
    auto *vueB = static_cast<VueRetenue *>(monde.vue<VueRetenue>(1, taille, versVecteur(lieu + QVector3D(-4, 5, -3.5f)), cible, -1, -1,
                                   QStringLiteral("B")));
    if (!monde.montrer())
        return {};
    vueA->dessiner(0);
    vueB->dessiner(0);
    return {image(vueA), image(vueB)};
}

} // namespace

class TestDessinMateriaux : public QObject
{
    Q_OBJECT

private slots:
    void faces_data();
    void faces();
    void pngInchange_data();
    void pngInchange();
};

void TestDessinMateriaux::faces_data()
{
    QTest::addColumn<int>("dessin");
    QTest::addColumn<bool>("uv");
    QTest::addColumn<QString>("bibliotheque");
    QTest::addColumn<QString>("couleurs");

    // "image": the six-colour picture (UV map: each face its block) or all
    // red (repeated); "couleur": Kd blue. +X has no material, +Z one the
    // library lacks: both white.
    const QString mtl = QStringLiteral("materiaux/cube.mtl");
    QTest::newRow("UV, tableaux") << int(Tableaux) << true << mtl << "WBWCGY";
    QTest::newRow("UV, tampons") << int(Tampons) << true << mtl << "WBWCGY";
    QTest::newRow("UV, direct") << int(Direct) << true << mtl << "WBWCGY";
    QTest::newRow("répétée, tableaux") << int(Tableaux) << false << mtl << "WBWRRR";
    QTest::newRow("répétée, direct") << int(Direct) << false << mtl << "WBWRRR";
    QTest::newRow("bibliothèque absente : tout blanc") << int(Tableaux) << true
                                                       << QStringLiteral("materiaux/absente.mtl") << "WWWWWW";
}

void TestDessinMateriaux::faces()
{
    QFETCH(int, dessin);
    QFETCH(bool, uv);
    QFETCH(QString, bibliotheque);
    QFETCH(QString, couleurs);

    const ReglageDessin reglage(static_cast<Dessin>(dessin));
    MondeRendu monde;
    // The library in a folder of its own, its picture relative to it.
    if (uv)
        imageSixCouleurs(monde, QStringLiteral("materiaux/images/six.png"));
    else
        monde.image(QStringLiteral("materiaux/images/six.png"), rouge());
    QFile f(monde.chemin(QStringLiteral("materiaux/cube.mtl")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("# Blender MTL File\nnewmtl image\nKd 0.8 0.8 0.8\nmap_Kd -s 1 1 1 images/six.png\n\n"
            "newmtl couleur\nKd 0 0 1\nd 1.0\n");
    f.close();

    const auto images = dessinerCube(monde, outils::fixture(QStringLiteral("render/cube_materiaux.obj")),
                                     bibliotheque, uv);
    QVERIFY(!images.first.isNull());
    QCOMPARE(teintesDesCotes(images.first, images.second), couleurs);
}

// A picture named as the texture: the faces' materials are not looked at,
// and the cube draws the same pixels, to the last, as the same cube without
// any "usemtl" line.
void TestDessinMateriaux::pngInchange_data()
{
    QTest::addColumn<int>("dessin");
    QTest::newRow("tableaux") << int(Tableaux);
    QTest::newRow("tampons") << int(Tampons);
    QTest::newRow("direct") << int(Direct);
}

void TestDessinMateriaux::pngInchange()
{
    QFETCH(int, dessin);
    const ReglageDessin reglage(static_cast<Dessin>(dessin));
    std::pair<QImage, QImage> avec, sans;
    {
        MondeRendu monde;
        avec = dessinerCube(monde, outils::fixture(QStringLiteral("render/cube_materiaux.obj")),
                            imageSixCouleurs(monde, QStringLiteral("six.png")), true);
    }
    {
        MondeRendu monde;
        sans = dessinerCube(monde, outils::fixture(QStringLiteral("render/cube_six_couleurs.obj")),
                            imageSixCouleurs(monde, QStringLiteral("six.png")), true);
    }
    QVERIFY(!avec.first.isNull() && !sans.first.isNull());
    QCOMPARE(teintesDesCotes(avec.first, avec.second), QStringLiteral("RMBCGY"));
    QVERIFY(avec.first == sans.first);
    QVERIFY(avec.second == sans.second);
}

QTEST_MAIN(TestDessinMateriaux)
#include "test_dessin_materiaux.moc"
