// One tick of movement: terrain bounds, walking into boxes, crouching,
// jumping, landing on and walking off boxes.
#include "capturejournal.h"
#include "personnage.h"
#include "vecteurtest.h"

#include <QtTest>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

const float pasUnNombre = std::numeric_limits<float>::quiet_NaN();
const int terrain = 100; // positions are kept within 0 .. 400

void taire(QtMsgType, const QMessageLogContext &, const QString &) {}

// The mesh and texture files do not exist: their error lines are kept out
// of the test's output.
struct Silence
{
    QtMessageHandler avant = qInstallMessageHandler(taire);
    ~Silence() { qInstallMessageHandler(avant); }
};

// A player with a 2 x 2 x 6 box looking level along +x (heading 0), or at the
// given heading (degrees, a multiple of 45), walking `vitesse` per tick. Its
// direction before the first tick is (1, 0, 0) at heading 0, (1, 1, 0) at 45.
std::unique_ptr<Personnage> joueur(Vecteur position, float vitesse = 1.0f, int cap = 0)
{
    const double r = cap * 3.141592653589793 / 180.0;
    const Vecteur cible(position.x + 1 + float(std::lround(std::cos(r))),
                        position.y + 1 + float(std::lround(std::sin(r))), position.z + 5);
    Silence s;
    return std::make_unique<Personnage>(true, position, cible, Vecteur(), true, Vecteur(2, 2, 6), false,
                                        vitesse, 1.0f, QString(), QString(), false);
}

// A player whose map target lies `d` away from its reference point
// (position + (1, 1, 5)): its direction before the first tick is d itself.
std::unique_ptr<Personnage> joueurVisant(Vecteur position, Vecteur d, float vitesse = 1.0f)
{
    Silence s;
    return std::make_unique<Personnage>(true, position,
                                        Vecteur(position.x + 1 + d.x, position.y + 1 + d.y, position.z + 5 + d.z),
                                        Vecteur(), true, Vecteur(2, 2, 6), false, vitesse, 1.0f, QString(),
                                        QString(), false);
}

std::unique_ptr<Objet> boite(Vecteur position, Vecteur taille, bool collision = true, bool visible = true)
{
    Silence s;
    return std::make_unique<Objet>(visible, position, Vecteur(), collision, taille, false,
                                   QStringLiteral("boite"), QString(), QString(), false, 1, 1);
}

struct MondeDuTest
{
    std::vector<std::unique_ptr<Objet>> possedes;
    std::vector<Objet *> liste;
    Objet *ajouter(std::unique_ptr<Objet> o)
    {
        liste.push_back(o.get());
        possedes.push_back(std::move(o));
        return liste.back();
    }
    void tick(Personnage &p) { p.deplacer(liste.data(), int(liste.size()), terrain, terrain); }
};

bool proche(double a, double b, double tolerance = 1e-4) { return std::fabs(a - b) <= tolerance; }

bool chevauche(const Personnage &p, const Objet &o)
{
    return Personnage::collisionBoites(p.getPosition(), p.getDiagCollisionBox(), o.getPosition(),
                                       o.getDiagCollisionBox());
}

} // namespace

class TestMouvement : public QObject
{
    Q_OBJECT

private slots:
    void collisionBoites_data();
    void collisionBoites();
    void demanderMouvement_data();
    void demanderMouvement();
    void limitesTerrain_data();
    void limitesTerrain();
    void marcheLibre_data();
    void marcheLibre();
    void bloquants_data();
    void bloquants();
    void glissementA45Degres();
    void contreUneBoiteAccolee();
    void reculerEntreDansUneBoite();
    void premierTickSansPasDeCote_data();
    void premierTickSansPasDeCote();
    void premierTickSelonLaDirectionDeLaCarte_data();
    void premierTickSelonLaDirectionDeLaCarte();
    void pasEnAvantRegardantHautOuBas_data();
    void pasEnAvantRegardantHautOuBas();
    void sautDepuisLeSol();
    void sautSurUneBoitePuisChute();
    void sautDepuisLeDessusDUneBoite();
    void sautSousUneBoiteContinue();
    void accroupiEtDebout();
    void accroupiPendantUnSaut();
    void sautDepuisAccroupi();
};

