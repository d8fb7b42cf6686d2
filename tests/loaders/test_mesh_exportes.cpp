// Mesh files written the way modelling tools write them: relative indices,
// several objects each with its data lines and then its faces, a space
// after every corner with Windows line ends, faces of five and six corners,
// and the o, g, s, usemtl and mtllib lines around them. Each loads through
// the object, with the counts and a few corners checked.

#include "capturejournal.h"
#include "lectures.h"
#include "objet.h"
#include "outils.h"

#include <QtTest>

#include <array>

using Entiers = QVector<int>;

namespace {

// One corner of one stored face: its position and texture pair.
struct CoinAttendu
{
    int face;
    int coin;
    std::array<float, 3> position;
    std::array<float, 2> paire;
};
using CoinsAttendus = QVector<CoinAttendu>;

// The normal of one stored face.
struct NormaleAttendue
{
    int face;
    std::array<float, 3> normale;
};
using NormalesAttendues = QVector<NormaleAttendue>;

QString ecrireTrois(const std::array<float, 3> &v)
{
    return QStringLiteral("(%1, %2, %3)").arg(v[0]).arg(v[1]).arg(v[2]);
}

QString ecrireDeux(const std::array<float, 2> &v)
{
    return QStringLiteral("(%1, %2)").arg(v[0]).arg(v[1]);
}

template <std::size_t N>
bool proches(const std::array<float, N> &a, const std::array<float, N> &b)
{
    for (std::size_t k = 0; k < N; ++k)
        if (!qFuzzyCompare(1.0f + a[k], 1.0f + b[k]))
            return false;
    return true;
}

} // namespace

Q_DECLARE_METATYPE(CoinsAttendus)
Q_DECLARE_METATYPE(NormalesAttendues)

class TestMeshExportes : public QObject
{
    Q_OBJECT

private slots:
    void chargement_data();
    void chargement();
};

void TestMeshExportes::chargement_data()
{
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<Entiers>("compteurs");  // nbFaces, nbSommets, nbCoordTexture, nbNormales
    QTest::addColumn<Entiers>("nbSommetsFace");
    QTest::addColumn<CoinsAttendus>("coins");
    QTest::addColumn<NormalesAttendues>("normales");

    // Every corner and normal named backwards from the lines above; the
    // panel's -4 is the sixth vertex, not the first.
    QTest::newRow("indices relatifs")
        << QStringLiteral("relatifs.obj") << Entiers{6, 9, 9, 6} << Entiers{4, 3, 3, 3, 3, 4}
        << CoinsAttendus{{0, 0, {0, 0, 0}, {0, 0}},       {0, 1, {0, 2, 0}, {0, 1}},
                         {0, 3, {2, 0, 0}, {1, 0}},       {4, 0, {0, 2, 0}, {0, 1}},
                         {4, 2, {1, 1, 2}, {0.5f, 0.5f}}, {5, 0, {5, 0, 0}, {0, 0}},
                         {5, 3, {5, 0, 1}, {0, 1}}}
        << NormalesAttendues{{0, {0, 0, -1}}, {4, {-0.894427f, 0, 0.447214f}}, {5, {0, -1, 0}}};
    // The second object's faces come after the first one's faces and its
    // own data lines; the third one counts back from what is read so far.
    QTest::newRow("plusieurs objets, donnees apres les faces")
        << QStringLiteral("plusieurs_objets.obj") << Entiers{4, 10, 10, 4} << Entiers{4, 3, 3, 3}
        << CoinsAttendus{{0, 2, {2, 2, 0}, {4, 4}},      {1, 0, {0, 0, 3}, {0, 0}},
                         {1, 2, {0.5f, 0, 4}, {0.5f, 1}}, {2, 0, {0.5f, 0, 4}, {0.5f, 1}},
                         {3, 0, {3, 3, 2}, {0.25f, 0.25f}}, {3, 1, {3.5f, 3, 2.25f}, {0.75f, 0.5f}},
                         {3, 2, {3, 3, 2.5f}, {0.25f, 0.75f}}}
        << NormalesAttendues{{0, {0, 0, 1}}, {2, {0, -1, 0}}, {3, {0, -1, 0.125f}}};
    // The blanks after the last corner are not corners, CR LF or not.
    QTest::newRow("espace apres chaque coin, CRLF")
        << QStringLiteral("espaces_finaux.obj") << Entiers{3, 4, 4, 1} << Entiers{4, 3, 4}
        << CoinsAttendus{{0, 3, {0, 1, 0}, {0, 1}}, {1, 2, {0, 1, 0}, {0, 1}}, {2, 0, {0, 1, 0}, {0, 1}},
                         {2, 3, {0, 0, 0}, {0, 0}}}
        << NormalesAttendues{{1, {0, 0, 1}}, {2, {0, 0, 1}}};
    // Five corners: (0 1 2 3) and (0 3 4); six: (0 1 2 3) and (0 3 4 5).
    QTest::newRow("pentagone et hexagone")
        << QStringLiteral("polygones.obj") << Entiers{4, 11, 11, 2} << Entiers{4, 3, 4, 4}
        << CoinsAttendus{{0, 0, {0, 1, 0}, {0.5f, 1}},
                         {0, 3, {0.587785f, -0.809017f, 0}, {0.793893f, 0.095492f}},
                         {1, 0, {0, 1, 0}, {0.5f, 1}},
                         {1, 1, {0.587785f, -0.809017f, 0}, {0.793893f, 0.095492f}},
                         {1, 2, {0.951057f, 0.309017f, 0}, {0.975528f, 0.654508f}},
                         {1, 3, {0, 0, 0}, {0, 0}},
                         {2, 0, {4, 0, 0}, {1, 0.5f}},
                         {3, 0, {4, 0, 0}, {1, 0.5f}},
                         {3, 1, {2, 0, 0}, {0, 0.5f}},
                         {3, 3, {3.5f, -0.866025f, 0}, {0.75f, 0.066987f}}}
        << NormalesAttendues{{1, {0, 0, 1}}, {3, {0, 0, 1}}};
}

