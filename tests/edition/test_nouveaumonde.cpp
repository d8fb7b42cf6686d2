// New worlds written from the sample world: the program's checker takes
// them with nothing refused nor warned, their map reads back to the
// projectile and a player standing on the floor; a world refused leaves
// every file as it was.
#include "chargeurcarte.h"
#include "nouveaumonde.h"
#include "outils.h"
#include "programme.h"
#include "regles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

#include <functional>

namespace {

// The program built with the tests.
const QString vorlane = QStringLiteral(VORLANE_EXECUTABLE);

// The working folder, given back when the test leaves it.
struct DossierCourant
{
    const QString avant = QDir::currentPath();
    explicit DossierCourant(const QString &dossier) { QDir::setCurrent(dossier); }
    ~DossierCourant() { QDir::setCurrent(avant); }
};

// Everything under 'racine': each entry by its path, with a file's bytes,
// a link's target, or a mark for a folder.
QMap<QString, QByteArray> releve(const QString &racine)
{
    QMap<QString, QByteArray> r;
    QDirIterator it(racine, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString chemin = it.next();
        const QFileInfo info(chemin);
        const QString cle = QDir(racine).relativeFilePath(chemin);
        if (info.isSymLink())
            r[cle] = "-> " + info.symLinkTarget().toUtf8();
        else if (info.isDir())
            r[cle] = "<dossier>";
        else
            r[cle] = outils::lire(chemin);
    }
    return r;
}

void copierDossier(const QString &source, const QString &cible)
{
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString fichier = it.next();
        outils::ecrire(cible + QLatin1Char('/') + QDir(source).relativeFilePath(fichier), outils::lire(fichier));
    }
}

// A refused world's surroundings, laid out under a temporary folder: the
// folder the world is asked in, and the sample world it is made from (a
// copy of the one installed, to be spoiled).
struct Cas
{
    QString dossier;
    QString modele;
};
using Preparation = std::function<void(const QString &racine, Cas &cas)>;

} // namespace

Q_DECLARE_METATYPE(Preparation)

class TestNouveauMonde : public QObject
{
    Q_OBJECT

private:
    QString modele;
    FicheObjet projectileExemple;

private slots:
    void initTestCase()
    {
        // The test finds the source tree's sample world, as the program run
        // from its build tree does, when none is installed.
        modele = dossierMondeModele();
        QVERIFY2(!modele.isEmpty(), "aucun monde d'exemple trouvé");
        for (const char *image : regles::imagesVue)
            QVERIFY2(QFileInfo(QDir(modele).filePath(QLatin1String(image))).isFile(), image);

        // The projectile as the sample world's map has it.
        const DossierCourant ici(QStringLiteral(VORLANE_MONDE_DIR));
        const Carte exemple = chargerCarte(QStringLiteral("listeObjetsMap.txt"));
        QVERIFY(exemple.monde.projectile());
        projectileExemple = exemple.monde.projectile()->getFiche();
    }

    void nouveauMonde_data()
    {
        QTest::addColumn<QString>("sousDossier");
        QTest::addColumn<bool>("dejaLa");
        QTest::addColumn<int>("tailleX");
        QTest::addColumn<int>("tailleY");
        QTest::newRow("dossier nouveau, taille proposée")
            << QStringLiteral("monde") << false << tailleNouveauMondeParDefaut << tailleNouveauMondeParDefaut;
        QTest::newRow("dossier vide, plus petit terrain")
            << QStringLiteral("vide") << true << tailleNouveauMondeMin << tailleNouveauMondeMin;
        QTest::newRow("dossiers au-dessus manquants, terrain allongé")
            << QStringLiteral("a/b/monde") << false << 37 << 4;
    }

    void nouveauMonde()
    {
        QFETCH(QString, sousDossier);
        QFETCH(bool, dejaLa);
        QFETCH(int, tailleX);
        QFETCH(int, tailleY);
        QTemporaryDir racine;
        QVERIFY(racine.isValid());
        const QString dossier = racine.filePath(sousDossier);
        if (dejaLa)
            QVERIFY(QDir().mkpath(dossier));

        const ResultatNouveauMonde r = creerMonde(dossier, tailleX, tailleY);
        QVERIFY2(r.ok(), qPrintable(r.erreur));

        // 1. The checker, as a world maker runs it.
        const Execution p = sansAffichage(vorlane, {QStringLiteral("--verifier"), dossier});
        QVERIFY2(p.reussie(), p.rapport().constData());
        QVERIFY2(p.sortie.contains(QString::fromUtf8("rien de refusé, 0 avertissement").toUtf8()),
                 p.sortie.constData());

        // 2. The map, read in the world's folder as the game reads it.
        const DossierCourant ici(dossier);
        const Carte carte = chargerCarte(QStringLiteral("listeObjetsMap.txt"));
        QVERIFY(carte.refus.isEmpty());
        const Monde &monde = carte.monde;
        QCOMPARE(monde.tailleTerrainX, tailleX);
        QCOMPARE(monde.tailleTerrainY, tailleY);
        QCOMPARE(monde.nbObjets(), 1);
        QVERIFY(monde.projectile()->getFiche() == projectileExemple);
        QVERIFY(monde.projectile()->estDessinable());

        const Personnage *joueur = monde.joueur.get();
        QVERIFY(joueur);
        QVERIFY(joueur->estDessinable());
        const Vecteur pos = joueur->getPosition();
        const Vecteur boite = joueur->getDiagCollisionBox();
        QCOMPARE(pos.z, 0.0f);
        // On the floor's tiles (0 to taille + 1), clear of the projectile's
        // box, looking level at the floor's far corner.
        QVERIFY(pos.x >= 0 && pos.x + boite.x <= float(tailleX + 1));
        QVERIFY(pos.y >= 0 && pos.y + boite.y <= float(tailleY + 1));
        QVERIFY(pos.x >= 0.5f || pos.y >= 0.5f);
        const Vecteur oeil = regles::pointOeil(pos);
        const double cap = std::atan2(double(tailleY + 1) - double(oeil.y), double(tailleX + 1) - double(oeil.x));
        QVERIFY(std::abs(double(joueur->getAngleHorizontal()) - cap * 180.0 / regles::pi) < 0.01);
        QCOMPARE(joueur->getAngleVertical(), 90.0f);

        // 3. The crate the map does not place, there to be added.
        for (const char *f : {"meshes/caisse.obj", "textures/caisse.png"})
            QCOMPARE(outils::lire(QLatin1String(f)), outils::lire(QDir(modele).filePath(QLatin1String(f))));
    }

