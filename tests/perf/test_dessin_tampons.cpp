// Drawing the objects from arrays of vertices (from memory, as on a software
// renderer, or from vertex buffers, as on any other) gives the very frames
// that sending them vertex by vertex gives, on three worlds: the sample
// world, a stress world (UV-mapped triangle meshes, quad meshes with a
// repeated texture, turned objects) and a world whose player and one object
// use one large generated mesh. The real window is built once per way of
// drawing, with one object destroyed (sinking, translucent), and both views'
// frame buffers are compared pixel for pixel over several frames. Arrays and
// buffers are made once: both views, and objects drawn from the same reading
// of a file, draw the same one.
#include "../render/test_outilsrendu.h"
#include "generateurmesh.h"
#include "mainwindow.h"
#include "mondestress.h"

#include <QDir>
#include <QImage>
#include <QOpenGLContext>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

struct Images
{
    QList<QImage> principale;
    QList<QImage> minicarte;
};

// The buffer each object (the player last) draws from in a view's context.
QVector<unsigned int> tamponsDeLaVue(MainWindow &fenetre, OpenGLWidget *vue)
{
    vue->makeCurrent();
    QVector<unsigned int> noms;
    for (int i = 0; i < fenetre.getNbObjets(); ++i)
        noms << vue->tamponDe(*fenetre.getObjet(i));
    noms << vue->tamponDe(*fenetre.getJoueur());
    return noms;
}

int pixelsDifferents(const QImage &premiere, const QImage &seconde, QPoint *premier)
{
    const QImage a = premiere.convertToFormat(QImage::Format_RGB32);
    const QImage b = seconde.convertToFormat(QImage::Format_RGB32);
    int differents = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && differents++ == 0)
                *premier = QPoint(x, y);
    return differents;
}

} // namespace

class TestDessinTampons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void memesImages_data();
    void memesImages();

private:
    // Builds the window on the current folder's world, draws `nbImages`
    // frames of each view with object `touche` destroyed, and reads them back.
    std::unique_ptr<MainWindow> dessiner(bool direct, bool tampons, int nbImages, int touche, Images &images);

    QTemporaryDir dossier;
    QString ancien;
};

void TestDessinTampons::initTestCase()
{
    QVERIFY(dossier.isValid());
    mondestress::Options options;
    options.nbObjets = 12;
    options.segments = 10;
    options.carreaux = 3;
    QVERIFY(mondestress::creerMondeStress(dossier.filePath(QStringLiteral("stress")), options));
    // 120,000 faces: large enough to take many buffer slices, small enough
    // to draw quickly in software.
    const QString mesh = dossier.filePath(QStringLiteral("grand.obj"));
    QVERIFY(genmesh::ecrire(mesh.toLocal8Bit().constData(), genmesh::pourFaces(120000, true)));
    QVERIFY(mondestress::creerMondeGrosMesh(dossier.filePath(QStringLiteral("gros")), mesh, true));
    ancien = QDir::currentPath();
}

void TestDessinTampons::cleanupTestCase()
{
    reglagesDessin::setDirect(false);
    reglagesDessin::setTamponsForces(false);
    QDir::setCurrent(ancien);
}

std::unique_ptr<MainWindow> TestDessinTampons::dessiner(bool direct, bool tampons, int nbImages, int touche,
                                                       Images &images)
{
    reglagesDessin::setDirect(direct);
    reglagesDessin::setTamponsForces(tampons);
    // The same faces both ways: the meshes themselves, never a simplified
    // version (the faces sent one by one are always the mesh's).
    reglagesDessin::setNiveaux(false);
    auto fenetre = std::make_unique<MainWindow>();
    if (!fenetre->partieChargee())
        return nullptr;
    fenetre->arretPartie();
    fenetre->show();
    if (!QTest::qWaitForWindowExposed(fenetre.get()))
        return nullptr;
    // The frames the window system asked for are drawn (however late a
    // loaded machine delivers the asks): each frame turns the light, and
    // both windows must start the frames below from the same turn.
    if (!rendu::attendreLesDemandes())
        return nullptr;

    // Both views are brought to the same frame count in either window (the
    // window system may have asked one window for a frame more than the
    // other), so that the light has turned as far in both.
    const int depart = 8;
    for (OpenGLWidget *vue : {fenetre->getVuePrincipale(), fenetre->getMinicarte()}) {
        if (vue->getCompteurImages() > depart)
            return nullptr;
        while (vue->getCompteurImages() < depart)
            vue->updateGL();
    }

    // From here on only the frames below are drawn.
    if (Objet *o = fenetre->getObjet(touche))
        o->setEstTouche(true);
    for (int i = 0; i < nbImages; ++i) {
        fenetre->getVuePrincipale()->updateGL();
        images.principale << fenetre->getVuePrincipale()->grabFrameBuffer();
        fenetre->getMinicarte()->updateGL();
        images.minicarte << fenetre->getMinicarte()->grabFrameBuffer();
    }
    return fenetre;
}

