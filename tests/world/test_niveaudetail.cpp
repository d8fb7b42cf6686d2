// Which version of a heavy mesh a view draws: the coarsest whose error, seen
// from the eye, covers less than one pixel; the mesh itself when none does,
// when the eye is inside the object, or when anything is not a number.
#include "niveaudetail.h"

#include <QtTest>
#include <cmath>
#include <limits>

Q_DECLARE_METATYPE(EchelleVue)

namespace {

const double pasUnNombre = std::numeric_limits<double>::quiet_NaN();
const double infini = std::numeric_limits<double>::infinity();

// Versions of the given errors (their triangles do not matter here).
std::vector<NiveauMesh> versions(std::initializer_list<float> erreurs)
{
    std::vector<NiveauMesh> v;
    for (float e : erreurs) {
        NiveauMesh n;
        n.erreur = e;
        v.push_back(n);
    }
    return v;
}

} // namespace

class TestNiveauDetail : public QObject
{
    Q_OBJECT

private slots:
    void echelles();
    void choix_data();
    void choix();
};

void TestNiveauDetail::echelles()
{
    // The main view: 600 pixels high under a field of 70 degrees.
    const EchelleVue vue = EchelleVue::enPerspective(600, 70.0);
    QVERIFY(vue.perspective);
    QVERIFY(std::abs(vue.pixelsParUnite - 600.0 / (2.0 * std::tan(35.0 * 3.141592653589793 / 180.0))) < 1e-9);
    QVERIFY(std::abs(vue.pixelsParUnite - 428.44) < 0.01);
    // Narrower field, larger pixels per unit.
    QVERIFY(EchelleVue::enPerspective(600, 30.0).pixelsParUnite > vue.pixelsParUnite);
    const EchelleVue ortho = EchelleVue::orthographique(240, 60.0);
    QVERIFY(!ortho.perspective);
    QCOMPARE(ortho.pixelsParUnite, 4.0);
}

void TestNiveauDetail::choix_data()
{
    QTest::addColumn<EchelleVue>("vue");
    QTest::addColumn<double>("echelle");
    QTest::addColumn<double>("distance");
    QTest::addColumn<int>("niveau");

    // 100 pixels a unit at distance 1; errors 0.01, 0.1 and 1 unit.
    const EchelleVue p{true, 100.0};
    QTest::newRow("tout près : le mesh") << p << 1.0 << 0.9 << 0;        // 1.1 px
    QTest::newRow("un peu plus loin : 1") << p << 1.0 << 1.5 << 1;       // 0.67 px
    QTest::newRow("à 10 : encore 1") << p << 1.0 << 10.0 << 1;           // 0.1 px, then 1 px
    QTest::newRow("à 10,5 : 2") << p << 1.0 << 10.5 << 2;                // 0.95 px
    QTest::newRow("très loin : la plus grossière") << p << 1.0 << 1000.0 << 3;
    QTest::newRow("à l'infini : la plus grossière") << p << 1.0 << infini << 3;
    QTest::newRow("deux fois plus grand") << p << 2.0 << 10.5 << 1;      // 1.9 px for 2
    QTest::newRow("moitié moins grand") << p << 0.5 << 6.0 << 2;         // 0.83 px for 2
    QTest::newRow("œil dedans") << p << 1.0 << 0.0 << 0;
    QTest::newRow("distance négative") << p << 1.0 << -5.0 << 0;
    QTest::newRow("distance NaN") << p << 1.0 << pasUnNombre << 0;
    QTest::newRow("échelle NaN") << p << pasUnNombre << 100.0 << 0;
    QTest::newRow("échelle négative") << p << -1.0 << 100.0 << 0;
    QTest::newRow("vue NaN") << EchelleVue{true, pasUnNombre} << 1.0 << 100.0 << 0;
    QTest::newRow("vue infinie") << EchelleVue{true, infini} << 1.0 << 100.0 << 0;
    // Orthographic: the distance does not matter.
    const EchelleVue o{false, 4.0};
    QTest::newRow("ortho, près") << o << 1.0 << 0.0 << 2;    // 0.4 px for 2, 4 px for 3
    QTest::newRow("ortho, loin") << o << 1.0 << 1000.0 << 2;
    QTest::newRow("ortho, grande vue") << EchelleVue{false, 0.5} << 1.0 << 1.0 << 3;
    QTest::newRow("ortho, petite vue") << EchelleVue{false, 200.0} << 1.0 << 1.0 << 0;
}

void TestNiveauDetail::choix()
{
    QFETCH(EchelleVue, vue);
    QFETCH(double, echelle);
    QFETCH(double, distance);
    QFETCH(int, niveau);
    QCOMPARE(niveauADessiner(versions({0.01f, 0.1f, 1.0f}), echelle, distance, vue), niveau);
    // Without versions, always the mesh itself.
    QCOMPARE(niveauADessiner({}, echelle, distance, vue), 0);
}

QTEST_MAIN(TestNiveauDetail)
#include "test_niveaudetail.moc"
