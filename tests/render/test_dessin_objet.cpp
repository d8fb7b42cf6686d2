// How an object is drawn: its orientation, the sinking of a destroyed one,
// its texture coordinates (from the mesh, or the picture repeated over each
// face), the faces that are left out, and the state it leaves behind. The
// pictures are read from the frame buffer.

#include "chargeurmesh.h"
#include "outils.h"
#include "test_outilsrendu.h"

#include <QtTest>
#include <cmath>
#include <memory>

Q_DECLARE_METATYPE(Vecteur)

using namespace rendu;

namespace {

// Where the tests put their object: away from the light markers and the
// axes, with no floor under it.
const QVector3D lieu(-30, -30, 20);
const QSize taille(640, 480);

// The four-block picture used for texture coordinates: the file's top left
// red, top right green, bottom left blue, bottom right yellow.
QString imageCoins(MondeRendu &monde)
{
    return monde.imageQuatreCoins(QStringLiteral("coins.png"), rouge(), vert(), bleu(), jaune());
}

// The block of that picture at (u, v) taken modulo 1, v going up from the
// bottom of the file.
QString coinDeLImage(double u, double v)
{
    const double fu = u - std::floor(u), fv = v - std::floor(v);
    if (fv < 0.5)
        return fu < 0.5 ? QStringLiteral("B") : QStringLiteral("Y");
    return fu < 0.5 ? QStringLiteral("R") : QStringLiteral("G");
}

// An object whose faces' corner counts a test may change once it is loaded.
class ObjetRecompte : public Objet
{
public:
    using Objet::Objet;
    void recompter(int face, int nbCoins)
    {
        auto lu = std::make_shared<MeshLu>(*getMeshLu());
        lu->nbSommetsFace.at(std::size_t(face)) = nbCoins;
        remplacerMeshLu(std::move(lu));
    }
};

} // namespace

class TestDessinObjet : public QObject
{
    Q_OBJECT

private slots:
    void rotation_data();
    void rotation();
    void repetition_data();
    void repetition();
    void coordonneesDuFichier_data();
    void coordonneesDuFichier();
    void facesHorsCompte_data();
    void facesHorsCompte();
    void intactOpaqueApresUnDetruit();
    void etatApresAfficher_data();
    void etatApresAfficher();
};

// ---------------------------------------------------------------------------
// Orientation

void TestDessinObjet::rotation_data()
{
    QTest::addColumn<Vecteur>("orientation");
    // The colour seen on the cube's sides, in this order: +X, -Y, +Z (from
    // one camera), then -X, +Y, -Z (from the opposite one). Unturned, the
    // mesh shows red, magenta, blue, cyan, green, yellow.
    QTest::addColumn<QString>("couleurs");
    QTest::addColumn<bool>("detruit");

    QTest::newRow("sans rotation") << Vecteur(0, 0, 0) << "RMBCGY" << false;
    // About X by 90: +Y goes up, +Z goes to -Y.
    QTest::newRow("X 90") << Vecteur(90, 0, 0) << "RBGCYM" << false;
    QTest::newRow("X -90") << Vecteur(-90, 0, 0) << "RYMCBG" << false;
    // About Y by 90: +Z goes to +X, +X goes down.
    QTest::newRow("Y 90") << Vecteur(0, 90, 0) << "BMCYGR" << false;
    // About Z by 90: +X goes to +Y, -Y goes to +X.
    QTest::newRow("Z 90") << Vecteur(0, 0, 90) << "MCBGRY" << false;
    QTest::newRow("Z 180") << Vecteur(0, 0, 180) << "CGBRMY" << false;
    // All three: the mesh turns about Z first, then Y, then X. Its +X face
    // goes to +Y, stays there, and ends on top; turned in the other order
    // it would end at the bottom.
    QTest::newRow("X 90, Y 90, Z 90") << Vecteur(90, 90, 90) << "BGRYMC" << false;
    QTest::newRow("X 90, Z 90") << Vecteur(90, 0, 90) << "MBRGYC" << false;
    QTest::newRow("X 90, detruit") << Vecteur(90, 0, 0) << "RBGCYM" << true;
}

