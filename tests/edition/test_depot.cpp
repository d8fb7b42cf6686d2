// Dropped files copied into a world's folder: never over a different file,
// never through a link, a library with the pictures of its folder.
#include "depot.h"
#include "outils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestDepot : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void copie_data();
    void copie();
    void bibliotheque();

private:
    QTemporaryDir monde;
    QTemporaryDir source;
    QString ancien;
};

void TestDepot::init()
{
    // Each case in an empty world, its working directory.
    ancien = QDir::currentPath();
    QDir(monde.path()).removeRecursively();
    QVERIFY(QDir().mkpath(monde.path()));
    QVERIFY(QDir::setCurrent(monde.path()));
}

void TestDepot::cleanup() { QDir::setCurrent(ancien); }

void TestDepot::copie_data()
{
    QTest::addColumn<QString>("deja");  // what meshes/arbre.obj is before the copy
    QTest::addColumn<QString>("attendu");
    QTest::newRow("libre") << "" << "meshes/arbre.obj";
    QTest::newRow("le même fichier") << "meme" << "meshes/arbre.obj";
    QTest::newRow("un autre fichier") << "autre" << "meshes/arbre-2.obj";
    QTest::newRow("un lien") << "lien" << "meshes/arbre-2.obj";
    QTest::newRow("un dossier") << "dossier" << "meshes/arbre-2.obj";
}

void TestDepot::copie()
{
    QFETCH(QString, deja);
    QFETCH(QString, attendu);
    const QByteArray octets = "v 0 0 0\n";
    const QString fichier = outils::ecrire(source.filePath(QStringLiteral("arbre.obj")), octets);
    const QString cible = outils::ecrire(source.filePath(QStringLiteral("cible.txt")), "a moi");
    QDir().mkpath(QStringLiteral("meshes"));
    if (deja == QLatin1String("meme"))
        outils::ecrire(QStringLiteral("meshes/arbre.obj"), octets);
    else if (deja == QLatin1String("autre"))
        outils::ecrire(QStringLiteral("meshes/arbre.obj"), "autre");
    else if (deja == QLatin1String("lien"))
        QVERIFY(QFile::link(cible, QStringLiteral("meshes/arbre.obj")));
    else if (deja == QLatin1String("dossier"))
        QDir().mkpath(QStringLiteral("meshes/arbre.obj"));

    const Copie c = copierDansLeMonde(fichier, QStringLiteral("meshes"));

    QVERIFY2(c.ok(), qPrintable(c.erreur));
    QCOMPARE(c.relatif, attendu);
    QCOMPARE(outils::lire(attendu), octets);
    QCOMPARE(outils::lire(cible), QByteArray("a moi"));
    // A file of the world is taken where it is.
    const Copie surPlace = copierDansLeMonde(QDir::current().filePath(attendu), QStringLiteral("textures"));
    QCOMPARE(surPlace.relatif, attendu);
}

// Its pictures keep their places beside it; a folder of the same name with
// other files is left alone; a picture outside its folder is not taken.
void TestDepot::bibliotheque()
{
    outils::ecrire(source.filePath(QStringLiteral("images/bois.png")), "bois");
    const QString mtl = outils::ecrire(source.filePath(QStringLiteral("kiosque.mtl")),
                                       "newmtl a\nmap_Kd images/bois.png\nnewmtl b\nmap_Kd ../../etc/secret\n");
    outils::ecrire(QStringLiteral("materiaux/kiosque/images/bois.png"), "autre bois");

    const Copie c = copierBibliotheque(mtl);

    QVERIFY2(c.ok(), qPrintable(c.erreur));
    QCOMPARE(c.relatif, QStringLiteral("materiaux/kiosque-2/kiosque.mtl"));
    QCOMPARE(outils::lire(QStringLiteral("materiaux/kiosque-2/images/bois.png")), QByteArray("bois"));
    QCOMPARE(outils::lire(QStringLiteral("materiaux/kiosque/images/bois.png")), QByteArray("autre bois"));
    QCOMPARE(QDir(QStringLiteral("materiaux")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             (QStringList{"kiosque", "kiosque-2"}));
    // Dropped again: the same folder.
    QCOMPARE(copierBibliotheque(mtl).relatif, c.relatif);
}

QTEST_GUILESS_MAIN(TestDepot)
#include "test_depot.moc"
