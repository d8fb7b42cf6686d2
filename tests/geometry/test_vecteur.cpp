/*
 * Pins down the arithmetic of Vecteur: construction, operators, cross product, length,
 * normalisation and distance to a line. Tests whose name has a _data twin run once per row of that
 * table, and no state passes from one test to another. Components are mostly compared exactly,
 * with inputs chosen so that the float results have no rounding error. Division by zero and the
 * null vector are expected to give infinities or NaN rather than an error. The last two tests
 * require intermediate results wider than float.
 */
#include "vecteur.h"

#include <QtTest>
#include <cmath>

Q_DECLARE_METATYPE(Vecteur)

namespace {
// Exact equality, unlike QCOMPARE, which lets floats differ slightly. 0 and -0 count as equal, and
// a NaN component makes it false, so NaN results are tested with std::isnan instead.
bool egal(const Vecteur &a, float x, float y, float z)
{
    return a.x == x && a.y == y && a.z == z;
}
} // namespace

class TestVecteur : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void arithmetique();
    void produitScalaireDansLesDeuxOrdres();
    void produitVectoriel_data();
    void produitVectoriel();
    void normeEtNormalisation();
    void normaliserLeVecteurNul();
    void distanceDroite_data();
    void distanceDroite();
    void precisionDuProduitVectoriel();
    void precisionDeLaNorme();
};

void TestVecteur::construction()
{
    QVERIFY(egal(Vecteur(), 0, 0, 0));
    QVERIFY(egal(Vecteur(1, 2, 3), 1, 2, 3));
    // From two points: b - a, not a - b.
    QVERIFY(egal(Vecteur(Vecteur(1, 2, 3), Vecteur(4, 6, 8)), 3, 4, 5));
    Vecteur a(1, 2, 3);
    Vecteur b;
    // Assignment must return its left operand itself, not a copy, hence the comparison of
    // addresses.
    Vecteur &r = (b = a);
    QCOMPARE(&r, &b);
    QVERIFY(egal(b, 1, 2, 3));
}

void TestVecteur::arithmetique()
{
    Vecteur v(1, 2, 3);
    v += 2.0f; // the scalar goes to every component
    QVERIFY(egal(v, 3, 4, 5));
    v -= 1.0f;
    QVERIFY(egal(v, 2, 3, 4));
    v += Vecteur(1, 1, 1);
    QVERIFY(egal(v, 3, 4, 5));
    v -= Vecteur(3, 4, 5);
    QVERIFY(egal(v, 0, 0, 0));
    QVERIFY(egal(Vecteur(1, 2, 3) + Vecteur(1, 1, 1), 2, 3, 4));
    QVERIFY(egal(Vecteur(1, 2, 3) - Vecteur(1, 1, 1), 0, 1, 2));
    Vecteur m(1, 2, 3);
    m *= 2.0f;
    QVERIFY(egal(m, 2, 4, 6));
    m /= 2.0f;
    QVERIFY(egal(m, 1, 2, 3));
    QVERIFY(egal(Vecteur(2, 4, 6) / 2.0f, 1, 2, 3));
    // No guard against a zero divisor: 1/0 gives infinity and 0/0 gives NaN, component by
    // component.
    Vecteur d = Vecteur(1, 0, 0) / 0.0f;
    QVERIFY(std::isinf(d.x) && std::isnan(d.y) && std::isnan(d.z));
}

void TestVecteur::produitScalaireDansLesDeuxOrdres()
{
    // 0.1f is already rounded, but doubling a float only changes its exponent, so the result is
    // exactly 0.2f and the strict comparison holds.
    const Vecteur v(1.5f, -2.25f, 0.1f);
    const Vecteur a = 2.0f * v;
    const Vecteur b = v * 2.0f;
    QVERIFY(egal(a, b.x, b.y, b.z));
    QVERIFY(egal(a, 3.0f, -4.5f, 0.2f));
}

void TestVecteur::produitVectoriel_data()
{
    QTest::addColumn<Vecteur>("a");
    QTest::addColumn<Vecteur>("b");
    QTest::addColumn<Vecteur>("attendu");
    QTest::newRow("x*y=z") << Vecteur(1, 0, 0) << Vecteur(0, 1, 0) << Vecteur(0, 0, 1);
    QTest::newRow("y*x=-z") << Vecteur(0, 1, 0) << Vecteur(1, 0, 0) << Vecteur(0, 0, -1);
    QTest::newRow("z*x=y") << Vecteur(0, 0, 1) << Vecteur(1, 0, 0) << Vecteur(0, 1, 0);
    // By the formula, x = 0*0 - 1*1 = -1 and the other components are 0; swapping the operands
    // would give +1.
    QTest::newRow("haut*direction=gauche") << Vecteur(0, 0, 1) << Vecteur(0, 1, 0) << Vecteur(-1, 0, 0);
}

