// What the views show as a whole: the fixed 4:3 picture whatever the
// widget's shape, the cameras of the window's two views, the gun's barrels
// turning with the barrel angle, the sight, and the minimap's marker adding
// its colour to what lies behind it; and how often the views draw when the
// window system asks for their picture.

#include "fenetretest.h"
#include "test_outilsrendu.h"

#include <QList>
#include <QScreen>
#include <QWindow>
#include <QtTest>
#include <cmath>

Q_DECLARE_METATYPE(Vecteur)

using namespace rendu;

namespace {

QVector3D v3(const Vecteur &v) { return QVector3D(v.x, v.y, v.z); }

QMatrix4x4 regard(const Vecteur &oeil, const Vecteur &cible)
{
    QMatrix4x4 m;
    m.lookAt(v3(oeil), v3(cible), QVector3D(0, 0, 1));
    return m;
}

// Whether a pixel of the given hue lies within `rayon` pixels of p.
bool teinteAutour(const QImage &img, QPointF p, const QString &attendue, int rayon = 1)
{
    for (int dy = -rayon; dy <= rayon; ++dy)
        for (int dx = -rayon; dx <= rayon; ++dx)
            if (teinte(img, QPoint(int(p.x()) + dx, int(p.y()) + dy)) == attendue)
                return true;
    return false;
}

QString nomPoint(QPointF p) { return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y()); }

} // namespace

class TestVuesFenetre : public QObject
{
    Q_OBJECT

private slots:
    void aspect_data();
    void aspect();
    void camerasDeLaFenetre_data();
    void camerasDeLaFenetre();
    void canons_data();
    void canons();
    void viseur_data();
    void viseur();
    void marqueurAjouteSaCouleur();
    void premiereImage();
    void demandesDUnePasse_data();
    void demandesDUnePasse();
};

// ---------------------------------------------------------------------------
// Projection

void TestVuesFenetre::aspect_data()
{
    QTest::addColumn<QSize>("taille");

    QTest::newRow("800 x 600") << QSize(800, 600);
    QTest::newRow("320 x 240") << QSize(320, 240);
    QTest::newRow("carree 300 x 300") << QSize(300, 300);
    QTest::newRow("large 600 x 200") << QSize(600, 200);
    QTest::newRow("haute 200 x 450") << QSize(200, 450);
}

void TestVuesFenetre::aspect()
{
    QFETCH(QSize, taille);

    // A 2 x 2 square facing the camera, 4 units ahead.
    MondeRendu monde;
    monde.objet(QStringLiteral("Carre"), Vecteur(-61, -30, 19), monde.boite(QStringLiteral("carre.obj"), 2, 0.2f, 2),
                monde.image(QStringLiteral("bleu.png"), bleu()));
    const Vecteur oeil(-60, -34, 20), cible(-60, -30, 20);
    OpenGLWidget *vue = monde.vue(1, taille, oeil, cible, -1, -1, QStringLiteral("Vue"));
    QVERIFY(monde.montrer());
    QCOMPARE(vue->size(), taille);

    const QImage img = image(vue);
    QCOMPARE(img.size(), taille);
    // The picture is always the 4:3 one, stretched to the widget: in a
    // square view the square is three quarters as wide as it is high.
    const QRectF attendu = boiteAEcran(camera(oeil, cible), QVector3D(-61, -30, 19), QVector3D(-59, -30, 21), taille);
    const QRect vu = silhouette(img);
    QVERIFY2(memeRectangle(vu, attendu), qPrintable(decrire(QRectF(vu)) + QStringLiteral(" vs ") + decrire(attendu)));
    const double rapport = double(vu.width()) / vu.height();
    const double rapportAttendu = (double(taille.width()) / taille.height()) * 3.0 / 4.0;
    QVERIFY2(qAbs(rapport / rapportAttendu - 1.0) < 0.05, qPrintable(QString::number(rapport)));

    vue->makeCurrent();
    QMatrix4x4 perspective;
    perspective.perspective(70.0f, 4.0f / 3.0f, 0.5f, 200.0f);
    const QMatrix4x4 lue = matriceGL(GL_PROJECTION_MATRIX);
    QVERIFY2(memeMatrice(lue, perspective, 1e-5f), qPrintable(decrire(lue)));
}

