// What a frame of a view shows: the floor, the axes marker, the objects with
// their own pictures in both views, broken objects, destroyed objects, and
// the gun. Every claim is read from the frame buffer.

#include "capturejournal.h"
#include "test_outilsrendu.h"
#include "vecteurtest.h"

#include <QFile>
#include <QtTest>
#include <cmath>
#include <limits>


using namespace rendu;

namespace {

const QSize grande(800, 600);
const QSize petite(320, 240);

QString ligneRefus(const QString &nom)
{
    return QStringLiteral("Erreur du mesh ou de texture, l'objet  \"%1\"  ne sera pas affichee ").arg(nom);
}

} // namespace

class TestVueScene : public QObject
{
    Q_OBJECT

private slots:
    void sol_data();
    void sol();
    void solMontreSonImage();
    void solSansImage();
    void solImmense();
    void repere_data();
    void repere();
    void chaqueObjetSonImageDansLesDeuxVues();
    void objetCasse_data();
    void objetCasse();
    void objetsDetruitsApresLesAutres();
    void objetDetruitDisparaitAuCentDeuxiemeDessin();
    void marqueurDuJoueurSurLaMinicarte();
    void lumiereDuProjectile();
    void armeParDessusLaScene();
    void angleArme_data();
    void angleArme();
    void angleArmeSansCap();
};

// ---------------------------------------------------------------------------
// Floor

void TestVueScene::sol_data()
{
    QTest::addColumn<int>("tailleX");
    QTest::addColumn<int>("tailleY");

    QTest::newRow("taille 0 : une dalle") << 0 << 0;
    QTest::newRow("2 x 1 : six dalles") << 2 << 1;
    QTest::newRow("x negatif : rien") << -1 << 3;
    QTest::newRow("y negatif : rien") << 3 << -1;
}

void TestVueScene::sol()
{
    QFETCH(int, tailleX);
    QFETCH(int, tailleY);

    MondeRendu monde;
    monde.image(QStringLiteral("pics/floor.png"), jaune());
    // Seen from above, from beyond the far corner: the axes marker, which
    // stands at the origin, hides no part of the floor.
    const float fx = std::max(tailleX, 0) + 1.0f, fy = std::max(tailleY, 0) + 1.0f;
    const Vecteur oeil(fx + 3, fy + 3, 9), cible(fx / 2, fy / 2, 0);
    OpenGLWidget *vue = monde.vue(1, grande, oeil, cible, tailleX, tailleY, QStringLiteral("Sol"));
    QVERIFY(monde.montrer());

    const QImage img = image(vue);
    const QMatrix4x4 m = camera(oeil, cible);

    // Every pixel of the floor's colour lies on the tiles...
    int pixelsSol = 0;
    const float marge = 0.05f;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            if (teinte(img.pixel(x, y)) != QLatin1String("Y"))
                continue;
            ++pixelsSol;
            const QVector3D p = versSol(m, QPoint(x, y), img.size());
            if (p.x() < -marge || p.y() < -marge || p.x() > tailleX + 1 + marge ||
                p.y() > tailleY + 1 + marge)
                QFAIL(qPrintable(QStringLiteral("floor colour at (%1, %2), off the tiles")
                                     .arg(p.x())
                                     .arg(p.y())));
        }

    if (tailleX < 0 || tailleY < 0) {
        QCOMPARE(pixelsSol, 0);
        return;
    }
    // ... and every tile shows it.
    for (int j = 0; j <= tailleY; ++j)
        for (int i = 0; i <= tailleX; ++i)
            for (float u : {0.2f, 0.5f, 0.8f})
                for (float v : {0.2f, 0.5f, 0.8f}) {
                    const QPoint p = projeter(m, QVector3D(i + u, j + v, 0), img.size());
                    QCOMPARE(teinte(img, p), QStringLiteral("Y"));
                }
}