void TestVecteur::produitVectoriel()
{
    QFETCH(Vecteur, a);
    QFETCH(Vecteur, b);
    QFETCH(Vecteur, attendu);
    const Vecteur c = a.produitVectoriel(b);
    QVERIFY(egal(c, attendu.x, attendu.y, attendu.z));
}

void TestVecteur::normeEtNormalisation()
{
    QCOMPARE(Vecteur(3, 4, 0).norme(), 5.0f);
    Vecteur v(0, 0, 2);
    // Works in place and returns the vector itself, so calls can be chained.
    Vecteur &r = v.normaliser();
    QCOMPARE(&r, &v);
    QVERIFY(egal(v, 0, 0, 1));
}

void TestVecteur::normaliserLeVecteurNul()
{
    // The length is 0, so each component becomes 0/0. Code that may hold a null vector has to
    // check before normalising.
    Vecteur v;
    v.normaliser();
    QVERIFY(std::isnan(v.x) && std::isnan(v.y) && std::isnan(v.z));
}

void TestVecteur::distanceDroite_data()
{
    QTest::addColumn<Vecteur>("direction");
    QTest::addColumn<Vecteur>("a");
    QTest::addColumn<Vecteur>("p");
    QTest::addColumn<float>("attendu");
    QTest::newRow("direction unitaire") << Vecteur(1, 0, 0) << Vecteur(0, 0, 0) << Vecteur(5, 3, 4) << 5.0f;
    // The direction need not be a unit vector. Here the cross product with (5, 3, 4) has length
    // 10, and dividing by the direction's length 2 gives 5.
    QTest::newRow("direction de longueur 2") << Vecteur(2, 0, 0) << Vecteur(0, 0, 0) << Vecteur(5, 3, 4) << 5.0f;
    // The line misses the origin: p - a = (3, 4, 9), and dropping the part along z leaves (3, 4),
    // of length 5.
    QTest::newRow("droite deplacee") << Vecteur(0, 0, 3) << Vecteur(1, 1, 0) << Vecteur(4, 5, 9) << 5.0f;
    QTest::newRow("point sur la droite") << Vecteur(1, 1, 0) << Vecteur(0, 0, 0) << Vecteur(2, 2, 0) << 0.0f;
}

void TestVecteur::distanceDroite()
{
    QFETCH(Vecteur, direction);
    QFETCH(Vecteur, a);
    QFETCH(Vecteur, p);
    QFETCH(float, attendu);
    // The object is the line's direction, the first argument a point on the line, the second the
    // point measured; swapping direction and point changes the result.
    QCOMPARE(direction.distanceDroite(a, p), attendu);
}

void TestVecteur::precisionDuProduitVectoriel()
{
    // y*b.z - z*b.y = (1 + e)^2 - 1 with e = 2^-12: the square needs 25 bits,
    // so float products lose the 2^-24 that the wide computation keeps.
    const float e = std::ldexp(1.0f, -12);
    const Vecteur a(0, 1.0f + e, 1.0f);
    const Vecteur b(0, 1.0f, 1.0f + e);
    // Both terms fit together in a float's 24 significant bits, so the expected value itself is
    // not rounded.
    const float exact = std::ldexp(1.0f, -11) + std::ldexp(1.0f, -24);
    QCOMPARE(a.produitVectoriel(b).x, exact);
    // The value float products would give: 1 + 2^-11 + 2^-24 rounds to 1 + 2^-11 before the 1 is
    // subtracted.
    QVERIFY(a.produitVectoriel(b).x != std::ldexp(1.0f, -11));
}

void TestVecteur::precisionDeLaNorme()
{
    // The squares overflow (or underflow) in float but not in double.
    const Vecteur grand(3e20f, 4e20f, 0);
    QVERIFY(std::isfinite(grand.norme()));
    // Casting one factor makes the whole product double. In float, 3e20 squared is 9e40, beyond
    // the maximum of about 3.4e38, although the length 5e20 fits.
    QCOMPARE(grand.norme(), static_cast<float>(std::sqrt(double(3e20f) * 3e20f + double(4e20f) * 4e20f)));
    // The squares, about 1e-49, lie below the smallest float and would become 0, giving a length
    // of 0 instead of 5e-25.
    const Vecteur petit(3e-25f, 4e-25f, 0);
    QVERIFY(petit.norme() > 0.0f);
    QCOMPARE(petit.norme(), static_cast<float>(std::sqrt(double(3e-25f) * 3e-25f + double(4e-25f) * 4e-25f)));
}

QTEST_GUILESS_MAIN(TestVecteur)
#include "test_vecteur.moc"
