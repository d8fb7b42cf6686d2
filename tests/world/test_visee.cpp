// Picking: a ray against a triangle, against an object as the views draw it
// (turned, placed, sunk; hidden ones in edit mode by their box), the nearest
// of the world's objects, and the ray of a view's pixel checked against the
// projection of that view's matrices.
#include "meshtest.h"
#include "monde.h"
#include "objet.h"
#include "vecteurtest.h"
#include "visee.h"

#include <QImage>
#include <QMatrix4x4>
#include <QVector3D>
#include <QtTest>
#include <cmath>
#include <limits>
#include <memory>

Q_DECLARE_METATYPE(ModeVisee)

namespace {

const float pasUnNombre = std::numeric_limits<float>::quiet_NaN();
const float infini = std::numeric_limits<float>::infinity();

using meshtest::meshBoite;

// An object with the given mesh (none: null) and, when 'texture', a picture.
std::unique_ptr<Objet> objet(Vecteur position, Vecteur orientation, std::shared_ptr<MeshLu> mesh,
                             bool visible = true, bool texture = true, bool boite = false,
                             Vecteur diag = Vecteur(1, 1, 1))
{
    auto o = std::make_unique<Objet>(visible, position, orientation, boite, diag, false, QStringLiteral("objet"),
                                     QStringLiteral("m.obj"), QStringLiteral("t.png"), true, 1, 1);
    if (mesh)
        o->poserMesh(mesh, Objet::nouveauNumeroLecture());
    if (texture) {
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        o->poserTexture(image, true, false);
    }
    return o;
}

// The camera of a view as the tests write it, independently of the views
// and of the picking: Qt's matrices for gluPerspective(70, 4/3, 0.5, 200)
// and gluLookAt(oeil, cible, up z).
QMatrix4x4 matrices(const Vecteur &oeil, const Vecteur &cible)
{
    QMatrix4x4 m;
    m.perspective(70.0f, 4.0f / 3.0f, 0.5f, 200.0f);
    m.lookAt(QVector3D(oeil.x, oeil.y, oeil.z), QVector3D(cible.x, cible.y, cible.z), QVector3D(0, 0, 1));
    return m;
}

// Where the matrices put a world point, in pixels (y downwards).
QPointF projection(const QMatrix4x4 &m, const Vecteur &p, QSize taille)
{
    const QVector3D ndc = m.map(QVector3D(p.x, p.y, p.z));
    return QPointF((ndc.x() + 1.0) * 0.5 * taille.width(), (1.0 - ndc.y()) * 0.5 * taille.height());
}

CameraVue cameraVue(const Vecteur &oeil, const Vecteur &cible, QSize taille)
{
    CameraVue c;
    c.oeil = oeil;
    c.cible = cible;
    c.rapport = double(4.0f / 3.0f);
    c.largeur = taille.width();
    c.hauteur = taille.height();
    return c;
}

// Distance of point p from the line of the ray.
double distanceAuRayon(const Rayon &r, const Vecteur &p)
{
    const QVector3D o(r.origine.x, r.origine.y, r.origine.z), d(r.direction.x, r.direction.y, r.direction.z);
    return QVector3D(p.x, p.y, p.z).distanceToLine(o, d.normalized());
}

} // namespace

class TestVisee : public QObject
{
    Q_OBJECT

private slots:
    void rayonTriangle_data();
    void rayonTriangle();
    void objetTourne_data();
    void objetTourne();
    void ceQuiEstVise_data();
    void ceQuiEstVise();
    void plusProche_data();
    void plusProche();
    void pixelEtProjection_data();
    void pixelEtProjection();
    void cameraSansImage_data();
    void cameraSansImage();
    void pointSurPlan_data();
    void pointSurPlan();
    void etendueDuMeshTourne();
};

// ---------------------------------------------------------------------------
// A ray and a triangle