void TestMouvement::collisionBoites_data()
{
    QTest::addColumn<Vecteur>("p1");
    QTest::addColumn<Vecteur>("t1");
    QTest::addColumn<Vecteur>("p2");
    QTest::addColumn<Vecteur>("t2");
    QTest::addColumn<bool>("attendu");

    const Vecteur u(2, 2, 2);
    QTest::newRow("chevauchement") << Vecteur(0, 0, 0) << u << Vecteur(1, 1, 1) << u << true;
    QTest::newRow("contenue") << Vecteur(0, 0, 0) << Vecteur(10, 10, 10) << Vecteur(4, 4, 4) << u << true;
    QTest::newRow("accolees en x") << Vecteur(0, 0, 0) << u << Vecteur(2, 0, 0) << u << false;
    QTest::newRow("accolees en -x") << Vecteur(2, 0, 0) << u << Vecteur(0, 0, 0) << u << false;
    QTest::newRow("accolees en y") << Vecteur(0, 0, 0) << u << Vecteur(0, 2, 0) << u << false;
    QTest::newRow("posee dessus") << Vecteur(0, 0, 2) << u << Vecteur(0, 0, 0) << u << false;
    QTest::newRow("separees en z seulement") << Vecteur(0, 0, 0) << u << Vecteur(1, 1, 5) << u << false;
    QTest::newRow("a peine dedans") << Vecteur(0, 0, 0) << u << Vecteur(1.999f, 1.999f, 1.999f) << u
                                    << true;
    QTest::newRow("taille nulle dedans") << Vecteur(0, 0, 0) << u << Vecteur(1, 1, 1) << Vecteur() << true;
    QTest::newRow("NaN dans la position") << Vecteur(pasUnNombre, 0, 0) << u << Vecteur(50, 0, 0) << u
                                          << true;
    QTest::newRow("NaN dans la taille") << Vecteur(0, 0, 0) << u << Vecteur(0, -50, 0)
                                        << Vecteur(1, pasUnNombre, 1) << true;
    QTest::newRow("NaN mais separees ailleurs") << Vecteur(pasUnNombre, 0, 0) << u << Vecteur(0, 50, 0) << u
                                                << false;
}

void TestMouvement::collisionBoites()
{
    QFETCH(Vecteur, p1);
    QFETCH(Vecteur, t1);
    QFETCH(Vecteur, p2);
    QFETCH(Vecteur, t2);
    QFETCH(bool, attendu);
    QCOMPARE(Personnage::collisionBoites(p1, t1, p2, t2), attendu);
    QCOMPARE(Personnage::collisionBoites(p2, t2, p1, t1), attendu);
}

void TestMouvement::demanderMouvement_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("accepte");

    for (int i = MouvAvant; i <= MouvAccroupi; ++i)
        QTest::addRow("%d", i) << i << true;
    QTest::newRow("6, l'etat accroupi") << 6 << false;
    QTest::newRow("-1") << -1 << false;
    QTest::newRow("INT_MIN") << INT_MIN << false;
    QTest::newRow("INT_MAX") << INT_MAX << false;
}

void TestMouvement::demanderMouvement()
{
    QFETCH(int, index);
    QFETCH(bool, accepte);

    auto p = joueur(Vecteur(10, 10, 0));
    CaptureJournal journal;
    p->demanderMouvement(index, true);
    for (int i = 0; i <= MouvEtatAccroupi; ++i)
        QCOMPARE(p->getMouvement(i), accepte && i == index);
    if (accepte) {
        QVERIFY(journal.lignes().isEmpty());
        p->demanderMouvement(index, false);
        QVERIFY(!p->getMouvement(index));
    } else {
        QCOMPARE(journal.lignes(),
                 QStringList{QStringLiteral("Erreur 03 ; Mouvement du personnage non-autorisé ")});
    }
}

