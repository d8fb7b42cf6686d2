// The spatial index: on random worlds of thousands of objects, the player's
// movement, the shot and picking give through the grid exactly what they
// give scanning every object; and after an object moves, changes shape,
// is removed or added, the grid follows.
#include "grille.h"
#include "meshtest.h"
#include "monde.h"
#include "objet.h"
#include "personnage.h"
#include "visee.h"

#include <QImage>
#include <QRandomGenerator>
#include <QtTest>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

const float pasUnNombre = std::numeric_limits<float>::quiet_NaN();
const float infini = std::numeric_limits<float>::infinity();

void taire(QtMsgType, const QMessageLogContext &, const QString &) {}

// The weapon's log lines are kept out of the test's output.
struct Silence
{
    QtMessageHandler avant = qInstallMessageHandler(taire);
    ~Silence() { qInstallMessageHandler(avant); }
};

using meshtest::meshBoite;

// What a random world is made of.
struct Recette
{
    quint32 graine = 1;
    int nbObjets = 1000;
    float etendue = 100.0f;     // objects within 0 .. etendue in x and y
    double partNonFinis = 0.0;  // share of objects with a NaN or infinite place or box
    double partGeants = 0.0;    // share of objects hundreds of units wide
};

// A world drawn from the recipe: the projectile first (hidden), then boxes
// of every size, turned any way, with or without a collision box, a mesh, a
// picture; some hidden, some hit and sinking, some stacked, some touching
// (integer places and sizes). The same recipe gives the same world.
std::vector<std::unique_ptr<Objet>> mondeAuHasard(const Recette &r)
{
    QRandomGenerator h(r.graine);
    const auto reel = [&](double a, double b) { return float(a + (b - a) * h.generateDouble()); };
    std::vector<std::shared_ptr<MeshLu>> meshes;
    for (int i = 0; i < 6; ++i)
        meshes.push_back(meshBoite(reel(0.5, 6), reel(0.5, 6), reel(0.5, 6)));
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::gray);

    std::vector<std::unique_ptr<Objet>> objets;
    auto projectile = std::make_unique<Objet>(false, Vecteur(), Vecteur(), true, Vecteur(0.5f, 0.5f, 0.5f), false,
                                              QStringLiteral("projectile"), QString(), QString(), false, 1, 1);
    projectile->poserMesh(meshBoite(0.5f, 0.5f, 0.5f), Objet::nouveauNumeroLecture());
    projectile->poserTexture(image, true, false);
    objets.push_back(std::move(projectile));
    for (int i = 1; i < r.nbObjets; ++i) {
        const bool entier = h.bounded(4) == 0;
        Vecteur p = entier ? Vecteur(float(h.bounded(int(r.etendue))), float(h.bounded(int(r.etendue))),
                                     float(h.bounded(4)))
                           : Vecteur(reel(0, r.etendue), reel(0, r.etendue), reel(0, 12));
        Vecteur d = entier ? Vecteur(float(1 + h.bounded(4)), float(1 + h.bounded(4)), float(1 + h.bounded(4)))
                           : Vecteur(reel(0.2, 8), reel(0.2, 8), reel(0.2, 8));
        if (h.generateDouble() < r.partGeants)
            d = Vecteur(reel(200, 900), reel(1, 900), 2.0f);
        if (h.generateDouble() < r.partNonFinis) {
            const float mauvais[] = {pasUnNombre, infini, -infini};
            float &cible = (h.bounded(2) ? p : d).x;
            cible = mauvais[h.bounded(3)];
        }
        if (h.bounded(10) == 0)
            d = Vecteur(-d.x, d.y, -d.z);  // a box given from its far corner
        const Vecteur orientation = h.bounded(3) == 0 ? Vecteur() : Vecteur(reel(-30, 30), reel(-30, 30), reel(0, 360));
        auto o = std::make_unique<Objet>(h.bounded(10) != 0, p, orientation, h.bounded(5) != 0, d, h.bounded(6) == 0,
                                         QStringLiteral("objet %1").arg(i), QString(), QString(), true, 1, 1);
        if (h.bounded(10) != 0)
            o->poserMesh(meshes[std::size_t(h.bounded(int(meshes.size())))], Objet::nouveauNumeroLecture());
        if (h.bounded(10) != 0)
            o->poserTexture(image, true, false);
        if (h.bounded(20) == 0) {
            o->setEstTouche(true);
            o->setEnfoncement(reel(0, 20));
        }
        objets.push_back(std::move(o));
    }
    return objets;
}