void TestMeshExportes::chargement()
{
    QFETCH(QString, fichier);
    QFETCH(Entiers, compteurs);
    QFETCH(Entiers, nbSommetsFace);
    QFETCH(CoinsAttendus, coins);
    QFETCH(NormalesAttendues, normales);

    const QString chemin = outils::fixture(QStringLiteral("mesh/exportes/") + fichier);
    CaptureJournal capture;
    Objet o(true, Vecteur(), Vecteur(), false, Vecteur(1, 1, 1), false, QStringLiteral("export"), chemin,
            QStringLiteral("absente.png"), true, 1, 1);
    chargerFichiers(o);

    QCOMPARE(capture.lignes().value(0), QStringLiteral("+ Chargement fichier \"%1\"  : OK ").arg(chemin));
    QVERIFY(o.getMeshCharge());
    QCOMPARE(Entiers({o.getNbFaces(), o.getNbSommets(), o.getNbCoordTexture(), o.getNbNormales()}), compteurs);
    QCOMPARE(Entiers(o.getNbSommetsFace().begin(), o.getNbSommetsFace().end()), nbSommetsFace);
    QCOMPARE(int(o.getSommetsFaces().size()), o.getNbFaces());

    for (const CoinAttendu &c : coins) {
        const auto f = static_cast<std::size_t>(c.face);
        const auto k = static_cast<std::size_t>(c.coin);
        const std::array<float, 3> position = o.getSommetsFaces().at(f)[k];
        const std::array<float, 2> paire = o.getCoordTextureFaces().at(f)[k];
        QVERIFY2(proches(position, c.position),
                 qPrintable(QStringLiteral("face %1 coin %2: %3").arg(c.face).arg(c.coin).arg(ecrireTrois(position))));
        QVERIFY2(proches(paire, c.paire),
                 qPrintable(QStringLiteral("face %1 coin %2: %3").arg(c.face).arg(c.coin).arg(ecrireDeux(paire))));
    }
    for (const NormaleAttendue &n : normales) {
        const NormaleFace normale = o.getNormalesFaces().at(static_cast<std::size_t>(n.face));
        QVERIFY2(proches(normale, n.normale),
                 qPrintable(QStringLiteral("face %1: %2").arg(n.face).arg(ecrireTrois(normale))));
    }
}

QTEST_GUILESS_MAIN(TestMeshExportes)
#include "test_mesh_exportes.moc"