void TestDessinObjet::rotation()
{
    QFETCH(Vecteur, orientation);
    QFETCH(QString, couleurs);
    QFETCH(bool, detruit);

    MondeRendu monde;
    Objet *cube = monde.objetDessine(QStringLiteral("Cube"), versVecteur(lieu), orientation,
                                     outils::fixture(QStringLiteral("render/cube_six_couleurs.obj")),
                                     imageSixCouleurs(monde, QStringLiteral("six.png")), true);
    QVERIFY(cube->getMeshCharge());
    const Vecteur cible = versVecteur(lieu);
    const Vecteur oeilA = versVecteur(lieu + QVector3D(4, -5, 3.5f));
    const Vecteur oeilB = versVecteur(lieu + QVector3D(-4, 5, -3.5f));
    OpenGLWidget *vueA = monde.vue(1, taille, oeilA, cible, -1, -1, QStringLiteral("A"));
    OpenGLWidget *vueB = monde.vue(1, taille, oeilB, cible, -1, -1, QStringLiteral("B"));
    QVERIFY(monde.montrer());

    const QMatrix4x4 mA = camera(oeilA, cible), mB = camera(oeilB, cible);
    const QImage imgA = image(vueA), imgB = image(vueB);
    const QVector3D cotes[6] = {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}};
    const char *noms[6] = {"+X", "-Y", "+Z", "-X", "+Y", "-Z"};
    for (int k = 0; k < 6; ++k) {
        const bool devant = k < 3;
        const QPoint p = projeter(devant ? mA : mB, lieu + cotes[k], taille);
        const QString vu = teinte(devant ? imgA : imgB, p);
        QVERIFY2(vu == couleurs.mid(k, 1),
                 qPrintable(QStringLiteral("side %1 shows %2, expected %3").arg(noms[k], vu, couleurs.mid(k, 1))));
    }
    // Turned about its own origin, the cube stays where it was.
    const QVector3D demi(1, 1, 1);
    for (const auto &vue : {std::make_pair(&imgA, &mA), std::make_pair(&imgB, &mB)}) {
        const QRectF attendu = boiteAEcran(*vue.second, lieu - demi, lieu + demi, taille);
        QVERIFY2(memeRectangle(silhouette(*vue.first), attendu),
                 qPrintable(decrire(QRectF(silhouette(*vue.first))) + QStringLiteral(" vs ") + decrire(attendu)));
    }

    if (!detruit)
        return;
    // Destroyed: it sinks straight down in the world, whatever its
    // orientation (its own -Z axis now points along world +Y).
    cube->setEstTouche(true);
    float precedent = -1.0f;
    for (int dessins : {20, 30}) {
        for (int i = 0; i < dessins; ++i)
            vueA->updateGL();
        const float profondeur = cube->getEnfoncement();  // the depth of the next draw
        const QImage img = image(vueA);
        const QVector3D bas(0, 0, profondeur);
        const QRectF attendu = boiteAEcran(mA, lieu - demi - bas, lieu + demi - bas, taille);
        QVERIFY2(memeRectangle(silhouette(img), attendu),
                 qPrintable(QStringLiteral("at depth %1: ").arg(profondeur) + decrire(QRectF(silhouette(img))) +
                            QStringLiteral(" vs ") + decrire(attendu)));
        QVERIFY(profondeur > precedent + 0.3f);
        precedent = profondeur;
    }
}

// ---------------------------------------------------------------------------
// Texture coordinates

void TestDessinObjet::repetition_data()
{
    QTest::addColumn<QString>("mesh");
    QTest::addColumn<int>("repeatX");
    QTest::addColumn<int>("repeatY");
    // Corners c0, c1 and c3 of the face, in the object's frame.
    QTest::addColumn<QVector3D>("c0");
    QTest::addColumn<QVector3D>("c1");
    QTest::addColumn<QVector3D>("c3");
    QTest::addColumn<bool>("triangle");

    const QVector3D o(0, 0, 0), x4(4, 0, 0), z3(0, 0, 3);
    QTest::newRow("2 x 3, c0-c1 le long de x") << "quad_repete.obj" << 2 << 3 << o << x4 << z3 << false;
    QTest::newRow("3 x 2, c0-c1 le long de x") << "quad_repete.obj" << 3 << 2 << o << x4 << z3 << false;
    QTest::newRow("2 x 3, c0-c1 vers le haut") << "quad_repete_vertical.obj" << 2 << 3 << o << z3 << x4 << false;
    // The triangle (c0, c1, c2) of the same rectangle: c3 is where the
    // quad's would be.
    QTest::newRow("2 x 3, triangle") << "triangle_repete.obj" << 2 << 3 << o << x4 << z3 << true;
}