// ---------------------------------------------------------------------------
// The window's cameras

void TestVuesFenetre::camerasDeLaFenetre_data()
{
    QTest::addColumn<QString>("action");

    QTest::newRow("au depart") << "depart";
    QTest::newRow("apres un pas en avant") << "pas";
    QTest::newRow("apres avoir tourne la vue") << "tourner";
}

void TestVuesFenetre::camerasDeLaFenetre()
{
    QFETCH(QString, action);

    // The small world puts the player at (10, 10, 0) looking at (12, 11, 5).
    FenetreTest f(mondetest::BlocJoueur(), false);
    f->arretPartie();
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    Personnage *joueur = f->getJoueur();
    OpenGLWidget *principale = f->getVuePrincipale();
    OpenGLWidget *minicarte = f->getMinicarte();

    const QVector3D oeilDepart(11, 11, 6), cibleDepart(12, 11, 5);
    if (action == QLatin1String("depart")) {
        principale->updateGL();
        minicarte->updateGL();
    } else if (action == QLatin1String("pas")) {
        joueur->demanderMouvement(MouvAvant, true);
        f.cycle();
    } else {
        joueur->tournerVue(60, -25);
        f.cycle();
    }

    // The main view's eye is the player's position + (1, 1, 6), and it
    // looks at the player's camera target.
    const QVector3D oeil = v3(joueur->getPosition()) + QVector3D(1, 1, 6);
    const QVector3D cible = v3(joueur->getCibleCamera());
    QCOMPARE(v3(principale->getPositionVue()), oeil);
    QCOMPARE(v3(principale->getCibleVue()), cible);
    if (action == QLatin1String("depart")) {
        QCOMPARE(oeil, oeilDepart);
        QCOMPARE(cible, cibleDepart);
    } else if (action == QLatin1String("pas")) {
        QVERIFY(oeil != oeilDepart);
    } else {
        QCOMPARE(oeil, oeilDepart);
        QVERIFY(cible != cibleDepart);
    }
    // The minimap keeps its own camera.
    QCOMPARE(v3(minicarte->getPositionVue()), QVector3D(25, 20, 20));
    QCOMPARE(v3(minicarte->getCibleVue()), QVector3D(41, 29, 0));

    // And those are the cameras the frames were drawn with.
    principale->makeCurrent();
    QMatrix4x4 lue = matriceGL(GL_MODELVIEW_MATRIX);
    QMatrix4x4 attendue = regard(Vecteur(oeil.x(), oeil.y(), oeil.z()), Vecteur(cible.x(), cible.y(), cible.z()));
    QVERIFY2(memeMatrice(lue, attendue), qPrintable(decrire(lue) + QStringLiteral(" vs ") + decrire(attendue)));
    minicarte->makeCurrent();
    lue = matriceGL(GL_MODELVIEW_MATRIX);
    attendue = regard(Vecteur(25, 20, 20), Vecteur(41, 29, 0));
    QVERIFY2(memeMatrice(lue, attendue), qPrintable(decrire(lue) + QStringLiteral(" vs ") + decrire(attendue)));
}

// ---------------------------------------------------------------------------
// Gun and sight

void TestVuesFenetre::canons_data()
{
    // Ticks of the weapon at rest: the barrel angle grows by 2 a tick.
    QTest::addColumn<int>("tours");
    QTest::addColumn<int>("angle");
    // Seen from the eye, the gun hangs below the line of sight; across it,
    // 0 is its middle and 0.3 its radius, to the right of the screen
    // positive. The barrels seen on its upper side, and places where its
    // body shows between them.
    QTest::addColumn<QList<double>>("canons");
    QTest::addColumn<QList<double>>("corps");

    QTest::newRow("0 degre") << 0 << 0 << QList<double>{0.0} << QList<double>{-0.15, 0.15};
    // Turning, the top barrel goes to the right and the next one comes up
    // from the left.
    QTest::newRow("30 degres") << 15 << 30 << QList<double>{0.15} << QList<double>{0.0};
    QTest::newRow("60 degres") << 30 << 60 << QList<double>{-0.15} << QList<double>{0.0};
    QTest::newRow("90 degres") << 45 << 90 << QList<double>{0.0} << QList<double>{-0.15, 0.15};
    QTest::newRow("un tour et 30 degres") << 195 << 30 << QList<double>{0.15} << QList<double>{0.0};
}

