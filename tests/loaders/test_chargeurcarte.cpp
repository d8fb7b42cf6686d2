/*
 * Loads map texts through analyserCarte (memory), chargerCarte (file) and lireCarte (any
 * QIODevice), then compares the world, the refusals and the log lines with what is expected.
 * initTestCase writes small mesh and image files into a temporary folder and makes it the working
 * directory, which the relative file names in the maps depend on; cleanupTestCase restores the
 * former one. A CaptureJournal must exist before the load, since it collects the lines written
 * during it. Tests of a single line share verifierLigne, and the helpers turn objects, keys and
 * refusals into values that can be compared.
 */
#include "capturejournal.h"
#include "chargeurcarte.h"
#include "outils.h"
#include "sourceinterrompue.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace {

// A Carte as a test reads it.
struct CarteLue
{
    // The pointers that objet() and the tests take out of this Carte point into its world, so they
    // are valid as long as the CarteLue is.
    Carte carte;
    explicit CarteLue(Carte c) : carte(std::move(c)) {}
    // Copying is ruled out: a test works on the one world that its load returned, which the
    // constructor takes over by move.
    CarteLue(const CarteLue &) = delete;
    CarteLue &operator=(const CarteLue &) = delete;
    const Objet *objet(int i) const { return carte.monde.objet(i); }
};

// The expected log lines are compared whole, so each ends with the space that the journal adds
// after its last item, and a change of wording in the loader must be made here as well.
const QString ligneParametres =
    QStringLiteral("Erreur 01 : Erreur chargement Objet, nombre parametre incorrect ");
const QString ligneTailleX = QStringLiteral(
    "+ Taille du terrain en X (tailleTerrainX) absente de la carte, valeur par defaut : 20 ");
const QString ligneTailleY = QStringLiteral(
    "+ Taille du terrain en Y (tailleTerrainY) absente de la carte, valeur par defaut : 20 ");
const QString ligneFichierMap =
    QStringLiteral("----->ERREUR 01 ; Chargement du fichier map : FAILED ");
const QString ligneLectureInterrompue = QStringLiteral(
    "----->ERREUR 01 ; Lecture du fichier map interrompue : la suite du fichier est perdue ");

// The limit is written out as a number here and in refusNotes_data; both texts must follow if
// Carte::longueurValeurMax changes.
QString ligneValeurCoupee(const char *cle)
{
    return QStringLiteral("----->ERREUR 01 ; Valeur trop longue, coupée à 16777216 octets : \"%1\" ")
        .arg(QLatin1String(cle));
}
// Two spaces come before the colon: one that the journal adds after the quoted name, and one that
// begins " : OK".
QString ligneMeshOk(const char *fichier)
{
    return QStringLiteral("+ Chargement fichier \"%1\"  : OK ").arg(QLatin1String(fichier));
}
// For the player the name to pass is "Personnage", whatever the map says before its block.
QString ligneTextureOk(const QString &nomObjet)
{
    return QStringLiteral("+ Chargement texture objet  \"%1\"  : OK ").arg(nomObjet);
}

// The 18 counted lines of an object of the test world (cube.obj, texture.png).
QByteArray lignesObjet(const QByteArray &nom, const QByteArray &posX = "0")
{
    // Several tests alter this text with replace(), looking for exact pieces such as "posZ=0\n" or
    // "isVisible=1\n". If a line here is reworded, those calls find nothing and change nothing,
    // and the test then loads an ordinary block. Adding or removing a line also breaks the maps
    // that announce 18.
    return "nomObjet=" + nom + "\nisVisible=1\nposX=" + posX +
           "\nposY=0\nposZ=0\n"
           "orientationX=0\norientationY=0\norientationZ=0\n"
           "possedeCollisionBox=1\ndiagCollisionBoxX=1\ndiagCollisionBoxY=1\ndiagCollisionBoxZ=1\n"
           "rotation90degCollisionBox=0\nfichierMesh=cube.obj\nfichierTexture=texture.png\n"
           "isTextureUVmap=0\nrepeatTextX=1\nrepeatTextY=1\n";
}

QByteArray blocObjet(const QByteArray &nom, const QByteArray &posX = "0")
{
    // The block does not announce its own count: a map that uses it needs "nbParamParObjet=18"
    // earlier, otherwise its 18 lines do not match and "!FinObjet" refuses it.
    return "!NouvelObjet\n" + lignesObjet(nom, posX) + "!FinObjet\n";
}

// A record of the loader in one line: genre, error number, map line, key and
// text.
QString decrire(const RefusCarte &r)
{
    // Indexed by the value of r.genre, so the names must stay in the order of the enumerators in
    // RefusCarte, and a new genre needs its name here.
    static const char *const genres[] = {"NombreParametres", "ValeurCoupee", "LectureInterrompue",
                                         "FichierIllisible", "FichierRefuse"};
    QString d = QStringLiteral("%1, erreur %2, ligne %3")
                    .arg(QLatin1String(genres[r.genre]), QString::number(r.numeroErreur), QString::number(r.ligne));
    if (!r.cle.isEmpty())
        d += QStringLiteral(", cle \"%1\"").arg(r.cle);
    return d + QStringLiteral(" : ") + r.texte;
}

// A source that gives a text and then comment bytes without end, as a
// device does (/dev/zero never ends either).
class SourceSansFin : public QIODevice
{
public:
    // The text should end with a line feed; otherwise the '#' bytes that follow would extend its
    // last line instead of starting a comment.
    explicit SourceSansFin(QByteArray texte) : debut(std::move(texte))
    {
        // Unbuffered, so that QIODevice does not read ahead on its own and lus is exactly the
        // number of bytes the loader asked for, which sourceSansFin compares with the limit.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // A sequential device has no size to ask for in advance, so the loader can find out that the
    // source is too long just by reading it.
    bool isSequential() const override { return true; }
    // Bytes given out so far. It is both the position in the text and the count that the test
    // checks.
    qint64 lus = 0;

protected:
    qint64 readData(char *donnees, qint64 maximum) override
    {
        // The part of this request that the text still covers. With a text of 100 bytes, 60
        // already given and 64 asked for, 40 come from the text and 24 are filler; once the text
        // is used up the difference is zero or negative and the clamp gives 0.
        const qint64 duTexte = std::clamp<qint64>(debut.size() - lus, 0, maximum);
        if (duTexte > 0)
            std::memcpy(donnees, debut.constData() + lus, static_cast<std::size_t>(duTexte));
        std::memset(donnees + duTexte, '#', static_cast<std::size_t>(maximum - duTexte));
        lus += maximum;
        // The request is filled completely each time, so neither an end nor an error is ever
        // reported and the reader's own limit is what stops the reading.
        return maximum;
    }
    // QIODevice requires this method; the source is opened for reading and refuses writes.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray debut;
};

// The names in the order of the world's indices, so that one comparison checks how many objects
// were built, which ones and in what order.
QStringList noms(const Carte &c)
{
    QStringList r;
    for (int i = 0; i < c.monde.nbObjets(); ++i)
        r << c.monde.objet(i)->getNomObjet();
    return r;
}

// The field of an object that a key of its block feeds.
QVariant champObjet(const Objet &o, const QString &cle)
{
    // Float fields are widened to double because the tables hold their expected reals as double.
    // The two are equal when the decimal value is exact in a float, such as 1.5; otherwise the row
    // has to round it first, as double(3e38f) does.
    if (cle == QLatin1String("nomObjet")) return o.getNomObjet();
    if (cle == QLatin1String("isVisible")) return o.getIsVisible();
    if (cle == QLatin1String("posX")) return double(o.getPosition().x);
    if (cle == QLatin1String("posY")) return double(o.getPosition().y);
    if (cle == QLatin1String("posZ")) return double(o.getPosition().z);
    if (cle == QLatin1String("orientationX")) return double(o.getOrientation().x);
    if (cle == QLatin1String("orientationY")) return double(o.getOrientation().y);
    if (cle == QLatin1String("orientationZ")) return double(o.getOrientation().z);
    if (cle == QLatin1String("possedeCollisionBox")) return o.getPossedeCollisionBox();
    if (cle == QLatin1String("diagCollisionBoxX")) return double(o.getDiagCollisionBox().x);
    if (cle == QLatin1String("diagCollisionBoxY")) return double(o.getDiagCollisionBox().y);
    if (cle == QLatin1String("diagCollisionBoxZ")) return double(o.getDiagCollisionBox().z);
    if (cle == QLatin1String("rotation90degCollisionBox")) return o.getRotation90degCollisionBox();
    if (cle == QLatin1String("fichierMesh")) return o.getFichierMesh();
    if (cle == QLatin1String("fichierTexture")) return o.getFichierTexture();
    if (cle == QLatin1String("isTextureUVmap")) return o.getIsTextureUVmap();
    if (cle == QLatin1String("repeatTextX")) return o.getRepeatTextX();
    if (cle == QLatin1String("repeatTextY")) return o.getRepeatTextY();
    // An invalid QVariant says that the key is no field of an object; valeurLue depends on it to
    // turn to the player.
    return QVariant();
}

// The same for the player, whose block also gives the camera target, the
// speed and the sensitivity.
QVariant champJoueur(const Personnage &j, const QString &cle)
{
    // The player's own keys are tried first and the rest go to champObjet, which accepts a
    // Personnage as an Objet.
    if (cle == QLatin1String("cibleCameraX")) return double(j.getCibleCamera().x);
    if (cle == QLatin1String("cibleCameraY")) return double(j.getCibleCamera().y);
    if (cle == QLatin1String("cibleCameraZ")) return double(j.getCibleCamera().z);
    if (cle == QLatin1String("vitesseJoueur")) return double(j.getVitesse());
    if (cle == QLatin1String("sensivity")) return double(j.getSensivity());
    return champObjet(j, cle);
}

// One value of the map read back after a one-line map (see verifierLigne):
// the terrain, the player's own keys from the player, the others from the
// first object.
QVariant valeurLue(const Carte &c, const QString &champ)
{
    if (champ == QLatin1String("tailleTerrainX")) return c.monde.tailleTerrainX;
    if (champ == QLatin1String("tailleTerrainY")) return c.monde.tailleTerrainY;
    // The first object and the player are dereferenced without a test here: verifierLigne has
    // already checked that both were built.
    const QVariant objet = champObjet(*c.monde.objet(0), champ);
    return objet.isValid() ? objet : champJoueur(*c.monde.joueur, champ);
}

// Columns shared by lignesSimples_data and valeursExtremes_data. verifierLigne fetches them by
// name and type, so a change here must be made there too.
void colonnesLigne()
{
    QTest::addColumn<QByteArray>("lignes");
    QTest::addColumn<QString>("champ");
    QTest::addColumn<QVariant>("attendu");
}

// The lines, then an object block without counted lines (which builds with
// no nbParamParObjet) and a player, and the value read back.
void verifierLigne()
{
    // QFETCH works outside a test slot as long as a row is running; a test that calls this helper
    // must have the columns of colonnesLigne.
    QFETCH(QByteArray, lignes);
    QFETCH(QString, champ);
    QFETCH(QVariant, attendu);
    CaptureJournal capture;
    // The row's lines come before the block, and the loader keeps current values from line to
    // line, so the object and the player both take them on. The block itself stays empty so that
    // its count matches the 0 of an absent nbParamParObjet. The leading line feed ends the row's
    // last line, which is also how the row ending in "\r" becomes a CR LF.
    CarteLue lue(analyserCarte(lignes + "\n!NouvelObjet\n!FinObjet\n!FinJoueur\n"));
    QCOMPARE(lue.carte.monde.nbObjets(), 1);
    QVERIFY(lue.carte.monde.joueur);
    // QVariant compares the type along with the value for the kinds used here, and a key that
    // exists nowhere would give an invalid one.
    QCOMPARE(valeurLue(lue.carte, champ), attendu);
}

} // namespace

