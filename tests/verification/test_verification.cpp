// The world checker's rules: which boxes hold the player, which objects leave
// the area the player can reach, which boxes are not boxes, which views start
// vertical, which pictures OpenGL rescales; and what a whole check reports.
#include "capturejournal.h"
#include "chargeurcarte.h"
#include "monde.h"
#include "mondetest.h"
#include "outils.h"
#include "personnage.h"
#include "sourceinterrompue.h"
#include "verification.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>
#include <memory>

namespace {

// NaN compares false with everything, so a rule written as "below the minimum or above the
// maximum" would let it through. The rows that use it expect true, which means a bound or size
// that cannot be compared counts as bad.
const float pasUnNombre = std::numeric_limits<float>::quiet_NaN();

// The paths in the maps are relative, so a test must stand in its temporary folder for its meshes
// and textures to be found. Declare it after the QTemporaryDir: locals are destroyed in reverse
// order, so the process leaves the folder before it is removed.
struct DossierCourant
{
    // Member initialisers run before the constructor's body, so this holds the folder from before
    // setCurrent.
    QString ancien = QDir::currentPath();
    explicit DossierCourant(const QString &nouveau) { QDir::setCurrent(nouveau); }
    // Runs on every way out of a test, including the early return of a failed QCOMPARE. The
    // current folder belongs to the whole process, and the next test would otherwise start in a
    // removed one.
    ~DossierCourant() { QDir::setCurrent(ancien); }
};

// A player at (10, 10, 0) with a 2 x 2 x 7 box looking at cible; no files
// (its mesh and texture fail, which no rule here looks at: the caller
// captures the log).
Personnage joueurVers(Vecteur cible)
{
    return Personnage(true, Vecteur(10, 10, 0), cible, Vecteur(), true, Vecteur(2, 2, 7), false, 1.0f,
                      0.2f, QString(), QString(), false);
}

// Only x and y are given; z, the box and the rest keep the defaults of mondetest::Bloc. The mesh
// is the same for every block, so a test that expects no mesh refusal has to write
// meshes/caisse.obj first.
mondetest::Bloc bloc(const QString &nom, float x, float y, const QString &texture)
{
    mondetest::Bloc b;
    b.nom = nom;
    b.pos[0] = x;
    b.pos[1] = y;
    b.mesh = QStringLiteral("meshes/caisse.obj");
    b.texture = texture;
    return b;
}

// Counts one kind over the whole report, objects and player together, so a test can check one rule
// without listing the other warnings its world gives.
int compter(const RapportMonde &r, Avertissement::Genre genre)
{
    int n = 0;
    for (const Avertissement &a : r.avertissements)
        n += a.genre == genre ? 1 : 0;
    return n;
}

// The small world of the warnings' tables, terrain 10 x 10 (the player
// stands in 0..40 x 0..40): a projectile out of the way, the objects given,
// and a player at 'depart' with a box 'diagJoueur' looking at 'cible'. An
// object's or the player's picture of the given size stands for its loaded
// texture (none when the size is empty).
std::unique_ptr<Objet> objetDuTest(const QString &nom, Vecteur position, Vecteur diag, bool collision = true,
                                   bool rotation90 = false, QSize image = QSize())
{
    // The texture path is built from the name, but the tests using this helper write no such file.
    // A picture is there only if it is put on the object below.
    auto o = std::make_unique<Objet>(true, position, Vecteur(), collision, diag, rotation90, nom, QString(),
                                     QStringLiteral("textures/") + nom + QStringLiteral(".png"), false, 1, 1);
    // Leaving the texture unset is a case of its own: the row "texture non chargee" expects no
    // rescaling warning when there is no picture to measure.
    if (!image.isEmpty()) {
        QImage img(image, QImage::Format_RGB32);
        // A QImage built from a size and a format has undefined pixels until it is filled. Only
        // its width and height matter to the rules tested.
        img.fill(Qt::gray);
        o->poserTexture(img, true, false);
    }
    return o;
}

// Holds a world built in memory, with no map file to read. The projectile takes index 0, so the
// first crate a test adds has index 1, which is what the tests pass to avertissementsObjet.
struct MondeDuTest
{
    Monde monde;
    MondeDuTest(Vecteur depart, Vecteur cible, Vecteur diagJoueur = Vecteur(2, 2, 7), QSize imageJoueur = QSize())
    {
        monde.tailleTerrainX = 10;
        monde.tailleTerrainY = 10;
        // Placed so that it raises no warning itself: x and y run from 0 to 1, inside the 0..40
        // area, its box is not flat and its collision is off. Its z of -20 is not held against it,
        // since the area rule ignores z.
        monde.objets.push_back(objetDuTest(QStringLiteral("projectile"), Vecteur(0, 0, -20), Vecteur(1, 1, 1), false));
        monde.joueur = std::make_unique<Personnage>(true, depart, cible, Vecteur(), true, diagJoueur, false, 1.0f,
                                                    0.2f, QString(), QStringLiteral("textures/joueur.png"), false);
        if (!imageJoueur.isEmpty()) {
            QImage img(imageJoueur, QImage::Format_RGB32);
            img.fill(Qt::gray);
            monde.joueur->poserTexture(img, true, false);
        }
    }
    // The world takes ownership and the caller gets a plain pointer for later changes. It stays
    // valid when more objects are added, because the list holds pointers and not the objects, but
    // it must not outlive the world.
    Objet *ajouter(std::unique_ptr<Objet> o)
    {
        monde.objets.push_back(std::move(o));
        return monde.objets.back().get();
    }
};

// Turned into ints to be compared with the QList<int> columns of the tables. The order is kept, so
// each comparison checks the order of the warnings as well as their kinds.
QList<int> genres(const QList<Avertissement> &liste)
{
    QList<int> g;
    for (const Avertissement &a : liste)
        g << int(a.genre);
    return g;
}

} // namespace