void TestMouvement::limitesTerrain_data()
{
    QTest::addColumn<Vecteur>("depart");
    QTest::addColumn<int>("tailleX");
    QTest::addColumn<int>("tailleY");
    QTest::addColumn<Vecteur>("attendu");

    QTest::newRow("x a -3") << Vecteur(-3, 10, 0) << 20 << 20 << Vecteur(0, 10, 0);
    QTest::newRow("y a -3") << Vecteur(10, -3, 0) << 20 << 20 << Vecteur(10, 0, 0);
    QTest::newRow("x a 4 x taille + 1") << Vecteur(81, 10, 0) << 20 << 20 << Vecteur(80, 10, 0);
    QTest::newRow("y a 4 x taille + 1") << Vecteur(10, 81, 0) << 20 << 20 << Vecteur(10, 80, 0);
    QTest::newRow("sur les bords") << Vecteur(0, 80, 0) << 20 << 20 << Vecteur(0, 80, 0);
    QTest::newRow("z libre") << Vecteur(10, 10, -3) << 20 << 20 << Vecteur(10, 10, -3);
    QTest::newRow("terrain nul") << Vecteur(5, 5, 0) << 0 << 0 << Vecteur(0, 0, 0);
    QTest::newRow("terrain immense") << Vecteur(-3, 3e9f, 0) << INT_MAX << INT_MAX << Vecteur(0, 3e9f, 0);
    QTest::newRow("x NaN") << Vecteur(pasUnNombre, 10, 0) << 20 << 20 << Vecteur(0, 10, 0);
    // A terrain longer on one axis than on the other: each axis has its own
    // limit, 4 x its own size.
    QTest::newRow("X 10, Y 30: seul x ramene") << Vecteur(50, 50, 0) << 10 << 30 << Vecteur(40, 50, 0);
    QTest::newRow("X 30, Y 10: seul y ramene") << Vecteur(50, 50, 0) << 30 << 10 << Vecteur(50, 40, 0);
    QTest::newRow("X 10, Y 30: les deux ramenes") << Vecteur(130, 130, 0) << 10 << 30 << Vecteur(40, 120, 0);
    QTest::newRow("X 30, Y 10: les deux ramenes") << Vecteur(130, 130, 0) << 30 << 10 << Vecteur(120, 40, 0);
    QTest::newRow("X 30, Y 10: sous 0 et au-dela") << Vecteur(-1, 200, 0) << 30 << 10 << Vecteur(0, 40, 0);
    QTest::newRow("X 0, Y 30") << Vecteur(7, 7, 0) << 0 << 30 << Vecteur(0, 7, 0);
}

void TestMouvement::limitesTerrain()
{
    QFETCH(Vecteur, depart);
    QFETCH(int, tailleX);
    QFETCH(int, tailleY);
    QFETCH(Vecteur, attendu);

    auto p = joueur(depart);
    p->setPosition(depart); // also where calculerAngles saw a NaN
    p->deplacer(nullptr, 0, tailleX, tailleY);
    COMPARER_VECTEURS(p->getPosition(), attendu, 0);
}

void TestMouvement::marcheLibre_data()
{
    // Ticks walked with no box in the way; the bounds act on the position the
    // previous tick left, so a step may end outside until the next tick.
    QTest::addColumn<int>("mouvement");
    QTest::addColumn<float>("x0");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<float>("x");

    QTest::newRow("en avant") << int(MouvAvant) << 10.0f << 3 << 13.0f;
    QTest::newRow("en arriere") << int(MouvArriere) << 10.0f << 3 << 7.0f;
    QTest::newRow("au-dela du bord, un tick") << int(MouvAvant) << 399.5f << 1 << 400.5f;
    QTest::newRow("au-dela du bord, ramene") << int(MouvAvant) << 399.5f << 2 << 401.0f;
    QTest::newRow("recul sous 0") << int(MouvArriere) << 0.5f << 2 << -1.0f;
}