class TestChargeurCarte : public QObject
{
    Q_OBJECT

private:
    // Working directory of all the tests, deleted with its files when the test object is
    // destroyed.
    QTemporaryDir monde;
    QString dossierInitial;

private slots:
    void initTestCase();
    void cleanupTestCase();

    // Qt Test runs these slots in the order of their declaration, and a slot with a companion
    // ending in _data once for each row it adds.
    void lignesSimples_data();
    void lignesSimples();
    void valeursExtremes_data();
    void valeursExtremes();

    void cleDansSonChamp_data();
    void cleDansSonChamp();

    void carteExemple();
    void sequenceJournal();
    void blocRefuseSansTrou();
    void blocHeriteCleOmise();
    void blocSansNouvelObjetContinueLeCompte();
    void sansNbParamParObjet();
    void cleSansEgalCompteeEtVide();
    void deuxJoueurs();
    void marqueOrdreDansUnFichier();
    void carteSansContenu_data();
    void carteSansContenu();
    void fichierIllisible_data();
    void fichierIllisible();
    void lectureInterrompue_data();
    void lectureInterrompue();
    void refusNotes_data();
    void refusNotes();
    void plusDeCinquanteObjets();
    void sourceSansFin();
    void tailleTerrainAbsente_data();
    void tailleTerrainAbsente();

    void lignesAChevalSurLesBlocsDeLecture();
    void millionDeLignes();
    void ligneEnorme_data();
    void ligneEnorme();
    void octetsQuelconques();
};

void TestChargeurCarte::initTestCase()
{
    // The world's files, named relative to the working directory as a map
    // names them.
    QVERIFY(monde.isValid());
    // A square with texture pairs, so that it loads with or without a UV
    // map, under two names, and an image under two names.
    const QByteArray carre = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                             "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nf 1/1 2/2 3/3 4/4\n";
    // The two names let cleDansSonChamp give the object caisse.obj and caisse.png and the player
    // cube.obj and texture.png, so a name that lands in the wrong block shows.
    outils::ecrire(monde.filePath(QStringLiteral("cube.obj")), carre);
    outils::ecrire(monde.filePath(QStringLiteral("caisse.obj")), carre);
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QVERIFY(image.save(monde.filePath(QStringLiteral("texture.png")), "PNG"));
    QVERIFY(image.save(monde.filePath(QStringLiteral("caisse.png")), "PNG"));
    // Must be read before setCurrent, since cleanupTestCase goes back to this path.
    dossierInitial = QDir::currentPath();
    QVERIFY(QDir::setCurrent(monde.path()));
}

// Leaves the temporary folder before the destructor of monde deletes it.
void TestChargeurCarte::cleanupTestCase() { QDir::setCurrent(dossierInitial); }

void TestChargeurCarte::lignesSimples_data()
{
    colonnesLigne();
    // The key is all that stands before "=", space included: "posX " is not "posX", so the line is
    // unknown and posX keeps its start value 0.
    QTest::newRow("posX = 3 : cle avec espace") << QByteArray("posX = 3") << "posX" << QVariant(0.0);
    QTest::newRow("posX=3 et espace") << QByteArray("posX=3 ") << "posX" << QVariant(3.0);
    // A flag is read as an integer and is true when it is not zero: 2 gives true, while "1.0" is
    // no integer, counts as 0 and gives false.
    QTest::newRow("isVisible=1.0") << QByteArray("isVisible=1.0") << "isVisible" << QVariant(false);
    QTest::newRow("isVisible=2") << QByteArray("isVisible=2") << "isVisible" << QVariant(true);
    // A terrain size must be an integer too: 40.5 gives 0, neither 40 nor the default 20, because
    // the key was given. Spaces around the number do no harm, as the next row shows.
    QTest::newRow("tailleTerrainX=40.5") << QByteArray("tailleTerrainX=40.5") << "tailleTerrainX" << QVariant(0);
    QTest::newRow("tailleTerrainX= 40 ") << QByteArray("tailleTerrainX= 40 ") << "tailleTerrainX" << QVariant(40);
    // Repeat counts, unlike the terrain size, are read as reals and truncated towards zero: 2.9
    // gives 2 and -1.5 gives -1.
    QTest::newRow("repeatTextX=2.9") << QByteArray("repeatTextX=2.9") << "repeatTextX" << QVariant(2);
    QTest::newRow("repeatTextX=-1.5") << QByteArray("repeatTextX=-1.5") << "repeatTextX" << QVariant(-1);
    // The value stops at a second "=", so the part after it is dropped: "a=b" gives "a".
    QTest::newRow("nomObjet=a=b") << QByteArray("nomObjet=a=b") << "nomObjet" << QVariant(QStringLiteral("a"));
    // The commented size is not read, so the default 20 stays.
    QTest::newRow("#tailleTerrainX=40") << QByteArray("#tailleTerrainX=40") << "tailleTerrainX" << QVariant(20);
    QTest::newRow("espace puis #tailleTerrainX=40")
        << QByteArray(" #tailleTerrainX=40") << "tailleTerrainX" << QVariant(20);
    // Line syntax around the table.
    QTest::newRow("fin de ligne CR LF") << QByteArray("nomObjet=a b\r") << "nomObjet" << QVariant(QStringLiteral("a b"));
    // Keys are case-sensitive: "PosX" matches nothing.
    QTest::newRow("cle en majuscule") << QByteArray("PosX=3") << "posX" << QVariant(0.0);
    QTest::newRow("reel avec exposant") << QByteArray("posY=-2.5e1") << "posY" << QVariant(-25.0);
    // Text that is not a number gives 0 and does not stop the load.
    QTest::newRow("reel qui n'en est pas un") << QByteArray("posX=trois") << "posX" << QVariant(0.0);
    QTest::newRow("texte garde ses espaces")
        << QByteArray("fichierMesh= mon mesh.obj ") << "fichierMesh" << QVariant(QStringLiteral(" mon mesh.obj "));
    // The first line sets a name, so that the row can tell an empty value that was stored from a
    // line that was skipped. The three rows after it do the same with a key that has no "=" at
    // all: it counts as that key with an empty value, which is an empty text, false or 0.
    QTest::newRow("valeur vide") << QByteArray("nomObjet=x\nnomObjet=") << "nomObjet" << QVariant(QString());
    QTest::newRow("cle sans = : texte vide")
        << QByteArray("nomObjet=x\nnomObjet") << "nomObjet" << QVariant(QString());
    QTest::newRow("cle sans = : drapeau faux")
        << QByteArray("isVisible=1\nisVisible") << "isVisible" << QVariant(false);
    QTest::newRow("cle sans = : reel nul") << QByteArray("posZ=4\nposZ") << "posZ" << QVariant(0.0);
    // A later line for the same key replaces the earlier value.
    QTest::newRow("derniere valeur lue") << QByteArray("posX=1\nposX=2") << "posX" << QVariant(2.0);
    // A UTF-8 byte-order mark before the first line is not part of its key;
    // anywhere else it is.
    QTest::newRow("BOM puis tailleTerrainX=40")
        << QByteArray("\xEF\xBB\xBFtailleTerrainX=40") << "tailleTerrainX" << QVariant(40);
    QTest::newRow("BOM puis nomObjet=a") << QByteArray("\xEF\xBB\xBFnomObjet=a") << "nomObjet"
                                          << QVariant(QStringLiteral("a"));
    QTest::newRow("BOM puis #tailleTerrainX=40 : commentaire")
        << QByteArray("\xEF\xBB\xBF#tailleTerrainX=40") << "tailleTerrainX" << QVariant(20);
    // The mark becomes part of the key on any line but the first, so this posX is unknown and the
    // 1 of the line before stays.
    QTest::newRow("BOM en deuxieme ligne")
        << QByteArray("posX=1\n\xEF\xBB\xBFposX=3") << "posX" << QVariant(1.0);
    // One mark is removed, not two: the second stays in the key and the line matches nothing.
    QTest::newRow("deux BOM") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFposX=3") << "posX" << QVariant(0.0);
}