// Lets a Vecteur be a column of a Qt Test table. It specialises a Qt template, so it must stand at
// global scope, outside the unnamed namespace, and before the first addColumn<Vecteur>.
Q_DECLARE_METATYPE(Vecteur)

class TestVerification : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs the slots by name: it calls X_data to fill the table, then X once for each
    // row. Renaming one without the other leaves the test without its rows, and QFETCH then fails.
    void estPuissanceDeDeux_data();
    void estPuissanceDeDeux();
    void joueurDansLaBoite_data();
    void joueurDansLaBoite();
    void sortDeLaZone_data();
    void sortDeLaZone();
    void boiteDegeneree_data();
    void boiteDegeneree();
    void vueVerticale_data();
    void vueVerticale();
    void uneTextureRedimensionneeParFichier();
    void objetRefuseCompteUneFois();
    void blocsRefusesSansPerdreLeJournal();
    void carteLueEnPartie_data();
    void carteLueEnPartie();
    void fichiersVue_data();
    void fichiersVue();
    void avertissementsObjet_data();
    void avertissementsObjet();
    void avertissementsJoueur_data();
    void avertissementsJoueur();
    void avertissementsSelonLaFiche();
    void memeTexteQueLeResume();
};

// The edge rows guard against the usual bit trick, n & (n - 1) == 0. It accepts 0, and the
// smallest int has a single bit set but is negative, where n - 1 also overflows. The sign has to
// be looked at first. 48 is 32 + 16, so two bits are set.
void TestVerification::estPuissanceDeDeux_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("attendu");
    QTest::newRow("0") << 0 << false;
    QTest::newRow("1") << 1 << true;
    QTest::newRow("3") << 3 << false;
    QTest::newRow("48") << 48 << false;
    QTest::newRow("64") << 64 << true;
    // The largest power of two a 32-bit int can hold.
    QTest::newRow("2^30") << (1 << 30) << true;
    QTest::newRow("-4") << -4 << false;
    QTest::newRow("plus petit int") << std::numeric_limits<int>::min() << false;
}

void TestVerification::estPuissanceDeDeux()
{
    QFETCH(int, n);
    QFETCH(bool, attendu);
    // The leading :: is needed here and in the tests below: the slot has the same name as the
    // function it checks and would hide it.
    QCOMPARE(::estPuissanceDeDeux(n), attendu);
}

void TestVerification::joueurDansLaBoite_data()
{
    // The player's box spans (10, 10, 0) to (12, 12, 7).
    QTest::addColumn<Vecteur>("position");
    QTest::addColumn<Vecteur>("diag");
    QTest::addColumn<bool>("collision");
    QTest::addColumn<bool>("rotation90");
    QTest::addColumn<bool>("attendu");
    // The crate spans 11..14 in x and y and shares 11..12 with the player, and its z of 0..3 lies
    // within the player's 0..7. An overlap on all three axes is what counts.
    QTest::newRow("caisse sur le joueur") << Vecteur(11, 11, 0) << Vecteur(3, 3, 3) << true << false << true;
    // The crate starts at x = 12, just where the player ends. Touching is not being inside, so the
    // comparison must be strict; the next row checks the same in z, at 7.
    QTest::newRow("caisse face contre face") << Vecteur(12, 10, 0) << Vecteur(3, 3, 3) << true << false << false;
    QTest::newRow("caisse au-dessus de la tete") << Vecteur(10, 10, 7) << Vecteur(3, 3, 3) << true << false << false;
    // The place and size of the first row, with collision off: a box that stops nobody cannot hold
    // the player.
    QTest::newRow("sans boite de collision") << Vecteur(11, 11, 0) << Vecteur(3, 3, 3) << false << false << false;
    // Turned a quarter turn, the box's x and y sizes swap: 8..12 in x.
    QTest::newRow("boite tournee qui l'atteint") << Vecteur(8, 11, 0) << Vecteur(1, 4, 3) << true << true << true;
    // Without the turn the box covers only 8..9 in x and stops short of the player at 10. With the
    // row above, this shows that the answer comes from the swapped sizes alone.
    QTest::newRow("meme boite non tournee") << Vecteur(8, 11, 0) << Vecteur(1, 4, 3) << true << false << false;
}

void TestVerification::joueurDansLaBoite()
{
    QFETCH(Vecteur, position);
    QFETCH(Vecteur, diag);
    QFETCH(bool, collision);
    QFETCH(bool, rotation90);
    QFETCH(bool, attendu);
    // Must exist before joueurVers is called, because the failed loads are logged while the player
    // is being built.
    CaptureJournal silence;
    const Personnage joueur = joueurVers(Vecteur(12, 11, 5));
    const Objet caisse(true, position, Vecteur(), collision, diag, rotation90, QStringLiteral("caisse"),
                       QString(), QString(), false, 1, 1);
    QCOMPARE(::joueurDansLaBoite(joueur, caisse), attendu);
}