void TestDessinObjet::repetition()
{
    QFETCH(QString, mesh);
    QFETCH(int, repeatX);
    QFETCH(int, repeatY);
    QFETCH(QVector3D, c0);
    QFETCH(QVector3D, c1);
    QFETCH(QVector3D, c3);
    QFETCH(bool, triangle);

    MondeRendu monde;
    monde.objetDessine(QStringLiteral("Panneau"), versVecteur(lieu), Vecteur(),
                       outils::fixture(QStringLiteral("render/") + mesh), imageCoins(monde), false,
                       repeatX, repeatY);
    const Vecteur oeil = versVecteur(lieu + QVector3D(2, -5, 1.5f));
    const Vecteur cible = versVecteur(lieu + QVector3D(2, 0, 1.5f));
    OpenGLWidget *vue = monde.vue(1, taille, oeil, cible, -1, -1, QStringLiteral("Panneau"));
    QVERIFY(monde.montrer());

    const QImage img = image(vue);
    const QMatrix4x4 m = camera(oeil, cible);
    // The middle of each quarter of each repeat: the picture repeats
    // repeatX times from c0 to c1 and repeatY times from c0 to c3. The
    // diagonal c0-c2 splits the face into its two triangles (s > t, then
    // s < t); the samples fall in both.
    int parTriangle[2] = {0, 0};
    for (int i = 0; i < repeatX; ++i)
        for (int j = 0; j < repeatY; ++j)
            for (double a : {0.25, 0.75})
                for (double b : {0.25, 0.75}) {
                    const double s = (i + a) / repeatX, t = (j + b) / repeatY;
                    if (qAbs(s - t) < 0.08)
                        continue;  // too near the diagonal
                    const QVector3D point = lieu + c0 + (c1 - c0) * float(s) + (c3 - c0) * float(t);
                    const bool dedans = !triangle || s > t;
                    const QString attendu = dedans ? coinDeLImage(i + a, j + b) : QStringLiteral("N");
                    const QString vu = teinte(img, projeter(m, point, img.size()));
                    QVERIFY2(vu == attendu, qPrintable(QStringLiteral("at s = %1, t = %2: %3, expected %4")
                                                           .arg(s).arg(t).arg(vu, attendu)));
                    ++parTriangle[s > t ? 0 : 1];
                }
    QVERIFY(parTriangle[0] > 0 && parTriangle[1] > 0);
}

void TestDessinObjet::coordonneesDuFichier_data()
{
    QTest::addColumn<QString>("mesh");
    // The colour near c0 (bottom left), c1 (bottom right), c2 (top right)
    // and c3 (top left). The pair (0, 0) is the bottom left of the file's
    // picture (blue), (1, 1) its top right (green).
    QTest::addColumn<QString>("couleurs");

    QTest::newRow("droit") << "quad_uv_droit.obj" << "BYGR";
    QTest::newRow("demi-tour") << "quad_uv_demi_tour.obj" << "GRBY";
    QTest::newRow("quart de tour") << "quad_uv_quart_de_tour.obj" << "YGRB";
    QTest::newRow("miroir") << "quad_uv_miroir.obj" << "YBRG";
}

void TestDessinObjet::coordonneesDuFichier()
{
    QFETCH(QString, mesh);
    QFETCH(QString, couleurs);

    MondeRendu monde;
    monde.objetDessine(QStringLiteral("Panneau"), versVecteur(lieu), Vecteur(),
                       outils::fixture(QStringLiteral("render/") + mesh), imageCoins(monde), true);
    const Vecteur oeil = versVecteur(lieu + QVector3D(2, -5, 1.5f));
    const Vecteur cible = versVecteur(lieu + QVector3D(2, 0, 1.5f));
    OpenGLWidget *vue = monde.vue(1, taille, oeil, cible, -1, -1, QStringLiteral("Panneau"));
    QVERIFY(monde.montrer());

    const QImage img = image(vue);
    const QMatrix4x4 m = camera(oeil, cible);
    const QVector3D pres[4] = {{0.8f, 0, 0.6f}, {3.2f, 0, 0.6f}, {3.2f, 0, 2.4f}, {0.8f, 0, 2.4f}};
    for (int k = 0; k < 4; ++k)
        QVERIFY2(teinte(img, projeter(m, lieu + pres[k], img.size())) == couleurs.mid(k, 1),
                 qPrintable(QStringLiteral("near c%1: %2").arg(k).arg(teinte(img, projeter(m, lieu + pres[k], img.size())))));
}

