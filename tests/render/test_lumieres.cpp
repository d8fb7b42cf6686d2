// The lights and the material of a view's context, read back from GL: the
// settings made once at set-up, light 0's orbit, the two spots, and what the
// first frame's colour tracking does to the material.

#include "test_outilsrendu.h"

#include <QVector4D>
#include <QtTest>
#include <cmath>

using namespace rendu;

namespace {

// What a row compares.
enum Forme {
    Valeur,     // the values as GL returns them
    Point,      // a world point: GL returns it in eye coordinates
    Direction,  // a world direction: GL returns it turned into eye coordinates
};

// The minimap's camera.
const Vecteur oeil(25, 20, 20);
const Vecteur cible(41, 29, 0);

QMatrix4x4 vueSeule()
{
    QMatrix4x4 m;
    m.lookAt(QVector3D(oeil.x, oeil.y, oeil.z), QVector3D(cible.x, cible.y, cible.z), QVector3D(0, 0, 1));
    return m;
}

// Where light 0 stands after the frame of the given number (the first is
// 0): on the circle of radius 10 around the vertical through (24, 26), 4
// high, starting at +Y from the centre and turning counter-clockwise seen
// from above, one degree a frame.
QVector4D orbite(double image)
{
    const double a = (90.0 + image) * 3.141592653589793 / 180.0;
    return QVector4D(float(24 + 10 * std::cos(a)), float(26 + 10 * std::sin(a)), 4, 1);
}

QString decrire(const QVector4D &v)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(v.x()).arg(v.y()).arg(v.z()).arg(v.w());
}

} // namespace

class TestLumieres : public QObject
{
    Q_OBJECT

private slots:
    void reglages_data();
    void reglages();
};

void TestLumieres::reglages_data()
{
    // A light (GL_LIGHT0 ...) or a side of the material (GL_FRONT, GL_BACK).
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("parametre");
    // Frames drawn before reading; 0: right after the set-up.
    QTest::addColumn<int>("images");
    QTest::addColumn<int>("forme");
    // The values, or the world point or direction; a single value in x.
    QTest::addColumn<QVector4D>("attendu");

    const QVector4D blanc(1, 1, 1, 1);

    QTest::newRow("0 ambiante") << int(GL_LIGHT0) << int(GL_AMBIENT) << 1 << int(Valeur)
                                << QVector4D(0.35f, 0.35f, 0.35f, 1);
    QTest::newRow("0 diffuse") << int(GL_LIGHT0) << int(GL_DIFFUSE) << 1 << int(Valeur) << blanc;
    QTest::newRow("0 attenuation lineaire") << int(GL_LIGHT0) << int(GL_LINEAR_ATTENUATION) << 1
                                            << int(Valeur) << QVector4D(0.1f, 0, 0, 0);
    QTest::newRow("0 apres l'image 0") << int(GL_LIGHT0) << int(GL_POSITION) << 1 << int(Point)
                                       << QVector4D(24, 36, 4, 1);
    QTest::newRow("0 apres l'image 1") << int(GL_LIGHT0) << int(GL_POSITION) << 2 << int(Point) << orbite(1);
    QTest::newRow("0 apres l'image 90") << int(GL_LIGHT0) << int(GL_POSITION) << 91 << int(Point)
                                        << QVector4D(14, 26, 4, 1);
    QTest::newRow("0 apres l'image 200") << int(GL_LIGHT0) << int(GL_POSITION) << 201 << int(Point)
                                         << orbite(200);

    for (int spot : {1, 2}) {
        const int l = GL_LIGHT0 + spot;
        const QByteArray n = "spot " + QByteArray::number(spot) + ' ';
        // Light 1 hangs at 8 and shines down; light 2, 2 lower, shines up.
        QTest::newRow(n + "position") << l << int(GL_POSITION) << 1 << int(Point)
                                      << QVector4D(48, 30, spot == 1 ? 8 : 6, 1);
        QTest::newRow(n + "direction") << l << int(GL_SPOT_DIRECTION) << 1 << int(Direction)
                                       << QVector4D(0, 0, spot == 1 ? -1 : 1, 0);
        QTest::newRow(n + "ouverture") << l << int(GL_SPOT_CUTOFF) << 1 << int(Valeur) << QVector4D(90, 0, 0, 0);
        QTest::newRow(n + "exposant") << l << int(GL_SPOT_EXPONENT) << 1 << int(Valeur) << QVector4D(3, 0, 0, 0);
        QTest::newRow(n + "diffuse") << l << int(GL_DIFFUSE) << 1 << int(Valeur) << blanc;
        QTest::newRow(n + "speculaire") << l << int(GL_SPECULAR) << 1 << int(Valeur) << blanc;
    }
    QTest::newRow("3 diffuse") << int(GL_LIGHT3) << int(GL_DIFFUSE) << 1 << int(Valeur) << blanc;
    QTest::newRow("3 attenuation lineaire") << int(GL_LIGHT3) << int(GL_LINEAR_ATTENUATION) << 1
                                            << int(Valeur) << QVector4D(0.1f, 0, 0, 0);

    // The specular colour is given as the integers (1, 1, 1, 1), which GL
    // reads as fractions of the largest integer: black, no highlight.
    for (int face : {int(GL_FRONT), int(GL_BACK)}) {
        const QByteArray n = face == GL_FRONT ? "devant " : "derriere ";
        QTest::newRow(n + "speculaire") << face << int(GL_SPECULAR) << 0 << int(Valeur) << QVector4D(0, 0, 0, 0);
        QTest::newRow(n + "speculaire apres une image") << face << int(GL_SPECULAR) << 1 << int(Valeur)
                                                        << QVector4D(0, 0, 0, 0);
        QTest::newRow(n + "brillance") << face << int(GL_SHININESS) << 1 << int(Valeur) << QVector4D(100, 0, 0, 0);
        QTest::newRow(n + "ambiante") << face << int(GL_AMBIENT) << 0 << int(Valeur)
                                      << QVector4D(0.55f, 0.55f, 0.55f, 1);
        // The first frame's light markers are drawn with colour tracking
        // on, in white: from then on the material's ambient and diffuse
        // colours are white.
        QTest::newRow(n + "ambiante apres une image") << face << int(GL_AMBIENT) << 1 << int(Valeur) << blanc;
        QTest::newRow(n + "diffuse apres une image") << face << int(GL_DIFFUSE) << 1 << int(Valeur) << blanc;
    }
}

