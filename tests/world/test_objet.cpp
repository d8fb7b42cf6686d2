/*
 * Builds world objects through one helper that constructs an object and loads its files at once,
 * then reads them back through their getters. One group checks the record itself: collision box,
 * start state, and what remains when the mesh cannot be loaded. The other writes small PNG files
 * into a temporary folder, loads them as textures and compares the outcome, down to the bytes
 * prepared for GL. Log lines are checked too, so the capture has to exist before the object is
 * created.
 */
#include "capturejournal.h"
#include "lectures.h"
#include "objet.h"
#include "outils.h"

#include <QtTest>

#include <memory>

// Lets QTest carry a Vecteur through addColumn and QFETCH, which store table values as QVariant.
Q_DECLARE_METATYPE(Vecteur)

// The object record built without any GL context: box, start state, and the
// texture as loaded from its PNG file.
class TestObjet : public QObject
{
    Q_OBJECT

private slots:
    void quartDeTour_data();
    void quartDeTour();
    void etatInitial();
    void meshAbsent();
    void texture_data();
    void texture();
    void textureTransparenteOrdreGL();
    void texturesDeToutesSortesOrdreGL_data();
    void texturesDeToutesSortesOrdreGL();
};

namespace {

// The fixed arguments are what later checks rely on: position (10, 20, 0), visible, texture
// repeats 2 and 3. Loading happens before the return, so callers get an object whose mesh and
// texture have already succeeded or failed.
std::unique_ptr<Objet> creer(const QString &nom, const QString &mesh, const QString &texture,
                             Vecteur diag = Vecteur(2, 5, 3), bool quartDeTour = false)
{
    auto o = std::make_unique<Objet>(true, Vecteur(10, 20, 0), Vecteur(0, 0, 45), true, diag, quartDeTour, nom,
                                     mesh, texture, true, 2, 3);
    chargerFichiers(*o);
    return o;
}

QString meshExemple() { return outils::fixture(QStringLiteral("mesh/exemple.obj")); }

} // namespace

void TestObjet::quartDeTour_data()
{
    QTest::addColumn<bool>("tourne");
    QTest::addColumn<Vecteur>("attendu");
    // The three sizes all differ, so a wrong swap shows: (2, 5, 3) becomes (5, 2, 3), with z
    // untouched.
    QTest::newRow("un quart de tour: x et y echanges") << true << Vecteur(5, 2, 3);
    QTest::newRow("sans rotation") << false << Vecteur(2, 5, 3);
}

// Both rows share the 45 degree orientation given by creer, so the swapped box can come only from
// the quarter-turn flag, not from the angle.
void TestObjet::quartDeTour()
{
    QFETCH(bool, tourne);
    QFETCH(Vecteur, attendu);
    const auto o = creer(QStringLiteral("caisse"), meshExemple(), QStringLiteral("absente.png"), Vecteur(2, 5, 3), tourne);
    const Vecteur d = o->getDiagCollisionBox();
    QCOMPARE(d.x, attendu.x);
    QCOMPARE(d.y, attendu.y);
    QCOMPARE(d.z, attendu.z);
    QCOMPARE(o->getRotation90degCollisionBox(), tourne);
    // The position, the box's corner, does not turn.
    QCOMPARE(o->getPosition().x, 10.0f);
    QCOMPARE(o->getPosition().y, 20.0f);
}

void TestObjet::etatInitial()
{
    const auto o = creer(QStringLiteral("caisse"), meshExemple(), QStringLiteral("absente.png"));
    QVERIFY(!o->getEstTouche());
    QCOMPARE(o->getEnfoncement(), 0.0f);
    QVERIFY(o->getIsVisible());
    QCOMPARE(o->getRepeatTextX(), 2);
    QCOMPARE(o->getRepeatTextY(), 3);
}

