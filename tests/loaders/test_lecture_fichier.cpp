// A file read while another program writes it: the bytes read stay valid
// whatever the file does, and a reading that is not the file's whole content
// says so; a file's state tells a save apart even where dates are coarse.
#include "chargeurmesh.h"
#include "lecturefichier.h"
#include "outils.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QtTest>

#include <sys/stat.h>

namespace {

// A mesh of 'n' triangles in a row, large enough that a cut in it is no
// longer a whole mesh.
QByteArray rangee(int n)
{
    QByteArray texte;
    for (int i = 0; i < n; ++i)
        texte += "v " + QByteArray::number(i) + " 0 0\nv " + QByteArray::number(i + 1) + " 0 0\nv " +
                 QByteArray::number(i) + " 1 0\n";
    for (int i = 0; i < n; ++i)
        texte += "f " + QByteArray::number(3 * i + 1) + ' ' + QByteArray::number(3 * i + 2) + ' ' +
                 QByteArray::number(3 * i + 3) + '\n';
    return texte;
}

bool redater(const QString &chemin, qint64 decalageMs)
{
    QFile f(chemin);
    const QDateTime date = QDateTime::currentDateTime().addMSecs(decalageMs);
    return f.open(QIODevice::ReadWrite) && f.setFileTime(date, QFileDevice::FileModificationTime);
}

} // namespace

class TestLectureFichier : public QObject
{
    Q_OBJECT

private slots:
    void changeEntreOuvertureEtLecture_data();
    void changeEntreOuvertureEtLecture();
    void meshLuPendantUnEnregistrement();
    void etatDouteux_data();
    void etatDouteux();
    void memeTrancheDeDates();
    void seulementLesFichiersOrdinaires_data();
    void seulementLesFichiersOrdinaires();
};

void TestLectureFichier::changeEntreOuvertureEtLecture_data()
{
    QTest::addColumn<QString>("changement");
    QTest::addColumn<bool>("stable");
    QTest::addColumn<int>("octetsLus");  // -1: the original size

    QTest::newRow("rien") << "rien" << true << -1;
    QTest::newRow("raccourci de moitié") << "moitie" << false << 5000;
    QTest::newRow("vidé (ouvert pour écrire)") << "vide" << false << 0;
    QTest::newRow("allongé") << "allonge" << false << -1;
    QTest::newRow("supprimé") << "supprime" << false << -1;
    QTest::newRow("remplacé par renommage") << "remplace" << false << -1;
}

void TestLectureFichier::changeEntreOuvertureEtLecture()
{
    QFETCH(QString, changement);
    QFETCH(bool, stable);
    QFETCH(int, octetsLus);
    QTemporaryDir dossier;
    const QByteArray contenu(10000, 'a');
    const QString chemin = outils::ecrire(dossier.filePath(QStringLiteral("f.bin")), contenu);
    const QString autre = outils::ecrire(dossier.filePath(QStringLiteral("g.bin")), QByteArray(10000, 'b'));

    const FichierLu lu = lireFichier(chemin, [&] {
        QFile f(chemin);
        if (changement == QLatin1String("moitie"))
            QVERIFY(f.resize(5000));
        else if (changement == QLatin1String("vide"))
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        else if (changement == QLatin1String("allonge"))
            QVERIFY(f.open(QIODevice::Append) && f.write(QByteArray(100, 'c')) == 100);
        else if (changement == QLatin1String("supprime"))
            QVERIFY(QFile::remove(chemin));
        else if (changement == QLatin1String("remplace"))
            QVERIFY(::rename(QFile::encodeName(autre).constData(), QFile::encodeName(chemin).constData()) == 0);
    });

    QVERIFY(lu.ouvert);
    QCOMPARE(lu.stable, stable);
    QCOMPARE(qint64(lu.taille), qint64(octetsLus < 0 ? contenu.size() : octetsLus));
    // What was read is the file as it was opened, never bytes of another.
    QCOMPARE(QByteArray(lu.donnees(), int(lu.taille)), contenu.left(int(lu.taille)));
}

// A mesh whose file is cut or removed while it is read: no crash, and the
// reading is known to be incomplete.
void TestLectureFichier::meshLuPendantUnEnregistrement()
{
    QTemporaryDir dossier;
    const QString chemin = outils::ecrire(dossier.filePath(QStringLiteral("m.obj")), rangee(2000));
    const MeshLu entier = lireFichierMesh(chemin, false);
    QCOMPARE(entier.resultat, MeshLu::Ok);
    QVERIFY(entier.lectureStable);
    QCOMPARE(entier.nbFaces, 2000);

    // Cut in the middle, as a save that truncates and writes again leaves it.
    QFile f(chemin);
    QVERIFY(f.resize(f.size() / 2));
    const MeshLu coupe = lireFichierMesh(chemin, false);
    QCOMPARE(coupe.resultat, MeshLu::FormatIncorrect);  // the vertices only: no face
    QVERIFY(coupe.lectureStable);
    QVERIFY(coupe.etatLu.recent());

    QVERIFY(QFile::remove(chemin));
    const MeshLu absent = lireFichierMesh(chemin, false);
    QCOMPARE(absent.resultat, MeshLu::NonOuvert);
}

void TestLectureFichier::etatDouteux_data()
{
    QTest::addColumn<qint64>("decalageMs");  // the content's date from now
    QTest::addColumn<bool>("douteux");
    QTest::addColumn<bool>("recent");

    QTest::newRow("écrit à l'instant") << qint64(0) << true << true;
    QTest::newRow("écrit il y a 2 s") << qint64(-2000) << true << true;
    QTest::newRow("écrit il y a 10 s") << qint64(-10000) << false << false;
    QTest::newRow("daté d'une heure plus tard") << qint64(3600 * 1000) << true << false;
}

