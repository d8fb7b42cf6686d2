// The mesh loader on a large generated file, checked face by face against
// what the generator wrote: every corner position, texture pair and normal
// must be the float that QString::toFloat gives for the number written.
#include "chargeurmesh.h"
#include "generateurmesh.h"

#include <QTemporaryDir>
#include <QtTest>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The value the loader must store for a number written by the generator.
float attendu(long long millioniemes)
{
    // The expected value goes through the decimal text of the generator's own ajouterNombre, not
    // through a division by a million, which could round to a neighbouring float and fail the bit
    // comparison.
    std::string s;
    genmesh::ajouterNombre(s, millioniemes);
    bool ok = false;
    const float v = QString::fromLatin1(s.c_str()).toFloat(&ok);
    // A text that does not parse gives NaN, whose bits match no finite float, so the face check
    // fails rather than passing on a 0.
    return ok ? v : std::nanf("");
}

// Compares bits, not values: 0 and -0 differ here although == calls them equal, and a NaN matches
// only the same NaN.
template <std::size_t N>
bool memesBits(const std::array<float, N> &a, const std::array<float, N> &b)
{
    return std::memcmp(a.data(), b.data(), sizeof(float) * N) == 0;
}

// Nine significant digits tell any two different floats apart. Each number is followed by a space,
// which is why the failure messages have none before "instead".
QByteArray texte(const float *v, int n)
{
    QByteArray r;
    for (int i = 0; i < n; ++i)
        r += QByteArray::number(double(v[i]), 'g', 9) + ' ';
    return r;
}

} // namespace

class TestGrosMesh : public QObject
{
    Q_OBJECT

private slots:
    void fichierEntier_data();
    void fichierEntier();
};

void TestGrosMesh::fichierEntier_data()
{
    QTest::addColumn<bool>("complet");
    QTest::newRow("v/vt/vn, corners p/t/n, UV map") << true;
    QTest::newRow("positions only, corners p") << false;
}

void TestGrosMesh::fichierEntier()
{
    QFETCH(bool, complet);
    const genmesh::Parametres p = genmesh::pourFaces(200000, complet);
    // The LL suffix matters: QCOMPARE wants both sides of the same type.
    QCOMPARE(p.nbFaces(), 200000LL);

    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("gros.obj"));
    QVERIFY(genmesh::ecrire(QFile::encodeName(chemin).constData(), p));

    // The flag that chose what the generator writes also tells the loader whether to expect a UV
    // map.
    const MeshLu lu = lireFichierMesh(chemin, complet);
    QCOMPARE(int(lu.resultat), int(MeshLu::Ok));
    const int nbSommets = int(p.nbSommets());
    QCOMPARE(lu.nbFaces, int(p.nbFaces()));
    QCOMPARE(lu.nbSommets, nbSommets);
    QCOMPARE(lu.nbCoordTexture, complet ? nbSommets : 0);
    QCOMPARE(lu.nbNormales, complet ? nbSommets : 0);
    QCOMPARE(lu.possedeNormales, complet);
    // The per-face arrays have one entry per face even when the file has no pairs or normals. A
    // failed QCOMPARE leaves the test here, before the loop below indexes them unchecked.
    QCOMPARE(lu.nbSommetsFace.size(), std::size_t(p.nbFaces()));
    QCOMPARE(lu.sommetsFaces.size(), std::size_t(p.nbFaces()));
    QCOMPARE(lu.coordTextureFaces.size(), std::size_t(p.nbFaces()));
    QCOMPARE(lu.normalesFaces.size(), std::size_t(p.nbFaces()));

    // What the file holds, read number by number from the generator's text.
    std::vector<std::array<float, 3>> positions(static_cast<std::size_t>(nbSommets));
    // Left empty for the positions-only file, so every read of these two must stay behind a test
    // of `complet`.
    std::vector<std::array<float, 2>> paires(complet ? positions.size() : 0);
    std::vector<std::array<float, 3>> normales(complet ? positions.size() : 0);
    for (int k = 0; k < nbSommets; ++k) {
        long long v[3];
        genmesh::position(p, k, v);
        for (int i = 0; i < 3; ++i)
            positions[std::size_t(k)][std::size_t(i)] = attendu(v[i]);
        if (!complet)
            continue;
        genmesh::paire(p, k, v);
        paires[std::size_t(k)] = {attendu(v[0]), attendu(v[1])};
        genmesh::normale(k, v);
        normales[std::size_t(k)] = {attendu(v[0]), attendu(v[1]), attendu(v[2])};
    }

    // Expected in slots the file does not fill; by memesBits, they must be positive zeros.
    const std::array<float, 3> zero3{};
    const std::array<float, 2> zero2{};
    for (long long f = 0; f < p.nbFaces(); ++f) {
        const auto i = std::size_t(f);
        // Tested with a plain if, so that a message is built only for a face that fails, not for
        // all 200,000.
        if (lu.nbSommetsFace[i] != 3)
            QFAIL(qPrintable(QStringLiteral("face %1: %2 corners").arg(f).arg(lu.nbSommetsFace[i])));
        long long coins[3];
        // The corners come as zero-based vertex numbers; one number picks the position, the pair
        // and the normal alike.
        genmesh::coinsFace(p, f, coins);
        // Each face has four corner slots. A triangle fills 0 to 2, and slot 3 must hold zeros.
        for (int k = 0; k < 4; ++k) {
            const auto &lue = lu.sommetsFaces[i][std::size_t(k)];
            const auto &voulue = k < 3 ? positions[std::size_t(coins[k])] : zero3;
            if (!memesBits(lue, voulue))
                QFAIL(qPrintable(QStringLiteral("face %1 corner %2: %3instead of %4")
                                    .arg(f).arg(k)
                                    .arg(QString::fromLatin1(texte(lue.data(), 3)),
                                         QString::fromLatin1(texte(voulue.data(), 3)))));
            // Without texture pairs all four slots must be zero, not just the last.
            const auto &paireLue = lu.coordTextureFaces[i][std::size_t(k)];
            const auto &paireVoulue = complet && k < 3 ? paires[std::size_t(coins[k])] : zero2;
            if (!memesBits(paireLue, paireVoulue))
                QFAIL(qPrintable(QStringLiteral("face %1 corner %2 texture pair: %3instead of %4")
                                    .arg(f).arg(k)
                                    .arg(QString::fromLatin1(texte(paireLue.data(), 2)),
                                         QString::fromLatin1(texte(paireVoulue.data(), 2)))));
        }
        // The loader keeps one normal per face, the one of its first corner: for corners 7, 8, 12
        // it must be that of vertex 7.
        const auto &normaleVoulue = complet ? normales[std::size_t(coins[0])] : zero3;
        if (!memesBits(lu.normalesFaces[i], normaleVoulue))
            QFAIL(qPrintable(QStringLiteral("face %1 normal: %2instead of %3")
                                .arg(f)
                                .arg(QString::fromLatin1(texte(lu.normalesFaces[i].data(), 3)),
                                     QString::fromLatin1(texte(normaleVoulue.data(), 3)))));
    }
}

// No window is opened, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestGrosMesh)
#include "test_gros_mesh.moc"