// ---------------------------------------------------------------------------
// Faces left out

void TestDessinObjet::facesHorsCompte_data()
{
    QTest::addColumn<QVector3D>("point");
    QTest::addColumn<QString>("couleur");
    // A face of the file given another number of corners (-1: none), as
    // the arrays hold it for a longer face line: its first four corners and
    // its whole count.
    QTest::addColumn<int>("face");
    QTest::addColumn<int>("nbCoins");

    // Only faces of three or four corners are drawn; those around them are
    // drawn all the same, each with its own texture coordinates. The points
    // on the squares lie in their first triangle, the one a face of other
    // than four corners would be most likely to show.
    QTest::newRow("triangle avant") << QVector3D(-1.5f, 0, 4) << "R" << -1 << 0;
    QTest::newRow("carre apres") << QVector3D(2, 0, 4.5f) << "G" << -1 << 0;
    QTest::newRow("quatre coins") << QVector3D(-1.5f, 0, 0.5f) << "B" << -1 << 0;
    QTest::newRow("deux coins") << QVector3D(4.0f / 3, 0, 4.0f / 3) << "N" << -1 << 0;
    QTest::newRow("cinq coins") << QVector3D(-1.5f, 0, 0.5f) << "N" << 1 << 5;
    QTest::newRow("six coins") << QVector3D(5.5f, 0, 0.5f) << "N" << 3 << 6;
    QTest::newRow("aucun coin") << QVector3D(-1.5f, 0, 0.5f) << "N" << 1 << 0;
    QTest::newRow("cinq coins, carre apres") << QVector3D(2, 0, 4.5f) << "G" << 1 << 5;
}

void TestDessinObjet::facesHorsCompte()
{
    QFETCH(QVector3D, point);
    QFETCH(QString, couleur);
    QFETCH(int, face);
    QFETCH(int, nbCoins);

    // Made after the world, gone after its views.
    std::unique_ptr<ObjetRecompte> objet;
    MondeRendu monde;
    objet = std::make_unique<ObjetRecompte>(true, versVecteur(lieu), Vecteur(), false, Vecteur(1, 1, 1), false,
                                            QStringLiteral("Faces"),
                                            outils::fixture(QStringLiteral("render/faces_hors_compte.obj")),
                                            imageCoins(monde), true, 1, 1);
    chargerFichiers(*objet);
    QCOMPARE(objet->getNbSommetsFace(), (std::vector<int>{3, 4, 2, 4, 4}));
    if (face >= 0)
        objet->recompter(face, nbCoins);
    monde.liste.push_back(objet.get());
    const Vecteur oeil = versVecteur(lieu + QVector3D(1.75f, -9, 2.75f));
    const Vecteur cible = versVecteur(lieu + QVector3D(1.75f, 0, 2.75f));
    OpenGLWidget *vue = monde.vue(1, taille, oeil, cible, -1, -1, QStringLiteral("Faces"));
    QVERIFY(monde.montrer());

    const QImage img = image(vue);
    QCOMPARE(teinte(img, projeter(camera(oeil, cible), lieu + point, img.size())), couleur);
}

// ---------------------------------------------------------------------------
// What a destroyed object leaves behind

