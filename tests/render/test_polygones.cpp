// Faces of more than four corners are drawn whole and once: a regular
// polygon, loaded from one face line, is drawn face-on with a plain dark
// texture and additive blending, so that a pixel covered twice would show
// twice as bright. The picture is read back from the frame buffer.

#include "dessinobjet.h"
#include "lectures.h"
#include "mondetest.h"
#include "objet.h"
#include "outils.h"
#include "vuegl.h"

#include <QTemporaryDir>
#include <QtTest>

#include <GL/gl.h>

#include <cmath>

namespace {

const double pi = 3.141592653589793;
const int cote = 256;            // the view, in pixels
const double demiLargeur = 1.25;  // the world's x and y from -1.25 to 1.25 fill it
const int gris = 80;             // the texture's level: one cover

// A view looking straight down at the plane z = 0, lights and depth test
// off, each fragment added to what the pixel holds.
class VueAdditive : public VueGL
{
public:
    explicit VueAdditive(Objet *dessine) : VueGL(nullptr), objet(dessine) { setFixedSize(cote, cote); }

protected:
    void initializeGL() override
    {
        cache = CacheGL::duGroupeCourant();
        texture = creerTextureObjet(*objet, true);
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glColor3ub(255, 255, 255);
    }
    void resizeGL(int w, int h) override { glViewport(0, 0, w, h); }
    void paintGL() override
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-demiLargeur, demiLargeur, -demiLargeur, demiLargeur, -5, 5);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        dessinerObjet(*objet, objet->getEnfoncement(), objet->getIsVisible(), texture, *cache);
    }

private:
    Objet *objet;
    std::shared_ptr<CacheGL> cache;
    unsigned int texture = 0;
};

// The corners of a regular polygon of radius 1 around the origin, the first
// one straight up, counter-clockwise.
QPointF sommetPolygone(int k, int n)
{
    const double a = pi / 2 + 2 * pi * k / n;
    return QPointF(std::cos(a), std::sin(a));
}

// A mesh of one face line naming the n corners in order.
QByteArray meshPolygone(int n)
{
    QByteArray texte = "# a regular polygon of " + QByteArray::number(n) + " corners\n";
    for (int k = 0; k < n; ++k) {
        const QPointF p = sommetPolygone(k, n);
        texte += "v " + QByteArray::number(p.x(), 'f', 6) + ' ' + QByteArray::number(p.y(), 'f', 6) + " 0\n";
    }
    texte += "f";
    for (int k = 1; k <= n; ++k)
        texte += ' ' + QByteArray::number(k);
    return texte + '\n';
}

// Where a point of the plane shows, in the grabbed picture (rows top-down).
QPoint pixel(double x, double y)
{
    const double echelle = cote / (2 * demiLargeur);
    return QPoint(int((x + demiLargeur) * echelle), int((demiLargeur - y) * echelle));
}

int niveau(const QImage &image, QPoint p) { return qGreen(image.pixel(p)); }

} // namespace

class TestPolygones : public QObject
{
    Q_OBJECT

private slots:
    void couvertUneFois_data();
    void couvertUneFois();
};

void TestPolygones::couvertUneFois_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("morceaux");

    QTest::newRow("pentagone") << 5 << 2;
    QTest::newRow("hexagone") << 6 << 2;
    QTest::newRow("enneagone") << 9 << 4;
}

void TestPolygones::couvertUneFois()
{
    QFETCH(int, n);
    QFETCH(int, morceaux);

    QTemporaryDir dossier;
    const QString mesh = outils::ecrire(dossier.filePath(QStringLiteral("polygone.obj")), meshPolygone(n));
    const QString texture = mondetest::ecrireTexture(dossier.filePath(QStringLiteral("gris.png")),
                                                     QColor(gris, gris, gris));
    Objet polygone(true, Vecteur(), Vecteur(), false, Vecteur(1, 1, 1), false, QStringLiteral("polygone"), mesh,
                   texture, false, 1, 1);
    chargerFichiers(polygone);
    QVERIFY(polygone.getMeshCharge());
    QVERIFY(polygone.getTextureChargee());
    QCOMPARE(polygone.getNbFaces(), morceaux);

    VueAdditive vue(&polygone);
    vue.show();
    QVERIFY(QTest::qWaitForWindowExposed(&vue));
    vue.updateGL();
    const QImage image = vue.grabFrameBuffer();
    QCOMPARE(image.size(), QSize(cote, cote));

    // 1. Inside every stored piece of the fan (at its corners' centroid) and
    // at the polygon's centre: one cover.
    for (int i = 0; i < polygone.getNbFaces(); ++i) {
        const CoinsFace &coins = polygone.getSommetsFaces().at(std::size_t(i));
        const int nb = polygone.getNbSommetsFace().at(std::size_t(i));
        double x = 0, y = 0;
        for (int k = 0; k < nb; ++k) {
            x += coins[std::size_t(k)][0] / nb;
            y += coins[std::size_t(k)][1] / nb;
        }
        const int v = niveau(image, pixel(x, y));
        QVERIFY2(qAbs(v - gris) <= 8, qPrintable(QStringLiteral("piece %1: level %2").arg(i).arg(v)));
    }
    QVERIFY(qAbs(niveau(image, pixel(0, 0)) - gris) <= 8);

    // 2. Just outside each corner and each edge: nothing.
    for (int k = 0; k < n; ++k) {
        const QPointF a = sommetPolygone(k, n), b = sommetPolygone(k + 1, n);
        const QPointF milieu = (a + b) / 2;
        QCOMPARE(niveau(image, pixel(1.08 * a.x(), 1.08 * a.y())), 0);
        QCOMPARE(niveau(image, pixel(1.12 * milieu.x(), 1.12 * milieu.y())), 0);
    }

    // 3. Over the whole picture: no pixel covered twice (twice the level),
    // and the lit pixels cover the polygon's area, to within half a pixel
    // along its edges.
    const double echelle = cote / (2 * demiLargeur);
    int allumes = 0, plusHaut = 0;
    for (int y = 0; y < cote; ++y)
        for (int x = 0; x < cote; ++x) {
            const int v = niveau(image, QPoint(x, y));
            plusHaut = std::max(plusHaut, v);
            allumes += v > gris / 2;
        }
    QVERIFY2(plusHaut <= gris + 8, qPrintable(QStringLiteral("brightest pixel %1").arg(plusHaut)));
    const double aire = n / 2.0 * std::sin(2 * pi / n) * echelle * echelle;
    const double perimetre = 2 * n * std::sin(pi / n) * echelle;
    QVERIFY2(qAbs(allumes - aire) <= perimetre / 2,
             qPrintable(QStringLiteral("%1 pixels lit, area %2").arg(allumes).arg(aire)));
}

QTEST_MAIN(TestPolygones)
#include "test_polygones.moc"
