/*
 * Checks the reading of OBJ meshes, from raw bytes in memory up to a complete object with its log
 * lines. Table-driven tests take their rows from the function with the _data suffix, then compare
 * counts, corners per face, flattened face arrays, or the line and reason of a refusal. Flattening
 * and padding helpers bring results and expected values to flat lists of the same shape, so unused
 * corner slots are checked to be zero too. Reading in several parts is held against reading in
 * one, and random damage to a real file checks the rules that hold whatever the content. Where log
 * lines matter, the capture must exist before the object, which loads its files while it is being
 * built.
 */
#include "capturejournal.h"
#include "chargeurmesh.h"
#include "lectures.h"
#include "objet.h"
#include "outils.h"

#include <QDataStream>
#include <QtTest>

#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <random>

using Flottants = QVector<float>;
using Entiers = QVector<int>;

namespace {

// Reads a mesh from memory, without a path or an Objet. The length goes along with the pointer, so
// a content whose last line has no line end is passed exactly as the row wrote it.
MeshLu lire(const QByteArray &contenu, bool uv)
{
    return analyserMesh(contenu.constData(), static_cast<std::size_t>(contenu.size()), uv);
}

QByteArray contenuFixture(const QString &nom)
{
    return outils::lire(outils::fixture(nom));
}

// A visible object with a box, as the map builds it.
struct ObjetDeTest
{
    Objet objet;
    // Only the mesh path and the UV flag vary between tests. The texture name stays the same and
    // accounts for the second log line that journalEtEtat expects; the 5 in Vecteur(2, 5, 3) is
    // the box height checked there.
    ObjetDeTest(const QString &mesh, bool uv)
        : objet(true, Vecteur(1, 2, 0), Vecteur(0, 0, 90), true, Vecteur(2, 5, 3), false,
                QStringLiteral("cube"), mesh, QStringLiteral("absente.png"), uv, 1, 1)
    {
        // Loading happens inside the constructor, so a CaptureJournal created after the object
        // would miss the mesh line.
        chargerFichiers(objet);
    }
};

// The per-face arrays flattened: 12 floats per face for the positions, 8 for
// the texture pairs, 3 for the normal.
Flottants aplatir(const std::vector<CoinsFace> &faces)
{
    // The faces follow one another without separators: face i starts at 12 * i. Slots a face does
    // not use are copied as well, which is why the expected lists have to be padded.
    Flottants r;
    for (const CoinsFace &f : faces)
        for (const auto &c : f)
            r << c[0] << c[1] << c[2];
    return r;
}
Flottants aplatir(const std::vector<CoordsFace> &faces)
{
    Flottants r;
    for (const CoordsFace &f : faces)
        for (const auto &c : f)
            r << c[0] << c[1];
    return r;
}
Flottants aplatir(const std::vector<NormaleFace> &faces)
{
    Flottants r;
    for (const NormaleFace &f : faces)
        r << f[0] << f[1] << f[2];
    return r;
}

// The corners of one face; those not given are (0, 0, 0) / (0, 0).
Flottants coins(std::initializer_list<std::array<float, 3>> liste)
{
    Flottants r;
    for (const auto &c : liste)
        r << c[0] << c[1] << c[2];
    // A triangle gives 9 floats and gets 3 zeros, the fourth corner's slot. The list is only ever
    // lengthened, so a polygon of more than four corners must be written as one call per stored
    // piece, joined with +.
    while (r.size() < 12)
        r << 0.0f;
    return r;
}
Flottants paires(std::initializer_list<std::array<float, 2>> liste)
{
    Flottants r;
    for (const auto &c : liste)
        r << c[0] << c[1];
    // Same padding for four pairs: a triangle's 6 floats become 8.
    while (r.size() < 8)
        r << 0.0f;
    return r;
}
Flottants zeros(int n) { return Flottants(n, 0.0f); }

// The order is faces, vertices, texture pairs, normals, and the "compteurs" columns of the tables
// follow it: {1, 3, 0, 1} is one face, three vertices, no pair and one normal.
Entiers compteurs(const MeshLu &m) { return {m.nbFaces, m.nbSommets, m.nbCoordTexture, m.nbNormales}; }
Entiers compteurs(const Objet &o)
{
    return {o.getNbFaces(), o.getNbSommets(), o.getNbCoordTexture(), o.getNbNormales()};
}
// Brings the result to the type of the table columns, since QCOMPARE wants the same type on both
// sides.
Entiers versEntiers(const std::vector<int> &v) { return Entiers(v.begin(), v.end()); }

// The first field in which two readings differ, or an empty text when they
// are the same bit for bit.
template <typename T>
bool memesOctets(const std::vector<T> &a, const std::vector<T> &b)
{
    // The empty case is settled before memcmp because data() of an empty vector may be null.
    // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 are equal as numbers but
    // differ here.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}
// Goes from the general to the particular and stops at the first mismatch, so a differing result
// is reported as such and not as the differing arrays that follow from it. The diagnostic is part
// of the comparison: two refusals match only with the same line and the same reason.
QString difference(const MeshLu &a, const MeshLu &b)
{
    if (a.resultat != b.resultat)
        return QStringLiteral("resultat %1 / %2").arg(a.resultat).arg(b.resultat);
    if (compteurs(a) != compteurs(b) || a.possedeNormales != b.possedeNormales)
        return QStringLiteral("counts");
    if (a.nbSommetsFace != b.nbSommetsFace)
        return QStringLiteral("nbSommetsFace");
    if (!memesOctets(a.sommetsFaces, b.sommetsFaces))
        return QStringLiteral("sommetsFaces");
    if (!memesOctets(a.coordTextureFaces, b.coordTextureFaces))
        return QStringLiteral("coordTextureFaces");
    if (!memesOctets(a.normalesFaces, b.normalesFaces))
        return QStringLiteral("normalesFaces");
    if (a.diagnostic.ligne != b.diagnostic.ligne)
        return QStringLiteral("diagnostic line %1 / %2").arg(a.diagnostic.ligne).arg(b.diagnostic.ligne);
    if (a.diagnostic.raison != b.diagnostic.raison)
        return QStringLiteral("reason \"%1\" / \"%2\"").arg(a.diagnostic.raison, b.diagnostic.raison);
    return QString();
}

// A comment line of n bytes in all, to move the other lines across the cuts.
QByteArray bourrage(int n) { return "#" + QByteArray(n - 2, '-') + "\n"; }

const QByteArray V3 = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
// The x of each vertex is its 1-based index, so an expected corner {4, 0, 0} reads directly as
// "vertex 4".
const QByteArray V5 = "v 1 0 0\nv 2 0 0\nv 3 0 0\nv 4 0 0\nv 5 0 0\n";
const QByteArray T3 = "vt 0 0\nvt 1 0\nvt 0 1\n";
const QByteArray N1 = "vn 0 0 1\n";

} // namespace

// Qt Test runs the private slots as tests. A slot named like another plus _data is not a test
// itself: it fills the table, and the other slot then runs once per row.
class TestChargeurMesh : public QObject
{
    Q_OBJECT

private slots:
    void exempleDuFormat();
    void fichierExporte();
    void journalEtEtat_data();
    void journalEtEtat();
    void fichierIlisible();
    void lecture_data();
    void lecture();
    void finsDeLigneCRLF();
    void malformes_data();
    void malformes();
    void raisons_data();
    void raisons();
    void diagnosticDeLObjet();
    void enParties_data();
    void enParties();
    void mutationsAleatoires();
};

void TestChargeurMesh::exempleDuFormat()
{
    const QString chemin = outils::fixture(QStringLiteral("mesh/exemple.obj"));
    // Declared before the object, whose constructor does the loading and so the logging.
    CaptureJournal capture;
    ObjetDeTest t(chemin, true);
    const Objet &o = t.objet;

    // value(0) gives an empty string when nothing was logged, so the comparison fails cleanly
    // where at(0) would go out of range.
    QCOMPARE(capture.lignes().value(0), QStringLiteral("+ Chargement fichier \"%1\"  : OK ").arg(chemin));
    QVERIFY(o.getMeshCharge());
    // The file has four vertices but its one face uses three of them: the counts tell what was
    // read, not what the faces use.
    QCOMPARE(compteurs(o), Entiers({1, 4, 3, 1}));
    QVERIFY(o.getPossedeNormales());
    QCOMPARE(versEntiers(o.getNbSommetsFace()), Entiers({3}));
    QCOMPARE(aplatir(o.getSommetsFaces()), coins({{0, 0, 0}, {2, 0, 0}, {2, 0, 2}}));
    QCOMPARE(aplatir(o.getCoordTextureFaces()), paires({{0, 0}, {1, 0}, {1, 1}}));
    QCOMPARE(aplatir(o.getNormalesFaces()), Flottants({0, -1, 0}));
}

void TestChargeurMesh::fichierExporte()
{
    // Comments, mtllib, o, usemtl and s lines are skipped; quads keep 4 corners.
    const MeshLu m = lire(contenuFixture(QStringLiteral("mesh/cube_exporte.obj")), true);
    QCOMPARE(m.resultat, MeshLu::Ok);
    QCOMPARE(compteurs(m), Entiers({6, 8, 4, 6}));
    QCOMPARE(versEntiers(m.nbSommetsFace), Entiers({4, 4, 4, 4, 4, 4}));
    QCOMPARE(int(m.sommetsFaces.size()), 6);
    // f 4/1/2 3/2/2 7/3/2 8/4/2
    QCOMPARE(aplatir({m.sommetsFaces[1]}),
             Flottants({1, -1, 1, 1, 1, 1, -1, 1, 1, -1, -1, 1}));
    // The braces make a list of one face, and the element type picks the aplatir overload. Four
    // corners fill the eight floats, so there is no padding in this expected list.
    QCOMPARE(aplatir({m.coordTextureFaces[1]}),
             Flottants({0.625f, 0.5f, 0.875f, 0.5f, 0.875f, 0.75f, 0.625f, 0.75f}));
    QCOMPARE(aplatir({m.normalesFaces[1]}), Flottants({0, 0, 1}));
    // The last of the six faces is checked too, so a shift that builds up over the file would
    // show.
    QCOMPARE(aplatir({m.normalesFaces[5]}), Flottants({0, 0, -1}));
}

void TestChargeurMesh::journalEtEtat_data()
{
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<bool>("uv");
    QTest::addColumn<QString>("ligne");
    QTest::addColumn<bool>("charge");
    QTest::addColumn<Entiers>("compteurs");
    QTest::addColumn<Entiers>("nbSommetsFace");
    QTest::addColumn<bool>("possedeNormales");

    auto f = [](const char *nom) { return outils::fixture(QStringLiteral("mesh/") + QLatin1String(nom)); };
    // These lambdas hold the log lines letter for letter, with their double spaces and final
    // space: the comparison is on the whole string.
    auto ok = [](const QString &c) { return QStringLiteral("+ Chargement fichier \"%1\"  : OK ").arg(c); };
    auto e03 = [](const QString &c) {
        return QStringLiteral("----->ERREUR 03 ; Chargement du fichier mesh \"%1\"  : FAILED ").arg(c);
    };
    auto e04 = [](const QString &c) {
        return QStringLiteral("----->ERREUR 04 ; Format incorrect du fichier mesh (pas assez de "
                              "vectrices ou de faces)  \"%1\"  : FAILED ").arg(c);
    };
    // Unlike the other messages this one carries no path, so it is a constant and not a lambda.
    const QString e05 = QStringLiteral(
        "----->ERREUR 05 ; Mauvaise description du fichier : pas de coord texture pour l'UV map ");

    QString c = f("cube_exporte.obj");
    QTest::newRow("export d'un modeleur") << c << true << ok(c) << true << Entiers{6, 8, 4, 6}
                                          << Entiers{4, 4, 4, 4, 4, 4} << true;
    c = f("absent.obj");
    QTest::newRow("fichier absent") << c << true << e03(c) << false << Entiers{0, 0, 0, 0} << Entiers{} << false;
    // A directory exists but is no mesh to open: it must end like the absent file, with message 03
    // and not the format message 04.
    c = outils::fixture(QStringLiteral("mesh"));
    QTest::newRow("dossier") << c << false << e03(c) << false << Entiers{0, 0, 0, 0} << Entiers{} << false;
    QTest::newRow("nom vide") << QString() << false << e03(QString()) << false << Entiers{0, 0, 0, 0}
                              << Entiers{} << false;
    c = f("vide.obj");
    QTest::newRow("fichier vide") << c << false << e04(c) << false << Entiers{0, 0, 0, 0} << Entiers{} << false;
    c = f("commentaires.obj");
    QTest::newRow("commentaires seuls") << c << false << e04(c) << false << Entiers{0, 0, 0, 0} << Entiers{}
                                        << false;
    // A refusal does not clear the counts: the four vertices read are still reported although the
    // mesh is not loaded.
    c = f("sommets_seuls.obj");
    QTest::newRow("sommets seuls") << c << false << e04(c) << false << Entiers{0, 4, 0, 0} << Entiers{} << false;
    // In UV mode this file has two faults, no face and no texture pair. The missing faces must
    // win, hence message 04.
    QTest::newRow("sommets seuls en UV: 04 avant 05")
        << c << true << e04(c) << false << Entiers{0, 4, 0, 0} << Entiers{} << false;
    // The same file is used twice. With UV it is refused, yet the object still reports two faces,
    // their corner counts and its normal; without UV the absence of vt lines does not matter and
    // it loads.
    c = f("sans_vt.obj");
    QTest::newRow("UV sans vt") << c << true << e05 << false << Entiers{2, 3, 0, 1} << Entiers{3, 3} << true;
    QTest::newRow("sans UV ni vt") << c << false << ok(c) << true << Entiers{2, 3, 0, 1} << Entiers{3, 3}
                                   << true;
    // The middle face has no corner but keeps its place, so the corner counts 4, 0, 3 stay aligned
    // with the face arrays.
    c = f("face_sans_coin.obj");
    QTest::newRow("face sans coin, sans normales") << c << false << ok(c) << true << Entiers{3, 4, 0, 0}
                                                   << Entiers{4, 0, 3} << false;
    // One bad index refuses the whole file, but both faces remain counted, with 3 and 4 corners.
    c = f("reference_absente.obj");
    QTest::newRow("reference absente") << c << true << e04(c) << false << Entiers{2, 3, 1, 0}
                                       << Entiers{3, 4} << false;
}

void TestChargeurMesh::journalEtEtat()
{
    QFETCH(QString, chemin);
    QFETCH(bool, uv);
    QFETCH(QString, ligne);
    QFETCH(bool, charge);
    QFETCH(Entiers, compteurs);
    QFETCH(Entiers, nbSommetsFace);
    QFETCH(bool, possedeNormales);

    CaptureJournal capture;
    ObjetDeTest t(chemin, uv);
    const Objet &o = t.objet;

    // The mesh line, then the texture's own.
    QCOMPARE(capture.lignes().size(), 2);
    // at(0) is within range here because the size was checked just above: a failed QCOMPARE leaves
    // the function.
    QCOMPARE(capture.lignes().at(0), ligne);
    QCOMPARE(o.getMeshCharge(), charge);
    // The fetched variable has the same name as the helper and hides it; the leading :: reaches
    // the function.
    QCOMPARE(::compteurs(o), compteurs);
    QCOMPARE(versEntiers(o.getNbSommetsFace()), nbSommetsFace);
    QCOMPARE(o.getPossedeNormales(), possedeNormales);
    // The face count and the array sizes agree only for a loaded mesh. For "UV sans vt"
    // getNbFaces() gives 2 while the three arrays must be empty, so code that walks them has to go
    // by their size or by getMeshCharge().
    const std::size_t faces = charge ? static_cast<std::size_t>(o.getNbFaces()) : 0;
    QCOMPARE(o.getSommetsFaces().size(), faces);
    QCOMPARE(o.getCoordTextureFaces().size(), faces);
    QCOMPARE(o.getNormalesFaces().size(), faces);
    // Whatever the mesh gave, the object keeps its box.
    QVERIFY(o.getPossedeCollisionBox());
    QCOMPARE(o.getDiagCollisionBox().y, 5.0f);
}

// A mesh its reader may not read. Rights hold for a user, not for root: the
// object is built as one.
void TestChargeurMesh::fichierIlisible()
{
    QTemporaryDir dossier;
    const QString chemin = outils::ecrire(dossier.filePath(QStringLiteral("ferme.obj")),
                                          contenuFixture(QStringLiteral("mesh/exemple.obj")));
    QVERIFY(outils::donnerSansPrivileges(dossier.path()));
    // An empty set of permissions takes reading away from the owner too. This comes after the file
    // has been written, which would otherwise be impossible for an ordinary user.
    QVERIFY(QFile::setPermissions(chemin, QFileDevice::Permissions()));

    QString erreur;
    // The lambda only gathers values and returns them as bytes; the checks come afterwards.
    // QCOMPARE cannot stand inside it, since on failure it leaves its function with a bare return
    // and this one must return a QByteArray.
    const std::optional<QByteArray> reponse = outils::executerSansPrivileges(
        [&] {
            CaptureJournal capture;
            ObjetDeTest t(chemin, true);
            QByteArray octets;
            QDataStream flux(&octets, QIODevice::WriteOnly);
            // The order and types written here must match the extraction below. The cast to
            // quint64 gives the size a fixed width, the same as the variable that receives it.
            flux << capture.lignes().value(0) << t.objet.getMeshCharge() << compteurs(t.objet)
                 << quint64(t.objet.getNbSommetsFace().size());
            return octets;
        },
        &erreur);
    QVERIFY2(reponse, qPrintable(erreur));
    QString ligne;
    bool charge = true;
    Entiers lus;
    quint64 nbFaces = 1;
    QDataStream flux(*reponse);
    flux >> ligne >> charge >> lus >> nbFaces;
    // A QDataStream read past its end gives zero, false and empty lists, which are the very values
    // expected below. Without this check a truncated answer would look like a correct one.
    QCOMPARE(flux.status(), QDataStream::Ok);
    QCOMPARE(ligne, QStringLiteral("----->ERREUR 03 ; Chargement du fichier mesh \"%1\"  : FAILED ").arg(chemin));
    QVERIFY(!charge);
    QCOMPARE(lus, Entiers({0, 0, 0, 0}));
    QCOMPARE(nbFaces, quint64(0));
}

void TestChargeurMesh::lecture_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<bool>("uv");
    QTest::addColumn<Entiers>("compteurs");
    QTest::addColumn<Entiers>("nbSommetsFace");
    QTest::addColumn<Flottants>("sommets");
    QTest::addColumn<Flottants>("coords");
    QTest::addColumn<Flottants>("normales");