void TestObjet::meshAbsent()
{
    CaptureJournal capture;
    const QString mesh = outils::fixture(QStringLiteral("mesh/absent.obj"));
    const auto o = creer(QStringLiteral("caisse"), mesh, QStringLiteral("absente.png"));
    // value(0) gives an empty string when nothing was logged, so the comparison fails cleanly
    // where at(0) would be out of range.
    QCOMPARE(capture.lignes().value(0),
             QStringLiteral("----->ERREUR 03 ; Chargement du fichier mesh \"%1\"  : FAILED ").arg(mesh));
    QVERIFY(!o->getMeshCharge());
    QCOMPARE(o->getNbFaces(), 0);
    QCOMPARE(o->getNbSommets(), 0);
    QCOMPARE(o->getNbCoordTexture(), 0);
    QCOMPARE(o->getNbNormales(), 0);
    QVERIFY(o->getNbSommetsFace().empty());
    QVERIFY(o->getSommetsFaces().empty());
    QVERIFY(o->getCoordTextureFaces().empty());
    QVERIFY(o->getNormalesFaces().empty());
    // It still stands in the world with its box.
    QVERIFY(o->getPossedeCollisionBox());
    QCOMPARE(o->getDiagCollisionBox().y, 5.0f);
}

void TestObjet::texture_data()
{
    QTest::addColumn<QString>("fichier"); // inside the test's folder
    QTest::addColumn<bool>("chargee");
    QTest::newRow("PNG") << QStringLiteral("bois.png") << true;
    QTest::newRow("fichier absent") << QStringLiteral("absent.png") << false;
    QTest::newRow("texte nomme .png") << QStringLiteral("texte.png") << false;
    QTest::newRow("PNG tronque") << QStringLiteral("tronque.png") << false;
    QTest::newRow("dossier") << QStringLiteral("dossier.png") << false;
}

// Every row prepares the same folder, and the row only picks which entry to load; absent.png is
// the one name never created.
void TestObjet::texture()
{
    QFETCH(QString, fichier);
    QFETCH(bool, chargee);

    QTemporaryDir dossier;
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(QColor(120, 80, 40));
    QVERIFY(image.save(dossier.filePath(QStringLiteral("bois.png")), "PNG"));
    QFile png(dossier.filePath(QStringLiteral("bois.png")));
    QVERIFY(png.open(QIODevice::ReadOnly));
    // Half the bytes still begin with a valid PNG signature, so this exercises a decoding failure
    // rather than an unrecognised file.
    outils::ecrire(dossier.filePath(QStringLiteral("tronque.png")), png.read(png.size() / 2));
    outils::ecrire(dossier.filePath(QStringLiteral("texte.png")), "v 0 0 0\n");
    // A folder bearing an image name exists on disk but cannot be read as a file.
    QVERIFY(QDir(dossier.path()).mkdir(QStringLiteral("dossier.png")));

    CaptureJournal capture;
    const auto o = creer(QString::fromUtf8("Caisse \xC3\xA0 outils"), meshExemple(), dossier.filePath(fichier));

    // The mesh line comes first, then exactly one texture line.
    QCOMPARE(capture.lignes().size(), 2);
    QVERIFY(capture.lignes().at(0).startsWith(QStringLiteral("+ Chargement fichier")));
    const QString ligne = chargee
        ? QStringLiteral("+ Chargement texture objet  \"Caisse \u00e0 outils\"  : OK ")
        : QStringLiteral("----->ERREUR 02 ; Chargement texture  \"Caisse \u00e0 outils\"  = FAILED ");
    QCOMPARE(capture.lignes().at(1), ligne);
    QCOMPARE(o->getTextureChargee(), chargee);
    QVERIFY(o->getMeshCharge());
    if (chargee) {
        // Width and height differ, so exchanging them would be noticed.
        QCOMPARE(o->getImageTexture().size(), QSize(8, 4));
        QCOMPARE(o->getImageTextureGL().size(), QSize(8, 4));
    } else {
        QVERIFY(o->getImageTexture().isNull());
        QVERIFY(o->getImageTextureGL().isNull());
    }
}