std::vector<Objet *> listeDe(const std::vector<std::unique_ptr<Objet>> &objets)
{
    std::vector<Objet *> l;
    for (const auto &o : objets)
        l.push_back(o.get());
    return l;
}

std::unique_ptr<Personnage> joueurEn(Vecteur position, float vitesse)
{
    return std::make_unique<Personnage>(true, position, position + Vecteur(2, 1, 5), Vecteur(), true,
                                        Vecteur(2, 2, 6), false, vitesse, 1.0f, QString(), QString(), false);
}

// Everything the tick changes of the player, bit for bit.
void comparerJoueurs(const Personnage &a, const Personnage &b, int tick)
{
    const QByteArray ou = "tick " + QByteArray::number(tick);
    QVERIFY2(memeVecteur(a.getPosition(), b.getPosition()), ou);
    QVERIFY2(memeVecteur(a.getCibleCamera(), b.getCibleCamera()), ou);
    QVERIFY2(a.isSurObjet() == b.isSurObjet(), ou);
    QVERIFY2(a.getTempsSaut() == b.getTempsSaut(), ou);
    QVERIFY2(a.isTirEnCours() == b.isTirEnCours(), ou);
    QVERIFY2(a.getCompteurTir() == b.getCompteurTir(), ou);
    QVERIFY2(a.getMunitions() == b.getMunitions(), ou);
}

// The inputs of one tick, drawn at random: walking keys, a jump now and
// then, a turn of the view.
void entreesAuHasard(QRandomGenerator &h, Personnage &a, Personnage &b)
{
    const bool avant = h.bounded(4) != 0, gauche = h.bounded(5) == 0, droite = h.bounded(5) == 0,
               arriere = h.bounded(8) == 0, saut = h.bounded(15) == 0, accroupi = h.bounded(30) == 0;
    const int dx = h.bounded(41) - 20, dy = h.bounded(11) - 5;
    for (Personnage *p : {&a, &b}) {
        p->demanderMouvement(MouvAvant, avant);
        p->demanderMouvement(MouvGauche, gauche);
        p->demanderMouvement(MouvDroite, droite);
        p->demanderMouvement(MouvArriere, arriere);
        p->demanderMouvement(MouvAccroupi, accroupi);
        if (saut)
            p->demanderMouvement(MouvSaut, true);
        p->tournerVue(dx, dy);
    }
}

} // namespace

Q_DECLARE_METATYPE(Recette)

class TestGrille : public QObject
{
    Q_OBJECT

private slots:
    void mondes_data();
    void mouvement_data() { mondes_data(); }
    void mouvement();
    void tir_data() { mondes_data(); }
    void tir();
    void visee_data() { mondes_data(); }
    void visee();
    void changements_data();
    void changements();
    void mondeSuitSesObjets();
};

void TestGrille::mondes_data()
{
    QTest::addColumn<Recette>("recette");
    QTest::newRow("dense, 3000 objets sur 60 x 60") << Recette{1, 3000, 60.0f, 0.0, 0.0};
    QTest::newRow("ville, 5000 objets sur 1000 x 1000") << Recette{2, 5000, 1000.0f, 0.0, 0.0};
    QTest::newRow("tassé, 2000 objets sur 8 x 8") << Recette{3, 2000, 8.0f, 0.0, 0.0};
    QTest::newRow("géants et non-finis, 3000 objets") << Recette{4, 3000, 120.0f, 0.02, 0.01};
    QTest::newRow("un seul objet, le projectile") << Recette{5, 1, 50.0f, 0.0, 0.0};
}