void TestChargeurCarte::lignesSimples() { verifierLigne(); }

void TestChargeurCarte::valeursExtremes_data()
{
    colonnesLigne();
    const int maxi = std::numeric_limits<int>::max();
    const int mini = std::numeric_limits<int>::min();
    // Repeat counts outside int are clamped before the truncation.
    QTest::newRow("repetition 1e10") << QByteArray("repeatTextX=1e10") << "repeatTextX" << QVariant(maxi);
    // Both limits are needed: converting a real outside the range of int is undefined in C++, so
    // the loader has to clamp first, here to the smallest int.
    QTest::newRow("repetition -1e10") << QByteArray("repeatTextX=-1e10") << "repeatTextX" << QVariant(mini);
    QTest::newRow("repetition 3e9 en Y") << QByteArray("repeatTextY=3e9") << "repeatTextY" << QVariant(maxi);
    // NaN cannot be clamped to either end and gives 0, while an infinity goes to the limit on its
    // side.
    QTest::newRow("repetition nan") << QByteArray("repeatTextX=nan") << "repeatTextX" << QVariant(0);
    QTest::newRow("repetition inf") << QByteArray("repeatTextX=inf") << "repeatTextX" << QVariant(maxi);
    QTest::newRow("repetition -inf") << QByteArray("repeatTextY=-inf") << "repeatTextY" << QVariant(mini);
    // The largest float below 2^31 (2^31 - 128): it still fits in an int, so it must come through
    // unchanged and not be clamped.
    QTest::newRow("repetition 2147483520") << QByteArray("repeatTextX=2147483520") << "repeatTextX"
                                           << QVariant(2147483520);
    // The float nearest to 2147483647 is 2^31, just outside int.
    QTest::newRow("repetition 2147483647") << QByteArray("repeatTextX=2147483647") << "repeatTextX"
                                           << QVariant(maxi);
    // Reals that QString::toFloat reads as NaN or infinite count as no number.
    QTest::newRow("posX=nan") << QByteArray("posX=nan") << "posX" << QVariant(0.0);
    QTest::newRow("posY=inf") << QByteArray("posY=inf") << "posY" << QVariant(0.0);
    // The largest float is about 3.4e38, so 1e39 overflows to infinity and is treated as no
    // number. The last row, 3e38, stays below and is kept.
    QTest::newRow("posZ=1e39 (depasse le float)") << QByteArray("posZ=1e39") << "posZ" << QVariant(0.0);
    QTest::newRow("orientationZ=-inf") << QByteArray("orientationZ=-inf") << "orientationZ" << QVariant(0.0);
    QTest::newRow("diagCollisionBoxX=NaN") << QByteArray("diagCollisionBoxX=NaN") << "diagCollisionBoxX"
                                           << QVariant(0.0);
    // This key and the two after it exist for the player alone; valeurLue reads them from the
    // player because champObjet does not know them.
    QTest::newRow("cibleCameraX=nan") << QByteArray("cibleCameraX=nan") << "cibleCameraX" << QVariant(0.0);
    QTest::newRow("vitesseJoueur=inf") << QByteArray("vitesseJoueur=inf") << "vitesseJoueur" << QVariant(0.0);
    QTest::newRow("sensivity=nan") << QByteArray("sensivity=nan") << "sensivity" << QVariant(0.0);
    // The expected value goes through float as the field does: 3e38 as a plain double is a
    // slightly different number.
    QTest::newRow("posX=3e38 reste") << QByteArray("posX=3e38") << "posX" << QVariant(double(3e38f));
}

void TestChargeurCarte::valeursExtremes() { verifierLigne(); }

namespace {

// The text of the example map of the fixtures.
QByteArray texteExemple()
{
    return outils::lire(outils::fixture(QStringLiteral("map/exemple.txt")));
}

// Every key of the terrain, of an object block and of the player block, each
// with a value of its own that is not its start value (reals exact in a
// float). A flag has only one such value, true: the map of a row sets the
// row's flag alone and every other flag to 0, so that a flag read into
// another one's field shows too.
struct CleDeCarte
{
    // Needed beside the key, because the object and the player share most key names.
    const char *bloc;  // "carte", "objet" or "joueur"
    const char *cle;
    // The value as the map writes it. It can differ from attendu: "10.75" for repeatTextX is
    // expected as 10.
    const char *valeur;
    // Its type matters: a bool is what marks the row as a flag for estDrapeau, and the others must
    // have the type that champObjet or champJoueur returns (int, double or QString).
    QVariant attendu;
};

const QVector<CleDeCarte> &clesDeCarte()
{
    // The rows are also the lines of the map, in this order. The "objet" rows must number 18,
    // since carteDesCles announces that count; a key added for objects changes both.
    static const QVector<CleDeCarte> cles{
        {"carte", "tailleTerrainX", "41", 41},
        {"carte", "tailleTerrainY", "42", 42},
        {"objet", "nomObjet", "caisse", QStringLiteral("caisse")},
        {"objet", "isVisible", "1", true},
        {"objet", "posX", "1.5", 1.5},
        {"objet", "posY", "2.5", 2.5},
        {"objet", "posZ", "3.5", 3.5},
        {"objet", "orientationX", "4.5", 4.5},
        {"objet", "orientationY", "5.5", 5.5},
        {"objet", "orientationZ", "6.5", 6.5},
        {"objet", "possedeCollisionBox", "1", true},
        {"objet", "diagCollisionBoxX", "7.5", 7.5},
        {"objet", "diagCollisionBoxY", "8.5", 8.5},
        {"objet", "diagCollisionBoxZ", "9.5", 9.5},
        {"objet", "rotation90degCollisionBox", "1", true},
        {"objet", "fichierMesh", "caisse.obj", QStringLiteral("caisse.obj")},
        {"objet", "fichierTexture", "caisse.png", QStringLiteral("caisse.png")},
        {"objet", "isTextureUVmap", "1", true},
        {"objet", "repeatTextX", "10.75", 10},
        {"objet", "repeatTextY", "11.25", 11},
        {"joueur", "isVisible", "1", true},
        {"joueur", "posX", "12.5", 12.5},
        {"joueur", "posY", "13.5", 13.5},
        {"joueur", "posZ", "14.5", 14.5},
        {"joueur", "orientationX", "15.5", 15.5},
        {"joueur", "orientationY", "16.5", 16.5},
        {"joueur", "orientationZ", "17.5", 17.5},
        {"joueur", "possedeCollisionBox", "1", true},
        {"joueur", "diagCollisionBoxX", "18.5", 18.5},
        {"joueur", "diagCollisionBoxY", "19.5", 19.5},
        {"joueur", "diagCollisionBoxZ", "20.5", 20.5},
        {"joueur", "rotation90degCollisionBox", "1", true},
        {"joueur", "fichierMesh", "cube.obj", QStringLiteral("cube.obj")},
        {"joueur", "fichierTexture", "texture.png", QStringLiteral("texture.png")},
        {"joueur", "isTextureUVmap", "1", true},
        {"joueur", "cibleCameraX", "21.5", 21.5},
        {"joueur", "cibleCameraY", "22.5", 22.5},
        {"joueur", "cibleCameraZ", "23.5", 23.5},
        {"joueur", "vitesseJoueur", "24.5", 24.5},
        {"joueur", "sensivity", "0.25", 0.25},
    };
    return cles;
}

// Goes by the type of the expected value, so a flag added to the table needs no change here.
bool estDrapeau(const CleDeCarte &c) { return c.attendu.type() == QVariant::Bool; }

// The map that gives every key of the table, with only the flag of the row
// (bloc, cle) set.
QByteArray carteDesCles(const QByteArray &bloc, const QByteArray &cle)
{
    // Builds the lines of one block. A flag is written as 0 unless it is the one under test; any
    // other key always gets its own value.
    auto lignes = [&](const char *quel) {
        QByteArray r;
        for (const CleDeCarte &c : clesDeCarte()) {
            // The block names are C strings, so their contents are compared and not their
            // pointers.
            if (qstrcmp(c.bloc, quel) != 0)
                continue;
            // Block and key together pick the flag: for the object's possedeCollisionBox the
            // player's flag of the same name is still written as 0.
            const bool ceDrapeau = bloc == c.bloc && cle == c.cle;
            r += QByteArray(c.cle) + "=" + (estDrapeau(c) && !ceDrapeau ? "0" : c.valeur) + "\n";
        }
        return r;
    };
    // The player's lines follow the object's and replace the values that it left. That is why the
    // player's part writes its flags even when they are 0: left out, a flag set for the object
    // would carry over to the player and look like a misplaced value.
    return lignes("carte") + "nbParamParObjet=18\n!NouvelObjet\n" + lignes("objet") + "!FinObjet\n" +
           lignes("joueur") + "!FinJoueur\n";
}

} // namespace

