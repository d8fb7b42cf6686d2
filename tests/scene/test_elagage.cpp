// What a view can see, without OpenGL: a box against a camera's frustum
// (in front, behind, beside, beyond the far plane, across a plane, around
// the eye, empty, not finite), the floor's blocks a camera can see, and the
// objects a frame's list leaves out for their place.
#include "elagage.h"
#include "listedessin.h"
#include "meshlu.h"
#include "objet.h"
#include "vecteurtest.h"

#include <QImage>
#include <QtTest>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// Looking along +x from (0, 0, 0), a 400 x 300 picture.
CameraVue cameraAxeX()
{
    return cameraVue(Vecteur(0, 0, 0), Vecteur(1, 0, 0), 400, 300);
}

BoiteAlignee boite(Vecteur min, Vecteur max)
{
    BoiteAlignee b;
    b.ajouter(min);
    b.ajouter(max);
    return b;
}

// A unit cube object (two triangles a face would do; one quad a face here)
// at 'position', visible, loaded.
std::unique_ptr<Objet> cube(const QString &nom, Vecteur position)
{
    auto o = std::make_unique<Objet>(true, position, Vecteur(), false, Vecteur(1, 1, 1), false, nom,
                                     QStringLiteral("m.obj"), QStringLiteral("t.png"), true, 1, 1);
    auto mesh = std::make_shared<MeshLu>();
    mesh->resultat = MeshLu::Ok;
    // Two faces: the bottom and the top of the cube [0, 1]^3.
    for (const float z : {0.0f, 1.0f}) {
        mesh->sommetsFaces.push_back({{{0, 0, z}, {1, 0, z}, {1, 1, z}, {0, 1, z}}});
        mesh->coordTextureFaces.push_back({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}});
        mesh->normalesFaces.push_back({0, 0, 1});
        mesh->nbSommetsFace.push_back(4);
    }
    mesh->nbFaces = 2;
    o->poserMesh(mesh, Objet::nouveauNumeroLecture());
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    o->poserTexture(image, true, false);
    return o;
}

} // namespace

class TestElagage : public QObject
{
    Q_OBJECT

private slots:
    void boites_data();
    void boites();
    void blocsDuSol();
    void objetsDeLaListe();
};

void TestElagage::boites_data()
{
    QTest::addColumn<Vecteur>("min");
    QTest::addColumn<Vecteur>("max");
    QTest::addColumn<bool>("horsVue");

    QTest::newRow("devant") << Vecteur(10, -1, -1) << Vecteur(12, 1, 1) << false;
    QTest::newRow("derrière l'œil") << Vecteur(-12, -1, -1) << Vecteur(-10, 1, 1) << true;
    QTest::newRow("au-delà du plan lointain") << Vecteur(205, -1, -1) << Vecteur(210, 1, 1) << true;
    QTest::newRow("à cheval sur le plan lointain") << Vecteur(199, -1, -1) << Vecteur(205, 1, 1) << false;
    QTest::newRow("trop à gauche") << Vecteur(10, 20, -1) << Vecteur(12, 22, 1) << true;
    QTest::newRow("à cheval sur le bord gauche") << Vecteur(10, 9, -1) << Vecteur(12, 22, 1) << false;
    QTest::newRow("trop haut") << Vecteur(10, -1, 9) << Vecteur(12, 1, 12) << true;
    QTest::newRow("autour de l'œil") << Vecteur(-1, -1, -1) << Vecteur(1, 1, 1) << false;
    QTest::newRow("entre l'œil et le plan proche") << Vecteur(0.1f, -0.1f, -0.1f) << Vecteur(0.2f, 0.1f, 0.1f)
                                                    << true;
    QTest::newRow("un coin pas un nombre") << Vecteur(10, -1, -1) << Vecteur(std::nanf(""), 1, 1) << false;
    QTest::newRow("un coin infini") << Vecteur(-12, -1, -1)
                                    << Vecteur(-10, std::numeric_limits<float>::infinity(), 1) << false;
}

void TestElagage::boites()
{
    QFETCH(Vecteur, min);
    QFETCH(Vecteur, max);
    QFETCH(bool, horsVue);
    Matrice4 vue;
    QVERIFY(matriceVue(cameraAxeX(), vue));
    QCOMPARE(::horsVue(vue, boite(min, max)), horsVue);
    // An empty box never shows; a camera that makes no picture gives no
    // matrix to test with.
    QVERIFY(::horsVue(vue, BoiteAlignee()));
    QVERIFY(!matriceVue(cameraVue(Vecteur(1, 1, 1), Vecteur(1, 1, 1), 400, 300), vue));
}