void TestVueScene::solMontreSonImage()
{
    // Each tile shows the whole picture once, its top edge towards +Y and its
    // left edge towards -X.
    MondeRendu monde;
    monde.imageQuatreCoins(QStringLiteral("pics/floor.png"), rouge(), vert(), bleu(), jaune());
    const Vecteur oeil(5, 4, 9), cible(1, 0.5f, 0);
    OpenGLWidget *vue = monde.vue(1, grande, oeil, cible, 1, 0, QStringLiteral("Sol"));
    QVERIFY(monde.montrer());

    const QImage img = image(vue);
    const QMatrix4x4 m = camera(oeil, cible);
    for (int i = 0; i <= 1; ++i) {
        QCOMPARE(teinte(img, projeter(m, QVector3D(i + 0.25f, 0.75f, 0), img.size())), QStringLiteral("R"));
        QCOMPARE(teinte(img, projeter(m, QVector3D(i + 0.75f, 0.75f, 0), img.size())), QStringLiteral("G"));
        QCOMPARE(teinte(img, projeter(m, QVector3D(i + 0.25f, 0.25f, 0), img.size())), QStringLiteral("B"));
        QCOMPARE(teinte(img, projeter(m, QVector3D(i + 0.75f, 0.25f, 0), img.size())), QStringLiteral("Y"));
    }
}

void TestVueScene::solSansImage()
{
    MondeRendu monde;
    QVERIFY(QFile::remove(monde.chemin(QStringLiteral("pics/floor.png"))));
    const Vecteur oeil(4, 4, 9), cible(0.5f, 0.5f, 0);
    OpenGLWidget *vue = monde.vue(1, grande, oeil, cible, 0, 0, QStringLiteral("Une"));
    monde.vue(1, petite, oeil, cible, 0, 0, QStringLiteral("Autre"));

    CaptureJournal capture;
    QVERIFY(monde.montrer());
    // One line per view, naming the gun whatever the file.
    QCOMPARE(capture.compter(QStringLiteral("----->ERREUR 02 ; Chargement textureGun = FAILED ")), 2);

    // The floor is still drawn, untextured: lit white.
    const QImage img = image(vue);
    const QPoint centre = projeter(camera(oeil, cible), QVector3D(0.5f, 0.5f, 0), img.size());
    QCOMPARE(teinte(img, centre), QStringLiteral("W"));
}

void TestVueScene::solImmense()
{
    // The largest terrain a map can give is drawn like any other as far as
    // the eye can see (and the frame ends).
    MondeRendu monde;
    monde.image(QStringLiteral("pics/floor.png"), jaune());
    const int taille = std::numeric_limits<int>::max();
    const Vecteur oeil(50, -5, 10), cible(50, 20, 0);
    OpenGLWidget *vue = monde.vue(1, grande, oeil, cible, taille, taille, QStringLiteral("Sol"));
    QVERIFY(monde.montrer());

    const QImage img = image(vue);
    const QMatrix4x4 m = camera(oeil, cible);
    for (const QVector3D &p : {QVector3D(50, 5, 0), QVector3D(35, 40, 0), QVector3D(90, 150, 0)})
        QCOMPARE(teinte(img, projeter(m, p, img.size())), QStringLiteral("Y"));
}

// ---------------------------------------------------------------------------
// Axes marker

void TestVueScene::repere_data()
{
    QTest::addColumn<QVector3D>("point");
    QTest::addColumn<QString>("couleur");

    QTest::newRow("axe X") << QVector3D(1.0f, 0, 0) << "B";
    QTest::newRow("lettre X") << QVector3D(1.75f, 0, 0.9f) << "B";
    QTest::newRow("axe Y") << QVector3D(0, 1.0f, 0) << "G";
    QTest::newRow("lettre Y") << QVector3D(0, 1.35f, 1.5f) << "G";
    QTest::newRow("axe Z") << QVector3D(0, 0, 1.0f) << "R";
    QTest::newRow("lettre Z") << QVector3D(0.45f, 0, 2.0f) << "R";
    QTest::newRow("a cote") << QVector3D(1.0f, 1.0f, 0) << "N";
}

void TestVueScene::repere()
{
    QFETCH(QVector3D, point);
    QFETCH(QString, couleur);

    MondeRendu monde;
    // No floor under the marker.
    const Vecteur oeil(5, -4, 3), cible(0.5f, 0.5f, 0.8f);
    OpenGLWidget *vue = monde.vue(1, grande, oeil, cible, -1, -1, QStringLiteral("Repere"));
    QVERIFY(monde.montrer());

    const QImage img = image(vue);
    QCOMPARE(teinte(img, projeter(camera(oeil, cible), point, img.size())), couleur);
}

// ---------------------------------------------------------------------------
// Objects