void TestMouvement::marcheLibre()
{
    QFETCH(int, mouvement);
    QFETCH(float, x0);
    QFETCH(int, ticks);
    QFETCH(float, x);

    auto p = joueur(Vecteur(x0, 10, 0));
    // An empty list is read neither as null nor with a count of 0 or below.
    std::vector<Objet *> vide;
    p->demanderMouvement(mouvement, true);
    for (int i = 0; i < ticks; ++i)
        p->deplacer(i % 2 ? vide.data() : nullptr, -i, terrain, terrain);
    QCOMPARE(p->getPosition().x, x);
    QCOMPARE(p->getPosition().y, 10.0f);
}

void TestMouvement::bloquants_data()
{
    // A box right ahead of the player (at x = 10, box up to x = 12).
    QTest::addColumn<bool>("collision");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("enPremier");
    QTest::addColumn<bool>("bloque");

    QTest::newRow("boite de collision") << true << true << false << true;
    QTest::newRow("invisible mais de collision") << true << false << false << true;
    QTest::newRow("sans boite de collision") << false << true << false << false;
    QTest::newRow("le projectile, entree 0") << true << false << true << true;
}

void TestMouvement::bloquants()
{
    QFETCH(bool, collision);
    QFETCH(bool, visible);
    QFETCH(bool, enPremier);
    QFETCH(bool, bloque);

    MondeDuTest monde;
    if (!enPremier)
        monde.ajouter(boite(Vecteur(200, 200, 0), Vecteur(1, 1, 1)));
    monde.ajouter(boite(Vecteur(12.5f, 9, 0), Vecteur(1, 4, 3), collision, visible));
    monde.ajouter(boite(Vecteur(300, 200, 0), Vecteur(1, 1, 1)));
    auto p = joueur(Vecteur(10, 10, 0));
    p->demanderMouvement(MouvAvant, true);
    monde.tick(*p);
    QCOMPARE(p->getPosition().x, bloque ? 10.0f : 11.0f);
}

void TestMouvement::glissementA45Degres()
{
    // A wall across x ahead: walking at 45 degrees, the x step is undone and
    // the y step stands.
    MondeDuTest monde;
    monde.ajouter(boite(Vecteur(12.5f, 0, 0), Vecteur(5, 100, 10)));
    auto p = joueur(Vecteur(10, 10, 0), 1.0f, 45);
    monde.tick(*p); // the first tick only makes the direction a unit vector
    QCOMPARE(p->getPosition().x, 10.0f);
    p->demanderMouvement(MouvAvant, true);
    monde.tick(*p);
    QVERIFY(proche(p->getPosition().x, 10.0, 1e-5));
    QVERIFY(proche(p->getPosition().y, 10.0 + std::sqrt(0.5), 1e-5));
    monde.tick(*p);
    QVERIFY(proche(p->getPosition().x, 10.0, 1e-5));
    QVERIFY(proche(p->getPosition().y, 10.0 + 2 * std::sqrt(0.5), 1e-5));
    QVERIFY(!chevauche(*p, *monde.liste[0]));
}

void TestMouvement::contreUneBoiteAccolee()
{
    // Walking up to a box ends flush against it: touching is no overlap.
    MondeDuTest monde;
    Objet *mur = monde.ajouter(boite(Vecteur(12, 0, 0), Vecteur(1, 100, 10)));
    auto p = joueur(Vecteur(9, 10, 0));
    p->demanderMouvement(MouvAvant, true);
    monde.tick(*p);
    QCOMPARE(p->getPosition().x, 10.0f);
    QVERIFY(!chevauche(*p, *mur));
    monde.tick(*p);
    QCOMPARE(p->getPosition().x, 10.0f);
}

void TestMouvement::reculerEntreDansUneBoite()
{
    MondeDuTest monde;
    Objet *mur = monde.ajouter(boite(Vecteur(7, 0, 0), Vecteur(3, 100, 10)));
    auto p = joueur(Vecteur(10, 10, 0));
    p->demanderMouvement(MouvArriere, true);
    monde.tick(*p);
    QCOMPARE(p->getPosition().x, 9.0f);
    QVERIFY(chevauche(*p, *mur));
    monde.tick(*p);
    QCOMPARE(p->getPosition().x, 8.0f);
    // Once inside, a step forward that still overlaps is undone.
    p->demanderMouvement(MouvArriere, false);
    p->demanderMouvement(MouvAvant, true);
    monde.tick(*p);
    QCOMPARE(p->getPosition().x, 8.0f);
}

