// F12: the main view's picture saved as a PNG in the world's "captures"
// folder, or in the user's pictures folder when the world cannot take it.
#include "../render/test_outilsrendu.h"
#include "capturejournal.h"
#include "fenetretest.h"
#include "outils.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>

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
    // Root writes in any folder: there, only a file in the way can stop it.
    QTest::newRow("captures est un fichier") << "fichier";
    QTest::newRow("dossier du monde en lecture seule") << "lecture seule";
}

void TestCapture::dossierDeRepli()
{
    QFETCH(QString, cas);
    if (cas == QLatin1String("lecture seule") && geteuid() == 0)
        QSKIP("root writes in a read-only folder");
    DossierPersonnel personnel;
    CaptureJournal capture;
    FenetreTest f;
    QTest::keyClick(f.get(), Qt::Key_P);
    rendu::image(f->getVuePrincipale());
    const QString monde = f.dossier.path();
    if (cas == QLatin1String("fichier"))
        outils::ecrire(f.dossier.filePath(QStringLiteral("captures")), "pas un dossier");
    else
        QVERIFY(QFile::setPermissions(monde, QFile::ReadOwner | QFile::ExeOwner));

    const QString ligne = appuyerF12(f, capture);
    const QImage vue = f->getVuePrincipale()->grabFrameBuffer().convertToFormat(QImage::Format_RGB32);
    if (cas != QLatin1String("fichier"))
        QFile::setPermissions(monde, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QStringList fichiers = png(personnel.images());
    QCOMPARE(fichiers.size(), 1);
    const QString chemin = QDir(personnel.images()).filePath(fichiers.first());
    QCOMPARE(ligne, QStringLiteral("+ Capture enregistree : \"%1\" ").arg(QDir::toNativeSeparators(chemin)));
    QVERIFY(QImage(chemin, "PNG").convertToFormat(QImage::Format_RGB32) == vue);
    QVERIFY(!QFileInfo(f.dossier.filePath(QStringLiteral("captures"))).isDir());
}

QTEST_MAIN(TestCapture)
#include "test_capture.moc"