void TestVueScene::chaqueObjetSonImageDansLesDeuxVues()
{
    // Both views look from the same eye. The minimap's context hands out
    // other texture names than the main view's, and the object before the
    // two boxes has no picture at all: each view must still bind, for each
    // object, the name its own context made.
    MondeRendu monde;
    const QString haute = monde.boite(QStringLiteral("haute.obj"), 1, 1, 2);
    monde.objet(QStringLiteral("Projectile"), Vecteur(0, 20, 0), QStringLiteral("boite.obj"),
                monde.image(QStringLiteral("blanc.png"), blanc()), false);
    monde.objet(QStringLiteral("SansImage"), Vecteur(0.5f, 5, 5), haute, QStringLiteral("absente.png"));
    monde.objet(QStringLiteral("Gauche"), Vecteur(-1.5f, 0, 0), haute,
                monde.image(QStringLiteral("rouge.png"), rouge()));
    monde.objet(QStringLiteral("Droite"), Vecteur(2.5f, 0, 0), haute,
                monde.image(QStringLiteral("bleu.png"), bleu()));
    monde.creerJoueur(Vecteur(0, -11, -5), Vecteur(1, 0, 1));
    const Vecteur oeil(1, -10, 1), cible(1, 0, 1);
    OpenGLWidget *principale =
        monde.vue(0, grande, Vecteur(), Vecteur(), -1, -1, QStringLiteral("Vue Principale"));
    OpenGLWidget *minicarte =
        monde.vue<VueDecalee>(1, petite, oeil, cible, -1, -1, QStringLiteral("Minicarte"));
    QVERIFY(monde.montrer());

    for (OpenGLWidget *vue : {principale, minicarte}) {
        for (int image_ = 0; image_ < 2; ++image_) {  // a second frame too
            const QImage img = image(vue);
            const QMatrix4x4 m = camera(oeil, cible);
            QCOMPARE(teinte(img, projeter(m, QVector3D(-1, 0, 1), img.size())), QStringLiteral("R"));
            QCOMPARE(teinte(img, projeter(m, QVector3D(3, 0, 1), img.size())), QStringLiteral("B"));
        }
    }
}

void TestVueScene::objetCasse_data()
{
    QTest::addColumn<QString>("mesh");
    QTest::addColumn<QString>("texture");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("joueurCasse");

    QTest::newRow("mesh absent") << "absent.obj" << "rouge.png" << true << false;
    QTest::newRow("mesh sans face") << "vide.obj" << "rouge.png" << true << false;
    QTest::newRow("image absente") << "haute.obj" << "absente.png" << true << false;
    QTest::newRow("image illisible") << "haute.obj" << "pasUneImage.png" << true << false;
    QTest::newRow("invisible et casse") << "haute.obj" << "absente.png" << false << false;
    QTest::newRow("joueur casse") << "haute.obj" << "rouge.png" << true << true;
}

void TestVueScene::objetCasse()
{
    QFETCH(QString, mesh);
    QFETCH(QString, texture);
    QFETCH(bool, visible);
    QFETCH(bool, joueurCasse);

    MondeRendu monde;
    monde.boite(QStringLiteral("haute.obj"), 1, 1, 2);
    monde.image(QStringLiteral("rouge.png"), rouge());
    monde.image(QStringLiteral("bleu.png"), bleu());
    QFile vide(monde.chemin(QStringLiteral("vide.obj")));
    QVERIFY(vide.open(QIODevice::WriteOnly));
    vide.write("# nothing but vertices\nv 0 0 0\nv 1 0 0\n");
    vide.close();
    QFile pasUneImage(monde.chemin(QStringLiteral("pasUneImage.png")));
    QVERIFY(pasUneImage.open(QIODevice::WriteOnly));
    pasUneImage.write("not a picture");
    pasUneImage.close();

    const QString nom = joueurCasse ? QStringLiteral("Personnage") : QStringLiteral("Caisse");
    monde.objet(QStringLiteral("Caisse"), Vecteur(-1.5f, 0, 0), mesh, texture, visible);
    monde.creerJoueur(Vecteur(0, -11, -5), Vecteur(1, 0, 1), QStringLiteral("haute.obj"),
                      joueurCasse ? QStringLiteral("absente.png") : QStringLiteral("rouge.png"));
    monde.objet(QStringLiteral("Temoin"), Vecteur(2.5f, 0, 0), QStringLiteral("haute.obj"),
                QStringLiteral("bleu.png"));
    const Vecteur oeil(1, -10, 1), cible(1, 0, 1);
    OpenGLWidget *principale =
        monde.vue(0, grande, Vecteur(), Vecteur(), -1, -1, QStringLiteral("Vue Principale"));
    OpenGLWidget *minicarte = monde.vue(1, petite, oeil, cible, -1, -1, QStringLiteral("Minicarte"));
    QVERIFY(monde.montrer());

    CaptureJournal capture;
    const int images = 3;
    for (int k = 0; k < images; ++k) {
        for (OpenGLWidget *vue : {principale, minicarte}) {
            const QImage img = image(vue);
            const QMatrix4x4 m = camera(oeil, cible);
            // The broken object shows nowhere; the good one beside it does.
            QCOMPARE(teinte(img, projeter(m, QVector3D(-1, 0, 1), img.size())),
                     joueurCasse ? QStringLiteral("R") : QStringLiteral("N"));
            QCOMPARE(teinte(img, projeter(m, QVector3D(3, 0, 1), img.size())), QStringLiteral("B"));
        }
    }
    // Reported at every frame of every view that draws it: the player is
    // drawn by the minimap only.
    QCOMPARE(capture.compter(ligneRefus(nom)), joueurCasse ? images : 2 * images);
    QCOMPARE(capture.lignes().size(), capture.compter(ligneRefus(nom)));
}