void TestMouvement::premierTickSansPasDeCote_data()
{
    QTest::addColumn<int>("mouvement");
    QTest::addColumn<float>("y");

    // Looking along +x, the left is +y.
    QTest::newRow("gauche") << int(MouvGauche) << 11.0f;
    QTest::newRow("droite") << int(MouvDroite) << 9.0f;
}

void TestMouvement::premierTickSansPasDeCote()
{
    QFETCH(int, mouvement);
    QFETCH(float, y);

    auto p = joueur(Vecteur(10, 10, 0));
    p->demanderMouvement(mouvement, true);
    p->deplacer(nullptr, 0, terrain, terrain);
    QCOMPARE(p->getPosition().y, 10.0f); // no sideways vector yet
    p->deplacer(nullptr, 0, terrain, terrain);
    QCOMPARE(p->getPosition().x, 10.0f);
    QCOMPARE(p->getPosition().y, y);
    QCOMPARE(p->getPosition().z, 0.0f);

    // Blocked sideways by a box: the step is undone.
    MondeDuTest monde;
    monde.ajouter(boite(Vecteur(0, y > 10 ? 12.5f : 0.0f, 0), Vecteur(100, 9, 10)));
    monde.tick(*p);
    QCOMPARE(p->getPosition().y, y);
}

void TestMouvement::premierTickSelonLaDirectionDeLaCarte_data()
{
    // Before any tick the direction is the map's target minus the reference
    // point, as long as it is: the first step walks along it (its horizontal
    // part), the second along the unit vector of the angles.
    QTest::addColumn<Vecteur>("d");
    QTest::addColumn<Vecteur>("premierPas");
    QTest::addColumn<Vecteur>("secondPas");

    QTest::newRow("3 devant") << Vecteur(3, 0, 0) << Vecteur(3, 0, 0) << Vecteur(1, 0, 0);
    QTest::newRow("en diagonale") << Vecteur(2, 2, 0) << Vecteur(2, 2, 0)
                                  << Vecteur(0.70710678f, 0.70710678f, 0);
    // Looking up: the first step ignores d.z; the second is shortened by
    // sin(acos(4 / 5)) = 0.6.
    QTest::newRow("vers le haut") << Vecteur(3, 0, 4) << Vecteur(3, 0, 0) << Vecteur(0.6f, 0, 0);
    QTest::newRow("a un demi-pas") << Vecteur(0, -0.5f, 0) << Vecteur(0, -0.5f, 0) << Vecteur(0, -1, 0);
}

void TestMouvement::premierTickSelonLaDirectionDeLaCarte()
{
    QFETCH(Vecteur, d);
    QFETCH(Vecteur, premierPas);
    QFETCH(Vecteur, secondPas);

    const Vecteur depart(100, 100, 0);
    auto p = joueurVisant(depart, d);
    p->demanderMouvement(MouvAvant, true);
    p->deplacer(nullptr, 0, terrain, terrain);
    COMPARER_VECTEURS(p->getPosition(), depart + premierPas, 0);
    p->deplacer(nullptr, 0, terrain, terrain);
    COMPARER_VECTEURS(p->getPosition(), depart + premierPas + secondPas, 1e-5);
}

void TestMouvement::pasEnAvantRegardantHautOuBas_data()
{
    // The player looks level along +x; a mouse turn (sensitivity 1) sets the
    // angles, then one tick forward. The step is the horizontal part of the
    // unit view direction: shortened by sin of the vertical angle, never up
    // or down.
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<float>("vitesse");
    QTest::addColumn<Vecteur>("pas");
    QTest::addColumn<float>("cosVertical");

    QTest::newRow("a plat") << 0 << 0 << 1.0f << Vecteur(1, 0, 0) << 0.0f;
    QTest::newRow("30 degres vers le haut") << 0 << 30 << 1.0f << Vecteur(0.86602540f, 0, 0) << 0.5f;
    QTest::newRow("30 degres vers le bas") << 0 << -30 << 1.0f << Vecteur(0.86602540f, 0, 0) << -0.5f;
    QTest::newRow("tout en haut, 10 degres du zenith") << 0 << 500 << 1.0f << Vecteur(0.17364818f, 0, 0)
                                                       << 0.98480775f;
    QTest::newRow("vers le haut, cap 45, vitesse 2") << 45 << 30 << 2.0f
                                                     << Vecteur(1.22474487f, 1.22474487f, 0) << 0.5f;
}