void TestVisee::rayonTriangle_data()
{
    QTest::addColumn<Vecteur>("origine");
    QTest::addColumn<Vecteur>("direction");
    QTest::addColumn<Vecteur>("c");
    QTest::addColumn<bool>("touche");
    QTest::addColumn<double>("distance");

    // The triangle (0,0,0), (4,0,0), c in the plane z = 0; its long edge
    // x + y = 4 when c = (0,4,0).
    const Vecteur c(0, 4, 0);
    const Vecteur bas(0, 0, -1);
    QTest::newRow("au milieu, d'en haut") << Vecteur(1, 1, 5) << bas << c << true << 5.0;
    QTest::newRow("direction de longueur 2") << Vecteur(1, 1, 5) << Vecteur(0, 0, -2) << c << true << 2.5;
    QTest::newRow("par dessous") << Vecteur(1, 1, -3) << Vecteur(0, 0, 1) << c << true << 3.0;
    QTest::newRow("de biais") << Vecteur(-2, 1, 3) << Vecteur(1, 0, -1) << c << true << 3.0;
    QTest::newRow("sur l'arete") << Vecteur(2, 2, 5) << bas << c << true << 5.0;
    QTest::newRow("sur un coin") << Vecteur(4, 0, 5) << bas << c << true << 5.0;
    QTest::newRow("un cheveu en dedans") << Vecteur(2.0f - 1e-4f, 2, 5) << bas << c << true << 5.0;
    QTest::newRow("un cheveu au dela de l'arete") << Vecteur(2.0f + 1e-4f, 2, 5) << bas << c << false << 0.0;
    QTest::newRow("un cheveu au dela d'un cote") << Vecteur(1, -1e-4f, 5) << bas << c << false << 0.0;
    QTest::newRow("derriere l'origine") << Vecteur(1, 1, 5) << Vecteur(0, 0, 1) << c << false << 0.0;
    QTest::newRow("origine sur le triangle") << Vecteur(1, 1, 0) << bas << c << true << 0.0;
    QTest::newRow("dans son plan") << Vecteur(-1, 1, 0) << Vecteur(1, 0, 0) << c << false << 0.0;
    QTest::newRow("triangle plat") << Vecteur(1, 0, 5) << bas << Vecteur(2, 0, 0) << false << 0.0;
    QTest::newRow("direction nulle") << Vecteur(1, 1, 5) << Vecteur() << c << false << 0.0;
    QTest::newRow("origine NaN") << Vecteur(pasUnNombre, 1, 5) << bas << c << false << 0.0;
    QTest::newRow("direction NaN") << Vecteur(1, 1, 5) << Vecteur(0, pasUnNombre, -1) << c << false << 0.0;
    QTest::newRow("sommet NaN") << Vecteur(1, 1, 5) << bas << Vecteur(0, pasUnNombre, 0) << false << 0.0;
    QTest::newRow("origine infinie") << Vecteur(1, 1, infini) << bas << c << false << 0.0;
}

void TestVisee::rayonTriangle()
{
    QFETCH(Vecteur, origine);
    QFETCH(Vecteur, direction);
    QFETCH(Vecteur, c);
    QFETCH(bool, touche);
    QFETCH(double, distance);

    double d = -1.0;
    QCOMPARE(::rayonTriangle({origine, direction}, Vecteur(0, 0, 0), Vecteur(4, 0, 0), c, d), touche);
    if (touche)
        QVERIFY2(std::fabs(d - distance) < 1e-6, qPrintable(QString::number(d)));
    else
        QCOMPARE(d, -1.0);  // left alone
}

// ---------------------------------------------------------------------------
// An object as drawn: turned, placed, sunk