void TestVuesFenetre::canons()
{
    QFETCH(int, tours);
    QFETCH(int, angle);
    QFETCH(QList<double>, canons);
    QFETCH(QList<double>, corps);

    // Body cyan, barrels magenta; looking along +x from (1, 1, 6).
    MondeRendu monde;
    Personnage *joueur = monde.creerJoueur(Vecteur(0, 0, 0), Vecteur(2, 1, 6));
    OpenGLWidget *vue = monde.vue(0, QSize(800, 600), Vecteur(), Vecteur(), -1, -1, QStringLiteral("Vue Principale"));
    QVERIFY(monde.montrer());
    for (int i = 0; i < tours; ++i)
        joueur->gererArme(nullptr, 0);
    QCOMPARE(joueur->getAngleCanon(), angle);

    const QImage img = image(vue);
    const Vecteur oeil(1, 1, 6);
    const QMatrix4x4 m = camera(oeil, Vecteur(2, 1, 6));
    // A point across the gun, 2 units ahead of the eye: right on screen is -y.
    const auto point = [&](double droite, double haut) {
        return QVector3D(oeil.x + 2, float(oeil.y - droite), float(oeil.z - 1 + haut));
    };
    for (double x : canons) {
        // Just inside the barrel, on the side facing the eye.
        const double y = std::sqrt(0.09 - x * x);
        const double ex = -x, ey = 1 - y, l = std::hypot(ex, ey);
        const QPoint p = projeter(m, point(x + 0.05 * ex / l, y + 0.05 * ey / l), img.size());
        QVERIFY2(teinte(img, p) == QLatin1String("M"),
                 qPrintable(QStringLiteral("barrel expected at %1: %2").arg(x).arg(teinte(img, p))));
    }
    for (double x : corps) {
        const QPoint p = projeter(m, point(x, std::sqrt(0.09 - x * x) - 0.02), img.size());
        QVERIFY2(teinte(img, p) == QLatin1String("C"),
                 qPrintable(QStringLiteral("body expected at %1: %2").arg(x).arg(teinte(img, p))));
    }
}

void TestVuesFenetre::viseur_data()
{
    QTest::addColumn<Vecteur>("direction");

    QTest::newRow("vers +x") << Vecteur(1, 0, 0);
    QTest::newRow("vers -y en montant") << Vecteur(0, -1, 0.5f);
    QTest::newRow("en diagonale vers le bas") << Vecteur(1, -1, -0.8f);
    QTest::newRow("vers -x") << Vecteur(-1, 0.2f, 0.1f);
}

