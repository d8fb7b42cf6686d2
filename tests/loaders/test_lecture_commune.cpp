// Objects of one map read that use the same mesh file share one reading of
// it, and those that name the same picture share it (an object loaded
// after the map read reads its picture again); a map read again takes the readings still held of files that did not
// change since, and reads again the files that did.
#include "capturejournal.h"
#include "lecturefichier.h"
#include "lectures.h"
#include "objet.h"
#include "outils.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QColor>
#include <QScopeGuard>
#include <QtTest>

#include <memory>

namespace {

// A triangle whose first vertex's x is the given digit: the same size
// whatever the digit.
QByteArray triangle(char x)
{
    return QByteArray("v ") + x + " 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
}

// An object of the given mesh, its files read through 'lectures' (or with
// readings of its own, without).
std::unique_ptr<Objet> objet(const QString &mesh, Lectures *lectures, bool uv = false,
                             const QString &texture = QStringLiteral("absente.png"))
{
    auto o = std::make_unique<Objet>(true, Vecteur(0, 0, 0), Vecteur(0, 0, 0), false, Vecteur(1, 1, 1), false,
                                     QStringLiteral("o"), mesh, texture, uv, 1, 1);
    if (lectures)
        lectures->charger(*o);
    else
        chargerFichiers(*o);
    return o;
}

// Sets the file's date of content 'secondes' from its current one.
bool decalerDate(const QString &chemin, int secondes)
{
    QFile f(chemin);
    const QDateTime date = QFileInfo(chemin).lastModified().addSecs(secondes);
    return f.open(QIODevice::ReadWrite) && f.setFileTime(date, QFileDevice::FileModificationTime);
}

} // namespace

class TestLectureCommune : public QObject
{
    Q_OBJECT

private slots:
    void uneLectureParFichier();
    void horsDUneLectureDeCarte();
    void uneImageParFichier();
    void relecture_data();
    void relecture();
};

void TestLectureCommune::uneLectureParFichier()
{
    QTemporaryDir dossier;
    const QString a = outils::ecrire(dossier.filePath(QStringLiteral("a.obj")), triangle('0'));
    const QString b = outils::ecrire(dossier.filePath(QStringLiteral("b.obj")), triangle('0'));
    CaptureJournal capture;
    Lectures lectures;
    lectures.nouvelleCarte();
    auto premier = objet(a, &lectures);
    auto second = objet(a, &lectures);
    // The same file by another path.
    auto parAutreChemin = objet(dossier.filePath(QStringLiteral("./a.obj")), &lectures);
    auto autreFichier = objet(b, &lectures);
    auto autreFacon = objet(a, &lectures, true);  // with texture coordinates: a reading of its own

    QCOMPARE(second->getMeshLu(), premier->getMeshLu());
    QCOMPARE(parAutreChemin->getMeshLu(), premier->getMeshLu());
    QCOMPARE(second->getNumeroLecture(), premier->getNumeroLecture());
    QVERIFY(autreFichier->getMeshLu() != premier->getMeshLu());
    QVERIFY(autreFacon->getMeshLu() != premier->getMeshLu());
    QVERIFY(premier->getMeshCharge() && second->getMeshCharge());
    QVERIFY(!autreFacon->getMeshCharge());  // no texture coordinates in the file
    QCOMPARE(second->getNbFaces(), 1);
    // Each object logs its own loading, shared or not.
    QCOMPARE(capture.lignesCommencantPar(QStringLiteral("+ Chargement fichier")).size(), 4);
}

void TestLectureCommune::horsDUneLectureDeCarte()
{
    QTemporaryDir dossier;
    const QString a = outils::ecrire(dossier.filePath(QStringLiteral("a.obj")), triangle('0'));
    auto premier = objet(a, nullptr);
    auto second = objet(a, nullptr);
    QVERIFY(second->getMeshLu() != premier->getMeshLu());
    QVERIFY(second->getNumeroLecture() != premier->getNumeroLecture());
}