void TestChargeurCarte::cleDansSonChamp_data()
{
    QTest::addColumn<QByteArray>("bloc");
    QTest::addColumn<QByteArray>("cle");
    // One row for each key, so a failure names the block and the key whose field is wrong.
    for (const CleDeCarte &c : clesDeCarte())
        QTest::newRow(QByteArray(c.bloc) + " " + c.cle) << QByteArray(c.bloc) << QByteArray(c.cle);
}

void TestChargeurCarte::cleDansSonChamp()
{
    QFETCH(QByteArray, bloc);
    QFETCH(QByteArray, cle);
    CaptureJournal capture;
    CarteLue lue(analyserCarte(carteDesCles(bloc, cle)));
    const Carte &c = lue.carte;
    // These two checks come before lire, which dereferences the first object and the player.
    QCOMPARE(c.monde.nbObjets(), 1);
    QVERIFY(c.monde.joueur);
    // Both meshes have texture pairs, so every block loads whatever its flags.
    QCOMPARE(capture.lignes(), (QStringList{ligneMeshOk("caisse.obj"), ligneTextureOk(QStringLiteral("caisse")),
                                            ligneMeshOk("cube.obj"), ligneTextureOk(QStringLiteral("Personnage"))}));

    // Reads a key back from the place that its block says: the terrain, the first object or the
    // player.
    auto lire = [&](const CleDeCarte &k) -> QVariant {
        const QString nom = QLatin1String(k.cle);
        if (qstrcmp(k.bloc, "carte") == 0)
            return nom == QLatin1String("tailleTerrainX") ? c.monde.tailleTerrainX : c.monde.tailleTerrainY;
        if (qstrcmp(k.bloc, "objet") == 0)
            return champObjet(*c.monde.objet(0), nom);
        return champJoueur(*c.monde.joueur, nom);
    };
    // Values other than flags are compared just on their own row. On the row of the object's
    // rotation90degCollisionBox, for instance, the quarter turn swaps the box's x and y, so 7.5
    // and 8.5 would not be found in place. The other flags are checked on each row and must be
    // false, which catches a flag stored in another one's field.
    for (const CleDeCarte &k : clesDeCarte()) {
        const bool cetteLigne = bloc == k.bloc && cle == k.cle;
        if (cetteLigne)
            QCOMPARE(lire(k), k.attendu);
        else if (estDrapeau(k))
            QVERIFY2(!lire(k).toBool(), k.cle);
    }
}

void TestChargeurCarte::carteExemple()
{
    CaptureJournal capture;
    CarteLue lue(chargerCarte(outils::fixture(QStringLiteral("map/exemple.txt"))));
    const Carte &c = lue.carte;
    QVERIFY(c.fichierOuvert);
    QCOMPARE(c.monde.tailleTerrainX, 40);
    QCOMPARE(c.monde.tailleTerrainY, 30);
    QCOMPARE(c.monde.nbObjets(), 2);
    // Each object logs its mesh and then its texture before the next block is read, and the player
    // comes last. No line about the terrain appears, since the map gives both sizes.
    QCOMPARE(capture.lignes(),
             (QStringList{ligneMeshOk("cube.obj"), ligneTextureOk(QStringLiteral("projectile")),
                          ligneMeshOk("cube.obj"), ligneTextureOk(QStringLiteral("mur du nord")),
                          ligneMeshOk("cube.obj"), ligneTextureOk(QStringLiteral("Personnage"))}));

    const Objet *projectile = lue.objet(0);
    QCOMPARE(projectile->getNomObjet(), QStringLiteral("projectile"));
    // An invisible object is built like the others, with its mesh and texture loaded, as the log
    // above shows.
    QCOMPARE(projectile->getIsVisible(), false);
    QCOMPARE(projectile->getPosition().x, 0.0f);
    QCOMPARE(projectile->getPossedeCollisionBox(), true);
    QCOMPARE(projectile->getDiagCollisionBox().z, 0.5f);
    QCOMPARE(projectile->getFichierMesh(), QStringLiteral("cube.obj"));
    QCOMPARE(projectile->getFichierTexture(), QStringLiteral("texture.png"));
    QCOMPARE(projectile->getRepeatTextX(), 1);
    QVERIFY(projectile->getTextureChargee());

    const Objet *mur = lue.objet(1);
    QCOMPARE(mur->getNomObjet(), QStringLiteral("mur du nord"));
    QCOMPARE(mur->getIsVisible(), true);
    QCOMPARE(mur->getPosition().x, 10.0f);
    QCOMPARE(mur->getPosition().y, 12.5f);
    QCOMPARE(mur->getOrientation().z, 90.0f);
    QCOMPARE(mur->getRotation90degCollisionBox(), true);
    // The quarter turn swaps the box's x and y.
    QCOMPARE(mur->getDiagCollisionBox().x, 1.0f);
    QCOMPARE(mur->getDiagCollisionBox().y, 4.0f);
    QCOMPARE(mur->getDiagCollisionBox().z, 3.0f);
    QCOMPARE(mur->getIsTextureUVmap(), false);
    // Values unlike those of the projectile, whose repeat is 1, so a value left over from the
    // first block would show.
    QCOMPARE(mur->getRepeatTextX(), 3);
    QCOMPARE(mur->getRepeatTextY(), 2);

    const Personnage *joueur = c.monde.joueur.get();
    QVERIFY(joueur);
    // The player does not take on the wall's name or its repeat counts of 3 and 2, although the
    // wall was read before it.
    QCOMPARE(joueur->getNomObjet(), QStringLiteral("Personnage"));
    QCOMPARE(joueur->getRepeatTextX(), 1);
    QCOMPARE(joueur->getRepeatTextY(), 1);
    QCOMPARE(joueur->getIsVisible(), true);
    QCOMPARE(joueur->getPosition().x, 5.0f);
    QCOMPARE(joueur->getPosition().y, 6.0f);
    QCOMPARE(joueur->getDiagCollisionBox().z, 7.0f);
    QCOMPARE(joueur->getRotation90degCollisionBox(), false);
    QCOMPARE(joueur->getCibleCamera().x, 6.0f);
    QCOMPARE(joueur->getCibleCamera().y, 7.0f);
    QCOMPARE(joueur->getCibleCamera().z, 6.0f);
    QCOMPARE(joueur->getVitesse(), 1.0f);
    QCOMPARE(joueur->getSensivity(), 0.2f);
    QCOMPARE(joueur->getFichierMesh(), QStringLiteral("cube.obj"));
    QCOMPARE(joueur->getFichierTexture(), QStringLiteral("texture.png"));
}