void TestMouvement::pasEnAvantRegardantHautOuBas()
{
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(float, vitesse);
    QFETCH(Vecteur, pas);
    QFETCH(float, cosVertical);

    const Vecteur depart(100, 100, 0);
    auto p = joueur(depart, vitesse);
    p->tournerVue(dx, dy);
    p->demanderMouvement(MouvAvant, true);
    p->deplacer(nullptr, 0, terrain, terrain);
    const Vecteur arrivee = p->getPosition();
    COMPARER_VECTEURS(arrivee, depart + pas, 1e-5);
    // The camera looks from the eye (position + (1, 1, 6)) one unit along
    // the whole view direction.
    const Vecteur direction = pas / vitesse + Vecteur(0, 0, cosVertical);
    COMPARER_VECTEURS(p->getCibleCamera(), arrivee + Vecteur(1, 1, 6) + direction, 1e-5);
}

void TestMouvement::sautDepuisLeSol()
{
    auto p = joueur(Vecteur(10, 10, 0));
    p->demanderMouvement(MouvSaut, true);
    std::vector<float> z;
    for (int i = 0; i < 42; ++i) {
        p->deplacer(nullptr, 0, terrain, terrain);
        z.push_back(p->getPosition().z);
        if (i < 41)
            QVERIFY2(p->getMouvement(MouvSaut), qPrintable(QString::number(i + 1)));
    }
    QCOMPARE(z[0], 0.0f);                 // t = 0
    QCOMPARE(z[20], 7.0f);                // t = 500, the top
    QVERIFY(proche(z[40], 0.0, 1e-5));    // t = 1000, back down
    QVERIFY(z[40] >= 0.0f);
    for (int i = 1; i <= 20; ++i)
        QVERIFY(z[i] > z[i - 1]);
    for (int i = 21; i <= 40; ++i)
        QVERIFY(z[i] < z[i - 1]);
    // t = 1025 goes below the ground: set to exactly 0, the jump ends.
    QCOMPARE(z[41], 0.0f);
    QVERIFY(!p->getMouvement(MouvSaut));
    QVERIFY(!p->isSurObjet());
    QCOMPARE(p->getTempsSaut(), 0);

    // At rest afterwards; the key held again starts a new jump.
    p->deplacer(nullptr, 0, terrain, terrain);
    QCOMPARE(p->getPosition().z, 0.0f);
    p->demanderMouvement(MouvSaut, true);
    p->deplacer(nullptr, 0, terrain, terrain);
    p->deplacer(nullptr, 0, terrain, terrain);
    QVERIFY(p->getPosition().z > 0.0f);
}