// Two players walk the same world with the same inputs, one scanning every
// object, the other through the grid: they go exactly the same way.
void TestGrille::mouvement()
{
    QFETCH(Recette, recette);
    const auto objets = mondeAuHasard(recette);
    std::vector<Objet *> liste = listeDe(objets);
    const int terrain = int(recette.etendue / 4) + 1;
    QRandomGenerator h(recette.graine * 7 + 1);
    GrilleObjets grille;
    int blocages = 0;
    for (int essai = 0; essai < 8; ++essai) {
        const Vecteur depart(float(h.bounded(recette.etendue)), float(h.bounded(recette.etendue)), 0.0f);
        const float vitesse = float(0.3 + 2.0 * h.generateDouble());
        auto lineaire = joueurEn(depart, vitesse);
        auto indexe = joueurEn(depart, vitesse);
        for (int tick = 0; tick < 300; ++tick) {
            entreesAuHasard(h, *lineaire, *indexe);
            const Vecteur avant = lineaire->getPosition();
            lineaire->deplacer(liste.data(), int(liste.size()), terrain, terrain);
            indexe->deplacer(liste.data(), int(liste.size()), terrain, terrain, &grille);
            comparerJoueurs(*lineaire, *indexe, tick);
            if (QTest::currentTestFailed())
                return;
            if (lineaire->getEntree().avant && memeVecteur(avant, lineaire->getPosition()))
                ++blocages;
        }
    }
    if (recette.nbObjets > 1)
        QVERIFY(blocages > 0);  // the walks did run into boxes
}

// Two copies of one world, each shot at by its own player with the same
// inputs, one scanning every object, the other through the grid: the same
// objects are hit at the same ticks.
void TestGrille::tir()
{
    QFETCH(Recette, recette);
    Silence silence;
    const auto objetsA = mondeAuHasard(recette);
    const auto objetsB = mondeAuHasard(recette);
    std::vector<Objet *> listeA = listeDe(objetsA), listeB = listeDe(objetsB);
    const int terrain = int(recette.etendue / 4) + 1;
    QRandomGenerator h(recette.graine * 13 + 5);
    GrilleObjets grille;
    int touches = 0;
    for (int essai = 0; essai < 3; ++essai) {
        const Vecteur depart(float(h.bounded(recette.etendue)), float(h.bounded(recette.etendue)), 0.0f);
        auto lineaire = joueurEn(depart, 0.5f);
        auto indexe = joueurEn(depart, 0.5f);
        lineaire->setBoutonDroit(true);
        indexe->setBoutonDroit(true);
        for (int tick = 0; tick < 1100; ++tick) {
            if (tick % 40 == 0)
                entreesAuHasard(h, *lineaire, *indexe);
            lineaire->deplacer(listeA.data(), int(listeA.size()), terrain, terrain);
            lineaire->gererArme(listeA.data(), int(listeA.size()));
            indexe->deplacer(listeB.data(), int(listeB.size()), terrain, terrain, &grille);
            indexe->gererArme(listeB.data(), int(listeB.size()), &grille);
            comparerJoueurs(*lineaire, *indexe, tick);
            if (QTest::currentTestFailed())
                return;
            QVERIFY(memeVecteur(listeA[0]->getPosition(), listeB[0]->getPosition()));
        }
        for (std::size_t i = 0; i < listeA.size(); ++i) {
            QCOMPARE(listeB[i]->getEstTouche(), listeA[i]->getEstTouche());
            QCOMPARE(listeB[i]->getPossedeCollisionBox(), listeA[i]->getPossedeCollisionBox());
            touches += listeA[i]->getEstTouche() ? 1 : 0;
        }
    }
    if (recette.nbObjets > 100)
        QVERIFY(touches > 0);  // the shots did hit
}