    // Each single space ends a field, so "v  1 2 3" holds an empty field, 1, 2 and 3. The empty
    // one reads as 0 and the vertex is (0, 1, 2); the 3 is a fourth number and is left unread.
    QTest::newRow("double espace: champ vide lu 0")
        << QByteArray("v  1 2 3\nf 1 1 1\n") << false << Entiers{1, 1, 0, 0} << Entiers{3}
        << coins({{0, 1, 2}, {0, 1, 2}, {0, 1, 2}}) << zeros(8) << zeros(3);
    // The ignored line must not take an index either: with "V 9 9 9" counted, index 2 would name
    // (9, 9, 9) instead of (1, 0, 0).
    QTest::newRow("V majuscule ignore")
        << QByteArray("v 0 0 0\nV 9 9 9\nv 1 0 0\nv 0 1 0\nf 1 2 3\n") << false << Entiers{1, 3, 0, 0}
        << Entiers{3} << coins({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) << zeros(8) << zeros(3);
    QTest::newRow("nombres en trop non lus")
        << QByteArray("v 1 2 3 4\nvt 0.5 0.25 0.125\nvn 0 0 1 7\nf 1/1/1 1/1 1/1\n") << true
        << Entiers{1, 1, 1, 1} << Entiers{3} << coins({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}})
        << paires({{0.5f, 0.25f}, {0.5f, 0.25f}, {0.5f, 0.25f}}) << Flottants{0, 0, 1};
    // The three normals differ so that the result tells which corner was used: 3 gives (0, 0, 1),
    // while the 1 and 2 of the other corners would give (1, 0, 0) or (0, 1, 0).
    QTest::newRow("normale du premier coin seul")
        << QByteArray(V3 + T3 + "vn 1 0 0\nvn 0 1 0\nvn 0 0 1\nf 1/1/3 2/2/1 3/3/2\n") << true
        << Entiers{1, 3, 3, 3} << Entiers{3} << coins({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})
        << paires({{0, 0}, {1, 0}, {0, 1}}) << Flottants{0, 0, 1};
    // Since the normal comes from the first corner, 99 and "y" on the others must not refuse the
    // file. The "x" in the texture place is harmless as well, because UV is off.
    QTest::newRow("n des autres coins non lu")
        << QByteArray(V3 + N1 + "f 1//1 2//99 3/x/y\n") << false << Entiers{1, 3, 0, 1} << Entiers{3}
        << coins({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) << zeros(8) << Flottants{0, 0, 1};
    // A face of fewer than three corners is accepted: its count is 2 and its two other slots stay
    // at zero.
    QTest::newRow("face de deux coins")
        << QByteArray(V3 + "f 2 3\n") << false << Entiers{1, 3, 0, 0} << Entiers{2}
        << coins({{1, 0, 0}, {0, 1, 0}}) << zeros(8) << zeros(3);
    // A face of more than four corners is stored as a fan from its first
    // corner: (0 1 2 3), (0 3 4 5), (0 5 6 7)..., the last one a triangle
    // when the count is odd. Each piece keeps the line's normal and its own
    // corners' texture pairs.
    QTest::newRow("pentagone: un quad et un triangle")
        << QByteArray(V5 + "f 1 2 3 4 5\n") << false << Entiers{2, 5, 0, 0} << Entiers{4, 3}
        << coins({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}) + coins({{1, 0, 0}, {4, 0, 0}, {5, 0, 0}})
        << zeros(16) << zeros(6);
    // The second piece takes corners 1, 4, 5 and 6 of the line, so its texture indices are 1, 4, 1
    // and 2. The normal index 2 of the first corner is written once per piece, which makes six
    // floats.
    QTest::newRow("hexagone UV et normale: deux quads")
        << QByteArray(V5 + "v 6 0 0\n" + T3 + "vt 0.5 0.5\nvn 1 0 0\n" + N1
                      + "f 1/1/2 2/2/1 3/3/1 4/4/1 5/1/1 6/2/1\n")
        << true << Entiers{2, 6, 4, 2} << Entiers{4, 4}
        << coins({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}})
               + coins({{1, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}})
        << paires({{0, 0}, {1, 0}, {0, 1}, {0.5f, 0.5f}}) + paires({{0, 0}, {0.5f, 0.5f}, {0, 0}, {1, 0}})
        << Flottants{0, 0, 1, 0, 0, 1};
    // Listed backwards, so that the fan is seen to follow the order of the line and not the vertex
    // numbers: (7 6 5 4), (7 4 3 2), then the triangle (7 2 1).
    QTest::newRow("heptagone: quad, quad, triangle")
        << QByteArray(V5 + "v 6 0 0\nv 7 0 0\nf 7 6 5 4 3 2 1\n") << false << Entiers{3, 7, 0, 0}
        << Entiers{4, 4, 3}
        << coins({{7, 0, 0}, {6, 0, 0}, {5, 0, 0}, {4, 0, 0}})
               + coins({{7, 0, 0}, {4, 0, 0}, {3, 0, 0}, {2, 0, 0}}) + coins({{7, 0, 0}, {2, 0, 0}, {1, 0, 0}})
        << zeros(24) << zeros(9);
    // Three f lines give four faces. Once a polygon is split, the face number no longer follows
    // the line number; the pieces take consecutive places and later faces move down.
    QTest::newRow("polygone entre deux triangles")
        << QByteArray(V5 + "f 1 2 3\nf 5 4 3 2 1\nf 3 2 1\n") << false << Entiers{4, 5, 0, 0}
        << Entiers{3, 4, 3, 3}
        << coins({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}) + coins({{5, 0, 0}, {4, 0, 0}, {3, 0, 0}, {2, 0, 0}})
               + coins({{5, 0, 0}, {2, 0, 0}, {1, 0, 0}}) + coins({{3, 0, 0}, {2, 0, 0}, {1, 0, 0}})
        << zeros(32) << zeros(12);
    // Negative indices count back from the data read above the face.
    QTest::newRow("indices relatifs")
        << QByteArray(V3 + T3 + "vn 1 0 0\n" + N1 + "f -3/-1/-1 -2/-2/-2 -1/-3\n") << true << Entiers{1, 3, 3, 2}
        << Entiers{3} << coins({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) << paires({{0, 1}, {1, 0}, {0, 0}})
        << Flottants{0, 0, 1};
    // A negative index i names number (count + 1 + i): with five vertices read, -1 is 5 and -4 is
    // 2. Both forms may stand on the same line.
    QTest::newRow("indices relatifs et absolus melanges")
        << QByteArray(V5 + "f 1 -1 3 -4\n") << false << Entiers{1, 5, 0, 0} << Entiers{4}
        << coins({{1, 0, 0}, {5, 0, 0}, {3, 0, 0}, {2, 0, 0}}) << zeros(8) << zeros(3);
    // The same index changes meaning as the file goes on. For the first face three vertices are
    // read and -1 is (0, 1, 0); for the second there are five and -1 is (8, 8, 8).
    QTest::newRow("relatifs: depuis les donnees lues au-dessus")
        << QByteArray(V3 + "f -1 -2 -3\nv 7 7 7\nv 8 8 8\nf -1 -2 -3 -4\n") << false << Entiers{2, 5, 0, 0}
        << Entiers{3, 4}
        << coins({{0, 1, 0}, {1, 0, 0}, {0, 0, 0}}) + coins({{8, 8, 8}, {7, 7, 7}, {0, 1, 0}, {1, 0, 0}})
        << zeros(16) << zeros(6);
    // Spaces and tabs at the end of a face line are not corners; everywhere
    // else an empty field still counts (see malformes).
    QTest::newRow("espaces et tabulations en fin de ligne f")
        << QByteArray(V3 + "f 1 2 3 \t \nf 3 2 1\t\n") << false << Entiers{2, 3, 0, 0} << Entiers{3, 3}
        << coins({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) + coins({{0, 1, 0}, {1, 0, 0}, {0, 0, 0}}) << zeros(16)
        << zeros(6);
    // The blanks stand before a CRLF on one line and before the end of the content on the other.
    // Left untrimmed they would be an extra corner, which has neither vertex nor texture index.
    QTest::newRow("blancs finaux, CRLF, UV et normales, fin du fichier")
        << QByteArray(V3 + T3 + N1 + "f 1/1/1 2/2 3/3  \r\nf 3/3/1 2/2 1/1\t") << true << Entiers{2, 3, 3, 1}
        << Entiers{3, 3}
        << coins({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) + coins({{0, 1, 0}, {1, 0, 0}, {0, 0, 0}})
        << paires({{0, 0}, {1, 0}, {0, 1}}) + paires({{0, 1}, {1, 0}, {0, 0}}) << Flottants{0, 0, 1, 0, 0, 1};
    // A final space taken as a sixth corner would make the second piece a quad and leave its last
    // index empty; the counts 4 and 3 rule this out.
    QTest::newRow("blancs finaux apres un polygone")
        << QByteArray(V5 + "f 1 2 3 4 5 \n") << false << Entiers{2, 5, 0, 0} << Entiers{4, 3}
        << coins({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}) + coins({{1, 0, 0}, {4, 0, 0}, {5, 0, 0}})
        << zeros(16) << zeros(6);
    // Once the final blanks are dropped nothing is left, so this equals a bare "f". It is accepted
    // because the file has no normals; the same line with a vn is refused in malformes.
    QTest::newRow("f et blancs seuls: face de 0 coin")
        << QByteArray(V3 + "f 1 2 3\nf  \t\n") << false << Entiers{2, 3, 0, 0} << Entiers{3, 0}
        << coins({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) + zeros(12) << zeros(16) << zeros(6);
    // The trimming of face lines does not apply here: "v 1 2 " has a third field, empty, which
    // reads as 0. Without that last space the line would have two numbers and the file would be
    // refused.
    QTest::newRow("v: l'espace final reste un champ vide lu 0")
        << QByteArray("v 1 2 \nf 1 1 1\n") << false << Entiers{1, 1, 0, 0} << Entiers{3}
        << coins({{1, 2, 0}, {1, 2, 0}, {1, 2, 0}}) << zeros(8) << zeros(3);
    // The normals array keeps one entry per face even without a vn line, filled with zeros, so the
    // three arrays always share the same indices.
    QTest::newRow("sans vn: normales nulles")
        << QByteArray(V3 + "f 1 2 3\nf 3 2 1\n") << false << Entiers{2, 3, 0, 0} << Entiers{3, 3}
        << coins({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) + coins({{0, 1, 0}, {1, 0, 0}, {0, 0, 0}}) << zeros(16)
        << zeros(6);
    // The vt line is still counted although UV is off, but 7, "abc" and the empty index are never
    // looked at and the pairs stay at zero.
    QTest::newRow("sans UV: t non lu, paires nulles")
        << QByteArray(V3 + "vt 0.5 0.5\nf 1/7 2/abc 3/\n") << false << Entiers{1, 3, 1, 0} << Entiers{3}
        << coins({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) << zeros(8) << zeros(3);
    // Faces and data may alternate: vertex 4 comes after the first face and is within reach of the
    // second.
    QTest::newRow("donnees apres une face")
        << QByteArray("v 1 0 0\nv 2 0 0\nv 3 0 0\nf 1 2 3\nv 4 0 0\nf 4 3 2\n") << false
        << Entiers{2, 4, 0, 0} << Entiers{3, 3}
        << coins({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}) + coins({{4, 0, 0}, {3, 0, 0}, {2, 0, 0}}) << zeros(16)
        << zeros(6);
    // A coordinate has to be a number as a whole: "1,5" does not become 1, nor "0x10" 16. In an
    // index, by contrast, such text refuses the file.
    QTest::newRow("texte non numerique lu 0")
        << QByteArray("v abc 1,5 0x10\nv 1 2 3\nf 2 1 2\n") << false << Entiers{1, 2, 0, 0} << Entiers{3}
        << coins({{1, 2, 3}, {0, 0, 0}, {1, 2, 3}}) << zeros(8) << zeros(3);
    // -1e40 and 1e39 are written as finite numbers but exceed what a float can hold, about 3.4e38.
    // They read as 0 like nan and inf, which keeps the arrays finite, as mutationsAleatoires
    // requires.
    QTest::newRow("valeurs non finies lues 0")
        << QByteArray("v nan inf -1e40\nvn 1e39 -inf 1\nf 1//1 1 1\n") << false << Entiers{1, 1, 0, 1}
        << Entiers{3} << coins({}) << zeros(8) << Flottants{0, 0, 1};
    // A tab does not separate fields, it is only tolerated around a number. If it did separate,
    // "1\t 2" would hold an empty field between 1 and 2, and the vertex would be (1, 0, 2).
    QTest::newRow("blancs autour d'un nombre")
        << QByteArray("v 1\t 2 3\r\r\nf 1 1 1\n") << false << Entiers{1, 1, 0, 0} << Entiers{3}
        << coins({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}) << zeros(8) << zeros(3);
    // A keyword counts only when it is whole: vtx, vnx, vp and fo begin like known ones but must
    // add neither pair, normal, vertex nor face.
    QTest::newRow("autres instructions ignorees")
        << QByteArray("# v 9 9 9\no obj\ng groupe\nvp 1 2\nvtx 1 2\nvnx 1 2 3\nfo 1\nusemtl m\ns 1\n"
                      "l 1 2\n\nv 1 1 1\nf 1 1 1\n")
        << false << Entiers{1, 1, 0, 0} << Entiers{3} << coins({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}) << zeros(8)
        << zeros(3);
    // What follows the third sub-field is dropped, even when it is no number. The 5 on the second
    // corner is out of range for normals, but that place is read on the first corner only.
    QTest::newRow("sous-champs en trop")
        << QByteArray(V3 + "vt 0.5 1\n" + N1 + "f 1/1/1/9 2/1/5/x 3/1\n") << true << Entiers{1, 3, 1, 1}
        << Entiers{3} << coins({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})
        << paires({{0.5f, 1}, {0.5f, 1}, {0.5f, 1}}) << Flottants{0, 0, 1};
    // Without normals, a bare "f" is a face of 0 corners: stored, all at zero.
    QTest::newRow("f sans coin: face de 0 coin")
        << QByteArray(V3 + "f 1 2 3\nf\n") << false << Entiers{2, 3, 0, 0} << Entiers{3, 0}
        << coins({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) + zeros(12) << zeros(16) << zeros(6);
    // The carriage return belongs to the line end and must not be taken for a corner. The empty
    // face comes first here, so its zeros precede the triangle's values.
    QTest::newRow("f sans coin, CRLF, avant une face")
        << QByteArray(V3 + "f\r\nf 3 2 1\r\n") << false << Entiers{2, 3, 0, 0} << Entiers{0, 3}
        << zeros(12) + coins({{0, 1, 0}, {1, 0, 0}, {0, 0, 0}}) << zeros(16) << zeros(6);
    // The content stops right after the "f", without a line end. In UV mode a face of no corner
    // needs no texture pair, so it is accepted.
    QTest::newRow("f sans coin en fin de fichier, UV")
        << QByteArray(V3 + T3 + "f 1/2 2/3 3/1\nf") << true << Entiers{2, 3, 3, 0} << Entiers{3, 0}
        << coins({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) + zeros(12) << paires({{1, 0}, {0, 1}, {0, 0}}) + zeros(8)
        << zeros(6);
    // The three leading bytes are the UTF-8 byte-order mark. Kept as part of the first keyword
    // they would hide the only vertex line, and the file would be refused.
    QTest::newRow("marque d'ordre des octets")
        << QByteArray("\xEF\xBB\xBFv 5 6 7\nf 1 1 1") << false << Entiers{1, 1, 0, 0} << Entiers{3}
        << coins({{5, 6, 7}, {5, 6, 7}, {5, 6, 7}}) << zeros(8) << zeros(3);
}

void TestChargeurMesh::lecture()
{
    QFETCH(QByteArray, contenu);
    QFETCH(bool, uv);
    QFETCH(Entiers, compteurs);
    QFETCH(Entiers, nbSommetsFace);
    QFETCH(Flottants, sommets);
    QFETCH(Flottants, coords);
    QFETCH(Flottants, normales);

    const MeshLu m = lire(contenu, uv);
    QCOMPARE(m.resultat, MeshLu::Ok);
    QCOMPARE(::compteurs(m), compteurs);
    // Derived from the counts rather than given a column: the flag must be true exactly when at
    // least one vn line was read.
    QCOMPARE(m.possedeNormales, compteurs.at(3) > 0);
    QCOMPARE(versEntiers(m.nbSommetsFace), nbSommetsFace);
    // The comparison covers the padding as well, so a value left in the fourth slot of a triangle
    // makes the row fail.
    QCOMPARE(aplatir(m.sommetsFaces), sommets);
    QCOMPARE(aplatir(m.coordTextureFaces), coords);
    QCOMPARE(aplatir(m.normalesFaces), normales);
}

void TestChargeurMesh::finsDeLigneCRLF()
{
    const QByteArray lf = contenuFixture(QStringLiteral("mesh/cube_exporte.obj"));
    QByteArray crlf = lf;
    crlf.replace("\n", "\r\n");
    QTemporaryDir dossier;
    const QString chemin = outils::ecrire(dossier.filePath(QStringLiteral("crlf.obj")), crlf);

    const MeshLu a = lire(lf, true);
    // The LF copy is read from memory and the CRLF copy from disk, so this also checks that
    // reading through a file gives the same mesh as reading the bytes.
    const MeshLu b = lireFichierMesh(chemin, true);
    QCOMPARE(a.resultat, MeshLu::Ok);
    QCOMPARE(b.resultat, MeshLu::Ok);
    QCOMPARE(compteurs(b), compteurs(a));
    QCOMPARE(versEntiers(b.nbSommetsFace), versEntiers(a.nbSommetsFace));
    QCOMPARE(aplatir(b.sommetsFaces), aplatir(a.sommetsFaces));
    QCOMPARE(aplatir(b.coordTextureFaces), aplatir(a.coordTextureFaces));
    QCOMPARE(aplatir(b.normalesFaces), aplatir(a.normalesFaces));
}

void TestChargeurMesh::malformes_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<bool>("uv");
    // A refused file still reports its counts, so these rows have expected values too. They cover
    // the whole content, including lines below the fault.
    QTest::addColumn<Entiers>("compteurs");
    QTest::addColumn<Entiers>("nbSommetsFace");

    const Entiers v3{1, 3, 0, 0};
    QTest::newRow("p nul") << QByteArray(V3 + "f 0 1 2\n") << false << v3 << Entiers{3};
    // With three vertices read, -4 gives 3 + 1 - 4 = 0, one step before the first.
    QTest::newRow("p negatif au-dela des sommets lus") << QByteArray(V3 + "f 1 -4 2\n") << false << v3
                                                       << Entiers{3};
    // By the end of the file there are four vertices and -4 would name the first, but only three
    // stand above the face.
    QTest::newRow("p negatif: seuls les sommets au-dessus comptent")
        << QByteArray(V3 + "f -4 -1 -2\nv 1 1 1\n") << false << Entiers{1, 4, 0, 0} << Entiers{3};
    QTest::newRow("p moins zero") << QByteArray(V3 + "f 1 -0 2\n") << false << v3 << Entiers{3};
    QTest::newRow("p au-dela de la liste") << QByteArray(V3 + "f 1 2 4\n") << false << v3 << Entiers{3};
    QTest::newRow("p vide") << QByteArray(V3 + "f 1 /2 3\n") << false << v3 << Entiers{3};
    QTest::newRow("p non numerique") << QByteArray(V3 + "f 1 deux 3\n") << false << v3 << Entiers{3};
    // 4294967297 is 2^32 + 1: cut down to 32 bits it would become 1, a valid index, and the file
    // would load with the wrong vertex.
    QTest::newRow("p hors des entiers") << QByteArray(V3 + "f 1 2 4294967297\n") << false << v3 << Entiers{3};
    QTest::newRow("p decimal") << QByteArray(V3 + "f 1 2 3.0\n") << false << v3 << Entiers{3};
    // The empty field between the two spaces is a corner like the others, hence a count of 4, and
    // its vertex index is empty.
    QTest::newRow("coin vide: double espace") << QByteArray(V3 + "f 1  2 3\n") << false << v3 << Entiers{4};
    QTest::newRow("coin vide: double espace avant des blancs finaux")
        << QByteArray(V3 + "f 1  2 3 \n") << false << v3 << Entiers{4};
    // Blanks are dropped at the end of the line only, so a field holding just a tab is a corner
    // when others follow it.
    QTest::newRow("coin d'une tabulation au milieu") << QByteArray(V3 + "f 1 \t 2 3\n") << false << v3
                                                     << Entiers{4};
    QTest::newRow("f, champ vide, coin") << QByteArray(V3 + "f  1\n") << false << v3 << Entiers{2};
    // The first piece is sound and the bad index falls in the second. The file is refused, yet
    // both pieces are counted, as 4 and 3.
    QTest::newRow("cinquieme coin hors de la liste")
        << QByteArray(V5 + "f 1 2 3 4 99\n") << false << Entiers{2, 5, 0, 0} << Entiers{4, 3};
    // Five numbers but six corners because of the empty one, which is why the second piece counts
    // 4 and not 3.
    QTest::newRow("coin vide dans un hexagone")
        << QByteArray(V5 + "f 1 2 3 4  5\n") << false << Entiers{2, 5, 0, 0} << Entiers{4, 4};

    const Entiers vt{1, 3, 3, 0};
    QTest::newRow("UV: t absent") << QByteArray(V3 + T3 + "f 1/1 2/2 3\n") << true << vt << Entiers{3};
    QTest::newRow("UV: t vide") << QByteArray(V3 + T3 + "f 1//1 2/2 3/3\n") << true << vt << Entiers{3};
    QTest::newRow("UV: t au-dela") << QByteArray(V3 + T3 + "f 1/1 2/2 3/4\n") << true << vt << Entiers{3};
    QTest::newRow("UV: t nul") << QByteArray(V3 + T3 + "f 1/0 2/2 3/3\n") << true << vt << Entiers{3};
    QTest::newRow("UV: t non numerique") << QByteArray(V3 + T3 + "f 1/1 2/b 3/3\n") << true << vt << Entiers{3};
    QTest::newRow("UV: t negatif au-dela") << QByteArray(V3 + T3 + "f 1/1 2/-4 3/3\n") << true << vt
                                           << Entiers{3};
    // The missing index is on the last corner of the second piece: the texture check must go on
    // past the first four corners.
    QTest::newRow("UV: t manquant au sixieme coin")
        << QByteArray(V5 + "v 6 0 0\n" + T3 + "f 1/1 2/1 3/1 4/1 5/1 6\n") << true << Entiers{2, 6, 3, 0}
        << Entiers{4, 4};

    const Entiers vn{1, 3, 0, 1};
    // The normals of corners 2 and 3 do not make up for the one missing on the first.
    QTest::newRow("n absent") << QByteArray(V3 + N1 + "f 1 2//1 3//1\n") << false << vn << Entiers{3};
    QTest::newRow("n absent apres t") << QByteArray(V3 + T3 + N1 + "f 1/1 2/2/1 3/3/1\n") << true
                                      << Entiers{1, 3, 3, 1} << Entiers{3};
    QTest::newRow("n vide") << QByteArray(V3 + N1 + "f 1// 2 3\n") << false << vn << Entiers{3};
    QTest::newRow("n nul") << QByteArray(V3 + N1 + "f 1//0 2 3\n") << false << vn << Entiers{3};
    QTest::newRow("n au-dela") << QByteArray(V3 + N1 + "f 1//2 2 3\n") << false << vn << Entiers{3};
    QTest::newRow("n non numerique") << QByteArray(V3 + N1 + "f 1//z 2 3\n") << false << vn << Entiers{3};
    QTest::newRow("n negatif au-dela") << QByteArray(V3 + N1 + "f 1//-2 2 3\n") << false << vn << Entiers{3};
    QTest::newRow("f de blancs seuls, avec normales") << QByteArray(V3 + N1 + "f \t \n") << false << vn
                                                      << Entiers{0};
    // With normals, a face's first corner must name one: a bare "f" has none.
    QTest::newRow("f sans coin, avec normales") << QByteArray(V3 + N1 + "f\n") << false << vn << Entiers{0};
    // The first face is valid; the bare "f" alone causes the refusal, and it is still counted,
    // with 0 corners.
    QTest::newRow("f sans coin apres une face, avec normales, CRLF")
        << QByteArray(V3 + N1 + "f 1//1 2 3\r\nf\r\n") << false << Entiers{2, 3, 0, 1} << Entiers{3, 0};

    // Each data line below is unused by the face: only its own fault rejects the file.
    QTest::newRow("v de deux nombres") << QByteArray("v 1 1\n" + V3 + "f 2 3 4\n") << false
                                       << Entiers{1, 4, 0, 0} << Entiers{3};
    // Even a line without numbers counts as a vertex. There are four, so the face's 2, 3 and 4 are
    // in range and the short line is the only fault.
    QTest::newRow("v sans nombre") << QByteArray("v\n" + V3 + "f 2 3 4\n") << false << Entiers{1, 4, 0, 0}
                                   << Entiers{3};
    QTest::newRow("vt d'un nombre") << QByteArray(V3 + "vt 0.5\nvt 0 0\nf 1/2 2/2 3/2\n") << true
                                    << Entiers{1, 3, 2, 0} << Entiers{3};
    // UV is off and the face names no pair, but the short vt line is checked all the same.
    QTest::newRow("vt d'un nombre, sans UV") << QByteArray(V3 + "vt 0.5\nf 1 2 3\n") << false
                                             << Entiers{1, 3, 1, 0} << Entiers{3};
    QTest::newRow("vn de deux nombres") << QByteArray(V3 + "vn 0 1\n" + N1 + "f 1//2 2 3\n") << false
                                        << Entiers{1, 3, 0, 2} << Entiers{3};

    QTest::newRow("face avant son sommet") << QByteArray(V3 + "f 1 2 4\nv 1 1 1\n") << false
                                           << Entiers{1, 4, 0, 0} << Entiers{3};
    QTest::newRow("face avant sa paire") << QByteArray(V3 + "f 1/1 2/1 3/1\nvt 0 0\n") << true
                                         << Entiers{1, 3, 1, 0} << Entiers{3};
    // The vn line stands below the face, so index 1 finds no normal above it, although the file's
    // final count is one.
    QTest::newRow("face avant sa normale") << QByteArray(V3 + "f 1//1 2 3\n" + N1) << false << vn << Entiers{3};
    QTest::newRow("defaut dans la seconde face") << QByteArray(V3 + "f 1 2 3\nf 3 2 9\n") << false
                                                 << Entiers{2, 3, 0, 0} << Entiers{3, 3};
}

void TestChargeurMesh::malformes()
{
    QFETCH(QByteArray, contenu);
    QFETCH(bool, uv);
    QFETCH(Entiers, compteurs);
    QFETCH(Entiers, nbSommetsFace);

    const MeshLu m = lire(contenu, uv);
    // The result must be this one precisely: a file that could be opened but breaks the format is
    // not the same as one that could not be read.
    QCOMPARE(m.resultat, MeshLu::FormatIncorrect);
    QCOMPARE(::compteurs(m), compteurs);
    QCOMPARE(versEntiers(m.nbSommetsFace), nbSommetsFace);
    // No partial mesh is handed out: even in "defaut dans la seconde face", where the first face
    // is good, the arrays come back empty.
    QVERIFY(m.sommetsFaces.empty());
    QVERIFY(m.coordTextureFaces.empty());
    QVERIFY(m.normalesFaces.empty());
}

void TestChargeurMesh::raisons_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<bool>("uv");
    QTest::addColumn<int>("ligne");
    QTest::addColumn<QString>("raison");

    // The expected reasons contain accents and an ellipsis, so the literals are decoded as UTF-8.
    auto u = [](const char *t) { return QString::fromUtf8(t); };
    // Index outside its list: which list, the value, what was read above.
    QTest::newRow("sommet au-dela") << QByteArray(V3 + "f 1 2 4\n") << false << 4
        << u("coin 3 : indice de sommet 4 hors de la liste (3 sommets lus au-dessus de cette ligne)");
    QTest::newRow("sommet relatif au-dela") << QByteArray("# tete\n" + V3 + "f 1 -4 2\n") << false << 5
        << u("coin 2 : indice de sommet -4 hors de la liste (3 sommets lus au-dessus de cette ligne)");
    // Corner 1 is valid with one vertex above, so the first faulty corner is the second. The
    // wording changes with the number: "1 sommet lu" is in the singular.
    QTest::newRow("face avant ses sommets") << QByteArray("v 0 0 0\nf 1 2 3\nv 1 0 0\nv 0 1 0\n") << false << 2
        << u("coin 2 : indice de sommet 2 hors de la liste (1 sommet lu au-dessus de cette ligne)");
    QTest::newRow("sommet 0") << QByteArray(V3 + "f 0 1 2\n") << false << 4
        << u("coin 1 : indice de sommet 0 : les indices partent de 1, ou de -1 pour le dernier lu");
    // The corner is numbered along the line. Vertex 6 is the fourth corner of the second piece (1
    // 4 5 6), but the reader of the message needs "coin 6".
    QTest::newRow("sixieme coin d'un polygone") << QByteArray(V5 + "f 1 2 3 4 5 6\n") << false << 6
        << u("coin 6 : indice de sommet 6 hors de la liste (5 sommets lus au-dessus de cette ligne)");
    QTest::newRow("coordonnee de texture au-dela") << QByteArray(V3 + T3 + "f 1/1 2/2 3/9\n") << true << 7
        << u("coin 3 : indice de coordonnée de texture 9 hors de la liste (3 coordonnées de texture lues "
             "au-dessus de cette ligne)");
    QTest::newRow("coordonnees de texture lues plus bas") << QByteArray(V3 + "f 1/1 2/1 3/1\n" + T3) << true
        << 4
        << u("coin 1 : indice de coordonnée de texture 1 hors de la liste (aucune coordonnée de texture lue "
             "au-dessus de cette ligne)");
    QTest::newRow("normale au-dela") << QByteArray(V3 + N1 + "f 1//2 2 3\n") << false << 5
        << u("coin 1 : indice de normale 2 hors de la liste (1 normale lue au-dessus de cette ligne)");
    // A field that is missing, empty or not a number.
    QTest::newRow("coordonnee de texture manquante") << QByteArray(V3 + T3 + "f 1/1 2 3/3\n") << true << 7
        << u("coin 2 : pas d'indice de coordonnée de texture, que l'UV map demande");
    QTest::newRow("normale manquante") << QByteArray(V3 + N1 + "f 1 2 3\n") << false << 5
        << u("coin 1 : pas d'indice de normale, que le premier coin doit donner quand le fichier a des "
             "normales (lignes vn)");
    QTest::newRow("indice illisible") << QByteArray(V3 + "f 1 deux 3\n") << false << 4
        << u("coin 2 : indice de sommet illisible \"deux\"");
    // The quoted text is cut after 24 characters, here from a to x out of 30, and the ellipsis
    // marks the cut.
    QTest::newRow("indice illisible et long")
        << QByteArray(V3 + "f 1 abcdefghijklmnopqrstuvwxyz0123 3\n") << false << 4
        << u("coin 2 : indice de sommet illisible \"abcdefghijklmnopqrstuvwx…\"");
    QTest::newRow("indice vide") << QByteArray(V3 + "f 1 /2 3\n") << false << 4
        << u("coin 2 : indice de sommet vide");
    QTest::newRow("coin vide") << QByteArray(V3 + "f 1  2 3\n") << false << 4
        << u("coin 2 vide : deux espaces de suite");
    // The last corner ends before the line's final blanks, a tab included.
    QTest::newRow("indice vide avant une tabulation finale") << QByteArray(V3 + T3 + "f 1/1 2/2 3/\t\n") << true
        << 7 << u("coin 3 : indice de coordonnée de texture vide");
    // The quoted text must be "x" alone: the tab and the space after it are already gone when the
    // message is made.
    QTest::newRow("indice illisible avant une tabulation finale") << QByteArray(V3 + "f 1 2 x\t \n") << false << 4
        << u("coin 3 : indice de sommet illisible \"x\"");
    QTest::newRow("face sans coin, avec normales") << QByteArray(V3 + N1 + "f\n") << false << 5
        << u("face sans coin alors que le fichier a des normales (lignes vn) : le premier coin doit en "
             "désigner une");
    // Data lines with too few numbers.
    QTest::newRow("v incomplet") << QByteArray(V3 + "v 1 2\nf 1 2 3\n") << false << 4
        << u("ligne v incomplète : 3 nombres attendus, 2 trouvés");
    // The vt line comes before the face, and it is reported although UV is off. The line number is
    // that of the first fault, 4.
    QTest::newRow("vt incomplet") << QByteArray(V3 + "vt 0.5\nf 1 2 3\n") << false << 4
        << u("ligne vt incomplète : 2 nombres attendus, 1 trouvé");
    QTest::newRow("vn sans nombre") << QByteArray(V3 + "vn\nf 1 2 3\n") << false << 4
        << u("ligne vn incomplète : 3 nombres attendus, 0 trouvé");
    // Lines count from 1 after a byte-order mark, whatever their ends.
    QTest::newRow("CRLF et marque d'ordre") << QByteArray("\xEF\xBB\xBFv 0 0 0\r\n\r\nf 1 1 2\r\n") << false << 3
        << u("coin 3 : indice de sommet 2 hors de la liste (1 sommet lu au-dessus de cette ligne)");
    // The file as a whole: line 0.
    QTest::newRow("ni face ni sommet") << QByteArray("# rien\n") << false << 0
        << u("ni face (ligne f) ni sommet (ligne v)");
    QTest::newRow("aucune face") << V3 << false << 0 << u("aucune face (ligne f)");
    // Without any vertex each index is out of range as well, but the message for the whole file is
    // preferred to one about corner 1.
    QTest::newRow("aucun sommet") << QByteArray("f 1 2 3\n") << false << 0 << u("aucun sommet (ligne v)");
    QTest::newRow("UV map sans vt") << QByteArray(V3 + "f 1 2 3\n") << true << 0
        << u("aucune coordonnée de texture (ligne vt) pour l'UV map");
}

void TestChargeurMesh::raisons()
{
    QFETCH(QByteArray, contenu);
    QFETCH(bool, uv);
    QFETCH(int, ligne);
    QFETCH(QString, raison);

    const MeshLu m = lire(contenu, uv);
    // Only Ok is excluded, since the rows hold refusals of several sorts; the reason and the line
    // then tell which one it was.
    QVERIFY(m.resultat != MeshLu::Ok);
    QCOMPARE(m.diagnostic.raison, raison);
    QCOMPARE(m.diagnostic.ligne, ligne);
}

void TestChargeurMesh::diagnosticDeLObjet()
{
    // The object keeps the loader's diagnostic; its log line is the usual one.
    const QString chemin = outils::fixture(QStringLiteral("mesh/reference_absente.obj"));
    CaptureJournal capture;
    ObjetDeTest refuse(chemin, true);
    QCOMPARE(capture.lignes().value(0),
             QStringLiteral("----->ERREUR 04 ; Format incorrect du fichier mesh (pas assez de vectrices ou de "
                            "faces)  \"%1\"  : FAILED ").arg(chemin));
    QCOMPARE(refuse.objet.getDiagnosticMesh().ligne, 6);
    QCOMPARE(refuse.objet.getDiagnosticMesh().raison,
             QString::fromUtf8("coin 3 : indice de sommet 4 hors de la liste (3 sommets lus au-dessus de "
                               "cette ligne)"));

    // A file that cannot be opened has no line to point at, so the line is 0 and only the reason
    // speaks.
    ObjetDeTest absent(outils::fixture(QStringLiteral("mesh/absent.obj")), false);
    QCOMPARE(absent.objet.getDiagnosticMesh().ligne, 0);
    QCOMPARE(absent.objet.getDiagnosticMesh().raison, QString::fromUtf8("le fichier ne peut pas être ouvert"));

    ObjetDeTest charge(outils::fixture(QStringLiteral("mesh/exemple.obj")), true);
    QVERIFY(charge.objet.getMeshCharge());
    QCOMPARE(charge.objet.getDiagnosticMesh().ligne, 0);
    QVERIFY(charge.objet.getDiagnosticMesh().raison.isEmpty());
}

void TestChargeurMesh::enParties_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<bool>("uv");
    QTest::addColumn<bool>("charge");
    QTest::addColumn<int>("ligne");  // of the refusal, 0 when loaded or for the file as a whole

    // The cuts fall at a third, half and two thirds of the bytes, moved to
    // the next line start; the comment lines place the others around them.
    const QByteArray T3N1 = T3 + N1;
    // Five vertices, three pairs and one normal stand above these faces and none are added between
    // the two copies, so both copies must give the same corners: -5 is vertex 1 and -4 is vertex 2
    // in each.
    const QByteArray faces = "f 1/1/1 2/2/1 3/3/1\nf -1/-1/-1 -2/-2 -5/-3\nf 5/1/1 -4/2 2/-1 1/1\n";
    QTest::newRow("faces d'une partie suivante, indices positifs et negatifs")
        << QByteArray(V5 + T3N1 + bourrage(120) + faces + bourrage(120) + faces) << true << true << 0;
    // Objects after a first part of data only. Every index is in range, so
    // that no part gives up and leaves the reading to one thread: negative
    // ones name the object's own data, positive ones the data at the top.
    QByteArray objets = V5 + T3 + N1 + bourrage(700);
    // Each round adds three vertices, one pair and one normal before its faces. After the first
    // there are 8 vertices and -3 is 8 + 1 - 3 = 6, that object's first one. In a later part such
    // an index can be resolved only with the number of vertices in the parts before it.
    for (int k = 0; k < 8; ++k) {
        const QByteArray n = QByteArray::number(k);
        objets += "o " + n + "\nv " + n + " 0 0\nv 0 " + n + " 1\nvt 0." + n + " 1\nvn 0 0 " + n + "\nv 1 1 " + n
                  + "\nf -3/-1/-1 -2/1 -1/-1\nf 1/1/1 2/-1 -1/1 3/1\n";
    }
    QTest::newRow("objets a la suite: donnees et faces melees") << objets << true << true << 0;
    QByteArray crlf = objets;
    // One more byte per line also moves the cuts, so the same objects are divided at other places.
    crlf.replace("\n", "\r\n");
    QTest::newRow("objets a la suite, CRLF") << crlf << true << true << 0;
    QTest::newRow("marque d'ordre, sans fin de ligne finale")
        << QByteArray("\xEF\xBB\xBF" + V5 + T3N1 + bourrage(90) + faces + "f 1/1/1 2/2 3/3") << true << true << 0;
    // The first line has 11 corners and gives 5 faces, the second has 10 and gives 4. The number
    // of faces in a part therefore cannot be told from its number of lines.
    const QByteArray eventail = "f 1 2 3 4 5 1 2 3 4 5 1\nf -1 -2 -3 -4 -5 -1 -2 -3 -4 -5\n";
    QTest::newRow("eventails autour des coupes")
        << QByteArray(V5 + eventail + bourrage(40) + eventail + eventail + bourrage(60) + eventail + eventail)
        << false << true << 0;
    // The line has 120 corners, so 59 faces. It takes up 302 of the 342 bytes, and the cuts at
    // 114, 171 and 228 all fall inside it; moved to the next line start they land at the end, and
    // the line stays in one piece.
    QTest::newRow("eventail d'une ligne coupee trois fois")
        << QByteArray(V5 + "f" + QByteArray(" 1 2 3 4 5 -1 -2 -3 -4 -5").repeated(12) + "\n") << false << true << 0;
    // The cuts at a third and at two thirds both fall in the long comment and move to the same
    // place, the face line. The middle part is then empty and must change nothing.
    QTest::newRow("longue ligne: parties vides")
        << QByteArray(V3 + bourrage(600) + "f 1 2 3\n") << false << true << 0;
    // Two lines for up to three parts, and no final line end: at least one part has nothing to
    // read.
    QTest::newRow("moins de lignes que de parties") << QByteArray("v 0 0 0\nf 1 1 1") << false << true << 0;
    QTest::newRow("une ligne: ni face ni sommet") << QByteArray("# rien") << false << false << 0;
    QTest::newRow("une ligne sans face") << QByteArray("v 0 0 0\n") << false << false << 0;
    // Refusals: the same line and reason as one pass.
    QTest::newRow("indice hors de la liste dans la derniere partie")
        << QByteArray(V3 + bourrage(100) + "f 1 2 3\n" + bourrage(100) + "f 1 2 3\nf 1 2 9\n") << false << false << 8;
    QTest::newRow("face avant son sommet, lu dans la partie suivante")
        << QByteArray(V3 + bourrage(60) + "f 1 2 4\n" + bourrage(60) + "v 1 1 1\n" + bourrage(60)) << false << false
        << 5;
    QTest::newRow("ligne v incomplete dans la derniere partie")
        << QByteArray(V3 + "f 1 2 3\n" + bourrage(150) + "v 1 2\n" + bourrage(20)) << false << false << 6;
    // This row and the next put a face fault and a data fault in opposite orders. The one higher
    // in the file must be reported, whatever its kind and whichever part finishes first.
    QTest::newRow("defaut de face en premiere partie, de donnee en derniere")
        << QByteArray(V3 + "f 1 2 4\n" + bourrage(150) + "vn 1\n" + bourrage(20)) << false << false << 4;
    QTest::newRow("defaut de donnee en premiere partie, de face en derniere")
        << QByteArray(V3 + "vt 1\n" + bourrage(150) + "f 1 2 0\n" + bourrage(20)) << false << false << 4;
    // In three parts the fault is found in the last one, yet the line must be 10, counted from the
    // top of the file.
    QTest::newRow("refus en UV dans la troisieme partie, CRLF")
        << QByteArray(V3 + T3 + bourrage(100) + "f 1/1 2/2 3/3\r\n" + bourrage(100) + "f 1/1 2 3/3\r\n") << true
        << false << 10;
}

void TestChargeurMesh::enParties()
{
    QFETCH(QByteArray, contenu);
    QFETCH(bool, uv);
    QFETCH(bool, charge);
    QFETCH(int, ligne);

    // The reading in one part is the reference: the row's expectations are checked on it, and the
    // other divisions are then compared with it.
    const MeshLu un = analyserMeshEnParties(contenu.constData(), std::size_t(contenu.size()), uv, 1);
    QCOMPARE(un.resultat == MeshLu::Ok, charge);
    QCOMPARE(un.diagnostic.ligne, ligne);
    // The ordinary entry point must agree with it too, whatever way it chooses to divide the
    // content.
    QCOMPARE(difference(lire(contenu, uv), un), QString());
    for (int parties : {2, 3}) {
        const MeshLu m = analyserMeshEnParties(contenu.constData(), std::size_t(contenu.size()), uv, parties);
        // On failure the message names the number of parts and the first field that differs, since
        // the row name alone would not tell them apart.
        QVERIFY2(difference(un, m).isEmpty(),
                 qPrintable(QStringLiteral("%1 parts: %2").arg(parties).arg(difference(un, m))));
    }
}

void TestChargeurMesh::mutationsAleatoires()
{
    // Damaged copies of a real file: whatever the damage, the result is
    // either complete and finite, or a refusal with empty face arrays and a
    // reason. Run under the address sanitizer this also shows that nothing
    // is read or written outside a list.
    const QByteArray source = contenuFixture(QStringLiteral("mesh/cube_exporte.obj"));
    QVERIFY(!source.isEmpty());
    // Mostly characters that mean something in the format: digits, separators, signs, line ends
    // and letters of keywords. Damage made of them reaches the index and number reading more often
    // than arbitrary bytes would.
    static const char choix[] = "0123456789/ /\n\r-+.evtnf#\t";
    // The minus one leaves out the terminating zero of the literal.
    const QByteArray octets(choix, sizeof choix - 1);
    // The seed is fixed, so a failing copy comes back on the next run of the same program.
    std::mt19937 alea(4242u);
    // Gives a number from 0 to n - 1. n must not be zero, which is why the loop below stops as
    // soon as the content has become empty.
    auto tirer = [&](int n) { return static_cast<int>(alea() % static_cast<unsigned>(n)); };

    int charges = 0;
    for (int essai = 0; essai < 3000; ++essai) {
        QByteArray c = source;
        // One to four damages per copy, applied one after the other, so each may fall on the
        // result of the previous one.
        for (int n = 1 + tirer(4); n > 0 && !c.isEmpty(); --n) {
            const int i = tirer(c.size());
            switch (tirer(5)) {
            case 0: c[i] = octets.at(tirer(octets.size())); break;
            case 1: c.insert(i, octets.at(tirer(octets.size()))); break;
            case 2: c.remove(i, 1 + tirer(8)); break;
            // Copies a piece of up to 40 bytes elsewhere, which can repeat whole fields or join
            // two lines; mid() shortens the piece by itself at the end of the content.
            case 3: c.insert(i, c.mid(tirer(c.size()), 1 + tirer(40))); break;
            default: c.truncate(i); break;
            }
        }
        for (bool uv : {false, true}) {
            const MeshLu m = lire(c, uv);
            QVERIFY(m.resultat != MeshLu::NonOuvert);
            // Holds for refusals as well: the corner counts always have one entry per counted
            // face, unlike the three arrays below.
            QCOMPARE(int(m.nbSommetsFace.size()), m.nbFaces);
            const std::size_t faces = m.resultat == MeshLu::Ok ? std::size_t(m.nbFaces) : 0;
            QCOMPARE(m.sommetsFaces.size(), faces);
            QCOMPARE(m.coordTextureFaces.size(), faces);
            QCOMPARE(m.normalesFaces.size(), faces);
            for (float v : aplatir(m.sommetsFaces) + aplatir(m.coordTextureFaces) + aplatir(m.normalesFaces))
                QVERIFY2(std::isfinite(v), c.constData());
            // A refusal always says which fault it met.
            QCOMPARE(m.diagnostic.raison.isEmpty(), m.resultat == MeshLu::Ok);
            // This general wording must not come out for any damaged copy: a refusal has to name a
            // precise fault.
            QVERIFY2(m.diagnostic.raison != QString::fromUtf8("ligne mal formée"), c.constData());
            charges += m.resultat == MeshLu::Ok;
        }
    }
    // The damage leaves many files readable, so both outcomes were exercised.
    QVERIFY(charges > 100);
    QVERIFY(charges < 5000);
}

// Makes a main() without a graphical application, so the tests need no display. The .moc included
// after it is required because a class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TestChargeurMesh)
#include "test_chargeurmesh.moc"