// One unit of terrain size is four units of the world, and each axis has its own limit. The sizes
// differ here so that a rule mixing up x and y fails: y = 78 is inside 0..80 but would be outside
// 0..40.
void TestVerification::sortDeLaZone_data()
{
    // Terrain 10 x 20: the player stands anywhere in 0..40 x 0..80.
    QTest::addColumn<Vecteur>("coinMin");
    QTest::addColumn<Vecteur>("coinMax");
    QTest::addColumn<bool>("attendu");
    QTest::newRow("dedans") << Vecteur(5, 5, 0) << Vecteur(8, 8, 3) << false;
    // Both ends of the range belong to the area: a box may touch 0, 40 or 80 without leaving it.
    // The next row goes over by only half a unit, 40.5 against 40.
    QTest::newRow("jusqu'aux limites exactement") << Vecteur(0, 0, 0) << Vecteur(40, 80, 3) << false;
    QTest::newRow("depasse en x") << Vecteur(38, 5, 0) << Vecteur(40.5f, 6, 3) << true;
    QTest::newRow("depasse en y") << Vecteur(5, 78, 0) << Vecteur(6, 81, 3) << true;
    QTest::newRow("commence sous zero") << Vecteur(-1, 5, 0) << Vecteur(2, 6, 3) << true;
    QTest::newRow("sous le sol et au-dessus: z ne compte pas") << Vecteur(5, 5, -50) << Vecteur(6, 6, 500) << false;
    QTest::newRow("sur le sol dessine mais hors de portee") << Vecteur(100, 5, 0) << Vecteur(101, 6, 1) << true;
    QTest::newRow("coordonnee NaN") << Vecteur(pasUnNombre, 5, 0) << Vecteur(6, 6, 1) << true;
}

void TestVerification::sortDeLaZone()
{
    QFETCH(Vecteur, coinMin);
    QFETCH(Vecteur, coinMax);
    QFETCH(bool, attendu);
    // The terrain size is fixed here and not in the table; the limits in the rows hold only for 10
    // x 20.
    QCOMPARE(::sortDeLaZone(coinMin, coinMax, 10, 20), attendu);
}

// One bad axis is enough, and the rows put it on z, y and z again. A size must be strictly above
// zero, so 0 is refused as well as -1; NaN is refused because it is not above zero either.
void TestVerification::boiteDegeneree_data()
{
    QTest::addColumn<Vecteur>("taille");
    QTest::addColumn<bool>("attendu");
    QTest::newRow("boite") << Vecteur(1, 2, 3) << false;
    QTest::newRow("plate") << Vecteur(3, 3, 0) << true;
    QTest::newRow("negative en y") << Vecteur(3, -1, 3) << true;
    QTest::newRow("NaN") << Vecteur(3, 3, pasUnNombre) << true;
}

void TestVerification::boiteDegeneree()
{
    QFETCH(Vecteur, taille);
    QFETCH(bool, attendu);
    QCOMPARE(::boiteDegeneree(taille), attendu);
}

void TestVerification::vueVerticale_data()
{
    // The player at (10, 10, 0): the view starts from (11, 11, 5), the eye
    // is (11, 11, 6).
    QTest::addColumn<Vecteur>("cible");
    QTest::addColumn<bool>("attendu");
    QTest::newRow("vers +x") << Vecteur(12, 11, 5) << false;
    // The target is one unit above the point the view starts from, with no sideways offset.
    // Looking at the eye is therefore looking straight up, not the case without direction of the
    // last row.
    QTest::newRow("sur l'oeil") << Vecteur(11, 11, 6) << true;
    QTest::newRow("droit dessous") << Vecteur(11, 11, -3) << true;
    // From (11, 11, 5) the target is 35 up and only 0.01 sideways. That small offset is still
    // enough to give the view a heading, so a rule with a wide tolerance would fail here.
    QTest::newRow("presque verticale") << Vecteur(11.01f, 11, 40) << false;
    // No direction at all: the program falls back to a level view along +x.
    QTest::newRow("sur le point de depart de la vue") << Vecteur(11, 11, 5) << false;
}

void TestVerification::vueVerticale()
{
    QFETCH(Vecteur, cible);
    QFETCH(bool, attendu);
    CaptureJournal silence;
    QCOMPARE(::vueVerticale(joueurVers(cible)), attendu);
}

