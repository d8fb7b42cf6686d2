// Drawing the objects through display lists gives the very frames that
// sending them vertex by vertex gives: the real window is built twice on the
// same world (UV-mapped triangle meshes, quad meshes with a repeated
// texture, turned objects, one destroyed object sinking translucent), once
// per way of drawing, and both views' frame buffers are compared pixel for
// pixel over several frames.
#include "mainwindow.h"
#include "mondestress.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

struct Images
{
    QList<QImage> principale;
    QList<QImage> minicarte;
};

} // namespace

class TestListesAffichage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void memesImages();

private:
    // Builds the window on the world, draws `nbImages` frames of each view
    // with object 1 destroyed, and reads them back.
    bool dessiner(bool direct, int nbImages, Images &images, int *nbDessines);

    QTemporaryDir dossier;
    QString ancien;
};

void TestListesAffichage::initTestCase()
{
    QVERIFY(dossier.isValid());
    mondestress::Options options;
    options.nbObjets = 12;
    options.segments = 10;
    options.carreaux = 3;
    QVERIFY(mondestress::creerMondeStress(dossier.path(), options));
    ancien = QDir::currentPath();
    QDir::setCurrent(dossier.path());
}

void TestListesAffichage::cleanupTestCase()
{
    Objet::setDessinDirect(false);
    QDir::setCurrent(ancien);
}

bool TestListesAffichage::dessiner(bool direct, int nbImages, Images &images, int *nbDessines)
{
    Objet::setDessinDirect(direct);
    auto fenetre = std::make_unique<MainWindow>();
    if (!fenetre->partieChargee())
        return false;
    fenetre->arretPartie();
    fenetre->show();
    if (!QTest::qWaitForWindowExposed(fenetre.get()))
        return false;
    QCoreApplication::processEvents();

    *nbDessines = 0;
    for (int i = 0; i < fenetre->getNbObjets(); ++i) {
        const Objet *o = fenetre->getObjet(i);
        if (o->getIsVisible() && o->getMeshCharge() && o->getTextureChargee())
            ++*nbDessines;
    }
    // From here on only the frames below are drawn.
    fenetre->getObjet(1)->setEstTouche(true);
    for (int i = 0; i < nbImages; ++i) {
        fenetre->getVuePrincipale()->updateGL();
        images.principale << fenetre->getVuePrincipale()->grabFrameBuffer();
        fenetre->getMinicarte()->updateGL();
        images.minicarte << fenetre->getMinicarte()->grabFrameBuffer();
    }
    return true;
}

void TestListesAffichage::memesImages()
{
    const int nbImages = 3;
    Images direct, listes;
    int nbDessines = 0;
    QVERIFY(dessiner(true, nbImages, direct, &nbDessines));
    QVERIFY(dessiner(false, nbImages, listes, &nbDessines));
    QVERIFY(nbDessines > 5);

    for (int i = 0; i < nbImages; ++i) {
        for (const auto &paire : {qMakePair(direct.principale[i], listes.principale[i]),
                                  qMakePair(direct.minicarte[i], listes.minicarte[i])}) {
            const QImage a = paire.first.convertToFormat(QImage::Format_RGB32);
            const QImage b = paire.second.convertToFormat(QImage::Format_RGB32);
            QVERIFY(!a.isNull());
            QCOMPARE(a.size(), b.size());
            int differents = 0;
            QPoint premier(-1, -1);
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x)
                    if (a.pixel(x, y) != b.pixel(x, y)) {
                        if (differents++ == 0)
                            premier = QPoint(x, y);
                    }
            QVERIFY2(differents == 0,
                     qPrintable(QStringLiteral("frame %1, %2x%3: %4 pixels differ, the first at (%5, %6)")
                                    .arg(i).arg(a.width()).arg(a.height()).arg(differents)
                                    .arg(premier.x()).arg(premier.y())));
        }
    }

    // The frames are not blank: the objects are in them.
    const QImage &derniere = listes.principale.last();
    QSet<QRgb> couleurs;
    for (int y = 0; y < derniere.height(); y += 7)
        for (int x = 0; x < derniere.width(); x += 7)
            couleurs.insert(derniere.pixel(x, y));
    QVERIFY(couleurs.size() > 50);
}

QTEST_MAIN(TestListesAffichage)
#include "test_listes_affichage.moc"
