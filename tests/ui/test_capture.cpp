// F12: the main view's picture saved as a PNG in the world's "captures"
// folder, or in the user's pictures folder when the world cannot take it.
#include "../render/test_outilsrendu.h"
#include "capturejournal.h"
#include "fenetretest.h"
#include "outils.h"

#include <QDataStream>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>

namespace {

QStringList png(const QString &dossier)
{
    return QDir(dossier).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
}

bool plusieursTeintes(const QImage &image)
{
    QSet<QString> teintes;
    for (int y = 0; y < image.height(); y += 20)
        for (int x = 0; x < image.width(); x += 20)
            teintes.insert(rendu::teinte(image.pixel(x, y)));
    return teintes.size() >= 2;
}

// F12 on a shown, paused window; returns the log line of the capture.
QString appuyerF12(const FenetreTest &f, CaptureJournal &capture)
{
    f->activateWindow();
    if (!QTest::qWaitForWindowActive(f.get()))
        qWarning("window not active");
    capture.vider();
    QTest::keyClick(f.get(), Qt::Key_F12);
    return capture.lignesCommencantPar(QStringLiteral("+ Capture enregistree")).value(0);
}

// The pixels of the frame a view has just drawn, read from the buffer it drew
// into. Called from the view's frame hook, before the frame is put on screen.
QImage pixelsDuTampon(const OpenGLWidget *vue)
{
    const QSize taille = vue->size() * vue->devicePixelRatio();
    QImage image(taille, QImage::Format_RGBA8888);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, taille.width(), taille.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    return image.mirrored().convertToFormat(QImage::Format_RGB32);
}

// How many pixels of the picture have exactly this colour.
int nombrePixels(const QImage &image, QRgb couleur)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xffffffu) == (couleur & 0xffffffu);
    return n;
}

// What drawing a frame moves on: light 0's turn in each view, and how deep
// each hit object has sunk (and whether it has gone).
struct EtatDessin
{
    int imagesPrincipale = 0;
    int imagesMinicarte = 0;
    QList<float> enfoncements;
    QList<bool> visibles;

    bool operator==(const EtatDessin &autre) const
    {
        return imagesPrincipale == autre.imagesPrincipale && imagesMinicarte == autre.imagesMinicarte &&
               enfoncements == autre.enfoncements && visibles == autre.visibles;
    }
};

EtatDessin etatDessin(const FenetreTest &f)
{
    EtatDessin etat;
    etat.imagesPrincipale = f->getVuePrincipale()->getCompteurImages();
    etat.imagesMinicarte = f->getMinicarte()->getCompteurImages();
    for (int i = 0; f->getObjet(i); ++i) {
        etat.enfoncements << f->getObjet(i)->getEnfoncement();
        etat.visibles << f->getObjet(i)->getIsVisible();
    }
    return etat;
}

// The environment of the user's folders, set for one test and put back.
class DossierPersonnel
{
public:
    DossierPersonnel() : home(qgetenv("HOME")), config(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", dossier.path().toLocal8Bit());
        qunsetenv("XDG_CONFIG_HOME");
    }
    ~DossierPersonnel()
    {
        qputenv("HOME", home);
        if (config.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", config);
    }
    QString images() const { return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation); }
    QString racine() const { return dossier.path(); }

private:
    QTemporaryDir dossier;
    QByteArray home;
    QByteArray config;
};

} // namespace

class TestCapture : public QObject
{
    Q_OBJECT

private slots:
    void f12EnregistreLaVue();
    void imageDeLEcran_data();
    void imageDeLEcran();
    void nomDuFichier_data();
    void nomDuFichier();
    void dossierDeRepli_data();
    void dossierDeRepli();
};

void TestCapture::f12EnregistreLaVue()
{
    CaptureJournal capture;
    FenetreTest f;
    QTest::keyClick(f.get(), Qt::Key_P);
    rendu::image(f->getVuePrincipale());

    const QString ligne = appuyerF12(f, capture);
    const QImage vue = f->getVuePrincipale()->grabFrameBuffer().convertToFormat(QImage::Format_RGB32);

    const QString captures = f.dossier.filePath(QStringLiteral("captures"));
    const QStringList fichiers = png(captures);
    QCOMPARE(fichiers.size(), 1);
    QVERIFY2(QRegularExpression(QStringLiteral("^vorlane-\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d\\.png$"))
                 .match(fichiers.first())
                 .hasMatch(),
             qPrintable(fichiers.first()));
    const QString chemin = QDir(captures).filePath(fichiers.first());
    QCOMPARE(ligne, QStringLiteral("+ Capture enregistree : \"%1\" ").arg(QDir::toNativeSeparators(chemin)));

    QImage enregistree(chemin, "PNG");
    QCOMPARE(enregistree.size(), QSize(800, 600));
    enregistree = enregistree.convertToFormat(QImage::Format_RGB32);
    // A drawn scene, not an empty picture, and the very pixels of the view.
    QVERIFY(plusieursTeintes(enregistree));
    QVERIFY(enregistree == vue);

    // A second one never overwrites the first.
    appuyerF12(f, capture);
    QCOMPARE(png(captures).size(), 2);
}

void TestCapture::imageDeLEcran_data()
{
    QTest::addColumn<int>("touche");  // the object hit, -1 for none
    QTest::addColumn<int>("cycles");
    QTest::addColumn<bool>("gribouillage");
    QTest::newRow("scene") << -1 << 1 << false;
    QTest::newRow("tampon gribouille apres l'image") << -1 << 1 << true;
    QTest::newRow("caisse touchee") << 1 << 2 << false;
    QTest::newRow("caisse a moitie enfoncee, tampon gribouille") << 1 << 20 << true;
}