// Three users share the 48 x 48 picture: two crates and the player. The check must warn once per
// file and name the first user in the order of the map.
void TestVerification::uneTextureRedimensionneeParFichier()
{
    QTemporaryDir dossier;
    DossierCourant ici(dossier.path());
    mondetest::ecrireBoite(QStringLiteral("meshes/caisse.obj"), 3, 3, 3);
    mondetest::ecrireTexture(QStringLiteral("textures/large.png"), Qt::green, 48);
    // 32 is a power of two, so the projectile, though first in the map, gives no warning and
    // cannot be the object named.
    mondetest::ecrireTexture(QStringLiteral("textures/carree.png"), Qt::red, 32);
    mondetest::BlocJoueur joueur;
    joueur.mesh = QStringLiteral("meshes/caisse.obj");
    joueur.texture = QStringLiteral("textures/large.png");
    const QByteArray texte = mondetest::carte(
        10, 10,
        {bloc(QStringLiteral("projectile"), 0, 0, QStringLiteral("textures/carree.png")),
         bloc(QStringLiteral("premiere"), 20, 20, QStringLiteral("textures/large.png")),
         bloc(QStringLiteral("seconde"), 25, 20, QStringLiteral("textures/large.png"))},
        joueur);

    CaptureJournal journal;
    Carte carte = analyserCarte(texte);
    const RapportMonde r = verifierCarte(carte);

    QCOMPARE(compter(r, Avertissement::ImageRedimensionnee), 1);
    // The QCOMPARE above leaves the test when it fails, so the list is not empty here. Taking the
    // first entry also relies on the blocks raising no other kind of warning before this one.
    const Avertissement &a = r.avertissements.first();
    QCOMPARE(a.objet, QStringLiteral("premiere"));
    QCOMPARE(a.fichier, QStringLiteral("textures/large.png"));
    QCOMPARE(a.largeur, 48);
    QCOMPARE(a.hauteur, 48);
    QVERIFY(r.refus.isEmpty());
}

// Separates refusals from refused objects: an object that loses both its mesh and its texture
// makes two refusals but is one object missing from the view.
void TestVerification::objetRefuseCompteUneFois()
{
    QTemporaryDir dossier;
    DossierCourant ici(dossier.path());
    mondetest::ecrireBoite(QStringLiteral("meshes/caisse.obj"), 3, 3, 3);
    mondetest::ecrireTexture(QStringLiteral("textures/caisse.png"), Qt::red);
    mondetest::Bloc sansRien = bloc(QStringLiteral("sans rien"), 20, 20, QStringLiteral("textures/absente.png"));
    // Neither file is written, so this block fails on both. The player below lacks only its mesh,
    // since its texture file exists.
    sansRien.mesh = QStringLiteral("meshes/absent.obj");
    mondetest::BlocJoueur joueur;
    joueur.mesh = QStringLiteral("meshes/absent.obj");
    joueur.texture = QStringLiteral("textures/caisse.png");
    const QByteArray texte = mondetest::carte(
        10, 10, {bloc(QStringLiteral("projectile"), 0, 0, QStringLiteral("textures/caisse.png")), sansRien},
        joueur);

    CaptureJournal journal;
    Carte carte = analyserCarte(texte);
    const RapportMonde r = verifierCarte(carte);

    // The object fails twice and the player once: two objects not drawn.
    QCOMPARE(r.refus.size(), 3);
    // "sans rien" counts once for its two refusals and the player once for its own: 3 refusals, 2
    // objects.
    QCOMPARE(r.nbObjetsRefuses(), 2);
    // The entries are read by position, which fixes the order of the report: an object's mesh,
    // then its texture, and the player after the objects.
    QCOMPARE(r.refus.at(0).genre, Refus::Mesh);
    QCOMPARE(r.refus.at(0).numeroErreur, 3);
    QVERIFY(r.refus.at(0).fichierAbsent);
    QCOMPARE(r.refus.at(1).genre, Refus::Texture);
    QCOMPARE(r.refus.at(1).objet, QStringLiteral("sans rien"));
    QCOMPARE(r.refus.at(2).genre, Refus::Mesh);
    QVERIFY(r.refus.at(2).estJoueur);
    QCOMPARE(r.refus.at(2).objet, QStringLiteral("Personnage"));
    // Only loaded meshes count their faces: the projectile's box.
    QCOMPARE(r.nbFaces, 6);
}

void TestVerification::blocsRefusesSansPerdreLeJournal()
{
    QTemporaryDir dossier;
    DossierCourant ici(dossier.path());
    mondetest::creerMonde(dossier.path());
    QByteArray texte = outils::lire(QStringLiteral("listeObjetsMap.txt"));
    QVERIFY(!texte.isEmpty());
    // The second crate's block loses a counted line.
    const int caisseVerte = texte.indexOf("nomObjet=caisse verte");
    texte.remove(texte.indexOf("repeatTextY=1\n", caisseVerte), int(qstrlen("repeatTextY=1\n")));
    outils::ecrire(QStringLiteral("listeObjetsMap.txt"), texte);

    CaptureJournal journal;
    const RapportMonde r = verifierMonde(QStringLiteral("listeObjetsMap.txt"));

    QVERIFY(r.jouable());
    // The whole map gives three objects, as the rows of carteLueEnPartie_data expect. The block
    // with too few lines is dropped alone and the world can still be played.
    QCOMPARE(r.nbObjets, 2);
    QCOMPARE(r.refus.size(), 1);
    QCOMPARE(r.refus.first().genre, Refus::BlocCarte);
    QCOMPARE(r.refus.first().raison, QStringLiteral("nombre parametre incorrect"));
    // The log still gets the loader's line, and every other one.
    QCOMPARE(journal.compter(QStringLiteral("Erreur 01 : Erreur chargement Objet, nombre parametre incorrect ")), 1);
    QCOMPARE(journal.lignesCommencantPar(QStringLiteral("+ Chargement texture objet ")).size(), 3);
}

