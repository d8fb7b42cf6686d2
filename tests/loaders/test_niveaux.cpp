// A heavy mesh gets simplified versions when it is read: each made of the
// reading's own corners, fewer triangles than the one before, its error
// growing, every material run kept in order, all of them within half the
// bytes of the mesh's arrays; a light mesh (every mesh of the sample world)
// gets none; a reload that keeps a reading keeps its versions.
#include "chargeurmesh.h"
#include "generateurmesh.h"
#include "lectures.h"
#include "niveauxmesh.h"
#include "objet.h"
#include "outils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <cmath>
#include <memory>
#include <string>

Q_DECLARE_METATYPE(genmesh::Sphere)

namespace {

// A plain sphere (no relief) of radius 1, so that how far a version strays
// from it is known.
genmesh::Sphere sphere(int colonnes, int rangees, int materiaux)
{
    genmesh::Sphere s;
    s.colonnes = colonnes;
    s.rangees = rangees;
    s.materiaux = materiaux;
    s.relief = 0;
    return s;
}

MeshLu lire(const std::string &texte, bool uv)
{
    return analyserMesh(texte.data(), texte.size(), uv);
}

// Distance from a point to the sphere's centre, in units.
double rayonDe(const genmesh::Sphere &s, const std::array<float, 3> &p)
{
    const double c = static_cast<double>(s.rayon) / 1e6;
    return std::sqrt((p[0] - c) * (p[0] - c) + (p[1] - c) * (p[1] - c) + (p[2] - c) * (p[2] - c));
}

// How deep inside the sphere the middles of the triangles go, at most.
double ecartSphere(const genmesh::Sphere &s, const MeshLu &lu, const std::vector<std::uint32_t> &coins)
{
    double ecart = 0.0;
    for (std::size_t t = 0; t + 2 < coins.size(); t += 3) {
        std::array<float, 3> milieu{};
        for (std::size_t i = 0; i < 3; ++i) {
            const std::uint32_t c = coins[t + i];
            const auto &p = lu.sommetsFaces[c / 4][c % 4];
            for (std::size_t a = 0; a < 3; ++a)
                milieu[a] += p[a] / 3.0f;
        }
        ecart = std::max(ecart, 1.0 - rayonDe(s, milieu));
    }
    return ecart;
}

} // namespace

class TestNiveaux : public QObject
{
    Q_OBJECT

private slots:
    void versions_data();
    void versions();
    void memesVersionsEnParties();
    void mondeExempleSansVersions();
    void legerSansVersions();
    void relectureGardeLesVersions();
};

void TestNiveaux::versions_data()
{
    QTest::addColumn<genmesh::Sphere>("forme");
    QTest::addColumn<bool>("uv");

    QTest::newRow("deux matériaux, UV") << sphere(256, 128, 2) << true;
    QTest::newRow("trois matériaux, sans UV") << sphere(200, 130, 3) << false;
    QTest::newRow("sans matériau") << sphere(256, 100, 0) << true;
    // Large enough to be simplified in pieces first (see trianglesParMorceauMin).
    QTest::newRow("en morceaux") << sphere(512, 200, 0) << true;
}

void TestNiveaux::versions()
{
    QFETCH(genmesh::Sphere, forme);
    QFETCH(bool, uv);
    QVERIFY(forme.nbFaces() > static_cast<long long>(niveauxmesh::seuilTriangles));
    const MeshLu lu = lire(genmesh::texteSphere(forme), uv);
    QCOMPARE(lu.resultat, MeshLu::Ok);
    QCOMPARE(static_cast<long long>(niveauxmesh::nbTriangles(lu)), forme.nbFaces());
    QCOMPARE(lu.plagesMateriaux.size(), std::size_t(forme.materiaux));
    QVERIFY(lu.niveaux.size() >= 4);

    // Faces of each run, as read.
    const auto debutPlage = [&](std::size_t r) { return std::size_t(lu.plagesMateriaux[r].premiereFace); };
    const auto finPlage = [&](std::size_t r) {
        return r + 1 < lu.plagesMateriaux.size() ? debutPlage(r + 1) : std::size_t(lu.nbFaces);
    };

    std::vector<std::uint32_t> tous;
    for (std::uint32_t f = 0; f < std::uint32_t(lu.nbFaces); ++f)
        tous.insert(tous.end(), {4 * f, 4 * f + 1, 4 * f + 2});
    const double ecartMesh = ecartSphere(forme, lu, tous);
    std::size_t precedent = niveauxmesh::nbTriangles(lu);
    float erreurPrecedente = 0.0f;
    for (std::size_t k = 0; k < lu.niveaux.size(); ++k) {
        const NiveauMesh &n = lu.niveaux[k];
        const QByteArray quel = "version " + QByteArray::number(qulonglong(k + 1));
        QVERIFY2(n.coins.size() % 3 == 0, quel);
        QVERIFY2(n.nbTriangles() > 0 && n.nbTriangles() < precedent, quel);
        QVERIFY2(std::isfinite(n.erreur) && n.erreur >= erreurPrecedente, quel);
        precedent = n.nbTriangles();
        erreurPrecedente = n.erreur;

        // Every run there, in order, each with triangles of its own faces;
        // every corner one of a face drawn.
        QCOMPARE(n.premiersTriangles.size(), lu.plagesMateriaux.size());
        for (std::size_t r = 0; r < n.premiersTriangles.size(); ++r) {
            const std::size_t fin = r + 1 < n.premiersTriangles.size() ? n.premiersTriangles[r + 1] : n.nbTriangles();
            QVERIFY2(n.premiersTriangles[r] < fin, quel);
            for (std::size_t c = 3 * n.premiersTriangles[r]; c < 3 * fin; ++c) {
                const std::size_t face = n.coins[c] / 4;
                QVERIFY2(face >= debutPlage(r) && face < finPlage(r), quel);
            }
        }
        if (n.premiersTriangles.empty())
            QCOMPARE(lu.plagesMateriaux.size(), std::size_t(0));
        for (std::uint32_t c : n.coins) {
            QVERIFY2(c / 4 < lu.sommetsFaces.size(), quel);
            QVERIFY2(int(c % 4) < lu.nbSommetsFace[c / 4], quel);
        }

        // The error tells how far the version strays from the sphere, as
        // the simplifier measures it (over the surface, not at its worst
        // point): its corners are on the sphere, the middles of its
        // triangles inside, by about its error more than the mesh's own
        // (within a thousandth of the radius).
        const double ecart = ecartSphere(forme, lu, n.coins);
        QVERIFY2(ecart <= 4.0 * n.erreur + ecartMesh + 0.001,
                 quel + " : écart " + QByteArray::number(ecart) + ", erreur " + QByteArray::number(double(n.erreur)));
    }
    QVERIFY(erreurPrecedente > 0.0f);
    QVERIFY(precedent < niveauxmesh::nbTriangles(lu) / 8);

    // Memory: at most half the mesh's arrays.
    QVERIFY(double(niveauxmesh::octetsNiveaux(lu.niveaux)) <=
            niveauxmesh::partMemoireMax * double(niveauxmesh::octetsFaces(lu)));
}