void TestVuesFenetre::viseur()
{
    QFETCH(Vecteur, direction);

    MondeRendu monde;
    const Vecteur position(-40, -40, 0);
    const QVector3D oeil = v3(position) + QVector3D(1, 1, 6);
    const QVector3D d = v3(direction).normalized();
    const QVector3D cible = oeil + v3(direction);
    monde.creerJoueur(position, Vecteur(cible.x(), cible.y(), cible.z()));
    OpenGLWidget *vue = monde.vue(0, QSize(800, 600), Vecteur(), Vecteur(), -1, -1, QStringLiteral("Vue Principale"));
    QVERIFY(monde.montrer());

    const QImage img = image(vue);
    const QMatrix4x4 m = camera(Vecteur(oeil.x(), oeil.y(), oeil.z()), Vecteur(cible.x(), cible.y(), cible.z()));
    // The cross stands 15 units ahead along the gun, which runs 1 unit
    // below the line of sight: always at the same place on the screen.
    const QVector3D haut = (QVector3D(0, 0, 1) - d * d.z()).normalized();
    const QVector3D droite = QVector3D::crossProduct(d, haut);
    const QVector3D centre = oeil + d * 15 - haut;
    const QPointF pixel = projeterF(m, centre, img.size());
    QVERIFY2(qAbs(pixel.x() - 400) < 1 && qAbs(pixel.y() - 328.6) < 1, qPrintable(nomPoint(pixel)));

    // Its two strokes, 0.6 long, drawn lit in grey over the black sky...
    for (const QVector3D &decalage : {QVector3D(), droite * 0.15f, droite * -0.15f, haut * 0.15f, haut * -0.15f}) {
        const QPointF p = projeterF(m, centre + decalage, img.size());
        QVERIFY2(teinteAutour(img, p, QStringLiteral("W")), qPrintable(QStringLiteral("no sight at ") + nomPoint(p)));
    }
    // ... and nothing between them or beyond their ends.
    for (const QVector3D &decalage :
         {(droite + haut) * 0.15f, (droite - haut) * 0.15f, (haut - droite) * 0.15f, -(droite + haut) * 0.15f,
          droite * 0.45f, droite * -0.45f, haut * 0.45f, haut * -0.45f}) {
        const QPointF p = projeterF(m, centre + decalage, img.size());
        QVERIFY2(teinte(img, p.toPoint()) == QLatin1String("N"),
                 qPrintable(QStringLiteral("something at ") + nomPoint(p)));
    }
}

// ---------------------------------------------------------------------------
// The minimap's marker

void TestVuesFenetre::marqueurAjouteSaCouleur()
{
    // The player's box floats 5 units above it, in front of an orange
    // wall; both face the camera and no light shines on them but the
    // ambient one. The marker adds its colour to the wall's.
    MondeRendu monde;
    monde.objet(QStringLiteral("Projectile"), Vecteur(0, 20, 0), QStringLiteral("boite.obj"),
                monde.image(QStringLiteral("blanc.png"), blanc()), false);
    Objet *mur = monde.objet(QStringLiteral("Mur"), Vecteur(-62, -27, 3), monde.boite(QStringLiteral("mur.obj"), 5, 0.5f, 5),
                             monde.image(QStringLiteral("orange.png"), QColor(160, 80, 0)));
    Personnage *joueur = monde.creerJoueur(Vecteur(-60, -30, 0), Vecteur(-50, -30, 6), QStringLiteral("boite.obj"),
                                           monde.image(QStringLiteral("azur.png"), QColor(0, 80, 160)));
    const Vecteur oeil(-59.5f, -36, 5.5f), cible(-59.5f, -29.5f, 5.5f);
    OpenGLWidget *minicarte = monde.vue(1, QSize(320, 240), oeil, cible, -1, -1, QStringLiteral("Minicarte"));
    QVERIFY(monde.montrer());

    const QImage ensemble = image(minicarte);
    joueur->setIsVisible(false);
    const QImage derriere = image(minicarte);
    joueur->setIsVisible(true);
    mur->setIsVisible(false);
    const QImage seul = image(minicarte);

    const QMatrix4x4 m = camera(oeil, cible);
    for (const QVector3D &point : {QVector3D(-59.5f, -30, 5.5f), QVector3D(-59.8f, -30, 5.2f), QVector3D(-59.2f, -30, 5.8f)}) {
        const QPoint p = projeter(m, point, minicarte->size());
        const QRgb a = ensemble.pixel(p), b = derriere.pixel(p), c = seul.pixel(p);
        const QString valeurs = QColor(a).name() + QStringLiteral(" = ") + QColor(b).name() + QStringLiteral(" + ") +
                                QColor(c).name() + QStringLiteral("?");
        QVERIFY2(qRed(b) > 30 && qGreen(b) > 10 && qBlue(c) > 30 && qGreen(c) > 10, qPrintable(valeurs));
        QVERIFY2(qAbs(qRed(a) - (qRed(b) + qRed(c))) <= 3 && qAbs(qGreen(a) - (qGreen(b) + qGreen(c))) <= 3 &&
                     qAbs(qBlue(a) - (qBlue(b) + qBlue(c))) <= 3,
                 qPrintable(valeurs));
    }
}

// ---------------------------------------------------------------------------
// Asks for the picture (Expose)