void TestVueScene::objetsDetruitsApresLesAutres()
{
    // Three slabs one behind the other on the line of sight: a destroyed one
    // in front (first in the list), a destroyed one in the middle and an
    // intact one at the back. Destroyed objects come after the intact ones
    // and write no depth, so all three add up where they overlap.
    MondeRendu monde;
    const QString dalle = monde.boite(QStringLiteral("dalle.obj"), 2, 0.2f, 2);
    monde.objet(QStringLiteral("Projectile"), Vecteur(0, 20, 0), QStringLiteral("boite.obj"),
                monde.image(QStringLiteral("blanc.png"), blanc()), false);
    Objet *devant = monde.objet(QStringLiteral("Devant"), Vecteur(0, -4, 0), dalle,
                                monde.image(QStringLiteral("rouge.png"), rouge()));
    monde.objet(QStringLiteral("Fond"), Vecteur(0, 0, 0), dalle,
                monde.image(QStringLiteral("vert.png"), vert()));
    Objet *milieu = monde.objet(QStringLiteral("Milieu"), Vecteur(0, -2, 0), dalle,
                                monde.image(QStringLiteral("bleu.png"), bleu()));
    const Vecteur oeil(1, -10, 1), cible(1, 0, 1);
    OpenGLWidget *vue = monde.vue(1, grande, oeil, cible, -1, -1, QStringLiteral("Minicarte"));
    QVERIFY(monde.montrer());

    const QMatrix4x4 m = camera(oeil, cible);
    QImage img = image(vue);
    QCOMPARE(teinte(img, projeter(m, QVector3D(1, -4, 1), img.size())), QStringLiteral("R"));

    devant->setEstTouche(true);
    milieu->setEstTouche(true);
    img = image(vue);
    // Each slab adds its own colour; the destroyed ones are seen through, back
    // faces included, so the amounts differ but all three are there.
    const QRgb somme = img.pixel(projeter(m, QVector3D(1, -4, 1), img.size()));
    QVERIFY2(qRed(somme) > 40 && qGreen(somme) > 40 && qBlue(somme) > 40,
             qPrintable(QColor(somme).name()));
}

