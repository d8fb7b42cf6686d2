// The views' cameras and an object's placement, without OpenGL: the
// matrices equal those gluPerspective and gluLookAt make (Qt's own
// perspective and lookAt, written independently, as the reference), both
// views' cameras stand where the views look from, and the placement turns a
// mesh point about Z, then Y, then X, before it moves and sinks.
#include "camerasvues.h"
#include "objet.h"
#include "placement.h"
#include "regles.h"
#include "vecteurtest.h"

#include <QMatrix4x4>
#include <QVector3D>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

// The reference: Qt's matrices, column-major like ours.
QMatrix4x4 reference(const CameraVue &c, bool projection)
{
    QMatrix4x4 m;
    if (projection)
        m.perspective(float(c.champVertical), float(c.rapport), float(c.proche), float(c.loin));
    else
        m.lookAt(QVector3D(c.oeil.x, c.oeil.y, c.oeil.z), QVector3D(c.cible.x, c.cible.y, c.cible.z),
                 QVector3D(c.haut.x, c.haut.y, c.haut.z));
    return m;
}

// Element by element, within what float matrices keep.
bool egales(const Matrice4 &m, const QMatrix4x4 &attendue, QByteArray &ecart)
{
    const float *a = attendue.constData();
    for (int i = 0; i < 16; ++i) {
        const double tolerance = 1e-5 * std::max(1.0, std::fabs(double(a[i])));
        if (!(std::fabs(m[std::size_t(i)] - double(a[i])) <= tolerance)) {
            ecart = "élément " + QByteArray::number(i) + " : " + QByteArray::number(m[std::size_t(i)], 'g', 10) +
                    " au lieu de " + QByteArray::number(double(a[i]), 'g', 10);
            return false;
        }
    }
    return true;
}

std::unique_ptr<Objet> objet(Vecteur position, Vecteur orientation)
{
    return std::make_unique<Objet>(true, position, orientation, false, Vecteur(1, 1, 1), false,
                                   QStringLiteral("objet"), QStringLiteral("m.obj"), QStringLiteral("t.png"), true,
                                   1, 1);
}

Vecteur placer(const Matrice4 &m, const Vecteur &p)
{
    double w = 0.0;
    return appliquer(m, p, w);
}

} // namespace

class TestCamerasVues : public QObject
{
    Q_OBJECT

private slots:
    void matricesCommeGlu_data();
    void matricesCommeGlu();
    void projectionConnue();
    void camerasDesVues();
    void cameraSansImage();
    void placement_data();
    void placement();
    void etapesDuPlacement();
};

void TestCamerasVues::matricesCommeGlu_data()
{
    QTest::addColumn<Vecteur>("oeil");
    QTest::addColumn<Vecteur>("cible");
    QTest::addColumn<int>("largeur");
    QTest::addColumn<int>("hauteur");
    QTest::newRow("minicarte") << camerasvues::oeilMinicarte << camerasvues::cibleMinicarte << 320 << 240;
    QTest::newRow("joueur au départ") << regles::pointOeil(Vecteur(10, 10, 0)) << Vecteur(12, 11, 5) << 800 << 600;
    QTest::newRow("vers -x, un peu bas") << Vecteur(30, 5, 2) << Vecteur(29, 5, 1.8f) << 800 << 600;
    QTest::newRow("loin de l'origine") << Vecteur(4000, -300, 12) << Vecteur(4001, -299.5f, 11) << 800 << 600;
}

void TestCamerasVues::matricesCommeGlu()
{
    QFETCH(Vecteur, oeil);
    QFETCH(Vecteur, cible);
    QFETCH(int, largeur);
    QFETCH(int, hauteur);
    const CameraVue camera = cameraVue(oeil, cible, largeur, hauteur);
    QByteArray ecart;
    QVERIFY2(egales(matriceProjection(camera), reference(camera, true), ecart), ecart.constData());
    QVERIFY2(egales(matriceRegard(camera), reference(camera, false), ecart), ecart.constData());
}

void TestCamerasVues::projectionConnue()
{
    // cot(35°) = 1.42814800674211..., over the single-precision 4/3; z from
    // -0.5 .. -200 to -1 .. 1.
    const Matrice4 m = matriceProjection(CameraVue());
    QVERIFY(std::fabs(m[5] - 1.4281480067421144) < 1e-12);
    QVERIFY(std::fabs(m[0] - 1.4281480067421144 / double(4.0f / 3.0f)) < 1e-12);
    QVERIFY(std::fabs(m[10] - (-200.5 / 199.5)) < 1e-12);
    QCOMPARE(m[11], -1.0);
    QVERIFY(std::fabs(m[14] - (-200.0 / 199.5)) < 1e-12);
    QCOMPARE(m[15], 0.0);
    // The near plane's centre at depth -1, the far plane's at 1.
    double w = 0.0;
    const Matrice4 pr = matriceProjection(CameraVue());
    QVERIFY(std::fabs(appliquer(pr, Vecteur(0, 0, -0.5f), w).z / w + 1.0) < 1e-6);
    QVERIFY(std::fabs(appliquer(pr, Vecteur(0, 0, -200.0f), w).z / w - 1.0) < 1e-6);
}