void TestObjet::textureTransparenteOrdreGL()
{
    // Four pixels of distinct colours and opacities.
    QImage image(2, 2, QImage::Format_ARGB32);
    // Indexed [y][x], top row first, as the image is filled.
    const QColor couleurs[2][2] = {{QColor(255, 0, 0, 255), QColor(0, 255, 0, 128)},
                                   {QColor(0, 0, 255, 64), QColor(10, 20, 30, 0)}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            image.setPixelColor(x, y, couleurs[y][x]);
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("vitre.png"));
    QVERIFY(image.save(chemin, "PNG"));

    const auto o = creer(QStringLiteral("vitre"), meshExemple(), chemin);
    QVERIFY(o->getTextureChargee());
    QVERIFY(o->getImageTexture().hasAlphaChannel());
    const QImage &gl = o->getImageTextureGL();
    QCOMPARE(gl.size(), QSize(2, 2));
    // Bytes R, G, B, A; the first row is the image's bottom row.
    for (int y = 0; y < 2; ++y) {
        const uchar *ligne = gl.constScanLine(y);
        for (int x = 0; x < 2; ++x) {
            // GL row 0 is compared with couleurs[1], the blue and the fully transparent pixel; GL
            // row 1 with couleurs[0].
            const QColor c = couleurs[1 - y][x];
            const uchar *px = ligne + 4 * x;
            // Opacity is compared before the skip below, so even the transparent pixel must keep
            // its alpha of 0.
            QCOMPARE(int(px[3]), c.alpha());
            if (c.alpha() == 0)
                continue; // a fully transparent pixel keeps no colour
            QCOMPARE(int(px[0]), c.red());
            QCOMPARE(int(px[1]), c.green());
            QCOMPARE(int(px[2]), c.blue());
        }
    }
}

void TestObjet::texturesDeToutesSortesOrdreGL_data()
{
    // The kinds of PNG a world maker saves: they load as different formats,
    // and each ends up as the same GL bytes.
    QTest::addColumn<int>("format");
    // The format travels as an int and is cast back in the test, which avoids declaring another
    // metatype.
    QTest::newRow("couleurs") << int(QImage::Format_RGB32);
    QTest::newRow("couleurs et opacite") << int(QImage::Format_ARGB32);
    QTest::newRow("palette") << int(QImage::Format_Indexed8);
    QTest::newRow("niveaux de gris") << int(QImage::Format_Grayscale8);
}

void TestObjet::texturesDeToutesSortesOrdreGL()
{
    QFETCH(int, format);
    // Three columns and two rows of distinct pixels.
    QImage source(3, 2, QImage::Format_ARGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            source.setPixelColor(x, y, QColor(40 + 70 * x, 200 - 90 * y, 30 + 50 * x + 100 * y, 255 - 60 * x * y));
    // This may lose information: RGB32 drops the opacity and Grayscale8 the colours.
    const QImage image = source.convertToFormat(QImage::Format(format));
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("texture.png"));
    QVERIFY(image.save(chemin, "PNG"));

    const auto o = creer(QStringLiteral("texture"), meshExemple(), chemin);
    QVERIFY(o->getTextureChargee());
    const QImage &lue = o->getImageTexture();
    const QImage &gl = o->getImageTextureGL();
    QCOMPARE(gl.size(), QSize(3, 2));
    // R, G, B, A of each pixel as loaded; the first row is the bottom one.
    for (int y = 0; y < 2; ++y) {
        const uchar *ligne = gl.constScanLine(y);
        for (int x = 0; x < 3; ++x) {
            // Expected values come from the image as loaded, not from source, because the
            // conversion may already have changed the pixels. Only the row flip and byte order are
            // under test here.
            const QColor c = lue.pixelColor(x, 1 - y);
            const uchar *px = ligne + 4 * x;
            QCOMPARE(int(px[0]), c.red());
            QCOMPARE(int(px[1]), c.green());
            QCOMPARE(int(px[2]), c.blue());
            QCOMPARE(int(px[3]), c.alpha());
        }
    }
}

// Runs on a QCoreApplication without a display; QImage and QColor need no GUI application.
QTEST_GUILESS_MAIN(TestObjet)
#include "test_objet.moc"