void TestVerification::carteLueEnPartie_data()
{
    // The small world's map, its player's posX (10) made too long or the
    // reading failing in a block written after the player.
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<qint64>("avantErreur");  // -1: the whole map is read
    QTest::addColumn<int>("genre");
    QTest::addColumn<int>("ligne");
    QTest::addColumn<QString>("cle");
    QTest::addColumn<int>("nbObjets");
    QTest::addColumn<float>("xJoueur");

    // Used only to get the text of the map: it is removed when this function ends. The test writes
    // the world again in a folder of its own, where the meshes and textures are found.
    QTemporaryDir dossier;
    mondetest::creerMonde(dossier.path());
    const QByteArray carte = outils::lire(dossier.filePath(QStringLiteral("listeObjetsMap.txt")));
    QVERIFY(!carte.isEmpty());

    // Spaces, then the 10: only the spaces are read, and x is 0.
    QByteArray longue = carte;
    // The last match is wanted because the player's block comes after the crates' blocks, and one
    // of them could have the same posX.
    const int posXJoueur = longue.lastIndexOf("posX=10\n");
    longue.replace(posXJoueur, int(qstrlen("posX=10")),
                   "posX=" + QByteArray(Carte::longueurValeurMax, ' ') + "10");
    QTest::newRow("valeur trop longue") << longue << qint64(-1) << int(Refus::ValeurCoupee)
                                        << int(carte.left(posXJoueur).count('\n')) + 1 << QStringLiteral("posX")
                                        << 3 << 0.0f;

    // A copy of the last crate's block after the player's, cut in its name.
    const int debutBloc = carte.lastIndexOf("!NouvelObjet");
    const int finBloc = carte.indexOf("!FinObjet\n", debutBloc) + int(qstrlen("!FinObjet\n"));
    // The copy gets another name so that the search below finds it and not the block it was copied
    // from.
    const QByteArray suite = carte + carte.mid(debutBloc, finBloc - debutBloc).replace("caisse verte", "perdu");
    // Four characters past the start of the line, so what can be read ends with "nomO". The key is
    // never read whole, which is why the row expects an empty one.
    const int coupure = suite.indexOf("nomObjet=perdu") + 4;
    // The three objects and the player come before the cut and are kept, with x = 10. Only the
    // unfinished copy is lost, so the count does not reach 4.
    QTest::newRow("lecture interrompue") << suite << qint64(coupure) << int(Refus::LectureInterrompue)
                                         << int(suite.left(coupure).count('\n')) + 1 << QString() << 3 << 10.0f;
}

void TestVerification::carteLueEnPartie()
{
    QFETCH(QByteArray, contenu);
    QFETCH(qint64, avantErreur);
    QFETCH(int, genre);
    QFETCH(int, ligne);
    QFETCH(QString, cle);
    QFETCH(int, nbObjets);
    QFETCH(float, xJoueur);
    QTemporaryDir dossier;
    DossierCourant ici(dossier.path());
    // The map written here is not the one checked, which comes from the source below. Its meshes
    // and textures are needed: a missing one would add a refusal to the single one expected.
    mondetest::creerMonde(dossier.path());

    QBuffer entiere(&contenu);
    QVERIFY(entiere.open(QIODevice::ReadOnly));
    SourceInterrompue interrompue(contenu, avantErreur);
    // The two devices have different types, so one is cast to the common base for the choice to
    // give a reference. The interrupted source is built for every row but used only when
    // avantErreur is not negative.
    QIODevice &source = avantErreur < 0 ? static_cast<QIODevice &>(entiere) : interrompue;
    CaptureJournal journal;
    const RapportMonde r = verifierMonde(source, QStringLiteral("listeObjetsMap.txt"));

    // What was read is played; what was lost is a refusal.
    QVERIFY(r.jouable());
    QCOMPARE(r.nbObjets, nbObjets);
    QCOMPARE(r.positionJoueur.x, xJoueur);
    QCOMPARE(r.refus.size(), 1);
    const Refus &refus = r.refus.first();
    QCOMPARE(int(refus.genre), genre);
    QCOMPARE(refus.numeroErreur, 1);
    QCOMPARE(refus.ligne, ligne);
    QCOMPARE(refus.cle, cle);
    // A cut value or a broken reading is a refusal about the map, not about an object that failed
    // to load, so this count stays at 0 while the list has one entry.
    QCOMPARE(r.nbObjetsRefuses(), 0);
    QCOMPARE(journal.lignesCommencantPar(QStringLiteral("----->ERREUR 01 ")).size(), 1);
}

// Says how serious each loss is: a picture that cannot be used is a refusal, a sound only a
// warning. Each is tried missing and replaced by a folder, since a check that only asks whether
// the path exists would accept the folder.
void TestVerification::fichiersVue_data()
{
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<bool>("enDossier");  // a folder in the file's place, else no file
    QTest::addColumn<bool>("refuse");     // else a warning
    QTest::newRow("image absente") << QStringLiteral("pics/floor.png") << false << true;
    QTest::newRow("dossier a la place de l'image") << QStringLiteral("pics/whisp.png") << true << true;
    QTest::newRow("son absent") << QStringLiteral("sounds/light_torpedo_low.wav") << false << false;
    QTest::newRow("dossier a la place du son") << QStringLiteral("sounds/light_torpedo_low.wav") << true << false;
}