void TestLectureCommune::uneImageParFichier()
{
    QTemporaryDir dossier;
    const QString a = outils::ecrire(dossier.filePath(QStringLiteral("a.obj")), triangle('0'));
    const auto ecrireImage = [&](const QString &nom, Qt::GlobalColor couleur) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(couleur);
        const QString chemin = dossier.filePath(nom);
        return image.save(chemin, "PNG") ? chemin : QString();
    };
    const QString rouge = ecrireImage(QStringLiteral("rouge.png"), Qt::red);
    const QString bleu = ecrireImage(QStringLiteral("bleu.png"), Qt::blue);
    QVERIFY(!rouge.isEmpty() && !bleu.isEmpty());
    CaptureJournal capture;
    Lectures lectures;
    lectures.nouvelleCarte();
    auto premier = objet(a, &lectures, false, rouge);
    auto second = objet(a, &lectures, false, rouge);
    auto autre = objet(a, &lectures, false, bleu);
    // One picture in memory, in both forms, for the objects naming one file.
    QCOMPARE(second->getImageTexture().cacheKey(), premier->getImageTexture().cacheKey());
    QCOMPARE(second->getImageTextureGL().cacheKey(), premier->getImageTextureGL().cacheKey());
    QVERIFY(autre->getImageTextureGL().cacheKey() != premier->getImageTextureGL().cacheKey());
    QCOMPARE(QColor(second->getImageTexture().pixel(0, 0)), QColor(Qt::red));
    QCOMPARE(capture.lignesCommencantPar(QStringLiteral("+ Chargement texture objet")).size(), 3);
    // The map read over, the picture changed: an object loaded then (an
    // edit) reads it as it is now; the others keep theirs.
    lectures.finCarte();
    QVERIFY(!ecrireImage(QStringLiteral("rouge.png"), Qt::green).isEmpty());
    auto apres = objet(a, &lectures, false, rouge);
    QCOMPARE(QColor(apres->getImageTexture().pixel(0, 0)), QColor(Qt::green));
    QCOMPARE(QColor(premier->getImageTexture().pixel(0, 0)), QColor(Qt::red));
    // Outside a map read, each object its own picture.
    auto seul = objet(a, &lectures, false, rouge);
    QVERIFY(seul->getImageTexture().cacheKey() != apres->getImageTexture().cacheKey());
}

void TestLectureCommune::relecture_data()
{
    QTest::addColumn<QString>("changement");
    QTest::addColumn<bool>("reprise");  // the second read takes the first reading
    QTest::addColumn<char>("x");        // the first vertex's x after the second read

    QTest::newRow("fichier inchangé") << QStringLiteral("aucun") << true << '0';
    // Saved again at the same size within one tick of a file system that
    // keeps dates to 2 s (FAT): size and dates are the same, only the
    // content tells; a reading made while the dates were that fresh is not
    // taken again.
    QTest::newRow("réécrit dans la même tranche de dates") << QStringLiteral("meme tranche") << false << '7';
    QTest::newRow("lu frais, inchangé") << QStringLiteral("frais") << false << '0';
    QTest::newRow("contenu réécrit, même taille") << QStringLiteral("contenu") << false << '7';
    QTest::newRow("date seule") << QStringLiteral("date") << false << '0';
    QTest::newRow("fichier supprimé") << QStringLiteral("supprime") << false << '0';
    QTest::newRow("objets partis") << QStringLiteral("partis") << false << '0';
}

void TestLectureCommune::relecture()
{
    QFETCH(QString, changement);
    QFETCH(bool, reprise);
    QFETCH(char, x);
    QTemporaryDir dossier;
    const QString a = outils::ecrire(dossier.filePath(QStringLiteral("a.obj")), triangle('0'));
    const bool frais = changement == QLatin1String("meme tranche") || changement == QLatin1String("frais");
    if (frais) {
        simulerResolutionDates(2000);
        // The first read and the save again fall within one 2 s tick.
        while (QDateTime::currentMSecsSinceEpoch() % 2000 > 500)
            QTest::qWait(20);
        outils::ecrire(a, triangle('0'));
    } else {
        // Dates old enough to be trusted: written a minute ago.
        QVERIFY(decalerDate(a, -60));
    }
    const auto remettre = qScopeGuard([] { simulerResolutionDates(0); });

    Lectures lectures;
    lectures.nouvelleCarte();
    std::unique_ptr<Objet> ancien = objet(a, &lectures);
    const quint64 numero = ancien->getNumeroLecture();
    if (changement == QLatin1String("meme tranche")) {
        outils::ecrire(a, triangle('7'));
        QCOMPARE(QDateTime::currentMSecsSinceEpoch() / 2000, QFileInfo(a).lastModified().toMSecsSinceEpoch() / 2000);
    } else if (changement == QLatin1String("contenu")) {
        outils::ecrire(a, triangle('7'));
        QVERIFY(decalerDate(a, 2));  // a date of its own, even within the same millisecond
    } else if (changement == QLatin1String("date")) {
        QVERIFY(decalerDate(a, 2));
    } else if (changement == QLatin1String("supprime")) {
        QVERIFY(QFile::remove(a));
    } else if (changement == QLatin1String("partis")) {
        ancien.reset();
    }

    lectures.nouvelleCarte();
    auto nouveau = objet(a, &lectures);
    QCOMPARE(nouveau->getNumeroLecture() == numero, reprise);
    if (changement == QLatin1String("supprime")) {
        QVERIFY(!nouveau->getMeshCharge());
        QCOMPARE(nouveau->getDiagnosticMesh().numeroErreur, 3);
    } else {
        QVERIFY(nouveau->getMeshCharge());
        QCOMPARE(nouveau->getSommetsFaces().at(0)[0][0], float(x - '0'));
    }
}

QTEST_MAIN(TestLectureCommune)
#include "test_lecture_commune.moc"