void TestMouvement::sautSurUneBoitePuisChute()
{
    // A low wide box ahead (x 13 .. 33, top at 3): the player jumps while
    // walking 0.5 a tick, clears its edge on the way up and comes down on it.
    MondeDuTest monde;
    Objet *socle = monde.ajouter(boite(Vecteur(13, 0, 0), Vecteur(20, 100, 3)));
    auto p = joueur(Vecteur(8, 10, 0), 0.5f);
    p->demanderMouvement(MouvAvant, true);
    p->demanderMouvement(MouvSaut, true);

    int tick = 0;
    float avant = 0.0f;
    while (!p->isSurObjet() && tick < 60) {
        avant = p->getPosition().z;
        monde.tick(*p);
        ++tick;
        QVERIFY(!chevauche(*p, *socle));
    }
    QVERIFY(p->isSurObjet());
    QVERIFY(!p->getMouvement(MouvSaut));
    QVERIFY(p->getTempsSaut() > 500);
    // The landing keeps the last height where the boxes did not overlap.
    QCOMPARE(p->getPosition().z, avant);
    QVERIFY(p->getPosition().z >= 3.0f);
    QVERIFY(p->getPosition().z < 3.5f);
    const float hauteur = p->getPosition().z;
    const int temps = p->getTempsSaut();

    // Standing on the box: nothing moves vertically while the player walks on.
    while (p->getPosition().x < 32.5f) {
        monde.tick(*p);
        QCOMPARE(p->getPosition().z, hauteur);
        QCOMPARE(p->getTempsSaut(), temps);
        QVERIFY(p->isSurObjet());
    }

    // Past the edge (x >= 33): the tick that finds no box starts the fall...
    int tickChute = 0;
    while (p->isSurObjet() && tickChute < 10) {
        monde.tick(*p);
        ++tickChute;
    }
    QVERIFY(!p->isSurObjet());
    QVERIFY(p->getMouvement(MouvSaut));
    QCOMPARE(p->getTempsSaut(), 500);
    QCOMPARE(p->getPosition().x, 33.0f);

    // ... which reaches the ground 22 ticks later.
    for (int i = 1; i <= 21; ++i) {
        monde.tick(*p);
        QVERIFY2(p->getPosition().z > 0.0f || i == 21, qPrintable(QString::number(i)));
        QVERIFY(p->getMouvement(MouvSaut));
    }
    monde.tick(*p);
    QCOMPARE(p->getPosition().z, 0.0f);
    QVERIFY(!p->getMouvement(MouvSaut));
    QCOMPARE(p->getTempsSaut(), 0);
}

void TestMouvement::sautDepuisLeDessusDUneBoite()
{
    // A player on a low box (top at 3) jumps once and comes down on it, then
    // jumps again from there: the new jump starts its own curve at the
    // box's top, instead of going on with the finished one.
    MondeDuTest monde;
    monde.ajouter(boite(Vecteur(0, 0, 0), Vecteur(100, 100, 3)));
    auto p = joueur(Vecteur(10, 10, 3));
    const auto atterrir = [&] {
        int ticks = 0;
        while (!p->isSurObjet() && ticks < 100) {
            monde.tick(*p);
            ++ticks;
            QVERIFY2(p->getPosition().z >= 3.0f, qPrintable(QString::number(p->getPosition().z)));
        }
        QVERIFY(p->isSurObjet());
        QVERIFY(!p->getMouvement(MouvSaut));
        QVERIFY(p->getTempsSaut() > 500);
        QVERIFY(p->getPosition().z < 3.5f);
    };
    p->demanderMouvement(MouvSaut, true);
    atterrir();
    if (QTest::currentTestFailed())
        return;
    const float dessus = p->getPosition().z;
    monde.tick(*p);
    QCOMPARE(p->getPosition().z, dessus);

    p->demanderMouvement(MouvSaut, true);
    monde.tick(*p);
    QVERIFY(!p->isSurObjet());
    QVERIFY(p->getMouvement(MouvSaut));
    QCOMPARE(p->getTempsSaut(), 25);
    QCOMPARE(p->getPosition().z, dessus); // h(0), the height it left from
    for (int i = 1; i <= 20; ++i)
        monde.tick(*p);
    QVERIFY2(proche(p->getPosition().z, dessus + 7.0, 1e-4), qPrintable(QString::number(p->getPosition().z)));
    atterrir();
}

void TestMouvement::sautSousUneBoiteContinue()
{
    // A box met on the way up (tempsSaut up to 500 once advanced) does not
    // stop the rise: the ceiling is overlapped from the 5th step on.
    MondeDuTest monde;
    Objet *plafond = monde.ajouter(boite(Vecteur(0, 0, 8), Vecteur(100, 100, 1)));
    auto p = joueur(Vecteur(10, 10, 0));
    p->demanderMouvement(MouvSaut, true);
    for (int i = 0; i < 5; ++i)
        monde.tick(*p);
    QVERIFY(chevauche(*p, *plafond));
    for (int i = 5; i < 20; ++i) {
        monde.tick(*p);
        QVERIFY(!p->isSurObjet());
    }
    QVERIFY(proche(p->getPosition().z, 6.9825, 1e-5)); // t = 475
    QCOMPARE(p->getTempsSaut(), 500);
    // The top step (t = 500) overlaps with tempsSaut past 500: counted as a
    // landing, the player stays at the previous height.
    monde.tick(*p);
    QVERIFY(p->isSurObjet());
    QVERIFY(proche(p->getPosition().z, 6.9825, 1e-5));
}

