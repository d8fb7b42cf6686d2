// The player's construction and camera: angles from the map's target,
// direction from the angles, mouse turns.
#include "personnage.h"
#include "vecteurtest.h"

#include <QtTest>
#include <cmath>
#include <limits>
#include <memory>

namespace {

const float infini = std::numeric_limits<float>::infinity();
const float pasUnNombre = std::numeric_limits<float>::quiet_NaN();

void taire(QtMsgType, const QMessageLogContext &, const QString &) {}

// The player's mesh and texture files do not exist: their error lines are
// kept out of the test's output.
std::unique_ptr<Personnage> joueur(Vecteur position, Vecteur cible, float sensivity = 1.0f)
{
    const QtMessageHandler avant = qInstallMessageHandler(taire);
    auto p = std::make_unique<Personnage>(true, position, cible, Vecteur(), true, Vecteur(2, 2, 6),
                                          false, 1.0f, sensivity, QString(), QString(), false);
    qInstallMessageHandler(avant);
    return p;
}

bool fini(const Vecteur &v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool proche(double a, double b, double tolerance = 1e-4) { return std::fabs(a - b) <= tolerance; }

} // namespace

class TestCamera : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void anglesDeLaCible_data();
    void anglesDeLaCible();
    void directionDesAngles();
    void tournerVue_data();
    void tournerVue();
};

void TestCamera::construction()
{
    // Target 10 ahead of (x + 1, y + 1, z + 5) along +x.
    auto p = joueur(Vecteur(3, 4, 2), Vecteur(14, 5, 7));
    QCOMPARE(p->getNomObjet(), QStringLiteral("Personnage"));
    QCOMPARE(p->getRepeatTextX(), 1);
    QCOMPARE(p->getRepeatTextY(), 1);
    QCOMPARE(p->getMunitions(), 100);
    QCOMPARE(p->getChargeArme(), 0.0f);
    QCOMPARE(p->getChargePourcent(), 0);
    QVERIFY(!p->isArmeUtilisee());
    QVERIFY(!p->isTirEnCours());
    for (int i = 0; i <= MouvEtatAccroupi; ++i)
        QVERIFY(!p->getMouvement(i));
    COMPARER_VECTEURS(p->getVecteurHaut(), Vecteur(0, 0, 1), 0);
    COMPARER_VECTEURS(p->getCibleCamera(), Vecteur(14, 5, 7), 0);

    // Until the first tick: the direction keeps its length and there is no
    // sideways vector.
    COMPARER_VECTEURS(p->getDirection(), Vecteur(10, 0, 0), 0);
    COMPARER_VECTEURS(p->getVecteurCote(), Vecteur(0, 0, 0), 0);

    p->deplacer(nullptr, 0, 100, 100);
    COMPARER_VECTEURS(p->getDirection(), Vecteur(1, 0, 0), 1e-6);
    // Looking along +x, the left is +y.
    COMPARER_VECTEURS(p->getVecteurCote(), Vecteur(0, 1, 0), 1e-6);
    // The target is one unit ahead of the eye (position + (1, 1, 6)).
    COMPARER_VECTEURS(p->getCibleCamera(), Vecteur(5, 5, 8), 1e-6);
}

void TestCamera::anglesDeLaCible_data()
{
    // d is the target minus (x + 1, y + 1, z + 5); the player stands at (3, 4, 2).
    QTest::addColumn<Vecteur>("d");
    QTest::addColumn<float>("horizontal");
    QTest::addColumn<float>("vertical");

    QTest::newRow("le long de +x") << Vecteur(10, 0, 0) << 0.0f << 90.0f;
    QTest::newRow("le long de -x: +180") << Vecteur(-3, 0, 0) << 180.0f << 90.0f;
    QTest::newRow("y negatif") << Vecteur(2, -2, 0) << -45.0f << 90.0f;
    QTest::newRow("y positif") << Vecteur(-2, 2, 0) << 135.0f << 90.0f;
    QTest::newRow("vers le haut") << Vecteur(0, 3, 3) << 90.0f << 45.0f;
    QTest::newRow("vers le bas") << Vecteur(4, 0, -4) << 0.0f << 135.0f;
    // Where the map leaves the angles undefined.
    QTest::newRow("droit au-dessus") << Vecteur(0, 0, 4) << 0.0f << 0.0f;
    QTest::newRow("droit en dessous") << Vecteur(0, 0, -4) << 0.0f << 180.0f;
    QTest::newRow("sur le point") << Vecteur(0, 0, 0) << 0.0f << 90.0f;
    QTest::newRow("cible infinie en x") << Vecteur(infini, 0, 0) << 0.0f << 90.0f;
    QTest::newRow("cible infinie en -y et z") << Vecteur(0, -infini, infini) << -90.0f << 45.0f;
    QTest::newRow("cible NaN") << Vecteur(1, pasUnNombre, 0) << 0.0f << 90.0f;
    QTest::newRow("cible enorme") << Vecteur(3e38f, 0, 3e38f) << 0.0f << 45.0f;
}