void TestVisee::objetTourne_data()
{
    QTest::addColumn<Vecteur>("orientation");
    QTest::addColumn<float>("enfoncement");
    QTest::addColumn<Vecteur>("origine");
    QTest::addColumn<Vecteur>("direction");
    QTest::addColumn<bool>("touche");
    QTest::addColumn<double>("distance");

    // A bar [0,4]x[0,1]x[0,1] placed at (10, 10, 0). Turned a quarter about
    // Z it covers x in [9, 10], y in [10, 14]. Turned about X then Z as the
    // drawing does (Z first on the mesh), it stands: x in [9, 10], y in
    // [9, 10], z in [0, 4]; in the other order it would lie along y, on
    // x in [10, 11].
    const Vecteur bas(0, 0, -1);
    QTest::newRow("sans rotation") << Vecteur() << 0.0f << Vecteur(12, 10.5f, 10) << bas << true << 9.0;
    QTest::newRow("z 90 : sur le mesh tourne") << Vecteur(0, 0, 90) << 0.0f << Vecteur(9.5f, 12, 10) << bas << true << 9.0;
    QTest::newRow("z 90 : ou serait le mesh non tourne")
        << Vecteur(0, 0, 90) << 0.0f << Vecteur(12, 10.5f, 10) << bas << false << 0.0;
    QTest::newRow("z 90 : un cheveu a cote") << Vecteur(0, 0, 90) << 0.0f << Vecteur(10.001f, 12, 10) << bas << false << 0.0;
    QTest::newRow("z 180") << Vecteur(0, 0, 180) << 0.0f << Vecteur(7, 9.5f, 10) << bas << true << 9.0;
    QTest::newRow("x 90 puis z 90 : debout")
        << Vecteur(90, 0, 90) << 0.0f << Vecteur(0, 9.5f, 3) << Vecteur(1, 0, 0) << true << 9.0;
    QTest::newRow("x 90 puis z 90 : pas couche le long de y")
        << Vecteur(90, 0, 90) << 0.0f << Vecteur(0, 12, 0.5f) << Vecteur(1, 0, 0) << false << 0.0;
    QTest::newRow("y 90 : sous le sol") << Vecteur(0, 90, 0) << 0.0f << Vecteur(10.5f, 10.5f, 10) << bas << true << 10.0;
    QTest::newRow("y 90 : pas au dessus") << Vecteur(0, 90, 0) << 0.0f << Vecteur(12, 10.5f, 10) << bas << false << 0.0;
    QTest::newRow("touche, enfonce de 2") << Vecteur() << 2.0f << Vecteur(12, 10.5f, 10) << bas << true << 11.0;
    QTest::newRow("orientation NaN") << Vecteur(0, 0, pasUnNombre) << 0.0f << Vecteur(12, 10.5f, 10) << bas << false << 0.0;
}

void TestVisee::objetTourne()
{
    QFETCH(Vecteur, orientation);
    QFETCH(float, enfoncement);
    QFETCH(Vecteur, origine);
    QFETCH(Vecteur, direction);
    QFETCH(bool, touche);
    QFETCH(double, distance);

    auto o = objet(Vecteur(10, 10, 0), orientation, meshBoite(4, 1, 1));
    if (enfoncement > 0.0f) {
        o->setEstTouche(true);
        o->setEnfoncement(enfoncement);
    }
    double d = -1.0;
    QCOMPARE(rayonObjet(*o, {origine, direction}, ModeVisee::Dessine, d), touche);
    if (touche)
        QVERIFY2(std::fabs(d - distance) < 1e-4, qPrintable(QString::number(d)));
}

// ---------------------------------------------------------------------------
// What is offered to the ray: drawn objects by their faces; in edit mode,
// objects not drawn by their collision box

void TestVisee::ceQuiEstVise_data()
{
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("mesh");
    QTest::addColumn<bool>("texture");
    QTest::addColumn<bool>("boite");
    QTest::addColumn<ModeVisee>("mode");
    QTest::addColumn<float>("x");
    QTest::addColumn<bool>("touche");
    QTest::addColumn<double>("distance");

    // A cube mesh 2 units wide at (10, 10, 0) in a collision box of 3 (no
    // turn): a ray down from z = 10 meets the mesh at 8, the box at 7. At
    // x = 12.5 it passes beside the mesh, through the box.
    const ModeVisee jeu = ModeVisee::Dessine, edition = ModeVisee::Edition;
    QTest::newRow("dessine : ses faces") << true << true << true << true << jeu << 11.0f << true << 8.0;
    QTest::newRow("dessine, en edition : ses faces, pas sa boite")
        << true << true << true << true << edition << 11.0f << true << 8.0;
    QTest::newRow("dessine, a cote du mesh dans la boite") << true << true << true << true << edition << 12.5f << false << 0.0;
    QTest::newRow("cache") << false << true << true << true << jeu << 11.0f << false << 0.0;
    QTest::newRow("cache, en edition : sa boite") << false << true << true << true << edition << 11.0f << true << 7.0;
    QTest::newRow("cache, en edition, a cote du mesh") << false << true << true << true << edition << 12.5f << true << 7.0;
    QTest::newRow("cache, en edition, sans boite") << false << true << true << false << edition << 11.0f << false << 0.0;
    QTest::newRow("sans mesh") << true << false << true << true << jeu << 11.0f << false << 0.0;
    QTest::newRow("sans mesh, en edition : sa boite") << true << false << true << true << edition << 11.0f << true << 7.0;
    QTest::newRow("sans image") << true << true << false << true << jeu << 11.0f << false << 0.0;
    QTest::newRow("sans image, en edition : sa boite") << true << true << false << true << edition << 11.0f << true << 7.0;
}