void TestVueScene::objetDetruitDisparaitAuCentDeuxiemeDessin()
{
    // A destroyed 2-unit box sinks a little more at every draw; the camera
    // looks at the depth it reaches on its 102nd draw (28.79 below).
    MondeRendu monde;
    const QString cube = monde.boite(QStringLiteral("cube.obj"), 2, 2, 2);
    monde.objet(QStringLiteral("Projectile"), Vecteur(0, 20, 0), QStringLiteral("boite.obj"),
                monde.image(QStringLiteral("blanc.png"), blanc()), false);
    Objet *coule = monde.objet(QStringLiteral("Coule"), Vecteur(0, 0, 0), cube,
                               monde.image(QStringLiteral("rouge.png"), rouge()));
    const Vecteur oeil(1, -10, -27.5f), cible(1, 1, -27.5f);
    OpenGLWidget *vue = monde.vue(1, grande, oeil, cible, -1, -1, QStringLiteral("Minicarte"));
    QVERIFY(monde.montrer());
    const QPoint visee = projeter(camera(oeil, cible), QVector3D(1, 0, -28.3f), grande);

    coule->setEstTouche(true);
    QCOMPARE(coule->getEnfoncement(), 0.0f);
    vue->updateGL();
    QCOMPARE(coule->getEnfoncement(), 0.0105f);
    vue->updateGL();
    QCOMPARE(coule->getEnfoncement(), 0.021525f);
    for (int dessin = 3; dessin <= 100; ++dessin) {
        vue->updateGL();
        QVERIFY(coule->getIsVisible());
    }
    QCOMPARE(teinte(image(vue), visee), QStringLiteral("N"));  // 101st: not deep enough yet
    QVERIFY(coule->getIsVisible());
    QCOMPARE(teinte(image(vue), visee), QStringLiteral("R"));  // 102nd: drawn, the last time
    QVERIFY(!coule->getIsVisible());
    QVERIFY(coule->getEnfoncement() > 30.0f);
    const float enfoncement = coule->getEnfoncement();
    QCOMPARE(teinte(image(vue), visee), QStringLiteral("N"));  // gone for good
    QCOMPARE(coule->getEnfoncement(), enfoncement);
}

void TestVueScene::marqueurDuJoueurSurLaMinicarte()
{
    // The minimap shows the player's own mesh and picture 5 units above it;
    // the main view does not show the player at all.
    MondeRendu monde;
    monde.creerJoueur(Vecteur(0, 0, 0), Vecteur(-5, 1, 6), QStringLiteral("boite.obj"),
                      monde.image(QStringLiteral("vert.png"), vert()));
    const Vecteur oeil(0.5f, -10, 3), cible(0.5f, 0.5f, 3);
    OpenGLWidget *minicarte = monde.vue(1, grande, oeil, cible, -1, -1, QStringLiteral("Minicarte"));
    QVERIFY(monde.montrer());

    const QImage img = image(minicarte);
    const QMatrix4x4 m = camera(oeil, cible);
    QCOMPARE(teinte(img, projeter(m, QVector3D(0.5f, 0, 5.5f), img.size())), QStringLiteral("G"));
    QCOMPARE(teinte(img, projeter(m, QVector3D(0.5f, 0, 0.5f), img.size())), QStringLiteral("N"));
}

void TestVueScene::lumiereDuProjectile()
{
    // Light 3 shines from the projectile (the first object) while it is
    // visible: the floor right under it is brighter.
    MondeRendu monde;
    Objet *projectile = monde.objet(QStringLiteral("Projectile"), Vecteur(3, 3, 0.6f),
                                    monde.boite(QStringLiteral("bille.obj"), 0.05f, 0.05f, 0.05f),
                                    monde.image(QStringLiteral("blanc.png"), blanc()), false);
    const Vecteur oeil(3, -2, 6), cible(3, 3, 0);
    OpenGLWidget *vue = monde.vue(1, grande, oeil, cible, 6, 6, QStringLiteral("Minicarte"));
    QVERIFY(monde.montrer());
    const QMatrix4x4 m = camera(oeil, cible);
    const QPoint dessous = projeter(m, QVector3D(3.5f, 2.5f, 0), grande);
    const QPoint loin = projeter(m, QVector3D(0.5f, 5.5f, 0), grande);

    const QImage eteinte = image(vue);
    projectile->setIsVisible(true);
    const QImage allumee = image(vue);
    QVERIFY2(qGray(allumee.pixel(dessous)) > qGray(eteinte.pixel(dessous)) + 40,
             qPrintable(QStringLiteral("%1 -> %2").arg(qGray(eteinte.pixel(dessous))).arg(qGray(allumee.pixel(dessous)))));
    // It follows the projectile.
    projectile->setPosition(Vecteur(0.5f, 5.5f, 0.6f));
    const QImage deplacee = image(vue);
    QVERIFY(qGray(deplacee.pixel(loin)) > qGray(eteinte.pixel(loin)) + 40);
    QVERIFY(qAbs(qGray(deplacee.pixel(dessous)) - qGray(eteinte.pixel(dessous))) < 40);
    // Off again with the projectile (light 0 has turned by three degrees
    // since the first frame, which moves the floor's shade by a level or so).
    projectile->setIsVisible(false);
    const int grisFinal = qGray(image(vue).pixel(dessous));
    QVERIFY2(qAbs(grisFinal - qGray(eteinte.pixel(dessous))) <= 3,
             qPrintable(QStringLiteral("%1 -> %2").arg(qGray(eteinte.pixel(dessous))).arg(grisFinal)));
}