void TestVerification::fichiersVue()
{
    QFETCH(QString, fichier);
    QFETCH(bool, enDossier);
    QFETCH(bool, refuse);
    QTemporaryDir dossier;
    DossierCourant ici(dossier.path());
    mondetest::ecrireImagesVue(dossier.path());
    // Four bytes are enough: the picture rows expect no warning at all, so the check does not mind
    // that this is not a complete sound.
    outils::ecrire(QStringLiteral("sounds/light_torpedo_low.wav"), QByteArray("RIFF"));
    // The file goes first in both cases, because mkpath cannot make a folder where a file stands.
    QFile::remove(fichier);
    if (enDossier)
        QDir().mkpath(fichier);

    CaptureJournal journal;
    RapportMonde r;
    verifierFichiersVue(r);

    if (refuse) {
        QCOMPARE(r.refus.size(), 1);
        QCOMPARE(r.refus.first().genre, Refus::ImageVue);
        QCOMPARE(r.refus.first().fichier, fichier);
        // Tells a missing picture from one that is there but cannot be read as a picture, which is
        // the case of the folder.
        QCOMPARE(r.refus.first().fichierAbsent, !enDossier);
        // The whole log is compared, so this must be its only line. The text is the same whichever
        // of the two pictures fails; only the refusal names the file.
        QCOMPARE(journal.lignes(), QStringList(QStringLiteral("----->ERREUR 02 ; Chargement textureGun = FAILED ")));
        QVERIFY(r.avertissements.isEmpty());
    } else {
        QVERIFY(r.refus.isEmpty());
        QCOMPARE(r.avertissements.size(), 1);
        QCOMPARE(r.avertissements.first().genre, Avertissement::SonAbsent);
        QCOMPARE(r.avertissements.first().fichier, fichier);
        // A missing sound is told in the report alone and leaves no trace in the log.
        QVERIFY(journal.lignes().isEmpty());
    }
}

void TestVerification::avertissementsObjet_data()
{
    // One crate beside the projectile; the player at (10, 10, 0), its box
    // up to (12, 12, 7), looking level.
    QTest::addColumn<Vecteur>("position");
    QTest::addColumn<Vecteur>("diag");
    QTest::addColumn<bool>("collision");
    QTest::addColumn<bool>("rotation90");
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QList<int>>("attendus");
    // The sides differ but are both powers of two, so this size gives no warning. The size 48 x 32
    // used further down fails on its width alone.
    const QSize carree(64, 32);
    QTest::newRow("caisse sans probleme") << Vecteur(20, 20, 0) << Vecteur(3, 3, 3) << true << false << carree
                                          << QList<int>();
    // The crate starts inside, at 39, but is 3 wide and ends at 42, past the limit of 40.
    QTest::newRow("depasse la zone") << Vecteur(39, 20, 0) << Vecteur(3, 3, 3) << true << false << carree
                                     << QList<int>{Avertissement::HorsDeLaZone};
    // The area rule looks at where an object is and not at its collision, unlike the rules on flat
    // boxes and on the player's start.
    QTest::newRow("hors zone sans boite") << Vecteur(50, 5, 0) << Vecteur(3, 3, 3) << false << false << carree
                                          << QList<int>{Avertissement::HorsDeLaZone};
    QTest::newRow("boite plate") << Vecteur(20, 20, 0) << Vecteur(3, 3, 0) << true << false << carree
                                 << QList<int>{Avertissement::BoiteDegeneree};
    QTest::newRow("boite plate mais sans collision") << Vecteur(20, 20, 0) << Vecteur(3, 3, 0) << false << false
                                                     << carree << QList<int>();
    QTest::newRow("le joueur demarre dedans") << Vecteur(11, 11, 0) << Vecteur(3, 3, 3) << true << false << carree
                                              << QList<int>{Avertissement::JoueurDansUneBoite};
    // Turned a quarter turn, 1 x 4 becomes 4 x 1: 8..12 in x reaches the player.
    QTest::newRow("quart de tour sur le joueur") << Vecteur(8, 11, 0) << Vecteur(1, 4, 3) << true << true << carree
                                                 << QList<int>{Avertissement::JoueurDansUneBoite};
    QTest::newRow("meme boite sans quart de tour") << Vecteur(8, 11, 0) << Vecteur(1, 4, 3) << true << false
                                                   << carree << QList<int>();
    QTest::newRow("image 48 x 32") << Vecteur(20, 20, 0) << Vecteur(3, 3, 3) << true << false << QSize(48, 32)
                                   << QList<int>{Avertissement::ImageRedimensionnee};
    QTest::newRow("texture non chargee") << Vecteur(20, 20, 0) << Vecteur(3, 3, 3) << true << false << QSize()
                                         << QList<int>();
    // In x the box runs from 11 to 41, past 40, and its z size is negative. It lies over the
    // player's x and y, yet no start-in-a-box warning is expected from a box going from 0 to -1 in
    // z. The list also fixes the order: box, picture, area.
    QTest::newRow("tout a la fois") << Vecteur(11, 11, 0) << Vecteur(30, 3, -1) << true << false << QSize(48, 32)
                                    << QList<int>{Avertissement::BoiteDegeneree, Avertissement::ImageRedimensionnee,
                                                  Avertissement::HorsDeLaZone};
}