void TestChargeurCarte::sequenceJournal()
{
    // The map's own lines between each object's mesh line and texture line,
    // in file order; the missing terrain size is reported at the end.
    CaptureJournal capture;
    // Besides good blocks this map has one with a wrong count, a texture that fails to load and a
    // mesh file that initTestCase does not write.
    CarteLue lue(chargerCarte(outils::fixture(QStringLiteral("map/complete.txt"))));
    const QStringList attendu{
        QStringLiteral("+ Chargement fichier \"cube.obj\"  : OK "),
        QStringLiteral("+ Chargement texture objet  \"projectile\"  : OK "),
        ligneParametres,
        QStringLiteral("+ Chargement fichier \"cube.obj\"  : OK "),
        QStringLiteral("----->ERREUR 02 ; Chargement texture  \"mur\"  = FAILED "),
        QStringLiteral("----->ERREUR 03 ; Chargement du fichier mesh \"absent.obj\"  : FAILED "),
        QStringLiteral("+ Chargement texture objet  \"caisse\"  : OK "),
        QStringLiteral("+ Chargement fichier \"cube.obj\"  : OK "),
        QStringLiteral("+ Chargement texture objet  \"Personnage\"  : OK "),
        ligneTailleY,
    };
    QCOMPARE(capture.lignes(), attendu);
    // A texture or mesh that fails to load does not remove its object: "mur" and "caisse" are both
    // here. The block with the wrong count is not, and its single log line shows that its mesh was
    // not tried either.
    QCOMPARE(noms(lue.carte), (QStringList{"projectile", "mur", "caisse"}));
    QVERIFY(lue.carte.monde.joueur);
    QCOMPARE(lue.carte.monde.tailleTerrainX, 12);
    QCOMPARE(lue.carte.monde.tailleTerrainY, Carte::tailleTerrainParDefaut);
}

void TestChargeurCarte::blocRefuseSansTrou()
{
    CaptureJournal capture;
    // Block b has 2 counted lines where 18 are announced, so its "!FinObjet" refuses it.
    CarteLue lue(analyserCarte("nbParamParObjet=18\n" + blocObjet("a") +
                               "!NouvelObjet\nnomObjet=b\nposX=9\n!FinObjet\n" + blocObjet("c")));
    // The refused block leaves no empty place: c has index 1, and index 2, past the last object,
    // gives null.
    QCOMPARE(noms(lue.carte), (QStringList{"a", "c"}));
    QCOMPARE(capture.compter(ligneParametres), 1);
    QVERIFY(!lue.carte.monde.objet(2));
}

void TestChargeurCarte::blocHeriteCleOmise()
{
    // The second block gives posX twice and no posZ: its count is still 18
    // and its z is the first block's.
    QByteArray deuxieme = lignesObjet("b", "1");
    // The count is of lines and not of distinct keys. After this the block holds posX=1, posY=0
    // and posX=2, still 18 lines, so it is accepted.
    deuxieme.replace("posZ=0\n", "posX=2\n");
    CaptureJournal capture;
    CarteLue lue(analyserCarte("nbParamParObjet=18\n" +
                               blocObjet("a").replace("posZ=0\n", "posZ=7\n") + "!NouvelObjet\n" +
                               deuxieme + "!FinObjet\n"));
    QCOMPARE(noms(lue.carte), (QStringList{"a", "b"}));
    // The second posX wins over the first, and z is the 7 that block a left behind.
    QCOMPARE(lue.objet(1)->getPosition().x, 2.0f);
    QCOMPARE(lue.objet(1)->getPosition().z, 7.0f);
    QCOMPARE(capture.compter(ligneParametres), 0);
}

void TestChargeurCarte::blocSansNouvelObjetContinueLeCompte()
{
    // The count goes on without "!NouvelObjet" (and is kept by "!FinObjet"):
    // 2 lines build, 3 do not, and 4 build once nbParamParObjet says 4.
    CaptureJournal capture;
    // Traced: nomObjet and posX make 2 and build "a"; posZ makes 3 against 2 and is refused; the
    // nbParamParObjet line is not counted; nomObjet=d makes 4 against 4 and builds "d".
    CarteLue lue(analyserCarte("nbParamParObjet=2\n"
                               "!NouvelObjet\nnomObjet=a\nposX=1\n!FinObjet\n"
                               "posZ=1\n!FinObjet\n"
                               "nbParamParObjet=4\nnomObjet=d\n!FinObjet\n"));
    QCOMPARE(noms(lue.carte), (QStringList{"a", "d"}));
    // The refused block's posZ=1 is kept: refusing a block discards the object, not the values
    // that its lines set.
    QCOMPARE(lue.objet(1)->getPosition().z, 1.0f);
    QCOMPARE(capture.compter(ligneParametres), 1);
}

void TestChargeurCarte::sansNbParamParObjet()
{
    // nbParamParObjet stays 0: only blocks without a counted line build,
    // each a copy of the current values. Markers ignore what follows "=".
    CaptureJournal capture;
    // The first two lines stand outside a block, and "!NouvelObjet" starts the count again from 0,
    // so the first block builds. The second has one counted line against 0 and is refused. The
    // third is empty and builds.
    CarteLue lue(analyserCarte("nomObjet=x\nposY=3\n"
                               "!NouvelObjet\n!FinObjet\n"
                               "!NouvelObjet\nposX=1\n!FinObjet\n"
                               "!NouvelObjet=debut\n!FinObjet=fin\n"));
    QCOMPARE(noms(lue.carte), (QStringList{"x", "x"}));
    QCOMPARE(lue.objet(0)->getPosition().y, 3.0f);
    // The x of 1 comes from the refused block in between, whose value stays current.
    QCOMPARE(lue.objet(1)->getPosition().x, 1.0f);
    QCOMPARE(capture.compter(ligneParametres), 1);
}

void TestChargeurCarte::cleSansEgalCompteeEtVide()
{
    // A key line without "=" counts and gives an empty value.
    QByteArray lignes = lignesObjet("b", "5");
    // The lines lose their "=" but stay in the block, so the count is still 18.
    lignes.replace("isVisible=1\n", "isVisible\n");
    lignes.replace("posX=5\n", "posX\n");
    CaptureJournal capture;
    CarteLue lue(analyserCarte("nbParamParObjet=18\n" + blocObjet("a", "4") + "!NouvelObjet\n" +
                               lignes + "!FinObjet\n"));
    QCOMPARE(noms(lue.carte), (QStringList{"a", "b"}));
    // Block a set isVisible to 1 and posX to 4. Getting false and 0 here shows that a bare key
    // overwrites the value and does not leave the inherited one.
    QCOMPARE(lue.objet(1)->getIsVisible(), false);
    QCOMPARE(lue.objet(1)->getPosition().x, 0.0f);
    QCOMPARE(capture.compter(ligneParametres), 0);
}

void TestChargeurCarte::deuxJoueurs()
{
    // The first player is released when the second replaces it (the
    // sanitizer build would report it otherwise).
    CaptureJournal capture;
    // No nbParamParObjet is given and yet both players are built: the count applies to object
    // blocks. The second gives no files of its own and takes the mesh and texture still current
    // from the first, hence the two texture lines counted below.
    CarteLue lue(analyserCarte("fichierMesh=cube.obj\nfichierTexture=texture.png\n"
                               "posX=1\nvitesseJoueur=1\n!FinJoueur\n"
                               "posX=2\nvitesseJoueur=3\n!FinJoueur=encore\n"));
    QVERIFY(lue.carte.monde.joueur);
    QCOMPARE(lue.carte.monde.joueur->getPosition().x, 2.0f);
    QCOMPARE(lue.carte.monde.joueur->getVitesse(), 3.0f);
    QCOMPARE(lue.carte.monde.nbObjets(), 0);
    QCOMPARE(capture.compter(QStringLiteral("+ Chargement texture objet  \"Personnage\"  : OK ")), 2);
}

// The byte-order mark that an editor puts before a map's first line, read
// from a file: the world's text keeps it.
void TestChargeurCarte::marqueOrdreDansUnFichier()
{
    // The C++ escape \xBF ends where it does because 't' is not a hexadecimal digit; a key
    // starting with a letter from a to f would need the literal split there.
    const QByteArray contenu = "\xEF\xBB\xBFtailleTerrainX=40\ntailleTerrainY=30\n";
    QTemporaryDir dossier;
    const QString chemin = outils::ecrire(dossier.filePath(QStringLiteral("carte.txt")), contenu);
    CaptureJournal capture;
    CarteLue lue(chargerCarte(chemin));
    QCOMPARE(lue.carte.monde.tailleTerrainX, 40);
    QCOMPARE(lue.carte.monde.tailleTerrainY, 30);
    QCOMPARE(lue.carte.monde.texteCarte, contenu);
    // An empty log proves that both sizes were recognised, since an absent one would have been
    // reported.
    QCOMPARE(capture.lignes(), QStringList());
}