void TestLectureFichier::etatDouteux()
{
    QFETCH(qint64, decalageMs);
    QFETCH(bool, douteux);
    QFETCH(bool, recent);
    QTemporaryDir dossier;
    const QString chemin = outils::ecrire(dossier.filePath(QStringLiteral("f.txt")), "abc");
    QVERIFY(redater(chemin, decalageMs));
    const EtatFichier etat = etatFichier(chemin, Condense::SiDouteux);
    QCOMPARE(etat.douteux(), douteux);
    QCOMPARE(etat.recent(), recent);
    // Only a state whose dates cannot be trusted carries a digest.
    QCOMPARE(!etat.condense.isEmpty(), douteux);
    QVERIFY(fichierInchange(etat, chemin));
}

// On a file system that keeps dates to 2 s, a save at the same size within
// one tick leaves size and dates as they were: the digest tells.
void TestLectureFichier::memeTrancheDeDates()
{
    simulerResolutionDates(2000);
    const auto remettre = qScopeGuard([] { simulerResolutionDates(0); });
    QTemporaryDir dossier;
    while (QDateTime::currentMSecsSinceEpoch() % 2000 > 500)
        QTest::qWait(20);
    const QString chemin = outils::ecrire(dossier.filePath(QStringLiteral("f.txt")), "abc");
    const EtatFichier avant = etatFichier(chemin, Condense::SiDouteux);
    const EtatFichier sansCondense = etatFichier(chemin);
    QVERIFY(fichierInchange(avant, chemin));

    outils::ecrire(chemin, "xyz");
    QVERIFY(avant.memeEtat(etatFichier(chemin)));  // what the dates alone say
    QVERIFY(!fichierInchange(avant, chemin));
    // Without a digest, a state this fresh is never taken as unchanged.
    QVERIFY(!fichierInchange(sansCondense, chemin));
}

void TestLectureFichier::seulementLesFichiersOrdinaires_data()
{
    QTest::addColumn<QString>("genre");       // what is at the path read
    QTest::addColumn<qint64>("tailleMax");
    QTest::addColumn<int>("empechement");     // Empechement
    QTest::addColumn<int>("octetsLus");

    const int aucun = int(Empechement::Aucun);
    const int pasOrdinaire = int(Empechement::PasOrdinaire);
    QTest::newRow("fichier") << "fichier" << tailleSansLimite << aucun << 100;
    QTest::newRow("lien vers un fichier") << "lien" << tailleSansLimite << aucun << 100;
    QTest::newRow("fichier de la taille la plus grande") << "fichier" << qint64(100) << aucun << 100;
    QTest::newRow("fichier plus grand que la limite") << "fichier" << qint64(99) << int(Empechement::TropGrand) << 0;
    QTest::newRow("tube sans écrivain") << "tube" << tailleSansLimite << pasOrdinaire << 0;
    QTest::newRow("lien vers un tube") << "lien vers un tube" << tailleSansLimite << pasOrdinaire << 0;
    QTest::newRow("lien vers /dev/zero") << "/dev/zero" << tailleSansLimite << pasOrdinaire << 0;
    QTest::newRow("/dev/null") << "/dev/null" << tailleSansLimite << pasOrdinaire << 0;
    QTest::newRow("dossier") << "dossier" << tailleSansLimite << int(Empechement::Illisible) << 0;
    QTest::newRow("absent") << "absent" << tailleSansLimite << int(Empechement::Illisible) << 0;
}

// Only a regular file (or a link to one) is read, and never one larger than
// the reader takes; anything else is refused at once, without waiting on it:
// a pipe nobody writes to, a device that never ends. The state of such a
// file is taken without reading it either.
void TestLectureFichier::seulementLesFichiersOrdinaires()
{
    QFETCH(QString, genre);
    QFETCH(qint64, tailleMax);
    QFETCH(int, empechement);
    QFETCH(int, octetsLus);
    QTemporaryDir dossier;
    const QString fichier = outils::ecrire(dossier.filePath(QStringLiteral("f.bin")), QByteArray(100, 'a'));
    const QString tube = dossier.filePath(QStringLiteral("tube"));
    QCOMPARE(::mkfifo(QFile::encodeName(tube).constData(), 0600), 0);
    QString chemin = dossier.filePath(QStringLiteral("lu"));
    if (genre == QLatin1String("fichier"))
        chemin = fichier;
    else if (genre == QLatin1String("tube"))
        chemin = tube;
    else if (genre == QLatin1String("dossier"))
        QVERIFY(QDir().mkpath(chemin));
    else if (genre == QLatin1String("lien"))
        QVERIFY(QFile::link(fichier, chemin));
    else if (genre == QLatin1String("lien vers un tube"))
        QVERIFY(QFile::link(tube, chemin));
    else if (genre.startsWith(QLatin1Char('/')))
        QVERIFY(QFile::link(genre, chemin));

    const FichierLu lu = lireFichier(chemin, {}, tailleMax);
    QCOMPARE(int(lu.empechement), empechement);
    QCOMPARE(lu.ouvert, empechement == int(Empechement::Aucun));
    QCOMPARE(int(lu.taille), octetsLus);
    QCOMPARE(estFichierSpecial(chemin), empechement == int(Empechement::PasOrdinaire));
    const EtatFichier etat = etatFichier(chemin, Condense::SiDouteux);
    QCOMPARE(etat.existe, genre != QLatin1String("absent"));
}

QTEST_MAIN(TestLectureFichier)
#include "test_lecture_fichier.moc"
