// What the views leave out never shows: random worlds drawn with and
// without culling give the same pixels in both views (objects turned, hit
// ones sinking, a floor of many blocks); a heavy mesh seen far away through
// its simplified version covers the pixels the mesh itself covers, to within
// one pixel of its outline; an object out of view sinks as fast as one in
// view.
#include "dessinobjet.h"
#include "generateurmesh.h"
#include "test_outilsrendu.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtTest>
#include <functional>

using namespace rendu;

namespace {

const QSize tailleVue(320, 240);

// The settings of the views' lists for a scope.
class ReglagesListes
{
public:
    ReglagesListes(bool elagage, bool niveaux)
    {
        reglagesDessin::setElagage(elagage);
        reglagesDessin::setNiveaux(niveaux);
    }
    ~ReglagesListes()
    {
        reglagesDessin::setElagage(true);
        reglagesDessin::setNiveaux(true);
    }
};

// One frame of a world built by 'construire' (which gives its terrain's
// size), in a view of the kind given
// (the main view at the player's eye; the minimap from its fixed point),
// with the settings given: its picture, and what its list held.
struct Image
{
    QImage pixels;
    ListeDessin liste;
};

Image dessinerUneImage(const std::function<int(MondeRendu &)> &construire, TypeVue type, bool elagage,
                       bool niveaux)
{
    const ReglagesListes reglages(elagage, niveaux);
    MondeRendu monde;
    const int taille = construire(monde);
    const bool principale = type == TypeVue::Principale;
    auto *vue = static_cast<VueRetenue *>(monde.vue<VueRetenue>(
        int(type), tailleVue, principale ? Vecteur() : camerasvues::oeilMinicarte,
        principale ? Vecteur() : camerasvues::cibleMinicarte, taille, taille, QStringLiteral("vue")));
    if (!monde.montrer())
        return {};
    vue->dessiner(1);
    return {vue->capturerImage(), vue->getListeDessin()};
}

// A town of random boxes on a floor of 120 x 120 tiles of a picture of
// random texels: turned, some hit and sinking; the player somewhere inside,
// looking anywhere.
int villeAuHasard(MondeRendu &monde, quint32 graine)
{
    QRandomGenerator hasard(graine);
    const auto au = [&hasard](double a, double b) { return float(a + (b - a) * hasard.generateDouble()); };
    const QString couleurs[] = {monde.image(QStringLiteral("r.png"), rouge()),
                                monde.image(QStringLiteral("v.png"), vert()),
                                monde.image(QStringLiteral("b.png"), bleu())};
    monde.boite(QStringLiteral("haute.obj"), 2, 3, 6);
    {
        QImage sol(64, 64, QImage::Format_RGB32);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                sol.setPixel(x, y, qRgb(int(hasard.bounded(256)), int(hasard.bounded(256)), int(hasard.bounded(256))));
        sol.save(monde.chemin(QStringLiteral("pics/floor.png")), "PNG");
    }
    for (int i = 0; i < 120; ++i) {
        Objet *o = monde.objetDessine(QStringLiteral("boite %1").arg(i), Vecteur(au(0, 120), au(0, 120), au(-1, 3)),
                                      Vecteur(au(0, 40), au(0, 40), au(0, 360)),
                                      i % 2 ? QStringLiteral("haute.obj") : QStringLiteral("boite.obj"),
                                      couleurs[i % 3], true);
        if (i % 7 == 0) {
            o->setEstTouche(true);
            o->setEnfoncement(au(0, 2));
        }
    }
    const Vecteur position(au(20, 100), au(20, 100), 0);
    monde.creerJoueur(position, Vecteur(position.x + au(-10, 10), position.y + au(-10, 10), au(-2, 8)));
    return 120;
}

// Whether the pixel's colour differs from the background's.
bool couvert(const QImage &image, const QImage &fond, int x, int y)
{
    return image.pixel(x, y) != fond.pixel(x, y);
}

} // namespace

class TestVueElagage : public QObject
{
    Q_OBJECT

private slots:
    void rienDePerdu_data();
    void rienDePerdu();
    void niveauLointainMemesPixels();
    void horsVueCouleAuMemePas();
};

void TestVueElagage::rienDePerdu_data()
{
    QTest::addColumn<quint32>("graine");
    QTest::addColumn<int>("type");
    for (quint32 graine : {1u, 2u, 3u, 4u}) {
        QTest::addRow("vue principale, graine %u", graine) << graine << int(TypeVue::Principale);
        QTest::addRow("minicarte, graine %u", graine) << graine << int(TypeVue::Minicarte);
    }
}