void TestDessinTampons::memesImages_data()
{
    QTest::addColumn<QString>("monde");
    QTest::addColumn<bool>("tampons");      // vertex buffers forced
    QTest::addColumn<int>("touche");        // the object destroyed
    QTest::addColumn<int>("minDessines");   // objects drawn, at least
    QTest::addColumn<bool>("joueurPartage"); // the player draws object 1's buffer

    for (const bool tampons : {false, true}) {
        const char *mode = tampons ? "tampons" : "tableaux";
        QTest::addRow("monde d'exemple, %s", mode) << QString() << tampons << 2 << 3 << false;
        QTest::addRow("monde chargé, %s", mode) << QStringLiteral("stress") << tampons << 1 << 6 << false;
        QTest::addRow("grand mesh, %s", mode) << QStringLiteral("gros") << tampons << 1 << 1 << true;
    }
}

void TestDessinTampons::memesImages()
{
    QFETCH(QString, monde);
    QFETCH(bool, tampons);
    QFETCH(int, touche);
    QFETCH(int, minDessines);
    QFETCH(bool, joueurPartage);
    QDir::setCurrent(monde.isEmpty() ? mondestress::dossierMondeExemple() : dossier.filePath(monde));

    const int nbImages = 3;
    Images direct, tableaux;
    QVERIFY(dessiner(true, false, nbImages, touche, direct));
    std::unique_ptr<MainWindow> fenetre = dessiner(false, tampons, nbImages, touche, tableaux);
    QVERIFY(fenetre);

    for (int i = 0; i < nbImages; ++i) {
        const QPair<QImage, QImage> paires[] = {{direct.principale[i], tableaux.principale[i]},
                                                {direct.minicarte[i], tableaux.minicarte[i]}};
        for (const auto &paire : paires) {
            QVERIFY(!paire.first.isNull());
            QCOMPARE(paire.first.size(), paire.second.size());
            QPoint premier(-1, -1);
            const int differents = pixelsDifferents(paire.first, paire.second, &premier);
            QVERIFY2(differents == 0,
                     qPrintable(QStringLiteral("frame %1, %2x%3: %4 pixels differ, the first at (%5, %6)")
                                    .arg(i).arg(paire.first.width()).arg(paire.first.height())
                                    .arg(differents).arg(premier.x()).arg(premier.y())));
        }
    }

    // The frames are not blank: the objects are in them.
    const QImage &derniere = tableaux.principale.last();
    QSet<QRgb> couleurs;
    for (int y = 0; y < derniere.height(); y += 7)
        for (int x = 0; x < derniere.width(); x += 7)
            couleurs.insert(derniere.pixel(x, y));
    QVERIFY(couleurs.size() > 50);

    // One array per object drawn, shared with the objects of the same
    // reading; with buffers, one buffer per array, made once for both views
    // (their contexts share). Without, no buffer at all: llvmpipe is a
    // software renderer.
    const QVector<unsigned int> principale = tamponsDeLaVue(*fenetre, fenetre->getVuePrincipale());
    QOpenGLContext *contextePrincipal = QOpenGLContext::currentContext();
    const QVector<unsigned int> minicarte = tamponsDeLaVue(*fenetre, fenetre->getMinicarte());
    QVERIFY(QOpenGLContext::areSharing(contextePrincipal, QOpenGLContext::currentContext()));
    QCOMPARE(minicarte, principale);
    // Drawn: listed by a view, for its camera can see it (the views share
    // their arrays and buffers).
    const auto dansLaVue = [&fenetre](const Objet *o) {
        for (OpenGLWidget *vue : {fenetre->getVuePrincipale(), fenetre->getMinicarte()})
            for (const ObjetDessine &d : vue->getListeDessin().objets)
                if (d.objet == o && !d.casse)
                    return true;
        return false;
    };
    int dessines = 0;
    for (int i = 0; i < fenetre->getNbObjets(); ++i) {
        const Objet *o = fenetre->getObjet(i);
        const bool dessine = dansLaVue(o);
        QCOMPARE(fenetre->getVuePrincipale()->sommetsDe(*o) != nullptr, dessine);
        QCOMPARE(principale[i] != 0, dessine && tampons);
        dessines += dessine ? 1 : 0;
    }
    QVERIFY(dessines >= minDessines);
    if (joueurPartage) {
        QCOMPARE(fenetre->getMinicarte()->sommetsDe(*fenetre->getJoueur()),
                 fenetre->getMinicarte()->sommetsDe(*fenetre->getObjet(1)));
        QCOMPARE(principale.last(), principale[1]);
    }
}

QTEST_MAIN(TestDessinTampons)
#include "test_dessin_tampons.moc"