void TestCamera::anglesDeLaCible()
{
    QFETCH(Vecteur, d);
    QFETCH(float, horizontal);
    QFETCH(float, vertical);

    const Vecteur position(3, 4, 2);
    auto p = joueur(position, Vecteur(d.x + 4, d.y + 5, d.z + 7));
    QVERIFY2(proche(p->getAngleHorizontal(), horizontal),
             qPrintable(QString::number(p->getAngleHorizontal())));
    QVERIFY2(proche(p->getAngleVertical(), vertical),
             qPrintable(QString::number(p->getAngleVertical())));
    QVERIFY(fini(p->getDirection()));

    // Neither the first tick nor a mouse turn brings a NaN anywhere.
    p->deplacer(nullptr, 0, 100, 100);
    QVERIFY(fini(p->getDirection()));
    QVERIFY(fini(p->getVecteurCote()));
    QVERIFY(fini(p->getCibleCamera()));
    QVERIFY(fini(p->getPosition()));
    p->tournerVue(7, 3);
    p->deplacer(nullptr, 0, 100, 100);
    QVERIFY(proche(p->getVecteurCote().norme(), 1.0, 1e-6));
    QVERIFY(fini(p->getCibleCamera()));
}

void TestCamera::directionDesAngles()
{
    // A target on the reference point gives a level view along +x.
    auto p = joueur(Vecteur(3, 4, 2), Vecteur(4, 5, 7));
    COMPARER_VECTEURS(p->getDirection(), Vecteur(1, 0, 0), 0);

    // Straight up: the view has no side, the sideways vector is not made up.
    auto haut = joueur(Vecteur(0, 0, 0), Vecteur(1, 1, 9));
    haut->deplacer(nullptr, 0, 100, 100);
    COMPARER_VECTEURS(haut->getDirection(), Vecteur(0, 0, 1), 0);
    COMPARER_VECTEURS(haut->getVecteurCote(), Vecteur(0, 0, 0), 0);
    COMPARER_VECTEURS(haut->getCibleCamera(), Vecteur(1, 1, 7), 0);

    // After a turn the direction is the unit vector of the angles:
    // (sin 30 cos -30, sin 30 sin -30, cos 30).
    auto q = joueur(Vecteur(0, 0, 0), Vecteur(2, 1, 5));
    q->tournerVue(-30, 60); // heading -30, vertical 30
    COMPARER_VECTEURS(q->getDirection(), Vecteur(0.43301270f, -0.25f, 0.86602540f), 1e-6);
    // The target follows at the next tick, one unit along it from the eye.
    q->deplacer(nullptr, 0, 100, 100);
    COMPARER_VECTEURS(q->getCibleCamera(), Vecteur(1.43301270f, 0.75f, 6.86602540f), 1e-6);
}

void TestCamera::tournerVue_data()
{
    // The player starts looking level along +x (heading 0, vertical 90); a
    // first turn brings it to the starting heading, then the turn under test.
    QTest::addColumn<float>("sensivity");
    QTest::addColumn<int>("dxDepart");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<float>("horizontal");
    QTest::addColumn<float>("vertical");

    QTest::newRow("20 px a gauche, sensibilite 0.5") << 0.5f << 0 << 20 << 0 << 10.0f << 90.0f;
    QTest::newRow("souris a droite: vers la droite") << 1.0f << 0 << -30 << 0 << -30.0f << 90.0f;
    QTest::newRow("souris en bas: vers le bas") << 1.0f << 0 << 0 << -30 << 0.0f << 120.0f;
    QTest::newRow("175 + 10 donne -180") << 1.0f << 175 << 10 << 0 << -180.0f << 90.0f;
    QTest::newRow("-175 - 10 donne 180") << 1.0f << -175 << -10 << 0 << 180.0f << 90.0f;
    QTest::newRow("180 exactement reste") << 1.0f << 170 << 10 << 0 << 180.0f << 90.0f;
    QTest::newRow("haut borne a 10") << 1.0f << 0 << 0 << 100000 << 0.0f << 10.0f;
    QTest::newRow("bas borne a 170") << 1.0f << 0 << 0 << -100000 << 0.0f << 170.0f;
    QTest::newRow("sensibilite infinie") << infini << 0 << 1 << -1 << -180.0f << 170.0f;
    QTest::newRow("sensibilite infinie, souris immobile") << infini << 0 << 0 << 0 << 0.0f << 90.0f;
    QTest::newRow("sensibilite NaN") << pasUnNombre << 0 << 5 << 5 << 0.0f << 90.0f;
}

void TestCamera::tournerVue()
{
    QFETCH(float, sensivity);
    QFETCH(int, dxDepart);
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(float, horizontal);
    QFETCH(float, vertical);

    auto p = joueur(Vecteur(0, 0, 0), Vecteur(2, 1, 5), sensivity);
    if (dxDepart != 0)
        p->tournerVue(dxDepart, 0);
    p->tournerVue(dx, dy);
    QCOMPARE(p->getAngleHorizontal(), horizontal);
    QCOMPARE(p->getAngleVertical(), vertical);
    // The player's own mesh turns with the view.
    QCOMPARE(p->getOrientation().z, horizontal);
    QVERIFY(fini(p->getDirection()));
    QVERIFY(proche(p->getDirection().norme(), 1.0, 1e-6));
}

QTEST_GUILESS_MAIN(TestCamera)
#include "test_camera.moc"