void TestChargeurCarte::carteSansContenu_data()
{
    QTest::addColumn<QByteArray>("contenu");
    // An empty file that reads without error counts as opened, unlike the cases of
    // fichierIllisible.
    QTest::newRow("fichier vide") << QByteArray();
    // The markers here are commented out, so they build neither object nor player. The last line
    // has no line feed and must be treated the same.
    QTest::newRow("commentaires seuls") << QByteArray("# carte\n#!FinJoueur\n#!NouvelObjet\r\n#!FinObjet");
    QTest::newRow("lignes vides") << QByteArray("\n\r\n\n");
}

void TestChargeurCarte::carteSansContenu()
{
    QFETCH(QByteArray, contenu);
    QTemporaryDir dossier;
    const QString chemin = outils::ecrire(dossier.filePath(QStringLiteral("carte.txt")), contenu);
    CaptureJournal capture;
    CarteLue lue(chargerCarte(chemin));
    QVERIFY(lue.carte.fichierOuvert);
    QCOMPARE(lue.carte.monde.nbObjets(), 0);
    QVERIFY(!lue.carte.monde.joueur);
    // With nothing read, both sizes are reported as absent, X before Y.
    QCOMPARE(capture.lignes(), (QStringList{ligneTailleX, ligneTailleY}));
}

void TestChargeurCarte::fichierIllisible_data()
{
    QTest::addColumn<QString>("chemin");
    QTest::newRow("fichier absent") << QStringLiteral("absente/listeObjetsMap.txt");
    // The working directory itself: it exists, but it cannot be read as a file.
    QTest::newRow("dossier") << QStringLiteral(".");
    // Opens, but every read fails.
    if (QFile::exists(QStringLiteral("/proc/self/mem")))
        QTest::newRow("lecture impossible") << QStringLiteral("/proc/self/mem");
}

void TestChargeurCarte::fichierIllisible()
{
    QFETCH(QString, chemin);
    CaptureJournal capture;
    CarteLue lue(chargerCarte(chemin));
    // One line and no more: a map that could not be read does not also report its terrain sizes as
    // absent, though they keep their defaults.
    QCOMPARE(capture.lignes(), QStringList{ligneFichierMap});
    QCOMPARE(lue.carte.refus.size(), 1);
    QCOMPARE(lue.carte.refus.first().genre, RefusCarte::FichierIllisible);
    QCOMPARE(lue.carte.refus.first().fichier, chemin);  // the refusal names the file
    QVERIFY(!lue.carte.fichierOuvert);
    QCOMPARE(lue.carte.monde.nbObjets(), 0);
    QVERIFY(!lue.carte.monde.joueur);
    QCOMPARE(lue.carte.monde.tailleTerrainX, Carte::tailleTerrainParDefaut);
    QCOMPARE(lue.carte.monde.tailleTerrainY, Carte::tailleTerrainParDefaut);
}

void TestChargeurCarte::lectureInterrompue_data()
{
    QTest::addColumn<QByteArray>("contenu");
    // Number of bytes that the source gives before its read fails.
    QTest::addColumn<qint64>("avantErreur");
    QTest::addColumn<QStringList>("objets");
    QTest::addColumn<bool>("joueur");
    QTest::addColumn<int>("tailleTerrainX");
    QTest::addColumn<QStringList>("journal");

    const QByteArray exemple = texteExemple();
    // The offsets below are searched for in this text, so an empty fixture must stop the test
    // here.
    QVERIFY(!exemple.isEmpty());
    const QByteArray finPremierObjet = "repeatTextY=1\n!FinObjet\n";
    // The first place where "repeatTextY=1" is followed by "!FinObjet" ends the projectile's
    // block; the wall has a repeat of 2 in Y. The offset falls just after the line feed, so the
    // marker line is complete when the failure comes.
    const qint64 apresPremierObjet = exemple.indexOf(finPremierObjet) + finPremierObjet.size();
    const QStringList lignesProjectile{ligneMeshOk("cube.obj"), ligneTextureOk(QStringLiteral("projectile"))};

    QTest::newRow("apres le premier objet")
        << exemple << apresPremierObjet << QStringList{"projectile"} << false << 40
        << lignesProjectile + QStringList{ligneLectureInterrompue};
    // The line cut by the failure is not read: 4 is not the 40 of the file.
    QTest::newRow("au milieu d'une ligne")
        << QByteArray("tailleTerrainY=30\ntailleTerrainX=40\n")
        << qint64(qstrlen("tailleTerrainY=30\ntailleTerrainX=4"))
        << QStringList() << false << Carte::tailleTerrainParDefaut
        << QStringList{ligneLectureInterrompue, ligneTailleX};
    // The failure comes in the second block of 64 KiB, inside a comment that
    // spans both; the whole world was read before it.
    const QByteArray longue = exemple + "#" + QByteArray(1 << 17, 'c') + "\ntailleTerrainX=99\n";
    // 70000 bytes past the example is beyond the first 65536 and inside the comment of 131072
    // characters. The tailleTerrainX=99 after it is never reached, so the size stays 40.
    QTest::newRow("dans le second bloc de lecture")
        << longue << qint64(exemple.size() + 70000) << QStringList{"projectile", "mur du nord"} << true << 40
        << lignesProjectile + QStringList{ligneMeshOk("cube.obj"), ligneTextureOk(QStringLiteral("mur du nord")),
                                          ligneMeshOk("cube.obj"), ligneTextureOk(QStringLiteral("Personnage")),
                                          ligneLectureInterrompue};
    // Nothing read at all: as a file that cannot be opened.
    QTest::newRow("des la premiere lecture") << exemple << qint64(0) << QStringList() << false
                                             << Carte::tailleTerrainParDefaut << QStringList{ligneFichierMap};
}

void TestChargeurCarte::lectureInterrompue()
{
    QFETCH(QByteArray, contenu);
    QFETCH(qint64, avantErreur);
    QFETCH(QStringList, objets);
    QFETCH(bool, joueur);
    QFETCH(int, tailleTerrainX);
    QFETCH(QStringList, journal);

    // Gives the first avantErreur bytes of the text and then fails, which the loader must tell
    // apart from a normal end of file.
    SourceInterrompue source(contenu, avantErreur);
    CaptureJournal capture;
    CarteLue lue(lireCarte(source));
    // The interruption is reported before any absent terrain size, and the objects completed
    // before it stay in the world.
    QCOMPARE(capture.lignes(), journal);
    QCOMPARE(noms(lue.carte), objets);
    QCOMPARE(lue.carte.monde.joueur != nullptr, joueur);
    QCOMPARE(lue.carte.monde.tailleTerrainX, tailleTerrainX);
    // The world starts with what was read, unless nothing was.
    QCOMPARE(lue.carte.fichierOuvert, avantErreur > 0);
}