void TestLumieres::reglages()
{
    QFETCH(int, source);
    QFETCH(int, parametre);
    QFETCH(int, images);
    QFETCH(int, forme);
    QFETCH(QVector4D, attendu);

    MondeRendu monde;
    auto *vue = static_cast<VueRetenue *>(
        monde.vue<VueRetenue>(1, QSize(160, 120), oeil, cible, 10, 10, QStringLiteral("Minicarte")));
    QVERIFY(monde.montrer());
    QCOMPARE(vue->getCompteurImages(), 0);
    vue->dessiner(images);
    QCOMPARE(vue->getCompteurImages(), images);

    vue->makeCurrent();
    GLfloat lu[4] = {0, 0, 0, 0};
    const bool lumiere = source != GL_FRONT && source != GL_BACK;
    if (lumiere)
        glGetLightfv(GLenum(source), GLenum(parametre), lu);
    else
        glGetMaterialfv(GLenum(source), GLenum(parametre), lu);
    QCOMPARE(int(glGetError()), int(GL_NO_ERROR));
    QVector4D obtenu(lu[0], lu[1], lu[2], lu[3]);

    float tolerance = 1e-5f;
    switch (forme) {
    case Point:
        attendu = vueSeule() * attendu;
        tolerance = 1e-3f;
        break;
    case Direction: {
        // Only the way it points matters.
        const QVector3D d = vueSeule().mapVector(attendu.toVector3D()).normalized();
        attendu = QVector4D(d, 0);
        obtenu = QVector4D(obtenu.toVector3D().normalized(), 0);
        tolerance = 1e-4f;
        break;
    }
    default:
        break;
    }
    for (int k = 0; k < 4; ++k)
        QVERIFY2(qAbs(obtenu[k] - attendu[k]) <= tolerance,
                 qPrintable(decrire(obtenu) + QStringLiteral(", expected ") + decrire(attendu)));
}

QTEST_MAIN(TestLumieres)
#include "test_lumieres.moc"