void TestElagage::blocsDuSol()
{
    // A floor of 1000 x 1000 tiles, the eye in its middle looking along +x.
    const CameraVue camera = cameraVue(Vecteur(500, 500, 6), Vecteur(510, 500, 0), 400, 300);
    std::vector<BlocSol> blocs;
    blocsSolVisibles(999, 999, camera, true, blocs);
    QVERIFY(!blocs.empty());
    // Every block seen lies ahead of the eye and within the far plane's reach
    // (its corners, seen from above, reach about 1.5 times its distance);
    // the block under the point the view's centre sees is among them.
    bool centreVu = false;
    for (const BlocSol &b : blocs) {
        QVERIFY2(b.iMax + 1 >= 500 - 1, qPrintable(QStringLiteral("bloc %1,%2 derrière l'œil").arg(b.bx).arg(b.by)));
        QVERIFY(b.iMin <= 500 + 320);
        QCOMPARE(b.iMin, static_cast<long long>(b.bx) * tuilesParBloc);
        QVERIFY(b.iMax <= 999 && b.jMax <= 999);
        centreVu = centreVu || (b.iMin <= 510 && 510 <= b.iMax && b.jMin <= 500 && 500 <= b.jMax);
    }
    QVERIFY(centreVu);
    // Without the test, every block within reach: many more.
    std::vector<BlocSol> tous;
    blocsSolVisibles(999, 999, camera, false, tous);
    QVERIFY(tous.size() > 2 * blocs.size());
    // The last blocks stop at the floor's last tile.
    blocsSolVisibles(20, 5, cameraVue(Vecteur(-10, 3, 6), Vecteur(0, 3, 0), 400, 300), false, tous);
    QCOMPARE(int(tous.size()), 2);
    QCOMPARE(tous.back().iMax, 20LL);
    QCOMPARE(tous.back().jMax, 5LL);
    // An eye that is not a point sees no floor.
    blocsSolVisibles(999, 999, cameraVue(Vecteur(std::nanf(""), 0, 6), Vecteur(1, 0, 0), 400, 300), true, blocs);
    QVERIFY(blocs.empty());
}

void TestElagage::objetsDeLaListe()
{
    // One cube ahead, one behind, one beside the main view; the minimap sees
    // another part of the world.
    auto devant = cube(QStringLiteral("devant"), Vecteur(20, -0.5f, 0));
    auto derriere = cube(QStringLiteral("derriere"), Vecteur(-20, -0.5f, 0));
    auto cote = cube(QStringLiteral("cote"), Vecteur(2, 40, 0));
    derriere->setEstTouche(true);
    const Objet *objets[] = {devant.get(), derriere.get(), cote.get()};
    ListeDessin liste;
    listerDessins(TypeVue::Principale, cameraVue(Vecteur(0, 0, 1), Vecteur(1, 0, 1), 400, 300), objets, 3, nullptr,
                  liste);
    QCOMPARE(int(liste.objets.size()), 1);
    QCOMPARE(liste.objets.front().objet, devant.get());
    QCOMPARE(liste.nbHorsVue, 2);
    // Nothing left out when asked so.
    ChoixDessin tout;
    tout.elaguer = false;
    listerDessins(TypeVue::Principale, cameraVue(Vecteur(0, 0, 1), Vecteur(1, 0, 1), 400, 300), objets, 3, nullptr,
                  liste, tout);
    QCOMPARE(int(liste.objets.size()), 3);
    QCOMPARE(liste.nbHorsVue, 0);
    // A broken object is listed wherever it stands: it is reported.
    auto casse = std::make_unique<Objet>(true, Vecteur(-50, 0, 0), Vecteur(), false, Vecteur(1, 1, 1), false,
                                         QStringLiteral("casse"), QStringLiteral("m.obj"), QStringLiteral("t.png"),
                                         true, 1, 1);
    const Objet *seul[] = {casse.get()};
    listerDessins(TypeVue::Principale, cameraVue(Vecteur(0, 0, 1), Vecteur(1, 0, 1), 400, 300), seul, 1, nullptr,
                  liste);
    QCOMPARE(int(liste.objets.size()), 1);
    QVERIFY(liste.objets.front().casse);
}

QTEST_GUILESS_MAIN(TestElagage)
#include "test_elagage.moc"