void TestChargeurCarte::refusNotes_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<qint64>("avantErreur");  // -1: the whole text is read
    // The records as decrire writes them. Map lines are counted from 1: a wrong count is noted at
    // its "!FinObjet", a cut value at the line of its key, and 0 means that no line is concerned.
    QTest::addColumn<QStringList>("refus");

    const QByteArray exemple = texteExemple();
    QVERIFY(!exemple.isEmpty());
    const QByteArray finPremierObjet = "repeatTextY=1\n!FinObjet\n";
    // As in lectureInterrompue_data, the offset just after the first object's "!FinObjet" line.
    const int apresPremierObjet = exemple.indexOf(finPremierObjet) + finPremierObjet.size();
    const int maxi = Carte::longueurValeurMax;
    const QString coupee = QString::fromUtf8("Valeur trop longue, coupée à 16777216 octets");

    QTest::newRow("carte sans faute") << exemple << qint64(-1) << QStringList();
    QTest::newRow("bloc au mauvais compte")
        << QByteArray("nbParamParObjet=18\n!NouvelObjet\nposX=1\n!FinObjet\n") << qint64(-1)
        << QStringList{"NombreParametres, erreur 1, ligne 4 : nombre parametre incorrect"};
    // 51 correct blocks, each with its own name: the number of objects alone must not cause a
    // refusal.
    QByteArray cinquanteEtUn = "nbParamParObjet=18\n";
    for (int i = 0; i < 51; ++i)
        cinquanteEtUn += blocObjet("o" + QByteArray::number(i));
    QTest::newRow("51 objets, aucun refus") << cinquanteEtUn << qint64(-1) << QStringList();
    QTest::newRow("valeur trop longue")
        << "tailleTerrainX=3\r\nposX=" + QByteArray(maxi + 1, '1') + "\r\nposY=2\n" << qint64(-1)
        << QStringList{"ValeurCoupee, erreur 1, ligne 2, cle \"posX\" : " + coupee};
    // A marker ignores its value: nothing of it is lost.
    QTest::newRow("marqueur a valeur trop longue")
        << "!NouvelObjet=" + QByteArray(maxi + 1, 'm') + "\n!FinObjet\n" << qint64(-1) << QStringList();
    QTest::newRow("lecture interrompue apres le premier objet")
        << exemple << qint64(apresPremierObjet)
        << QStringList{QStringLiteral("LectureInterrompue, erreur 1, ligne %1 : Lecture du fichier map "
                                      "interrompue : la suite du fichier est perdue")
                           .arg(int(exemple.left(apresPremierObjet).count('\n')) + 1)};
    // The line the failure cuts is not read: it is the first line lost.
    QTest::newRow("lecture interrompue au milieu d'une ligne")
        << QByteArray("tailleTerrainY=30\ntailleTerrainX=40\n")
        << qint64(qstrlen("tailleTerrainY=30\ntailleTerrainX=4"))
        << QStringList{"LectureInterrompue, erreur 1, ligne 2 : Lecture du fichier map interrompue : la suite "
                       "du fichier est perdue"};
    // A failure before the first byte is recorded as an unreadable file and not as an interrupted
    // one.
    QTest::newRow("rien de lu") << exemple << qint64(0)
                                << QStringList{"FichierIllisible, erreur 1, ligne 0 : Chargement du fichier map : FAILED"};
}

void TestChargeurCarte::refusNotes()
{
    // Every error line the map loader writes has its record in the Carte,
    // in the same order, saying the same.
    QFETCH(QByteArray, contenu);
    QFETCH(qint64, avantErreur);
    QFETCH(QStringList, refus);

    // The buffer works on contenu directly, so the array must outlive it and stay unchanged during
    // the load.
    QBuffer entier(&contenu);
    QVERIFY(entier.open(QIODevice::ReadOnly));
    SourceInterrompue interrompue(contenu, avantErreur);
    // Both sources exist but one is read: the plain buffer when avantErreur is -1, the failing
    // source otherwise. The cast gives the two branches a common type.
    QIODevice &source = avantErreur < 0 ? static_cast<QIODevice &>(entier) : interrompue;
    CaptureJournal capture;
    CarteLue lue(lireCarte(source));

    QStringList notes;
    for (const RefusCarte &r : lue.carte.refus)
        notes << decrire(r);
    QCOMPARE(notes, refus);
    // The loader's error lines begin in two ways, because the one for a wrong count has no arrow.
    // Lines of errors 02 and 03, for textures and meshes, have no record and are left out.
    QStringList erreurs;
    for (const QString &ligne : capture.lignes())
        if (ligne.startsWith(QLatin1String("----->ERREUR 01 ")) || ligne.startsWith(QLatin1String("Erreur 01 ")))
            erreurs << ligne;
    // The sizes must agree before the loop, which uses the same index in both lists.
    QCOMPARE(erreurs.size(), lue.carte.refus.size());
    for (int i = 0; i < erreurs.size(); ++i)
        QVERIFY2(erreurs.at(i).contains(lue.carte.refus.at(i).texte), qPrintable(erreurs.at(i)));
}

// The map's text is kept whole for the writer: a source that gives more
// than the largest map is read no further, and refused as a whole, the world
// its start gave with it.
void TestChargeurCarte::sourceSansFin()
{
    SourceSansFin source(texteExemple());
    CaptureJournal capture;
    CarteLue lue(lireCarte(source));
    // One byte past the limit is what tells a map of exactly the largest size from one that is too
    // long; nothing more is read after it.
    QCOMPARE(source.lus, Carte::tailleMax + 1);
    // The start of this text holds two good objects and a player, yet the world is left empty:
    // this refusal covers the whole map, while an interrupted read keeps what came before.
    QVERIFY(!lue.carte.fichierOuvert);
    QCOMPARE(lue.carte.monde.nbObjets(), 0);
    QVERIFY(!lue.carte.monde.joueur);
    QVERIFY(lue.carte.monde.texteCarte.isEmpty());
    QCOMPARE(lue.carte.refus.size(), 1);
    // The size in these two texts is written out (128 MiB) and must follow Carte::tailleMax.
    QCOMPARE(decrire(lue.carte.refus.first()),
             QStringLiteral("FichierRefuse, erreur 1, ligne 0 : fichier de plus de 134217728 octets"));
    QCOMPARE(capture.lignesCommencantPar(QStringLiteral("----->ERREUR 01 ")),
             QStringList(QStringLiteral("----->ERREUR 01 ; Chargement du fichier map : FAILED, fichier de plus de "
                                        "134217728 octets ")));
}

void TestChargeurCarte::plusDeCinquanteObjets()
{
    // 5,000 good blocks: every one builds its object, in the map's order,
    // each logging its mesh and texture as the first ones do; a bad block
    // after them still gets its own line, and the player is still built.
    const int nbBlocs = 5000;
    // Both terrain sizes are given so that no line about them enters the log compared at the end.
    QByteArray carte = "tailleTerrainX=20\ntailleTerrainY=20\nnbParamParObjet=18\n";
    // The name and posX both carry the index, so an object that is lost, doubled or moved shows at
    // its place.
    for (int i = 0; i < nbBlocs; ++i)
        carte += blocObjet("o" + QByteArray::number(i), QByteArray::number(i));
    // One counted line against 18: the block is refused, and the player after it is not affected.
    carte += "!NouvelObjet\nposX=1\n!FinObjet\n!FinJoueur\n";
    CaptureJournal capture;
    CarteLue lue(analyserCarte(carte));
    QCOMPARE(lue.carte.monde.nbObjets(), nbBlocs);
    for (int i = 0; i < nbBlocs; ++i) {
        QCOMPARE(lue.objet(i)->getNomObjet(), QStringLiteral("o%1").arg(i));
        // Whole numbers of this size are exact in a float, so the index converts without rounding.
        QCOMPARE(lue.objet(i)->getPosition().x, float(i));
        QVERIFY(lue.objet(i)->getMeshCharge());
    }
    QVERIFY(lue.carte.monde.joueur);
    QCOMPARE(lue.carte.refus.size(), 1);
    QCOMPARE(lue.carte.refus.first().genre, RefusCarte::NombreParametres);

    QStringList attendu;
    for (int i = 0; i < nbBlocs; ++i)
        attendu << ligneMeshOk("cube.obj") << ligneTextureOk(QStringLiteral("o%1").arg(i));
    // The player gives no files of its own and uses cube.obj and texture.png, still current from
    // the last good block.
    attendu << ligneParametres << ligneMeshOk("cube.obj") << ligneTextureOk(QStringLiteral("Personnage"));
    QCOMPARE(capture.lignes(), attendu);
}

void TestChargeurCarte::tailleTerrainAbsente_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QStringList>("journal");
    // A size that is not given keeps 20 and logs its own line; when both are missing, X is
    // reported first.
    QTest::newRow("aucune") << QByteArray("nbParamParObjet=18\n") << 20 << 20
                            << QStringList{ligneTailleX, ligneTailleY};
    QTest::newRow("X seule") << QByteArray("tailleTerrainX=40\n") << 40 << 20 << QStringList{ligneTailleY};
    // The last line is read even though no line feed ends it.
    QTest::newRow("Y seule, en fin de fichier") << QByteArray("tailleTerrainY=7") << 20 << 7
                                               << QStringList{ligneTailleX};
    // The two sizes can come in either order.
    QTest::newRow("les deux") << QByteArray("tailleTerrainY=7\ntailleTerrainX=8\n") << 8 << 7 << QStringList();
    // A size that is given but not a number is 0, as any other integer.
    QTest::newRow("valeurs illisibles") << QByteArray("tailleTerrainX=40.5\ntailleTerrainY\n") << 0 << 0
                                        << QStringList();
    // A commented size counts as absent, so it is reported as well as replaced by the default.
    QTest::newRow("en commentaire") << QByteArray("#tailleTerrainX=40\ntailleTerrainY=9\n") << 20 << 9
                                    << QStringList{ligneTailleX};
}

void TestChargeurCarte::tailleTerrainAbsente()
{
    QFETCH(QByteArray, contenu);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QStringList, journal);
    CaptureJournal capture;
    CarteLue lue(analyserCarte(contenu));
    QCOMPARE(lue.carte.monde.tailleTerrainX, x);
    QCOMPARE(lue.carte.monde.tailleTerrainY, y);
    QCOMPARE(capture.lignes(), journal);
}