void TestCapture::imageDeLEcran()
{
    // The capture is the picture of the main view's last frame, the one the
    // user saw, whatever the buffer that frame was drawn into holds once it
    // is on screen (undefined after a swap on most drivers; Mesa's software
    // renderer keeps it, so here it is scribbled over in a loud colour). And
    // taking it moves nothing on: not the light, not a sinking object.
    QFETCH(int, touche);
    QFETCH(int, cycles);
    QFETCH(bool, gribouillage);
    CaptureJournal capture;
    FenetreTest f;
    QTest::keyClick(f.get(), Qt::Key_P);
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    OpenGLWidget *vue = f->getVuePrincipale();
    QImage derniere;
    vue->setSuiviImages([&derniere, vue] { derniere = pixelsDuTampon(vue); });
    if (touche >= 0)
        f->getObjet(touche)->setEstTouche(true);
    f.cycle(cycles);
    vue->setSuiviImages({});
    QVERIFY(plusieursTeintes(derniere));

    const QRgb criard = qRgb(255, 0, 255);
    if (gribouillage) {
        vue->makeCurrent();
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    }
    QCOMPARE(nombrePixels(derniere, criard), 0);
    const EtatDessin avant = etatDessin(f);

    capture.vider();
    QTest::keyClick(f.get(), Qt::Key_F12);
    const QString chemin = capture.lignesCommencantPar(QStringLiteral("+ Capture enregistree"))
                               .value(0)
                               .section(QLatin1Char('"'), 1, 1);
    QVERIFY(!chemin.isEmpty());
    const QImage enregistree = QImage(chemin, "PNG").convertToFormat(QImage::Format_RGB32);

    QCOMPARE(nombrePixels(enregistree, criard), 0);
    QVERIFY(enregistree == derniere);
    QVERIFY(etatDessin(f) == avant);
}

void TestCapture::nomDuFichier_data()
{
    QTest::addColumn<QStringList>("presents");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("libre") << QStringList() << "vorlane-2026-12-16_14-03-22.png";
    QTest::newRow("pris") << QStringList{"vorlane-2026-12-16_14-03-22.png"} << "vorlane-2026-12-16_14-03-22-2.png";
    QTest::newRow("deux fois pris") << QStringList{"vorlane-2026-12-16_14-03-22.png", "vorlane-2026-12-16_14-03-22-2.png"}
                                    << "vorlane-2026-12-16_14-03-22-3.png";
    // Another second's capture does not count.
    QTest::newRow("autre seconde") << QStringList{"vorlane-2026-12-16_14-03-21.png"}
                                   << "vorlane-2026-12-16_14-03-22.png";
}

void TestCapture::nomDuFichier()
{
    QFETCH(QStringList, presents);
    QFETCH(QString, attendu);
    QTemporaryDir dossier;
    for (const QString &nom : presents)
        outils::ecrire(dossier.filePath(nom), "x");
    const QDateTime moment(QDate(2026, 12, 16), QTime(14, 3, 22));
    QCOMPARE(MainWindow::cheminCapture(dossier.path(), moment), dossier.filePath(attendu));
}

void TestCapture::dossierDeRepli_data()
{
    QTest::addColumn<QString>("cas");
    QTest::newRow("captures est un fichier") << "fichier";
    QTest::newRow("dossier du monde en lecture seule") << "lecture seule";
}

// The world's folder cannot take the capture: it goes to the user's
// pictures, with its log line. Rights hold for a user, not for root: the
// picture of the view is saved as one.
void TestCapture::dossierDeRepli()
{
    QFETCH(QString, cas);
    DossierPersonnel personnel;
    FenetreTest f;
    QTest::keyClick(f.get(), Qt::Key_P);
    const QImage vue = f->getVuePrincipale()->capturerImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(plusieursTeintes(vue));
    const QString monde = f.dossier.path();
    if (cas == QLatin1String("fichier"))
        outils::ecrire(f.dossier.filePath(QStringLiteral("captures")), "pas un dossier");
    QVERIFY(outils::donnerSansPrivileges(monde));
    QVERIFY(outils::donnerSansPrivileges(personnel.racine()));
    if (cas != QLatin1String("fichier"))
        QVERIFY(QFile::setPermissions(monde, QFile::ReadOwner | QFile::ExeOwner));

    QString erreur;
    const std::optional<QByteArray> reponse = outils::executerSansPrivileges(
        [&] {
            CaptureJournal capture;
            const QString chemin = MainWindow::enregistrerImageCapture(vue, QDateTime::currentDateTime());
            QByteArray octets;
            QDataStream flux(&octets, QIODevice::WriteOnly);
            flux << chemin << capture.lignes();
            return octets;
        },
        &erreur);
    if (cas != QLatin1String("fichier"))
        QFile::setPermissions(monde, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY2(reponse, qPrintable(erreur));
    QString chemin;
    QStringList lignes;
    QDataStream flux(*reponse);
    flux >> chemin >> lignes;
    QCOMPARE(flux.status(), QDataStream::Ok);

    const QStringList fichiers = png(personnel.images());
    QCOMPARE(fichiers.size(), 1);
    QCOMPARE(chemin, QDir(personnel.images()).filePath(fichiers.first()));
    QCOMPARE(lignes, QStringList{QStringLiteral("+ Capture enregistree : \"%1\" ").arg(QDir::toNativeSeparators(chemin))});
    QVERIFY(QImage(chemin, "PNG").convertToFormat(QImage::Format_RGB32) == vue);
    QVERIFY(!QFileInfo(f.dossier.filePath(QStringLiteral("captures"))).isDir());
}

QTEST_MAIN(TestCapture)
#include "test_capture.moc"