// ---------------------------------------------------------------------------
// Gun

void TestVueScene::armeParDessusLaScene()
{
    // The eye stands inside a red box whose walls are nearer than the gun.
    MondeRendu monde;
    const Vecteur position(0, 0, 0), oeil(1, 1, 6);
    monde.objet(QStringLiteral("Autour"), Vecteur(0.2f, 0.2f, 5.2f),
                monde.boite(QStringLiteral("autour.obj"), 1.6f, 1.6f, 1.6f),
                monde.image(QStringLiteral("rouge.png"), rouge()));
    monde.creerJoueur(position, Vecteur(2, 1, 6));
    OpenGLWidget *vue = monde.vue(0, grande, Vecteur(), Vecteur(), 3, 3, QStringLiteral("Vue Principale"));
    QVERIFY(monde.montrer());

    const QImage img = image(vue);
    QCOMPARE(teinte(img, QPoint(100, 100)), QStringLiteral("R"));  // the box all around
    // The gun hangs one unit below the line of sight: about 2.85 units ahead
    // at this pixel, in its body (cyan) or barrels (magenta).
    const QString arme = teinte(img, QPoint(400, 450));
    QVERIFY2(arme == QLatin1String("C") || arme == QLatin1String("M"), qPrintable(arme));
    COMPARER_VECTEURS(vue->getPositionVue(), oeil, 0);
    QCOMPARE(vue->getAngleArmeZ(), 0.0f);
    QCOMPARE(vue->getAngleArmeX(), 90.0f);
}

void TestVueScene::angleArme_data()
{
    QTest::addColumn<Vecteur>("vers");
    QTest::addColumn<float>("angleZ");
    QTest::addColumn<float>("angleX");

    QTest::newRow("+X") << Vecteur(3, 0, 0) << 0.0f << 90.0f;
    QTest::newRow("+Y") << Vecteur(0, 4, 0) << 90.0f << 90.0f;
    QTest::newRow("-Y") << Vecteur(0, -4, 0) << -90.0f << 90.0f;
    QTest::newRow("-X") << Vecteur(-5, 0, 0) << 180.0f << 90.0f;
    QTest::newRow("diagonale montante") << Vecteur(1, 1, std::sqrt(2.0f)) << 45.0f << 45.0f;
    QTest::newRow("-Y descendant") << Vecteur(0, -1, -1) << -90.0f << 135.0f;
}

void TestVueScene::angleArme()
{
    QFETCH(Vecteur, vers);
    QFETCH(float, angleZ);
    QFETCH(float, angleX);

    MondeRendu monde;
    OpenGLWidget *vue = monde.vue(0, grande, Vecteur(), Vecteur(), 0, 0, QStringLiteral("Vue Principale"));
    const Vecteur position(10, 20, 0), oeil(11, 21, 6);
    vue->setPositionsJoueur(position, oeil + vers);
    vue->calculerAngleArme();
    QCOMPARE(vue->getAngleArmeZ(), angleZ);
    QCOMPARE(vue->getAngleArmeX(), angleX);
}

void TestVueScene::angleArmeSansCap()
{
    // Straight above the eye there is no heading: the gun keeps the last one.
    MondeRendu monde;
    OpenGLWidget *vue = monde.vue(0, grande, Vecteur(), Vecteur(), 0, 0, QStringLiteral("Vue Principale"));
    const Vecteur position(0, 0, 0), oeil(1, 1, 6);
    vue->setPositionsJoueur(position, oeil + Vecteur(0, 4, 0));
    vue->calculerAngleArme();
    QCOMPARE(vue->getAngleArmeZ(), 90.0f);

    vue->setPositionsJoueur(position, oeil + Vecteur(0, 0, 3));
    vue->calculerAngleArme();
    QCOMPARE(vue->getAngleArmeZ(), 90.0f);
    QCOMPARE(vue->getAngleArmeX(), 0.0f);

    // A target on the eye itself: neither angle is defined, both are kept.
    vue->setPositionsJoueur(position, oeil);
    vue->calculerAngleArme();
    QCOMPARE(vue->getAngleArmeZ(), 90.0f);
    QCOMPARE(vue->getAngleArmeX(), 0.0f);
}

QTEST_MAIN(TestVueScene)
#include "test_vue_scene.moc"