void TestChargeurCarte::lignesAChevalSurLesBlocsDeLecture()
{
    // The file is read in blocks of 64 KiB: a CR LF split between two
    // blocks, a line spanning three, and a last line without line feed.
    const int bloc = 1 << 16;
    // With a count of 0, the empty blocks below build objects from the values set outside them.
    QByteArray contenu = "nbParamParObjet=0\n";
    // Padding that puts the end of "posX=4\r" exactly at 65536 bytes: the first line takes 18, "#"
    // and its line feed 2, and "posX=4\r" 7, which leaves 65509 characters of comment.
    contenu += "#" + QByteArray(bloc - contenu.size() - 2 - int(qstrlen("posX=4\r")), 'c') + "\n";
    contenu += "posX=4\r";
    // Guards the sum above: if a line before it changes and the padding does not follow, the CR LF
    // would no longer be split and the test would prove nothing.
    QCOMPARE(contenu.size(), bloc);
    // The first byte of the second block is the line feed that completes the CR LF.
    contenu += "\n!NouvelObjet\n!FinObjet\n";
    const QByteArray longNom(3 * bloc, 'n');
    // "!FinJoueur" is the last line and has no line feed, so the player is built just if the
    // loader handles what remains at the end of the text.
    contenu += "nomObjet=" + longNom + "\r\n!NouvelObjet\n!FinObjet\nposY=5\n!FinJoueur";

    QTemporaryDir dossier;
    const QString chemin = outils::ecrire(dossier.filePath(QStringLiteral("carte.txt")), contenu);
    // The same text is loaded from a file and then from memory, and both ways must give the same
    // world.
    for (int source = 0; source < 2; ++source) {
        CaptureJournal capture;
        CarteLue lue(source == 0 ? chargerCarte(chemin) : analyserCarte(contenu));
        QCOMPARE(lue.carte.monde.nbObjets(), 2);
        QCOMPARE(lue.objet(0)->getPosition().x, 4.0f);
        // The whole name must come back in one piece, without its CR or any byte lost where two
        // blocks meet.
        QCOMPARE(lue.objet(1)->getNomObjet(), QString::fromLatin1(longNom));
        QVERIFY(lue.carte.monde.joueur);
        QCOMPARE(lue.carte.monde.joueur->getPosition().y, 5.0f);
    }
}

void TestChargeurCarte::millionDeLignes()
{
    // A map of a million lines: comments, unknown keys and values that
    // overwrite each other, with three blocks at the end.
    QByteArray contenu = "tailleTerrainX=40\ntailleTerrainY=30\nnbParamParObjet=18\n";
    // Four lines repeated 250,000 times make the million: a comment, an unknown key that must be
    // ignored, and two values that are set again each time.
    const QByteArray motif = "# commentaire\ninconnu=1\nposX=7\nsensivity=0.5\n";
    // Room for the repeated lines at once, with 4096 bytes for the blocks at the end, so that the
    // array does not have to grow again and again.
    contenu.reserve(contenu.size() + 250000 * motif.size() + 4096);
    for (int i = 0; i < 250000; ++i)
        contenu += motif;
    // The posX=7 lines raised the count far above 18, but "!NouvelObjet" starts it again, so both
    // blocks are accepted.
    contenu += blocObjet("premier") + blocObjet("second", "3") + "!FinJoueur\n";
    QVERIFY(contenu.count('\n') > 1000000);

    QTemporaryDir dossier;
    const QString chemin = outils::ecrire(dossier.filePath(QStringLiteral("carte.txt")), contenu);
    CaptureJournal capture;
    CarteLue lue(chargerCarte(chemin));
    QCOMPARE(noms(lue.carte), (QStringList{"premier", "second"}));
    QCOMPARE(lue.objet(1)->getPosition().x, 3.0f);
    QVERIFY(lue.carte.monde.joueur);
    // Neither block has a sensivity, so the player's 0.5 comes from the repeated lines.
    QCOMPARE(lue.carte.monde.joueur->getSensivity(), 0.5f);
    QCOMPARE(lue.carte.monde.tailleTerrainX, 40);
}

void TestChargeurCarte::ligneEnorme_data()
{
    QTest::addColumn<bool>("depuisFichier");
    QTest::newRow("fichier") << true;
    QTest::newRow("memoire") << false;
}

void TestChargeurCarte::ligneEnorme()
{
    // Single lines of several MiB: one without any key, one name longer
    // than the longest value read (whose rest is left unread, which is
    // logged), one just below that length, a real with too long a value and
    // a marker with one (ignored, so nothing is lost or logged).
    QFETCH(bool, depuisFichier);
    // Longest value that the loader keeps; the lines below are built just under or just over it.
    const int maxi = Carte::longueurValeurMax;
    // This line has no "=" and matches no key, so its length costs nothing: it is skipped without
    // a log line.
    QByteArray contenu = QByteArray(maxi + 1000, 'x') + "\n";
    contenu += "nomObjet=" + QByteArray(maxi + 5000, 'a') + "\r\n!NouvelObjet\n!FinObjet\n";
    // The value ends at the second "=", one byte under the limit, so it is kept whole and not
    // reported although the line goes on.
    contenu += "nomObjet=" + QByteArray(maxi - 1, 'b') + "=c\n!NouvelObjet\n!FinObjet\n";
    // A real made of spaces is no number and gives 0, but its value was cut all the same and is
    // logged.
    contenu += "posX=" + QByteArray(maxi + 10, ' ') + "\n!NouvelObjet=" + QByteArray(maxi + 1, 'm') +
               "\n!FinObjet\n";

    QTemporaryDir dossier;
    CaptureJournal capture;
    CarteLue lue(depuisFichier
                     ? chargerCarte(outils::ecrire(dossier.filePath(QStringLiteral("carte.txt")), contenu))
                     : analyserCarte(contenu));
    // No nbParamParObjet is given and the blocks hold no counted line, so all three build, the
    // last one after a marker with an overlong value.
    QCOMPARE(lue.carte.monde.nbObjets(), 3);
    // Exactly the first maxi characters remain; the other 5000 and the CR that ends the line are
    // dropped.
    QCOMPARE(lue.objet(0)->getNomObjet(), QString(maxi, QLatin1Char('a')));
    QCOMPARE(lue.objet(1)->getNomObjet(), QString(maxi - 1, QLatin1Char('b')));
    QCOMPARE(lue.objet(2)->getPosition().x, 0.0f);
    // Two lines, in the map's order: nothing for the line without a key, for the name just under
    // the limit or for the marker.
    QCOMPARE(capture.lignesCommencantPar(QStringLiteral("----->ERREUR 01")),
             (QStringList{ligneValeurCoupee("nomObjet"), ligneValeurCoupee("posX")}));
}

void TestChargeurCarte::octetsQuelconques()
{
    // Bytes that are not UTF-8, NULs and control bytes neither crash nor
    // make a key match; text values are decoded with the local codec.
    static const char octetsNom[] = "\xff\xfe\xe9t\xe9\x00z";
    // "\xff" and "5" are separate literals because 5 is a hexadecimal digit and would otherwise be
    // taken into the escape. The keys with a stray \xff or NUL byte match nothing, and the lines
    // with "=" alone have an empty key.
    static const char autresLignes[] = "\xffposX=3\nposX\x00=4\nposY=\xff" "5\n"
                                       "posZ=\xc3\xa9\n\x01\x02\x03\n=\n==\n!NouvelObjet\n!FinObjet\n";
    // The array holds a NUL, so its length comes from sizeof, less the one that ends the literal;
    // measured as a C string the name would stop early.
    const QByteArray nom(octetsNom, sizeof octetsNom - 1);
    const QByteArray contenu =
        "nomObjet=" + nom + "\n" + QByteArray(autresLignes, sizeof autresLignes - 1);
    CaptureJournal capture;
    CarteLue lue(analyserCarte(contenu));
    QCOMPARE(lue.carte.monde.nbObjets(), 1);
    // The expected name is decoded with its length given, so the characters after the NUL are
    // compared too.
    QCOMPARE(lue.objet(0)->getNomObjet(), QString::fromLocal8Bit(nom.constData(), nom.size()));
    // All three stay 0, for two reasons: the posX lines have keys that do not match, while posY
    // and posZ are recognised but their values are not numbers.
    QCOMPARE(lue.objet(0)->getPosition().x, 0.0f);
    QCOMPARE(lue.objet(0)->getPosition().y, 0.0f);
    QCOMPARE(lue.objet(0)->getPosition().z, 0.0f);
}

// An application object without a GUI is enough: the tests use QImage, which needs no display.
QTEST_GUILESS_MAIN(TestChargeurCarte)

#include "test_chargeurcarte.moc"
