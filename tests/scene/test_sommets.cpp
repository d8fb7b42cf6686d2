// The arrays of an object's triangles, without OpenGL: which faces become
// triangles (triangles, quads as two, nothing else, never past the mesh's
// arrays), their corners' texture coordinates (the mesh's, or the picture
// repeated), the corners shared between a triangle and the next, and the
// indices in the faces' order.
#include "meshlu.h"
#include "objet.h"
#include "sommets.h"

#include <QImage>
#include <QtTest>
#include <memory>

namespace {

using Coins = std::array<std::array<float, 3>, 4>;

// An object whose mesh has the given faces (corners, number of corners),
// the normal of each (0, 0, face number + 1).
std::unique_ptr<Objet> objet(const std::vector<std::pair<Coins, int>> &faces, bool uv, int repetX = 1,
                             int repetY = 1, int nbFacesDites = -1)
{
    auto o = std::make_unique<Objet>(true, Vecteur(), Vecteur(), false, Vecteur(1, 1, 1), false, QStringLiteral("o"),
                                     QStringLiteral("m.obj"), QStringLiteral("t.png"), uv, repetX, repetY);
    auto mesh = std::make_shared<MeshLu>();
    mesh->resultat = MeshLu::Ok;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        mesh->sommetsFaces.push_back(faces[i].first);
        mesh->coordTextureFaces.push_back({{{0.5f, 0.5f}, {0.25f, 0}, {0, 0.25f}, {1, 1}}});
        mesh->normalesFaces.push_back({0, 0, float(i + 1)});
        mesh->nbSommetsFace.push_back(faces[i].second);
    }
    mesh->nbFaces = nbFacesDites >= 0 ? nbFacesDites : int(faces.size());
    o->poserMesh(mesh, Objet::nouveauNumeroLecture());
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    o->poserTexture(image, true, false);
    return o;
}

const Coins carre = {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}};
const Coins triangle = {{{0, 0, 2}, {1, 0, 2}, {0, 1, 2}, {9, 9, 9}}};

// The corners in the order the indices give them: "x,y,z s,t n" each.
QStringList coins(const SommetsDessin &s)
{
    QStringList l;
    for (int i = 0; i < s.nbIndices; ++i) {
        const SommetGL &v = s.sommets.get()[s.indices.get()[i]];
        l << QStringLiteral("%1,%2,%3 %4,%5 %6").arg(v.x).arg(v.y).arg(v.z).arg(v.s).arg(v.t).arg(v.nz);
    }
    return l;
}

} // namespace

class TestSommets : public QObject
{
    Q_OBJECT

private slots:
    void facesDessinees_data();
    void facesDessinees();
    void coordonnees();
    void coinsPartages();
};

void TestSommets::facesDessinees_data()
{
    QTest::addColumn<int>("nbCoins");
    QTest::addColumn<int>("nbFacesDites");
    QTest::addColumn<int>("nbIndices");
    QTest::newRow("un triangle") << 3 << -1 << 3;
    QTest::newRow("un quad : deux triangles") << 4 << -1 << 6;
    QTest::newRow("deux coins : rien") << 2 << -1 << 0;
    QTest::newRow("cinq coins : rien") << 5 << -1 << 0;
    QTest::newRow("plus de faces dites que lues") << 4 << 7 << 6;
    QTest::newRow("aucune face dite") << 4 << 0 << 0;
}

void TestSommets::facesDessinees()
{
    QFETCH(int, nbCoins);
    QFETCH(int, nbFacesDites);
    QFETCH(int, nbIndices);
    const auto o = objet({{carre, nbCoins}}, true, 1, 1, nbFacesDites);
    const std::shared_ptr<const SommetsDessin> s = creerSommets(*o);
    QVERIFY(s);
    QCOMPARE(s->nbIndices, nbIndices);
    long long envoyes = 0;
    parcourirTriangles(*o, [&](const SommetGL (&)[3]) { envoyes += 3; });
    QCOMPARE(envoyes, (long long)nbIndices);
}

void TestSommets::coordonnees()
{
    // With texture coordinates, the mesh's; without, the picture repeated
    // (repeatTextX, repeatTextY) times across the face; the face's normal
    // on every corner.
    const auto avecUv = objet({{triangle, 3}}, true);
    QCOMPARE(coins(*creerSommets(*avecUv)),
             QStringList({"0,0,2 0.5,0.5 1", "1,0,2 0.25,0 1", "0,1,2 0,0.25 1"}));
    const auto repete = objet({{carre, 4}}, false, 3, 2);
    QCOMPARE(coins(*creerSommets(*repete)), QStringList({"0,0,0 0,0 1", "1,0,0 3,0 1", "1,1,0 3,2 1", "0,0,0 0,0 1",
                                                         "1,1,0 3,2 1", "0,1,0 0,2 1"}));
}

void TestSommets::coinsPartages()
{
    // A quad's two triangles share two corners: four vertices for six
    // indices; a triangle of another face shares none (its normal differs).
    const auto o = objet({{carre, 4}, {carre, 3}}, false);
    const std::shared_ptr<const SommetsDessin> s = creerSommets(*o);
    QCOMPARE(s->nbIndices, 9);
    QCOMPARE(s->nbSommets, 7);
    const unsigned int *i = s->indices.get();
    QCOMPARE(QList<unsigned int>({i[0], i[1], i[2], i[3], i[4], i[5]}), QList<unsigned int>({0, 1, 2, 0, 2, 3}));
    QVERIFY(s->groupes.empty());
}

QTEST_GUILESS_MAIN(TestSommets)
#include "test_sommets.moc"