// Rays of every kind (level, vertical, along an axis, from inside the world
// or far outside) meet the same object in play and in edit mode, whether the
// grid or every object is asked.
void TestGrille::visee()
{
    QFETCH(Recette, recette);
    const auto objets = mondeAuHasard(recette);
    std::vector<Objet *> liste = listeDe(objets);
    liste[0]->setIsVisible(true);  // a shot in flight
    liste[0]->setPosition(Vecteur(recette.etendue / 2, recette.etendue / 2, 3));
    QRandomGenerator h(recette.graine * 31 + 3);
    const auto reel = [&](double a, double b) { return float(a + (b - a) * h.generateDouble()); };
    GrilleObjets grille;
    int rencontres = 0;
    for (int r = 0; r < 250; ++r) {
        const float e = recette.etendue;
        Rayon rayon;
        rayon.origine = r % 5 == 0 ? Vecteur(reel(-2 * e, 3 * e), reel(-2 * e, 3 * e), reel(0, 50))
                                   : Vecteur(reel(0, e), reel(0, e), reel(0, 15));
        switch (r % 6) {
        case 0: rayon.direction = Vecteur(0, 0, -1); break;
        case 1: rayon.direction = Vecteur(h.bounded(2) ? 1.0f : -1.0f, 0, reel(-0.2, 0.2)); break;
        case 2: rayon.direction = Vecteur(0, h.bounded(2) ? 1.0f : -1.0f, reel(-0.2, 0.2)); break;
        case 3: {
            // At an object, a little above its place.
            const Vecteur cible = liste[std::size_t(h.bounded(int(liste.size())))]->getPosition();
            rayon.direction = cible + Vecteur(reel(0, 1), reel(0, 1), reel(0, 1)) - rayon.origine;
            break;
        }
        default: rayon.direction = Vecteur(reel(-1, 1), reel(-1, 1), reel(-0.6, 0.2)); break;
        }
        for (ModeVisee mode : {ModeVisee::Dessine, ModeVisee::Edition}) {
            const int attendu = objetSousRayon(liste.data(), int(liste.size()), rayon, mode);
            QCOMPARE(objetSousRayon(liste.data(), int(liste.size()), rayon, mode, &grille), attendu);
            rencontres += attendu >= 0 ? 1 : 0;
        }
    }
    if (recette.nbObjets > 100)
        QVERIFY(rencontres > 50);  // the rays did meet objects
}

using Changement = std::function<void(std::vector<std::unique_ptr<Objet>> &objets, std::vector<Objet *> &liste)>;
Q_DECLARE_METATYPE(Changement)

void TestGrille::changements_data()
{
    QTest::addColumn<Changement>("changement");
    // Whether the grid follows the change object by object (not sorted again).
    QTest::addColumn<bool>("parObjet");
    // Each change takes objects of the random world across it, onto the
    // probes' ground (see changements).
    const auto deplacer = [](int n) {
        return Changement([n](std::vector<std::unique_ptr<Objet>> &, std::vector<Objet *> &liste) {
            for (int i = 1; i <= n; ++i) {
                FicheObjet f = liste[std::size_t(i * 7)]->getFiche();
                f.position = Vecteur(float(10 + i % 50), float(20 + i / 50), 0.0f);
                liste[std::size_t(i * 7)]->poserFiche(f);
            }
        });
    };
    QTest::newRow("un objet déplacé (fiche)") << deplacer(1) << true;
    QTest::newRow("vingt objets déplacés (fiche)") << deplacer(20) << true;
    QTest::newRow("trois cents objets déplacés (fiche)") << deplacer(300) << false;
    QTest::newRow("un objet posé ailleurs") << Changement([](auto &, std::vector<Objet *> &liste) {
        liste[5]->setPosition(Vecteur(30, 30, 0));
    }) << true;
    QTest::newRow("un objet tourné, d'un autre mesh") << Changement([](auto &, std::vector<Objet *> &liste) {
        FicheObjet f = liste[9]->getFiche();
        f.position = Vecteur(25, 25, 0);
        f.orientation = Vecteur(0, 0, 35);
        liste[9]->poserFiche(f);
        liste[9]->poserMesh(meshBoite(40, 1, 3), Objet::nouveauNumeroLecture());
    }) << true;
    QTest::newRow("un objet retiré de la liste") << Changement([](auto &, std::vector<Objet *> &liste) {
        liste.erase(liste.begin() + 3);
    }) << false;
    QTest::newRow("un objet détruit, un autre à sa place") << Changement([](auto &objets, std::vector<Objet *> &liste) {
        FicheObjet f = objets[4]->getFiche();
        f.position = Vecteur(30, 22, 0);
        f.diagCollisionBox = Vecteur(6, 6, 6);
        f.possedeCollisionBox = true;
        objets[4].reset();
        objets[4] = std::make_unique<Objet>(f);
        liste[4] = objets[4].get();
    }) << false;
    QTest::newRow("un objet ajouté au milieu") << Changement([](auto &objets, std::vector<Objet *> &liste) {
        auto o = std::make_unique<Objet>(true, Vecteur(28, 28, 0), Vecteur(), true, Vecteur(5, 5, 5), false,
                                         QStringLiteral("nouveau"), QString(), QString(), false, 1, 1);
        o->poserMesh(meshBoite(5, 5, 5), Objet::nouveauNumeroLecture());
        liste.insert(liste.begin() + 2, o.get());
        objets.push_back(std::move(o));
    }) << false;
}