void TestCamerasVues::camerasDesVues()
{
    // The main view at the player's eye, towards its target; the minimap
    // from its fixed point; both on the views' projection.
    const CameraVue principale = cameraJoueur(Vecteur(10, 10, 0), Vecteur(12, 11, 5), 800, 600);
    COMPARER_VECTEURS(principale.oeil, Vecteur(11, 11, 6), 0);
    COMPARER_VECTEURS(principale.cible, Vecteur(12, 11, 5), 0);
    QCOMPARE(principale.largeur, 800);
    QCOMPARE(principale.hauteur, 600);
    const CameraVue minicarte = cameraVue(camerasvues::oeilMinicarte, camerasvues::cibleMinicarte, 320, 240);
    COMPARER_VECTEURS(minicarte.oeil, Vecteur(25, 20, 20), 0);
    COMPARER_VECTEURS(minicarte.cible, Vecteur(41, 29, 0), 0);
    for (const CameraVue &c : {principale, minicarte}) {
        QCOMPARE(c.champVertical, 70.0);
        QCOMPARE(c.rapport, double(4.0f / 3.0f));
        QCOMPARE(c.proche, 0.5);
        QCOMPARE(c.loin, 200.0);
        COMPARER_VECTEURS(c.haut, Vecteur(0, 0, 1), 0);
    }
    // The minimap's target lands in the middle of its picture.
    double w = 0.0;
    const Matrice4 m = produit(matriceProjection(minicarte), matriceRegard(minicarte));
    const Vecteur centre = appliquer(m, minicarte.cible, w);
    QVERIFY(std::fabs(centre.x / w) < 1e-6 && std::fabs(centre.y / w) < 1e-6);
}

void TestCamerasVues::cameraSansImage()
{
    // A camera that makes no picture gives the identity, never a NaN.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CameraVue surLaCible = cameraVue(Vecteur(1, 2, 3), Vecteur(1, 2, 3), 10, 10);
    CameraVue verticale = cameraVue(Vecteur(1, 2, 3), Vecteur(1, 2, 9), 10, 10);
    CameraVue indefinie = cameraVue(Vecteur(nan, 2, 3), Vecteur(1, 2, 9), 10, 10);
    CameraVue sansChamp;
    sansChamp.champVertical = 0.0;
    Matrice4 identite{};
    identite[0] = identite[5] = identite[10] = identite[15] = 1.0;
    for (const CameraVue &c : {surLaCible, verticale, indefinie})
        QCOMPARE(matriceRegard(c), identite);
    QCOMPARE(matriceProjection(sansChamp), identite);
}

void TestCamerasVues::placement_data()
{
    QTest::addColumn<Vecteur>("orientation");
    QTest::addColumn<bool>("touche");
    QTest::addColumn<float>("enfoncement");
    QTest::addColumn<Vecteur>("pointMesh");
    QTest::addColumn<Vecteur>("pointMonde");
    // Turned about Z first, then Y, then X; moved; lowered when hit.
    QTest::newRow("sans tour") << Vecteur() << false << 0.0f << Vecteur(1, 2, 3) << Vecteur(11, 22, 33);
    QTest::newRow("z 90") << Vecteur(0, 0, 90) << false << 0.0f << Vecteur(1, 0, 0) << Vecteur(10, 21, 30);
    QTest::newRow("y 90") << Vecteur(0, 90, 0) << false << 0.0f << Vecteur(1, 0, 0) << Vecteur(10, 20, 29);
    QTest::newRow("x 90") << Vecteur(90, 0, 0) << false << 0.0f << Vecteur(0, 1, 0) << Vecteur(10, 20, 31);
    QTest::newRow("z puis x") << Vecteur(90, 0, 90) << false << 0.0f << Vecteur(1, 0, 0) << Vecteur(10, 20, 31);
    QTest::newRow("z puis y") << Vecteur(0, 90, 90) << false << 0.0f << Vecteur(1, 0, 0) << Vecteur(10, 21, 30);
    QTest::newRow("y puis x") << Vecteur(90, 90, 0) << false << 0.0f << Vecteur(1, 0, 0) << Vecteur(10, 21, 30);
    QTest::newRow("touché, enfoncé") << Vecteur(0, 0, 90) << true << 2.5f << Vecteur(1, 0, 0)
                                     << Vecteur(10, 21, 27.5f);
    QTest::newRow("pas touché : l'enfoncement ne compte pas") << Vecteur() << false << 2.5f << Vecteur()
                                                               << Vecteur(10, 20, 30);
}

void TestCamerasVues::placement()
{
    QFETCH(Vecteur, orientation);
    QFETCH(bool, touche);
    QFETCH(float, enfoncement);
    QFETCH(Vecteur, pointMesh);
    QFETCH(Vecteur, pointMonde);
    const auto o = objet(Vecteur(10, 20, 30), orientation);
    o->setEstTouche(touche);
    o->setEnfoncement(enfoncement);
    const Vecteur obtenu = placer(matricePlacement(placementObjet(*o)), pointMesh);
    COMPARER_VECTEURS(obtenu, pointMonde, 1e-5);
    // The sinking a frame noted wins over the object's own.
    if (touche) {
        const Vecteur note = placer(matricePlacement(placementObjet(*o, 1.0f)), pointMesh);
        QVERIFY(std::fabs(note.z - (pointMonde.z + enfoncement - 1.0f)) < 1e-5);
    }
}

void TestCamerasVues::etapesDuPlacement()
{
    // The steps in the drawing's order: sinking, position, then the turns
    // about X, Y, Z that are not null.
    const auto o = objet(Vecteur(1, 2, 3), Vecteur(15, 0, -40));
    o->setEstTouche(true);
    const PlacementDessin p = placementObjet(*o, 0.75f);
    QVERIFY(p.enfonce);
    QCOMPARE(p.enfoncement, 0.75);
    COMPARER_VECTEURS(p.position, Vecteur(1, 2, 3), 0);
    QCOMPARE(p.nbTours, 2);
    QCOMPARE(p.tours[0].axe, 0);
    QCOMPARE(p.tours[0].degres, 15.0);
    QCOMPARE(p.tours[1].axe, 2);
    QCOMPARE(p.tours[1].degres, -40.0);
}

QTEST_GUILESS_MAIN(TestCamerasVues)
#include "test_camerasvues.moc"