void TestVerification::avertissementsObjet()
{
    QFETCH(Vecteur, position);
    QFETCH(Vecteur, diag);
    QFETCH(bool, collision);
    QFETCH(bool, rotation90);
    QFETCH(QSize, image);
    QFETCH(QList<int>, attendus);
    // The view starts at (11, 11, 5) and the target is at the same height.
    MondeDuTest m(Vecteur(10, 10, 0), Vecteur(12, 11, 5));
    m.ajouter(objetDuTest(QStringLiteral("caisse"), position, diag, collision, rotation90, image));

    const QList<Avertissement> liste = ::avertissementsObjet(m.monde, 1);
    QCOMPARE(genres(liste), attendus);
    for (const Avertissement &a : liste) {
        QCOMPARE(a.objet, QStringLiteral("caisse"));
        QVERIFY(!a.estJoueur);
    }
    // The projectile is out of everyone's way; no object past the last.
    QVERIFY(::avertissementsObjet(m.monde, 0).isEmpty());
    // The world holds two objects, so 2 is the first index past the end. An index out of range
    // gives an empty list, on either side.
    QVERIFY(::avertissementsObjet(m.monde, 2).isEmpty());
    QVERIFY(::avertissementsObjet(m.monde, -1).isEmpty());
}

void TestVerification::avertissementsJoueur_data()
{
    // Crates A (11..14) and B (9..11) around (10, 10, 0).
    QTest::addColumn<Vecteur>("depart");
    QTest::addColumn<Vecteur>("cible");
    QTest::addColumn<Vecteur>("diagJoueur");
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QList<int>>("attendus");
    QTest::addColumn<QStringList>("objets");
    QTest::newRow("loin de tout") << Vecteur(30, 30, 0) << Vecteur(32, 31, 5) << Vecteur(2, 2, 7) << QSize()
                                  << QList<int>() << QStringList();
    // The player covers 10..12, so it shares 11..12 with crate A and 10..11 with crate B. There is
    // one warning per box, in the order of the objects, and each names the crate and not the
    // player.
    QTest::newRow("dans deux boites") << Vecteur(10, 10, 0) << Vecteur(12, 11, 5) << Vecteur(2, 2, 7) << QSize()
                                      << QList<int>{Avertissement::JoueurDansUneBoite, Avertissement::JoueurDansUneBoite}
                                      << QStringList{QStringLiteral("caisse A"), QStringLiteral("caisse B")};
    // The player starts at (30, 30, 0), so the view starts at (31, 31, 5) and the eye is one above
    // it. This warning concerns no object, and its name is empty, where the player's box and
    // texture are reported under "Personnage".
    QTest::newRow("cible sur l'oeil") << Vecteur(30, 30, 0) << Vecteur(31, 31, 6) << Vecteur(2, 2, 7) << QSize()
                                      << QList<int>{Avertissement::VueVerticale} << QStringList(QString());
    QTest::newRow("cible droit dessous") << Vecteur(30, 30, 0) << Vecteur(31, 31, -2) << Vecteur(2, 2, 7) << QSize()
                                         << QList<int>{Avertissement::VueVerticale} << QStringList(QString());
    QTest::newRow("boite du joueur plate") << Vecteur(30, 30, 0) << Vecteur(32, 31, 5) << Vecteur(2, 2, 0) << QSize()
                                           << QList<int>{Avertissement::BoiteDegeneree}
                                           << QStringList(QStringLiteral("Personnage"));
    QTest::newRow("texture du joueur 48 x 32") << Vecteur(30, 30, 0) << Vecteur(32, 31, 5) << Vecteur(2, 2, 7)
                                               << QSize(48, 32) << QList<int>{Avertissement::ImageRedimensionnee}
                                               << QStringList(QStringLiteral("Personnage"));
}

void TestVerification::avertissementsJoueur()
{
    QFETCH(Vecteur, depart);
    QFETCH(Vecteur, cible);
    QFETCH(Vecteur, diagJoueur);
    QFETCH(QSize, image);
    QFETCH(QList<int>, attendus);
    QFETCH(QStringList, objets);
    MondeDuTest m(depart, cible, diagJoueur, image);
    m.ajouter(objetDuTest(QStringLiteral("caisse A"), Vecteur(11, 11, 0), Vecteur(3, 3, 3)));
    m.ajouter(objetDuTest(QStringLiteral("caisse B"), Vecteur(9, 9, 0), Vecteur(2, 2, 2)));

    const QList<Avertissement> liste = ::avertissementsJoueur(m.monde);
    QCOMPARE(genres(liste), attendus);
    QStringList noms;
    for (const Avertissement &a : liste)
        noms << a.objet;
    QCOMPARE(noms, objets);
    // A vertical view's sentence names the camera target the map gives.
    for (const Avertissement &a : liste)
        if (a.genre == Avertissement::VueVerticale)
            QVERIFY2(texteAvertissement(a, 10, 10).contains(textePoint(cible)),
                     qPrintable(texteAvertissement(a, 10, 10)));

    // Without a player, nothing.
    m.monde.joueur.reset();
    QVERIFY(::avertissementsJoueur(m.monde).isEmpty());
}

