// What a view draws of the world's objects in a frame, without OpenGL: which
// objects are listed (visible or broken), in which pass (hit ones after the
// others), at which sinking and placement, and the player in the minimap
// only.
#include "listedessin.h"
#include "meshlu.h"
#include "objet.h"

#include <QImage>
#include <QtTest>
#include <memory>
#include <vector>

Q_DECLARE_METATYPE(TypeVue)

namespace {

// An object with a one-triangle mesh and a picture, unless 'casse'.
std::unique_ptr<Objet> objet(const QString &nom, bool visible, bool touche, bool casse)
{
    auto o = std::make_unique<Objet>(visible, Vecteur(1, 2, 3), Vecteur(0, 0, 30), false, Vecteur(1, 1, 1), false,
                                     nom, QStringLiteral("m.obj"), QStringLiteral("t.png"), true, 1, 1);
    auto mesh = std::make_shared<MeshLu>();
    mesh->resultat = MeshLu::Ok;
    mesh->sommetsFaces.push_back({{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}}});
    mesh->coordTextureFaces.push_back({{{0, 0}, {1, 0}, {0, 1}, {0, 0}}});
    mesh->normalesFaces.push_back({0, 0, 1});
    mesh->nbSommetsFace.push_back(3);
    mesh->nbFaces = 1;
    o->poserMesh(mesh, Objet::nouveauNumeroLecture());
    if (!casse) {
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        o->poserTexture(image, true, false);
    }
    o->setEstTouche(touche);
    if (touche)
        o->setEnfoncement(1.5f);
    return o;
}

// A camera that makes no picture (its eye on its target): nothing is left
// out for its place, the rules alone decide.
const CameraVue sansCamera;

// The names of the listed objects, '|' between the passes.
QString noms(const ListeDessin &liste)
{
    QStringList n;
    for (std::size_t i = 0; i < liste.objets.size(); ++i) {
        if (int(i) == liste.nbOpaques)
            n << QStringLiteral("|");
        n << liste.objets[i].objet->getNomObjet() + (liste.objets[i].casse ? QStringLiteral("!") : QString());
    }
    if (int(liste.objets.size()) == liste.nbOpaques)
        n << QStringLiteral("|");
    return n.join(QLatin1Char(' '));
}

} // namespace

class TestListeDessin : public QObject
{
    Q_OBJECT

private slots:
    void regles_data();
    void regles();
    void placeEtPlacement();
    void marqueur_data();
    void marqueur();
    void listeRefaiteSansAllouer();
};

void TestListeDessin::regles_data()
{
    // Each object: visible, hit, broken.
    QTest::addColumn<QList<QList<bool>>>("objets");
    QTest::addColumn<QString>("attendu");
    using L = QList<QList<bool>>;
    QTest::newRow("visibles, dans l'ordre") << L{{true, false, false}, {true, false, false}} << "o0 o1 |";
    QTest::newRow("un caché n'est pas listé") << L{{true, false, false}, {false, false, false}} << "o0 |";
    QTest::newRow("un cassé est signalé, caché ou non")
        << L{{false, false, true}, {true, false, true}, {true, false, false}} << "o0! o1! o2 |";
    QTest::newRow("les touchés après les autres")
        << L{{true, true, false}, {true, false, false}, {true, true, false}, {true, false, false}}
        << "o1 o3 | o0 o2";
    QTest::newRow("un touché caché (enfoncé jusqu'au bout) n'est plus listé")
        << L{{false, true, false}, {true, false, false}} << "o1 |";
    QTest::newRow("aucun objet") << L{} << "|";
}

void TestListeDessin::regles()
{
    QFETCH(QList<QList<bool>>, objets);
    QFETCH(QString, attendu);
    std::vector<std::unique_ptr<Objet>> tenus;
    std::vector<const Objet *> liste;
    for (int i = 0; i < objets.size(); ++i) {
        tenus.push_back(objet(QStringLiteral("o%1").arg(i), objets[i][0], objets[i][1], objets[i][2]));
        liste.push_back(tenus.back().get());
    }
    for (const TypeVue type : {TypeVue::Principale, TypeVue::Minicarte}) {
        ListeDessin l;
        listerDessins(type, sansCamera, liste.data(), int(liste.size()), nullptr, l);
        QCOMPARE(noms(l), attendu);
        QVERIFY(!l.avecMarqueur);
    }
}