void TestVisee::ceQuiEstVise()
{
    QFETCH(bool, visible);
    QFETCH(bool, mesh);
    QFETCH(bool, texture);
    QFETCH(bool, boite);
    QFETCH(ModeVisee, mode);
    QFETCH(float, x);
    QFETCH(bool, touche);
    QFETCH(double, distance);

    auto o = objet(Vecteur(10, 10, 0), Vecteur(), mesh ? meshBoite(2, 2, 2) : nullptr, visible, texture, boite,
                   Vecteur(3, 3, 3));
    double d = -1.0;
    QCOMPARE(rayonObjet(*o, {Vecteur(x, 11, 10), Vecteur(0, 0, -1)}, mode, d), touche);
    if (touche)
        QVERIFY2(std::fabs(d - distance) < 1e-5, qPrintable(QString::number(d)));
}

// ---------------------------------------------------------------------------
// The nearest of the world's objects

void TestVisee::plusProche_data()
{
    QTest::addColumn<QList<float>>("hauteurs");  // one object per entry, at (10, 10, z); NaN: hidden
    QTest::addColumn<Vecteur>("origine");
    QTest::addColumn<ModeVisee>("mode");
    QTest::addColumn<int>("attendu");

    // Two-unit cubes, each with a collision box of its size; the first is
    // the projectile. A ray straight down through (11, 11).
    const float cache = pasUnNombre;
    const Vecteur dessus(11, 11, 20);
    const ModeVisee jeu = ModeVisee::Dessine, edition = ModeVisee::Edition;
    QTest::newRow("le plus haut, second") << QList<float>{-50, 0, 4} << dessus << jeu << 2;
    QTest::newRow("le plus haut, premier") << QList<float>{-50, 4, 0} << dessus << jeu << 1;
    QTest::newRow("le plus haut cache") << QList<float>{-50, 0, cache} << dessus << jeu << 1;
    QTest::newRow("le plus haut cache, en edition : sa boite") << QList<float>{-50, 0, cache} << dessus << edition << 2;
    QTest::newRow("ex aequo : le premier") << QList<float>{-50, 3, 3} << dessus << jeu << 1;
    QTest::newRow("projectile visible") << QList<float>{6, 0} << dessus << jeu << 0;
    QTest::newRow("projectile cache, meme en edition") << QList<float>{cache, 0} << dessus << edition << 1;
    QTest::newRow("a cote de tout") << QList<float>{-50, 0, 4} << Vecteur(30, 30, 20) << edition << -1;
    QTest::newRow("monde vide") << QList<float>{} << dessus << jeu << -1;
    QTest::newRow("au dessous de tous, vers le bas") << QList<float>{-50, 0, 4} << Vecteur(11, 11, -60) << jeu << -1;
}

void TestVisee::plusProche()
{
    QFETCH(QList<float>, hauteurs);
    QFETCH(Vecteur, origine);
    QFETCH(ModeVisee, mode);
    QFETCH(int, attendu);

    Monde monde;
    int i = 0;
    for (float z : hauteurs) {
        const bool visible = !std::isnan(z);
        // A hidden object is placed one unit above the one before it.
        const float hauteur = visible ? z : (i > 0 ? monde.objets.back()->getPosition().z + 1 : 0);
        monde.objets.push_back(objet(Vecteur(10, 10, hauteur), Vecteur(), meshBoite(2, 2, 2), visible, true, true,
                                     Vecteur(2, 2, 2)));
        ++i;
    }
    QCOMPARE(objetSousRayon(monde, origine, Vecteur(0, 0, -1), mode), attendu);
}

// ---------------------------------------------------------------------------
// The ray of a view's pixel, against the projection of the view's matrices