void TestVueElagage::rienDePerdu()
{
    QFETCH(quint32, graine);
    QFETCH(int, type);
    const auto ville = [graine](MondeRendu &m) { return villeAuHasard(m, graine); };
    const Image avec = dessinerUneImage(ville, TypeVue(type), true, true);
    const Image sans = dessinerUneImage(ville, TypeVue(type), false, true);
    QVERIFY(!avec.pixels.isNull() && !sans.pixels.isNull());
    // Objects were left out, and none of them would have shown.
    QVERIFY(avec.liste.nbHorsVue > 0);

    QCOMPARE(avec.pixels, sans.pixels);
}

void TestVueElagage::niveauLointainMemesPixels()
{
    // A sphere of 120,000 triangles, 8 units across, 34 units ahead of the
    // eye: about 40 pixels wide.
    genmesh::Sphere sphere;
    sphere.colonnes = 300;
    sphere.rangees = 200;
    sphere.rayon = 4000000;
    const std::string texte = genmesh::texteSphere(sphere);
    const auto construire = [&texte](MondeRendu &m, bool visible) {
        QFile f(m.chemin(QStringLiteral("sphere.obj")));
        if (f.open(QIODevice::WriteOnly))
            f.write(texte.data(), qint64(texte.size()));
        f.close();
        m.objet(QStringLiteral("sphere"), Vecteur(40, 5, 0), QStringLiteral("sphere.obj"),
                m.image(QStringLiteral("jaune.png"), jaune()), visible);
        m.creerJoueur(Vecteur(9, 9, 0), Vecteur(44, 9, 4));
        return 0;
    };
    const Image grossier =
        dessinerUneImage([&](MondeRendu &m) { return construire(m, true); }, TypeVue::Principale, true, true);
    const Image complet =
        dessinerUneImage([&](MondeRendu &m) { return construire(m, true); }, TypeVue::Principale, true, false);
    const Image fond = dessinerUneImage([&](MondeRendu &m) { return construire(m, false); }, TypeVue::Principale, true, true);
    QVERIFY(!grossier.pixels.isNull() && !complet.pixels.isNull() && !fond.pixels.isNull());
    QCOMPARE(int(grossier.liste.objets.size()), 1);
    QVERIFY2(grossier.liste.objets.front().niveau > 0, "la sphère lointaine est dessinée par une version simplifiée");
    QCOMPARE(complet.liste.objets.front().niveau, 0);

    // Each pixel one covers and the other not lies within one pixel of the
    // mesh's own outline.
    const QImage &a = grossier.pixels, &b = complet.pixels, &f = fond.pixels;
    int couverts = 0, ecarts = 0;
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            const bool parLeMesh = couvert(b, f, x, y);
            couverts += parLeMesh ? 1 : 0;
            if (couvert(a, f, x, y) == parLeMesh)
                continue;
            ++ecarts;
            bool auBord = false;
            for (int dy = -1; dy <= 1 && !auBord; ++dy)
                for (int dx = -1; dx <= 1 && !auBord; ++dx) {
                    const int xx = x + dx, yy = y + dy;
                    auBord = b.rect().contains(xx, yy) && couvert(b, f, xx, yy) != parLeMesh;
                }
            QVERIFY2(auBord, qPrintable(QStringLiteral("(%1, %2) loin du contour").arg(x).arg(y)));
        }
    }
    QVERIFY2(couverts > 600, qPrintable(QStringLiteral("%1 pixels couverts").arg(couverts)));
    qInfo("version %d : %d pixels couverts, %d au contour changent", grossier.liste.objets.front().niveau, couverts,
          ecarts);
}

void TestVueElagage::horsVueCouleAuMemePas()
{
    MondeRendu monde;
    Objet *devant = monde.objet(QStringLiteral("devant"), Vecteur(30, 9, 0), QStringLiteral("boite.obj"),
                                monde.image(QStringLiteral("r.png"), rouge()));
    Objet *derriere = monde.objet(QStringLiteral("derriere"), Vecteur(-30, 9, 0), QStringLiteral("boite.obj"),
                                  monde.image(QStringLiteral("v.png"), vert()));
    monde.creerJoueur(Vecteur(9, 9, 0), Vecteur(30, 10, 6));
    auto *vue = static_cast<VueRetenue *>(monde.vue<VueRetenue>(int(TypeVue::Principale), tailleVue, Vecteur(),
                                                                Vecteur(), 40, 40, QStringLiteral("vue")));
    QVERIFY(monde.montrer());
    devant->setEstTouche(true);
    derriere->setEstTouche(true);
    vue->dessiner(12);
    QCOMPARE(int(vue->getListeDessin().objets.size()), 1);
    QCOMPARE(vue->getListeDessin().objets.front().objet, devant);
    QVERIFY(devant->getEnfoncement() > 0.0f);
    QCOMPARE(derriere->getEnfoncement(), devant->getEnfoncement());
}

QTEST_MAIN(TestVueElagage)
#include "test_vue_elagage.moc"