void TestVerification::avertissementsSelonLaFiche()
{
    // What the game did (an object moved onto the player, the player walked
    // into a box) is not what the map says: the records are what is warned
    // about, and an edit of a record is seen at once.
    MondeDuTest m(Vecteur(10, 10, 0), Vecteur(12, 11, 5));
    Objet *caisse = m.ajouter(objetDuTest(QStringLiteral("caisse"), Vecteur(20, 20, 0), Vecteur(3, 3, 3)));
    // Moves the running crate onto the player's start, while its record stays at (20, 20, 0). The
    // next line puts the running player in the middle of the crate's recorded box, 20..23, while
    // its own record stays at (10, 10, 0).
    caisse->setPosition(Vecteur(10, 10, 0));
    m.monde.joueur->setPosition(Vecteur(21, 21, 0));
    QVERIFY(::avertissementsObjet(m.monde, 1).isEmpty());
    QVERIFY(::avertissementsJoueur(m.monde).isEmpty());

    // A copy of the record: changing it does nothing to the crate until poserFiche gives it back.
    FicheObjet surLeJoueur = caisse->getFiche();
    surLeJoueur.position = Vecteur(11, 11, 0);
    caisse->poserFiche(surLeJoueur);
    // The recorded crate, 11..14, now overlaps the recorded player, 10..12. The running player is
    // still at (21, 21, 0), outside that box, so only the records can give this answer.
    QCOMPARE(genres(::avertissementsObjet(m.monde, 1)), QList<int>{Avertissement::JoueurDansUneBoite});
    FicheObjet ailleurs = surLeJoueur;
    ailleurs.position = Vecteur(20, 20, 0);
    caisse->poserFiche(ailleurs);
    QVERIFY(::avertissementsObjet(m.monde, 1).isEmpty());

    FicheJoueur departDansLaCaisse = m.monde.joueur->getFicheJoueur();
    // The player's record now spans 19..21 and reaches into the crate's 20..23. The same overlap
    // is found from both sides, the player's and the object's.
    departDansLaCaisse.position = Vecteur(19, 19, 0);
    m.monde.joueur->poserFicheJoueur(departDansLaCaisse);
    QCOMPARE(genres(::avertissementsJoueur(m.monde)), QList<int>{Avertissement::JoueurDansUneBoite});
    QCOMPARE(genres(::avertissementsObjet(m.monde, 1)), QList<int>{Avertissement::JoueurDansUneBoite});
}

void TestVerification::memeTexteQueLeResume()
{
    // A whole check of a world and the warnings of its objects and player
    // one by one give the same sentences (a picture told once in the whole
    // check, under its first user).
    QTemporaryDir dossier;
    DossierCourant ici(dossier.path());
    mondetest::ecrireBoite(QStringLiteral("meshes/caisse.obj"), 3, 3, 3);
    mondetest::ecrireTexture(QStringLiteral("textures/large.png"), Qt::green, 48);
    mondetest::BlocJoueur joueur;
    joueur.mesh = QStringLiteral("meshes/caisse.obj");
    joueur.texture = QStringLiteral("textures/large.png");
    // For a player at (10, 10, 0) this is the eye, straight above the point the view starts from.
    // The player brings the vertical view, "plate" the flat box, and "dehors", ending at 39 + 3 =
    // 42, the area warning.
    joueur.cible[0] = 11;
    joueur.cible[1] = 11;
    joueur.cible[2] = 6;
    mondetest::Bloc plate = bloc(QStringLiteral("plate"), 11, 11, QStringLiteral("textures/large.png"));
    plate.diag[2] = 0;
    mondetest::Bloc dehors = bloc(QStringLiteral("dehors"), 39, 5, QStringLiteral("textures/large.png"));
    dehors.diag[0] = 3;
    const QByteArray texte = mondetest::carte(
        10, 10, {bloc(QStringLiteral("projectile"), 0, 0, QStringLiteral("textures/large.png")), plate, dehors}, joueur);

    CaptureJournal journal;
    Carte carte = analyserCarte(texte);
    const RapportMonde r = verifierCarte(carte);

    QList<Avertissement> unParUn;
    for (int i = 0; i < carte.monde.nbObjets(); ++i)
        unParUn += ::avertissementsObjet(carte.monde, i);
    // The list built one by one repeats the shared picture for its several users, so the two lists
    // cannot be equal. The test asks only that each sentence of the report is among these.
    unParUn += ::avertissementsJoueur(carte.monde);
    const QStringList phrases = textesAvertissements(unParUn, 10, 10);
    const QStringList duRapport = textesAvertissements(r.avertissements, r.tailleTerrainX, r.tailleTerrainY);
    // Without this, an empty report would pass the loop below with nothing compared.
    QVERIFY(!duRapport.isEmpty());
    for (const QString &p : duRapport)
        QVERIFY2(phrases.contains(p), qPrintable(p));
    QCOMPARE(compter(r, Avertissement::ImageRedimensionnee), 1);
    QVERIFY(compter(r, Avertissement::VueVerticale) == 1 && compter(r, Avertissement::HorsDeLaZone) == 1
            && compter(r, Avertissement::BoiteDegeneree) == 1);
}

// Runs with a QCoreApplication, so no display is needed; filling and measuring a QImage works
// without one. The .moc file is included after it because the class with Q_OBJECT is declared in a
// .cpp file.
QTEST_GUILESS_MAIN(TestVerification)
#include "test_verification.moc"