void TestVisee::pixelEtProjection_data()
{
    QTest::addColumn<Vecteur>("oeil");
    QTest::addColumn<Vecteur>("cible");
    QTest::addColumn<QSize>("taille");
    QTest::addColumn<Vecteur>("point");

    const QSize principale(800, 600), minicarte(320, 240);
    QTest::newRow("minicarte") << Vecteur(25, 20, 20) << Vecteur(41, 29, 0) << minicarte << Vecteur(30, 25, 0);
    QTest::newRow("minicarte, coin de l'image") << Vecteur(25, 20, 20) << Vecteur(41, 29, 0) << minicarte
                                                << Vecteur(48, 20, 0);
    QTest::newRow("vue principale, a l'horizontale") << Vecteur(11, 11, 6) << Vecteur(20, 11, 6) << principale
                                                     << Vecteur(20, 14, 3);
    QTest::newRow("vue principale, vers le haut a gauche") << Vecteur(11, 11, 6) << Vecteur(12, 13, 7) << principale
                                                           << Vecteur(5, 40, 20);
    QTest::newRow("presque a la verticale") << Vecteur(5, 5, 30) << Vecteur(5.01f, 5, 0) << principale
                                            << Vecteur(8, 3, 1);
    QTest::newRow("taille quelconque") << Vecteur(0, 0, 10) << Vecteur(10, 10, 0) << QSize(123, 457)
                                       << Vecteur(9, 6, 2);
}

void TestVisee::pixelEtProjection()
{
    QFETCH(Vecteur, oeil);
    QFETCH(Vecteur, cible);
    QFETCH(QSize, taille);
    QFETCH(Vecteur, point);

    const QMatrix4x4 m = matrices(oeil, cible);
    const CameraVue camera = cameraVue(oeil, cible, taille);

    // 1. The point lands on the screen where the view's matrices put it...
    const QPointF pixel = projection(m, point, taille);
    QVERIFY2(QRectF(QPointF(0, 0), QSizeF(taille)).contains(pixel), "the point is on screen");
    double x = -1, y = -1;
    QVERIFY(projeterPoint(camera, point, x, y));
    QVERIFY2(std::fabs(x - pixel.x()) < 1e-2 && std::fabs(y - pixel.y()) < 1e-2,
             qPrintable(QStringLiteral("(%1, %2) for (%3, %4)").arg(x).arg(y).arg(pixel.x()).arg(pixel.y())));

    // 2. ... and the ray of that pixel point passes through it, leaving
    //    from the near plane, a unit long.
    const Rayon r = rayonPixel(camera, pixel.x(), pixel.y());
    QVERIFY2(distanceAuRayon(r, point) < 1e-3, qPrintable(QString::number(distanceAuRayon(r, point))));
    QVERIFY(std::fabs(double(r.direction.norme()) - 1.0) < 1e-6);
    Vecteur vue = cible - oeil;
    vue.normaliser();
    const Vecteur depuisOeil = r.origine - oeil;
    const double profondeur = double(depuisOeil.x) * vue.x + double(depuisOeil.y) * vue.y + double(depuisOeil.z) * vue.z;
    QVERIFY2(std::fabs(profondeur - 0.5) < 1e-5, qPrintable(QString::number(profondeur)));
    // Away from the eye, towards the point.
    const Vecteur versPoint = point - r.origine;
    QVERIFY(double(versPoint.x) * r.direction.x + double(versPoint.y) * r.direction.y +
                double(versPoint.z) * r.direction.z > 0.0);

    // 3. The other way round: the points of a pixel's ray land on that
    //    pixel's centre through the matrices.
    for (const QPointF centre : {QPointF(0.5, 0.5), QPointF(taille.width() / 3 + 0.5, taille.height() - 0.5)}) {
        const Rayon rc = rayonPixel(camera, centre.x(), centre.y());
        for (float t : {1.0f, 20.0f}) {
            const QPointF retour = projection(m, rc.origine + rc.direction * t, taille);
            QVERIFY2(std::fabs(retour.x() - centre.x()) < 1e-2 && std::fabs(retour.y() - centre.y()) < 1e-2,
                     qPrintable(QStringLiteral("(%1, %2)").arg(retour.x()).arg(retour.y())));
        }
    }
}

void TestVisee::cameraSansImage_data()
{
    QTest::addColumn<Vecteur>("oeil");
    QTest::addColumn<Vecteur>("cible");
    QTest::addColumn<QSize>("taille");

    QTest::newRow("cible sur l'oeil") << Vecteur(3, 3, 3) << Vecteur(3, 3, 3) << QSize(800, 600);
    QTest::newRow("a la verticale") << Vecteur(3, 3, 30) << Vecteur(3, 3, 0) << QSize(800, 600);
    QTest::newRow("vue vide") << Vecteur(3, 3, 30) << Vecteur(5, 3, 0) << QSize(0, 600);
    QTest::newRow("oeil NaN") << Vecteur(pasUnNombre, 3, 30) << Vecteur(5, 3, 0) << QSize(800, 600);
    QTest::newRow("cible infinie") << Vecteur(3, 3, 30) << Vecteur(5, infini, 0) << QSize(800, 600);
}