    void refus_data()
    {
        QTest::addColumn<Preparation>("preparer");
        QTest::addColumn<int>("tailleX");
        QTest::addColumn<int>("tailleY");
        // A part of the message that says what is wrong.
        QTest::addColumn<QString>("motif");
        const int t = tailleNouveauMondeParDefaut;
        const QString vide = QStringLiteral("vide ou nouveau");

        QTest::newRow("dossier qui tient un fichier") << Preparation([](const QString &, Cas &c) {
            outils::ecrire(c.dossier + QStringLiteral("/notes.txt"), "à garder");
        }) << t << t << vide;
        QTest::newRow("dossier qui ne tient qu'un dossier caché") << Preparation([](const QString &, Cas &c) {
            QDir().mkpath(c.dossier + QStringLiteral("/.git"));
        }) << t << t << vide;
        QTest::newRow("chemin d'un fichier") << Preparation([](const QString &, Cas &c) {
            outils::ecrire(c.dossier, "pas un dossier");
        }) << t << t << QStringLiteral("celui d'un fichier");
        QTest::newRow("monde d'exemple sans la caisse") << Preparation([](const QString &, Cas &c) {
            QFile::remove(c.modele + QStringLiteral("/textures/caisse.png"));
        }) << t << t << QStringLiteral("textures/caisse.png");
        QTest::newRow("image du monde d'exemple en lien") << Preparation([](const QString &racine, Cas &c) {
            const QString image = c.modele + QStringLiteral("/pics/floor.png");
            QFile::rename(image, racine + QStringLiteral("/floor.png"));
            QFile::link(racine + QStringLiteral("/floor.png"), image);
        }) << t << t << QStringLiteral("pics/floor.png");
        QTest::newRow("son du monde d'exemple démesuré") << Preparation([](const QString &, Cas &c) {
            QFile son(c.modele + QLatin1Char('/') + QLatin1String(regles::sonDuTir));
            if (son.open(QIODevice::ReadWrite))
                son.resize(qint64(64) << 20);
        }) << t << t << QString::fromLatin1(regles::sonDuTir);
        QTest::newRow("aucun monde d'exemple") << Preparation([](const QString &, Cas &c) {
            c.modele.clear();
        }) << t << t << QStringLiteral("introuvable");
        QTest::newRow("terrain de taille 0") << Preparation() << 0 << t << QStringLiteral("taille du terrain");
        QTest::newRow("terrain trop long en y")
            << Preparation() << t << tailleNouveauMondeMax + 1 << QStringLiteral("taille du terrain");
    }

    void refus()
    {
        QFETCH(Preparation, preparer);
        QFETCH(int, tailleX);
        QFETCH(int, tailleY);
        QFETCH(QString, motif);
        // The world is asked in a folder that is not there, unless the
        // case makes it.
        QTemporaryDir racine;
        QVERIFY(racine.isValid());
        Cas cas{racine.filePath(QStringLiteral("monde")), racine.filePath(QStringLiteral("exemple"))};
        copierDossier(modele, cas.modele);
        if (preparer)
            preparer(racine.path(), cas);
        const QMap<QString, QByteArray> avant = releve(racine.path());

        const ResultatNouveauMonde r = creerMonde(cas.dossier, tailleX, tailleY, cas.modele);
        QVERIFY(!r.ok());
        QVERIFY2(r.erreur.startsWith(QString::fromUtf8("Impossible de créer le monde dans « ")), qPrintable(r.erreur));
        QVERIFY2(r.erreur.contains(motif), qPrintable(r.erreur));
        QVERIFY(releve(racine.path()) == avant);
    }
};

QTEST_GUILESS_MAIN(TestNouveauMonde)
#include "test_nouveaumonde.moc"