void TestDessinObjet::intactOpaqueApresUnDetruit()
{
    // The main view looks along +x at a red wall, with a blue box before
    // it. A destroyed green box, to the left, is drawn blended over the
    // wall; the frames after it still draw the blue box and the gun opaque.
    MondeRendu monde;
    monde.objet(QStringLiteral("Projectile"), Vecteur(0, 20, 0), QStringLiteral("boite.obj"),
                monde.image(QStringLiteral("blanc.png"), blanc()), false);
    Objet *coule = monde.objet(QStringLiteral("Coule"), Vecteur(6, 2.5f, 4), QStringLiteral("boite.obj"),
                               monde.image(QStringLiteral("vert.png"), vert()));
    monde.objet(QStringLiteral("Mur"), Vecteur(10, -9, -1), monde.boite(QStringLiteral("mur.obj"), 0.5f, 20, 14),
                monde.image(QStringLiteral("rouge.png"), rouge()));
    monde.objet(QStringLiteral("Boite"), Vecteur(7, 0.5f, 6.2f), QStringLiteral("boite.obj"),
                monde.image(QStringLiteral("bleu.png"), bleu()));
    monde.creerJoueur(Vecteur(0, 0, 0), Vecteur(2, 1, 6));
    OpenGLWidget *vue = monde.vue(0, QSize(800, 600), Vecteur(), Vecteur(), -1, -1,
                                  QStringLiteral("Vue Principale"));
    QVERIFY(monde.montrer());

    const QMatrix4x4 m = camera(Vecteur(1, 1, 6), Vecteur(2, 1, 6));
    const QPoint boite = projeter(m, QVector3D(7, 1, 6.7f), vue->size());
    const QPoint vert_ = projeter(m, QVector3D(6, 3, 4.5f), vue->size());
    const QPoint arme(400, 450);

    const QImage avant = image(vue);
    QCOMPARE(teinte(avant, boite), QStringLiteral("B"));
    QCOMPARE(teinte(avant, vert_), QStringLiteral("G"));
    const QRgb mur = avant.pixel(vert_ + QPoint(0, -80));
    QCOMPARE(teinte(mur), QStringLiteral("R"));

    coule->setEstTouche(true);
    for (int k = 0; k < 2; ++k) {
        const QImage img = image(vue);
        // Green added to the red wall behind it.
        const QRgb ajoute = img.pixel(vert_);
        QVERIFY2(qAbs(qRed(ajoute) - qRed(mur)) <= 6 && qGreen(ajoute) > 40 && qBlue(ajoute) < 10,
                 qPrintable(QColor(ajoute).name() + QStringLiteral(" over ") + QColor(mur).name()));
        QCOMPARE(teinte(img, boite), QStringLiteral("B"));
        const QRgb a = avant.pixel(arme), b = img.pixel(arme);
        QVERIFY2(qAbs(qRed(a) - qRed(b)) <= 6 && qAbs(qGreen(a) - qGreen(b)) <= 6 && qAbs(qBlue(a) - qBlue(b)) <= 6,
                 qPrintable(QColor(a).name() + QStringLiteral(" -> ") + QColor(b).name()));
    }
}

void TestDessinObjet::etatApresAfficher_data()
{
    QTest::addColumn<bool>("detruit");
    QTest::addColumn<bool>("melangeApres");
    QTest::addColumn<QVector4D>("couleurApres");

    // An intact object leaves blending and the colour as they were; a
    // destroyed one switches blending off and the colour back to white.
    QTest::newRow("intact") << false << true << QVector4D(0.2f, 0.4f, 0.6f, 0.8f);
    QTest::newRow("detruit") << true << false << QVector4D(1, 1, 1, 1);
}

void TestDessinObjet::etatApresAfficher()
{
    QFETCH(bool, detruit);
    QFETCH(bool, melangeApres);
    QFETCH(QVector4D, couleurApres);

    MondeRendu monde;
    Objet *objet = monde.objet(QStringLiteral("Caisse"), Vecteur(3, 3, 0), QStringLiteral("boite.obj"),
                               monde.image(QStringLiteral("rouge.png"), rouge()));
    OpenGLWidget *vue = monde.vue(1, QSize(320, 240), Vecteur(0, 0, 5), Vecteur(3, 3, 0), 5, 5,
                                  QStringLiteral("Minicarte"));
    QVERIFY(monde.montrer());
    objet->setEstTouche(detruit);

    vue->makeCurrent();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1, 2, 3);
    glRotatef(30, 0, 0, 1);
    const QMatrix4x4 matrice = matriceGL(GL_MODELVIEW_MATRIX);
    glEnable(GL_BLEND);
    glColor4f(0.2f, 0.4f, 0.6f, 0.8f);

    vue->dessinerObjet(*objet);

    QCOMPARE(bool(glIsEnabled(GL_BLEND)), melangeApres);
    GLfloat couleur[4];
    glGetFloatv(GL_CURRENT_COLOR, couleur);
    QCOMPARE(QVector4D(couleur[0], couleur[1], couleur[2], couleur[3]), couleurApres);
    QVERIFY(memeMatrice(matriceGL(GL_MODELVIEW_MATRIX), matrice));
    QCOMPARE(int(glGetError()), int(GL_NO_ERROR));
}

QTEST_MAIN(TestDessinObjet)
#include "test_dessin_objet.moc"