void TestVisee::cameraSansImage()
{
    QFETCH(Vecteur, oeil);
    QFETCH(Vecteur, cible);
    QFETCH(QSize, taille);

    // Nothing is seen, nothing is picked, no NaN comes out.
    const CameraVue camera = cameraVue(oeil, cible, taille);
    const Rayon r = rayonPixel(camera, 10, 10);
    COMPARER_VECTEURS(r.direction, Vecteur(), 0);
    Monde monde;
    monde.objets.push_back(objet(Vecteur(), Vecteur(), meshBoite(100, 100, 100)));
    monde.objets.push_back(objet(Vecteur(-50, -50, -50), Vecteur(), meshBoite(100, 100, 100)));
    QCOMPARE(objetSousRayon(monde, r.origine, r.direction, ModeVisee::Edition), -1);
    double x = 0, y = 0;
    QVERIFY(!projeterPoint(camera, Vecteur(4, 4, 0), x, y));
    Vecteur p;
    QVERIFY(!::pointSurPlan(r, 0.0, p));
}

void TestVisee::pointSurPlan_data()
{
    QTest::addColumn<Vecteur>("origine");
    QTest::addColumn<Vecteur>("direction");
    QTest::addColumn<double>("hauteur");
    QTest::addColumn<bool>("trouve");
    QTest::addColumn<Vecteur>("attendu");

    QTest::newRow("vers le bas") << Vecteur(1, 2, 10) << Vecteur(1, 0, -1) << 0.0 << true << Vecteur(11, 2, 0);
    QTest::newRow("plan de l'objet") << Vecteur(1, 2, 10) << Vecteur(1, 0, -1) << 4.0 << true << Vecteur(7, 2, 4);
    QTest::newRow("vers le haut") << Vecteur(1, 2, -2) << Vecteur(0, 1, 1) << 0.0 << true << Vecteur(1, 4, 0);
    QTest::newRow("s'en eloigne") << Vecteur(1, 2, 10) << Vecteur(1, 0, 1) << 0.0 << false << Vecteur();
    QTest::newRow("parallele") << Vecteur(1, 2, 10) << Vecteur(1, 0, 0) << 0.0 << false << Vecteur();
    QTest::newRow("hauteur NaN") << Vecteur(1, 2, 10) << Vecteur(0, 0, -1) << double(pasUnNombre) << false << Vecteur();
}

void TestVisee::pointSurPlan()
{
    QFETCH(Vecteur, origine);
    QFETCH(Vecteur, direction);
    QFETCH(double, hauteur);
    QFETCH(bool, trouve);
    QFETCH(Vecteur, attendu);

    Vecteur p(-7, -7, -7);
    QCOMPARE(::pointSurPlan({origine, direction}, hauteur, p), trouve);
    COMPARER_VECTEURS(p, trouve ? attendu : Vecteur(-7, -7, -7), 1e-5);
}

void TestVisee::etendueDuMeshTourne()
{
    // The bar [0,4]x[0,1]x[0,1] turned a quarter about Z at (10, 10, 2),
    // sunk by 1.5 once hit.
    auto o = objet(Vecteur(10, 10, 2), Vecteur(0, 0, 90), meshBoite(4, 1, 1));
    Vecteur min, max;
    QVERIFY(etendueMesh(*o, min, max));
    COMPARER_VECTEURS(min, Vecteur(9, 10, 2), 1e-5);
    COMPARER_VECTEURS(max, Vecteur(10, 14, 3), 1e-5);
    o->setEstTouche(true);
    o->setEnfoncement(1.5f);
    QVERIFY(etendueMesh(*o, min, max));
    COMPARER_VECTEURS(min, Vecteur(9, 10, 0.5f), 1e-5);

    // No mesh: no extent.
    auto sans = objet(Vecteur(10, 10, 2), Vecteur(), nullptr);
    QVERIFY(!etendueMesh(*sans, min, max));
}

QTEST_GUILESS_MAIN(TestVisee)
#include "test_visee.moc"