void TestListeDessin::placeEtPlacement()
{
    // Each entry keeps its place in the view's list, and its placement is
    // the object's at the sinking noted (hit objects only).
    const auto a = objet(QStringLiteral("a"), true, true, false);
    const auto b = objet(QStringLiteral("b"), true, false, false);
    const Objet *liste[] = {nullptr, a.get(), b.get()};
    ListeDessin l;
    listerDessins(TypeVue::Principale, sansCamera, liste, 3, nullptr, l);
    QCOMPARE(int(l.objets.size()), 2);
    QCOMPARE(l.objets[0].place, 2);
    QCOMPARE(l.objets[1].place, 1);
    QVERIFY(!l.objets[0].placement.enfonce);
    QVERIFY(l.objets[1].placement.enfonce);
    QCOMPARE(l.objets[1].enfoncement, 1.5f);
    QCOMPARE(l.objets[1].placement.enfoncement, 1.5);
    QCOMPARE(l.objets[1].placement.nbTours, 1);
    QCOMPARE(l.objets[1].placement.tours[0].degres, 30.0);
}

void TestListeDessin::marqueur_data()
{
    QTest::addColumn<TypeVue>("type");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("casse");
    QTest::addColumn<bool>("avecMarqueur");
    QTest::newRow("minicarte") << TypeVue::Minicarte << true << false << true;
    QTest::newRow("minicarte, joueur cassé : signalé") << TypeVue::Minicarte << true << true << true;
    QTest::newRow("minicarte, joueur caché") << TypeVue::Minicarte << false << false << false;
    QTest::newRow("vue principale : jamais") << TypeVue::Principale << true << false << false;
}

void TestListeDessin::marqueur()
{
    QFETCH(TypeVue, type);
    QFETCH(bool, visible);
    QFETCH(bool, casse);
    QFETCH(bool, avecMarqueur);
    const auto o = objet(QStringLiteral("o"), true, false, false);
    const auto joueur = objet(QStringLiteral("joueur"), visible, false, casse);
    const Objet *liste[] = {o.get()};
    ListeDessin l;
    listerDessins(type, sansCamera, liste, 1, joueur.get(), l);
    QCOMPARE(l.avecMarqueur, avecMarqueur);
    QCOMPARE(noms(l), QStringLiteral("o |"));
    if (avecMarqueur) {
        QCOMPARE(l.marqueur.objet, joueur.get());
        QCOMPARE(l.marqueur.place, 1);
        QCOMPARE(l.marqueur.casse, casse);
    }
    listerDessins(type, sansCamera, liste, 1, nullptr, l);
    QVERIFY(!l.avecMarqueur);
}

void TestListeDessin::listeRefaiteSansAllouer()
{
    // A list made again over the last one keeps its room: the same world
    // gives the same list from the same memory.
    std::vector<std::unique_ptr<Objet>> tenus;
    std::vector<const Objet *> liste;
    for (int i = 0; i < 50; ++i) {
        tenus.push_back(objet(QStringLiteral("o%1").arg(i), true, i % 3 == 0, false));
        liste.push_back(tenus.back().get());
    }
    ListeDessin l;
    listerDessins(TypeVue::Minicarte, sansCamera, liste.data(), int(liste.size()), nullptr, l);
    const ObjetDessine *memoire = l.objets.data();
    const QString avant = noms(l);
    listerDessins(TypeVue::Minicarte, sansCamera, liste.data(), int(liste.size()), nullptr, l);
    QCOMPARE(l.objets.data(), memoire);
    QCOMPARE(noms(l), avant);
}

QTEST_GUILESS_MAIN(TestListeDessin)
#include "test_listedessin.moc"