// A world the grid has sorted, then changed: the probes (boxes and rays over
// the ground the objects were taken to) give the same answers through the
// grid as over every object, and the grid was not sorted again from
// scratch for a few changes.
void TestGrille::changements()
{
    QFETCH(Changement, changement);
    QFETCH(bool, parObjet);
    auto objets = mondeAuHasard(Recette{11, 3000, 400.0f, 0.0, 0.0});
    std::vector<Objet *> liste = listeDe(objets);
    GrilleObjets grille;
    const auto sonder = [&] {
        grille.suivre(liste.data(), int(liste.size()));
        for (int x = 0; x < 70; x += 3) {
            for (int y = 14; y < 40; y += 4) {
                const Vecteur p(float(x), float(y), 0.5f), taille(2, 2, 6);
                auto essai = [&](int i) {
                    return liste[std::size_t(i)]->getPossedeCollisionBox() &&
                           Personnage::collisionBoites(p, taille, liste[std::size_t(i)]->getPosition(),
                                                       liste[std::size_t(i)]->getDiagCollisionBox());
                };
                QCOMPARE(premierCandidatBoite(&grille, int(liste.size()), p, taille, essai),
                         premierCandidatBoite(nullptr, int(liste.size()), p, taille, essai));
                const Rayon rayon{Vecteur(float(x), float(y), 40.0f), Vecteur(0.3f, 0.1f, -1.0f)};
                QCOMPARE(objetSousRayon(liste.data(), int(liste.size()), rayon, ModeVisee::Edition, &grille),
                         objetSousRayon(liste.data(), int(liste.size()), rayon, ModeVisee::Edition));
            }
        }
    };
    sonder();
    const int avant = grille.nbReconstructions();
    changement(objets, liste);
    sonder();
    if (parObjet)
        QCOMPARE(grille.nbReconstructions(), avant);
}

// The world keeps one grid that its scans share; a world read again (its
// objects replaced) is followed at the next scan.
void TestGrille::mondeSuitSesObjets()
{
    Monde monde;
    for (auto &o : mondeAuHasard(Recette{21, 800, 80.0f, 0.0, 0.0}))
        monde.objets.push_back(std::move(o));
    const Vecteur origine(40, 40, 60), bas(0.05f, 0.02f, -1);
    const auto lineaire = [&] {
        const std::vector<Objet *> l = monde.liste();
        return objetSousRayon(l.data(), int(l.size()), Rayon{origine, bas}, ModeVisee::Edition);
    };
    QCOMPARE(objetSousRayon(monde, origine, bas, ModeVisee::Edition), lineaire());
    // An object put right under the ray, high up: it is met first.
    auto haut = std::make_unique<Objet>(true, Vecteur(39, 39, 50), Vecteur(), true, Vecteur(4, 4, 4), false,
                                        QStringLiteral("haut"), QString(), QString(), false, 1, 1);
    monde.objets.push_back(std::move(haut));
    QCOMPARE(objetSousRayon(monde, origine, bas, ModeVisee::Edition), monde.nbObjets() - 1);
    // Moved away: no longer met.
    FicheObjet f = monde.objets.back()->getFiche();
    f.position = Vecteur(0, 0, 50);
    monde.objets.back()->poserFiche(f);
    QCOMPARE(objetSousRayon(monde, origine, bas, ModeVisee::Edition), lineaire());
    QVERIFY(lineaire() != monde.nbObjets() - 1);
    // Another world in its place.
    Monde autre;
    for (auto &o : mondeAuHasard(Recette{22, 500, 80.0f, 0.0, 0.0}))
        autre.objets.push_back(std::move(o));
    monde = std::move(autre);
    QCOMPARE(objetSousRayon(monde, origine, bas, ModeVisee::Edition), lineaire());
}

QTEST_GUILESS_MAIN(TestGrille)
#include "test_grille.moc"