// Read in parts on several threads, the same versions (the mesh large enough
// to be simplified in pieces, on threads too).
void TestNiveaux::memesVersionsEnParties()
{
    const genmesh::Sphere forme = sphere(512, 200, 0);
    QVERIFY(std::size_t(forme.nbFaces()) >= 2 * niveauxmesh::trianglesParMorceauMin);
    const std::string texte = genmesh::texteSphere(forme);
    const MeshLu un = analyserMeshEnParties(texte.data(), texte.size(), true, 1);
    const MeshLu plusieurs = analyserMeshEnParties(texte.data(), texte.size(), true, 7, 4);
    QVERIFY(!un.niveaux.empty());
    QCOMPARE(plusieurs.niveaux.size(), un.niveaux.size());
    for (std::size_t k = 0; k < un.niveaux.size(); ++k) {
        QVERIFY(plusieurs.niveaux[k].coins == un.niveaux[k].coins);
        QVERIFY(plusieurs.niveaux[k].premiersTriangles == un.niveaux[k].premiersTriangles);
        QCOMPARE(plusieurs.niveaux[k].erreur, un.niveaux[k].erreur);
    }
    // And none when they are not asked for.
    QVERIFY(analyserMesh(texte.data(), texte.size(), true, false).niveaux.empty());
}

void TestNiveaux::mondeExempleSansVersions()
{
    const QDir meshes(QStringLiteral(VORLANE_MONDE_DIR "/meshes"));
    const QStringList fichiers = meshes.entryList({QStringLiteral("*.obj")}, QDir::Files);
    QVERIFY(!fichiers.isEmpty());
    for (const QString &f : fichiers) {
        const MeshLu lu = lireFichierMesh(meshes.filePath(f), true);
        QVERIFY2(lu.resultat == MeshLu::Ok, qPrintable(f));
        QVERIFY2(niveauxmesh::nbTriangles(lu) <= niveauxmesh::seuilTriangles, qPrintable(f));
        QVERIFY2(lu.niveaux.empty(), qPrintable(f));
    }
}

// Just under the threshold, none; the same mesh with a lower threshold has some.
void TestNiveaux::legerSansVersions()
{
    const genmesh::Sphere forme = sphere(100, 50, 2);
    const MeshLu lu = lire(genmesh::texteSphere(forme), true);
    QVERIFY(lu.niveaux.empty());
    QVERIFY(niveauxmesh::construireNiveaux(lu, 1, std::size_t(forme.nbFaces())).empty());
    QVERIFY(!niveauxmesh::construireNiveaux(lu, 1, std::size_t(forme.nbFaces()) - 1).empty());
}

void TestNiveaux::relectureGardeLesVersions()
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("lourd.obj"));
    QVERIFY(genmesh::ecrireAvec(QFile::encodeName(chemin).constData(), [](auto vider) {
        genmesh::produireSphere(sphere(256, 128, 0), vider);
    }));
    // A date old enough to be trusted: written a minute ago.
    {
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QFileInfo(chemin).lastModified().addSecs(-60), QFileDevice::FileModificationTime));
    }
    const auto objet = [&](Lectures &lectures) {
        auto o = std::make_unique<Objet>(true, Vecteur(0, 0, 0), Vecteur(0, 0, 0), false, Vecteur(1, 1, 1), false,
                                         QStringLiteral("o"), chemin, QStringLiteral("absente.png"), true, 1, 1);
        lectures.charger(*o);
        return o;
    };
    Lectures lectures;
    lectures.nouvelleCarte();
    const std::unique_ptr<Objet> ancien = objet(lectures);
    QVERIFY(ancien->getMeshLu());
    QVERIFY(!ancien->getMeshLu()->niveaux.empty());
    const NiveauMesh *versions = ancien->getMeshLu()->niveaux.data();

    lectures.nouvelleCarte();
    const std::unique_ptr<Objet> nouveau = objet(lectures);
    QCOMPARE(nouveau->getMeshLu().get(), ancien->getMeshLu().get());
    QCOMPARE(nouveau->getMeshLu()->niveaux.data(), versions);
}

QTEST_MAIN(TestNiveaux)
#include "test_niveaux.moc"