namespace {

// What the screen shows where the view lies, read from the window system.
QImage aLEcran(OpenGLWidget *vue)
{
    const QPoint coin = vue->mapTo(vue->window(), QPoint(0, 0));
    return vue->screen()
        ->grabWindow(vue->window()->winId(), coin.x(), coin.y(), vue->width(), vue->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Whether every pixel of the picture has the same colour.
bool uni(const QImage &img)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != img.pixel(0, 0))
                return false;
    return true;
}

} // namespace

void TestVuesFenetre::premiereImage()
{
    // A window being mapped is asked for its picture twice, once when Qt
    // sees it mapped and once by the window system: each view draws one
    // frame for both, at its size, and that frame is what the screen shows
    // (the first frame was once drawn at the size the native window was
    // created with, and only the second ask's frame put it right). On a
    // loaded machine the window system's ask sometimes comes a pass of the
    // event loop later, and gets a frame of its own: a window is mapped
    // again then, up to three times; a view that always needs two frames
    // fails all three.
    mondetest::BlocJoueur joueur;
    joueur.cible[0] = 20;
    joueur.cible[2] = 0;  // looking down at the crates and the floor
    int images[2] = {0, 0};
    for (int essai = 0; essai < 3; ++essai) {
        FenetreTest fenetre(joueur, false);
        fenetre->arretPartie();
        fenetre->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenetre.get()));
        OpenGLWidget *vues[2] = {fenetre->getVuePrincipale(), fenetre->getMinicarte()};
        QTRY_VERIFY(vues[0]->getCompteurImages() > 0 && vues[1]->getCompteurImages() > 0);
        QVERIFY(attendreLesDemandes());
        for (int v = 0; v < 2; ++v)
            images[v] = vues[v]->getCompteurImages();
        if (images[0] != 1 || images[1] != 1)
            continue;
        for (OpenGLWidget *vue : vues) {
            const QImage dessinee = vue->grabFrameBuffer().convertToFormat(QImage::Format_RGB32);
            QVERIFY2(!uni(dessinee), "frame of one colour");
            QCOMPARE(aLEcran(vue), dessinee);
        }
        return;
    }
    QCOMPARE(images[0], 1);
    QCOMPARE(images[1], 1);
}

void TestVuesFenetre::demandesDUnePasse_data()
{
    QTest::addColumn<int>("demandes");
    QTest::newRow("une") << 1;
    QTest::newRow("deux") << 2;
    QTest::newRow("cinq") << 5;
}

void TestVuesFenetre::demandesDUnePasse()
{
    // The asks that reach a view in one pass of the event loop get one
    // frame on a view with a window of its own (QGLWidget); a view the
    // window composes (QOpenGLWidget) keeps the frame its buffer holds. An
    // ask in a later pass is answered the same way, and the screen shows
    // the view's frame.
    QFETCH(int, demandes);
    const int imagesParPasse = VORLANE_VUE_QGLWIDGET ? 1 : 0;
    FenetreTest fenetre;
    fenetre->arretPartie();
    OpenGLWidget *vue = fenetre->getVuePrincipale();
    QTRY_VERIFY(vue->getCompteurImages() > 0);
    QVERIFY(attendreLesDemandes());
    const int avant = vue->getCompteurImages();
    QWindow *fenetreDeLaVue = vue->windowHandle() ? vue->windowHandle() : vue->window()->windowHandle();
    auto demander = [&] {
        QExposeEvent demande{QRegion(QRect(QPoint(0, 0), fenetreDeLaVue->size()))};
        QCoreApplication::sendEvent(fenetreDeLaVue, &demande);
    };
    for (int i = 0; i < demandes; ++i)
        demander();
    QVERIFY(attendreLesDemandes());
    QCOMPARE(vue->getCompteurImages(), avant + imagesParPasse);
    demander();
    QVERIFY(attendreLesDemandes());
    QCOMPARE(vue->getCompteurImages(), avant + 2 * imagesParPasse);
    QCOMPARE(aLEcran(vue), vue->grabFrameBuffer().convertToFormat(QImage::Format_RGB32));
}

QTEST_MAIN(TestVuesFenetre)
#include "test_vues_fenetre.moc"