void TestMouvement::accroupiEtDebout()
{
    auto p = joueur(Vecteur(10, 10, 0));
    p->demanderMouvement(MouvAccroupi, true);
    p->deplacer(nullptr, 0, terrain, terrain);
    QCOMPARE(p->getPosition().z, -2.0f);
    QVERIFY(p->getMouvement(MouvEtatAccroupi));
    p->deplacer(nullptr, 0, terrain, terrain);
    QCOMPARE(p->getPosition().z, -2.0f);
    p->demanderMouvement(MouvAccroupi, false);
    p->deplacer(nullptr, 0, terrain, terrain);
    QCOMPARE(p->getPosition().z, 0.0f);
    QVERIFY(!p->getMouvement(MouvEtatAccroupi));
    // Neither change is tested against the boxes: standing up into a box.
    MondeDuTest monde;
    Objet *plafond = monde.ajouter(boite(Vecteur(0, 0, 5), Vecteur(100, 100, 1)));
    p->demanderMouvement(MouvAccroupi, true);
    monde.tick(*p);
    p->demanderMouvement(MouvAccroupi, false);
    monde.tick(*p);
    QCOMPARE(p->getPosition().z, 0.0f);
    QVERIFY(chevauche(*p, *plafond));
}

void TestMouvement::accroupiPendantUnSaut()
{
    auto p = joueur(Vecteur(10, 10, 0));
    p->demanderMouvement(MouvSaut, true);
    for (int i = 0; i < 10; ++i)
        p->deplacer(nullptr, 0, terrain, terrain);
    p->demanderMouvement(MouvAccroupi, true);
    for (int i = 10; i < 42; ++i) {
        p->deplacer(nullptr, 0, terrain, terrain);
        QVERIFY(!p->getMouvement(MouvEtatAccroupi));
        QVERIFY(p->getPosition().z >= 0.0f);
    }
    QCOMPARE(p->getPosition().z, 0.0f); // tick 42: landed
    p->deplacer(nullptr, 0, terrain, terrain);
    QCOMPARE(p->getPosition().z, -2.0f);
    QVERIFY(p->getMouvement(MouvEtatAccroupi));
}

void TestMouvement::sautDepuisAccroupi()
{
    auto p = joueur(Vecteur(10, 10, 0));
    p->demanderMouvement(MouvAccroupi, true);
    p->deplacer(nullptr, 0, terrain, terrain);
    QCOMPARE(p->getPosition().z, -2.0f);
    // The jump starts at -2: its first step is already below the ground.
    p->demanderMouvement(MouvSaut, true);
    p->deplacer(nullptr, 0, terrain, terrain);
    QCOMPARE(p->getPosition().z, 0.0f);
    QVERIFY(!p->getMouvement(MouvSaut));
    QCOMPARE(p->getTempsSaut(), 0);
    // Standing up leaves the player 2 above the ground, where it stays.
    p->demanderMouvement(MouvAccroupi, false);
    for (int i = 0; i < 5; ++i) {
        p->deplacer(nullptr, 0, terrain, terrain);
        QCOMPARE(p->getPosition().z, 2.0f);
    }
    // The next jump lands on the ground.
    p->demanderMouvement(MouvSaut, true);
    int ticks = 0;
    while (p->getMouvement(MouvSaut) && ticks < 100) {
        p->deplacer(nullptr, 0, terrain, terrain);
        ++ticks;
    }
    QCOMPARE(p->getPosition().z, 0.0f);
    QVERIFY(ticks > 42);
}

QTEST_GUILESS_MAIN(TestMouvement)
#include "test_mouvement.moc"
