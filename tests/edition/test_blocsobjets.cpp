// Objects as map text for copy and paste: written as the map writes new
// blocks and read back to the same records; text pasted from a map or an
// editor read by the map's rules, its faults named by line; hostile bytes.
#include "blocsobjets.h"
#include "fichetest.h"
#include "capturejournal.h"
#include "chargeurcarte.h"
#include "ecrivaincarte.h"
#include "reglescarte.h"

#include <QDir>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>
#include <vector>

using Fiches = std::vector<FicheObjet>;
// Lets a QtTest data table hold the records: addColumn and QFETCH store each cell in a QVariant,
// which needs the type declared here, outside the unnamed namespace.
Q_DECLARE_METATYPE(Fiches)

namespace {

// A record's fields as text, floats with their bits (-0 is not 0).
QString decrire(const FicheObjet &f)
{
    // "%a" prints the exact binary value, so two finite floats give the same text only if they are
    // the same number with the same sign; a decimal print could hide a difference in the last bit.
    auto r = [](float v) { return QString::asprintf("%a", static_cast<double>(v)); };
    return QStringList{f.nomObjet, QString::number(f.isVisible), r(f.position.x), r(f.position.y),
                       r(f.position.z), r(f.orientation.x), r(f.orientation.y), r(f.orientation.z),
                       QString::number(f.possedeCollisionBox), r(f.diagCollisionBox.x), r(f.diagCollisionBox.y),
                       r(f.diagCollisionBox.z), QString::number(f.rotation90degCollisionBox), f.fichierMesh,
                       f.fichierTexture, QString::number(f.isTextureUVmap), QString::number(f.repeatTextX),
                       QString::number(f.repeatTextY)}
        .join(QLatin1Char('|'));
}

// One string per record: when two lists differ, QCOMPARE gives the index of the first record that
// does not match and prints both.
QStringList decrire(const Fiches &fiches)
{
    QStringList l;
    for (const FicheObjet &f : fiches)
        l << decrire(f);
    return l;
}

// Values that a shortest form must get exactly: signs of zero, tiny and
// large numbers, names with spaces and accents, extreme repeats.
Fiches fichesDifficiles()
{
    FicheObjet a = ficheCaisse(QStringLiteral("caisse en bois"), -0.0f);
    // Neither number is round in binary: their shortest texts are 1e-07 and 123456.79, as
    // texteEcrit spells out.
    a.position.y = 1e-7f;
    a.position.z = 123456.789f;
    a.orientation = Vecteur(-0.0f, 0.1f, 359.99f);
    // The ends of the float range: denorm_min is the smallest value above zero and is lost if
    // subnormals are flushed, 3.4e38 lies just under the largest finite float.
    a.diagCollisionBox = Vecteur(1e20f, std::numeric_limits<float>::denorm_min(), 3.4e38f);
    // Both ends of int, so a reader going through a narrower type, or building the number before
    // its sign, would show here.
    a.repeatTextX = std::numeric_limits<int>::max();
    a.repeatTextY = std::numeric_limits<int>::min();
    FicheObjet b = ficheCaisse(QStringLiteral("Fût « été » n°2"), 12.5f);
    b.isVisible = false;
    b.fichierMesh = QStringLiteral("meshes/fût de chêne.obj");
    b.fichierTexture = QStringLiteral("materiaux/fût/fût.mtl");
    b.isTextureUVmap = true;
    b.repeatTextX = -4;
    FicheObjet c;  // every value at its start
    // The '#' begins the value, not the line: "nomObjet=#pas un commentaire" must still be read as
    // a key.
    c.nomObjet = QStringLiteral("#pas un commentaire");
    return {a, b, c};
}

// A block written by hand, its keys in the usual order: 'sauf' is left out,
// 'ajout' comes just before "!FinObjet", every line ends with 'fin'.
QByteArray bloc(const FicheObjet &f, const QByteArray &fin = "\n", const QByteArray &sauf = QByteArray(),
                const QByteArray &ajout = QByteArray())
{
    // Nine significant digits identify any finite float, so the number read back is the same one
    // though its text may differ from the writer's. The blocks thus do not depend on ecrireObjets.
    auto n = [](float v) { return QByteArray::number(static_cast<double>(v), 'g', 9); };
    // Eighteen keys, so a full block is 20 lines with its two markers; the line numbers expected
    // in refusCollage_data rest on this count.
    const QList<QPair<QByteArray, QByteArray>> cles{
        {"nomObjet", f.nomObjet.toUtf8()},
        {"isVisible", QByteArray::number(f.isVisible)},
        {"posX", n(f.position.x)},
        {"posY", n(f.position.y)},
        {"posZ", n(f.position.z)},
        {"orientationX", n(f.orientation.x)},
        {"orientationY", n(f.orientation.y)},
        {"orientationZ", n(f.orientation.z)},
        {"possedeCollisionBox", QByteArray::number(f.possedeCollisionBox)},
        {"diagCollisionBoxX", n(f.diagCollisionBox.x)},
        {"diagCollisionBoxY", n(f.diagCollisionBox.y)},
        {"diagCollisionBoxZ", n(f.diagCollisionBox.z)},
        {"rotation90degCollisionBox", QByteArray::number(f.rotation90degCollisionBox)},
        {"fichierMesh", f.fichierMesh.toUtf8()},
        {"fichierTexture", f.fichierTexture.toUtf8()},
        {"isTextureUVmap", QByteArray::number(f.isTextureUVmap)},
        {"repeatTextX", QByteArray::number(f.repeatTextX)},
        {"repeatTextY", QByteArray::number(f.repeatTextY)}};
    QByteArray t = "!NouvelObjet" + fin;
    for (const auto &c : cles)
        if (c.first != sauf)
            t += c.first + '=' + c.second + fin;
    // 'ajout' goes in as it stands, without 'fin': the caller ends its lines.
    return t + ajout + "!FinObjet" + fin;
}

// The player's block of a map, with counted keys of its own.
const QByteArray blocJoueur = "isVisible=1\nposX=33\nposY=16\nposZ=0\norientationZ=36.8699\n"
                              "cibleCameraX=34.8\ncibleCameraY=17.6\ncibleCameraZ=5\nvitesseJoueur=1\n"
                              "sensivity=0.2\n!FinJoueur\n";

} // namespace

// QtTest runs the private slots in the order declared, calling each "_data" slot first to fill the
// table its test then goes through row by row. initTestCase comes before them all and fills
// 'exemple', which later tables and tests read.
class TestBlocsObjets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void allerRetour_data();
    void allerRetour();
    void texteEcrit();
    void carteDuMonde();
    void refusEcriture_data();
    void refusEcriture();
    void collage_data();
    void collage();
    void refusCollage_data();
    void refusCollage();
    void hasard_data();
    void hasard();

private:
    // The records the map loader builds from a map's text (no file is
    // found: values only matter here).
    Fiches lueParLaCarte(const QByteArray &texte);

    // The process works inside this folder from initTestCase to cleanupTestCase; it is deleted
    // with the test object, after the working folder has been put back.
    QTemporaryDir vide;
    QString dossierAvant;
    Fiches exemple;  // the sample world's records, as the map loader reads them
};

// Gives the map loader's own reading of a text, against which allerRetour sets what lireObjets
// reads. The records are copied out in the order of the world's objects, since the map is
// destroyed on return.
Fiches TestBlocsObjets::lueParLaCarte(const QByteArray &texte)
{
    CaptureJournal silence;
    const Carte carte = analyserCarte(texte);
    Fiches fiches;
    for (const auto &o : carte.monde.objets)
        fiches.push_back(o->getFiche());
    return fiches;
}

void TestBlocsObjets::initTestCase()
{
    // The map's files are looked for in an empty folder, quietly.
    QLoggingCategory::setFilterRules(QStringLiteral("default.warning=false"));
    // Kept before the change of folder, so that cleanupTestCase can return to it even if a check
    // below fails.
    dossierAvant = QDir::currentPath();
    QVERIFY(QDir::setCurrent(vide.path()));
    CaptureJournal silence;
    // Opened after the change of folder, so VORLANE_MONDE_DIR must be an absolute path: a relative
    // one would be looked for in the empty folder.
    const Carte carte = chargerCarte(QStringLiteral(VORLANE_MONDE_DIR "/listeObjetsMap.txt"));
    for (const auto &o : carte.monde.objets)
        exemple.push_back(o->getFiche());
    // A map that failed to load would leave the later comparisons with little or nothing to
    // compare. A failure here stops QtTest from running the tests at all.
    QVERIFY(exemple.size() > 10);
}

void TestBlocsObjets::cleanupTestCase()
{
    // Leave the temporary folder before it is deleted: some systems refuse to remove a process's
    // working folder.
    QDir::setCurrent(dossierAvant);
    // Empty rules drop the filter set in initTestCase.
    QLoggingCategory::setFilterRules(QString());
}

void TestBlocsObjets::allerRetour_data()
{
    QTest::addColumn<Fiches>("fiches");
    QTest::addColumn<QString>("dossier");
    QTest::newRow("monde d'exemple") << exemple << QStringLiteral(VORLANE_MONDE_DIR);
    // The folder holds its own « and »: the heading ends in "« moi » »", so a reader that stopped
    // at the first » would lose the end of the path.
    QTest::newRow("valeurs difficiles") << fichesDifficiles() << QStringLiteral("/home/moi/mon monde à « moi »");
    QTest::newRow("un objet, sans dossier") << Fiches{ficheCaisse(QStringLiteral("caisse"), 4.0f)} << QString();
}

// Written, the records read back the same, from lireObjets and from the map
// loader alike, in blocks of the map's own form.
void TestBlocsObjets::allerRetour()
{
    QFETCH(Fiches, fiches);
    QFETCH(QString, dossier);

    const TexteObjets t = ecrireObjets(fiches, dossier);
    QVERIFY2(t.ok(), qPrintable(t.erreur));

    // 1. A comment line, then blocks of "!NouvelObjet", the counted keys in
    // the table's order, "!FinObjet".
    QList<QByteArray> lignes = t.texte.split('\n');
    // The last piece after the split is empty only if the text ends with a line feed; taking it
    // off also keeps it out of the line count below.
    QCOMPARE(lignes.takeLast(), QByteArray());
    QCOMPARE(QString::fromUtf8(lignes.takeFirst()),
             QStringLiteral("# Vorlane : objets du monde « %1 »").arg(dossier));
    QByteArrayList attendues;
    attendues << "!NouvelObjet";
    // The expected order comes from the table the rules share, so a counted key added there is
    // expected here at once. Each prefix keeps its '=', so a key cannot pass for a longer one that
    // starts alike.
    for (const reglescarte::EntreeCle &e : reglescarte::tableCles)
        if (e.comptee)
            attendues << QByteArray(e.nom.data(), static_cast<int>(e.nom.size())) + '=';
    attendues << "!FinObjet";
    // With the total known to be whole blocks, the index modulo the block's size gives each line's
    // place in its own block: with 20 lines a block, index 20 is again "!NouvelObjet".
    QCOMPARE(lignes.size(), static_cast<int>(fiches.size()) * attendues.size());
    for (int i = 0; i < lignes.size(); ++i)
        QVERIFY2(lignes[i].startsWith(attendues[i % attendues.size()]), lignes[i].constData());

    // 2. Read back by lireObjets.
    const ObjetsLus lus = lireObjets(t.texte);
    QVERIFY2(lus.ok(), qPrintable(lus.erreur));
    // Compared as text first, for a readable message and for the signs of zeros; the records' own
    // == is then checked as well.
    QCOMPARE(decrire(lus.fiches), decrire(fiches));
    QVERIFY(lus.fiches == fiches);
    QCOMPARE(lus.dossierSource, dossier);

    // 3. Put in a map, by its loader.
    QCOMPARE(decrire(lueParLaCarte("nbParamParObjet=18\n" + t.texte)), decrire(fiches));
}

// Numbers in the writer's shortest form, a zero's sign kept.
void TestBlocsObjets::texteEcrit()
{
    FicheObjet f = ficheCaisse(QStringLiteral("caisse 1"), -0.0f);
    f.position.y = 1e-7f;
    f.position.z = 123456.789f;
    const TexteObjets t = ecrireObjets({f}, QStringLiteral("/mondes/a"));
    QVERIFY2(t.ok(), qPrintable(t.erreur));
    // The whole text is spelled out, where allerRetour takes the order of keys from the table: a
    // change of order or of number format fails here even if writer and reader change together.
    QCOMPARE(QString::fromUtf8(t.texte), QString::fromUtf8("# Vorlane : objets du monde « /mondes/a »\n"
                                                           "!NouvelObjet\n"
                                                           "nomObjet=caisse 1\n"
                                                           "isVisible=1\n"
                                                           "posX=-0\n"
                                                           "posY=1e-07\n"
                                                           "posZ=123456.79\n"
                                                           "orientationX=0\n"
                                                           "orientationY=0\n"
                                                           "orientationZ=90\n"
                                                           "possedeCollisionBox=1\n"
                                                           "diagCollisionBoxX=2\n"
                                                           "diagCollisionBoxY=1\n"
                                                           "diagCollisionBoxZ=1.5\n"
                                                           "rotation90degCollisionBox=1\n"
                                                           "fichierMesh=meshes/caisse.obj\n"
                                                           "fichierTexture=textures/caisse.png\n"
                                                           "isTextureUVmap=0\n"
                                                           "repeatTextX=2\n"
                                                           "repeatTextY=3\n"
                                                           "!FinObjet\n"));
}

// A whole map pasted: its objects, as its loader builds them; the player and
// the terrain build nothing.
void TestBlocsObjets::carteDuMonde()
{
    QFile carte(QStringLiteral(VORLANE_MONDE_DIR "/listeObjetsMap.txt"));
    QVERIFY(carte.open(QIODevice::ReadOnly));
    const ObjetsLus lus = lireObjets(carte.readAll());
    QVERIFY2(lus.ok(), qPrintable(lus.erreur));
    // The same map by two ways: lireObjets on its raw bytes here, chargerCarte in initTestCase for
    // 'exemple'.
    QCOMPARE(decrire(lus.fiches), decrire(exemple));
    // A map has no heading line naming a source folder, so none is reported.
    QCOMPARE(lus.dossierSource, QString());
}

void TestBlocsObjets::refusEcriture_data()
{
    QTest::addColumn<Fiches>("fiches");
    QTest::addColumn<QString>("dossier");
    QTest::addColumn<QString>("erreur");
    const FicheObjet a = ficheCaisse(QStringLiteral("a"), 1.0f);
    // Puts a good record first and the altered one second, so the messages must say "n° 1":
    // objects are numbered from 0.
    auto avec = [&](auto changer) {
        FicheObjet f = ficheCaisse(QStringLiteral("b"), 2.0f);
        changer(f);
        return Fiches{a, f};
    };
    const QString texte = QString::fromUtf8("le texte contient « = », un saut de ligne ou un retour chariot, "
                                            "qu'une ligne de la carte ne peut pas tenir.");
    // The name is itself the faulty value, so the message quotes it as it stands; the rows that
    // spoil another field name the object « b ».
    QTest::newRow("nom avec =") << avec([](FicheObjet &f) { f.nomObjet = QStringLiteral("b=c"); }) << QString()
                                << QString::fromUtf8("La valeur nomObjet de l'objet n° 1 « b=c » ne peut pas "
                                                     "s'écrire dans la carte : ") + texte;
    // Written out, this name would end its line early and add a posX line to the block.
    QTest::newRow("nom sur deux lignes")
        << avec([](FicheObjet &f) { f.nomObjet = QStringLiteral("b\nposX=9"); }) << QString()
        << QString::fromUtf8("La valeur nomObjet de l'objet n° 1 « b\nposX=9 » ne peut pas s'écrire dans la "
                             "carte : ") + texte;
    // A carriage return at the end of a value would pass for half of a CRLF line end and be lost
    // on reading.
    QTest::newRow("texture avec retour chariot")
        << avec([](FicheObjet &f) { f.fichierTexture = QStringLiteral("t.png\r"); }) << QString()
        << QString::fromUtf8("La valeur fichierTexture de l'objet n° 1 « b » ne peut pas s'écrire dans la "
                             "carte : ") + texte;
    // Refused rather than written, since the reader takes "nan" for 0 (see collage_data): the copy
    // would come back changed without a word.
    QTest::newRow("posX pas un nombre")
        << avec([](FicheObjet &f) { f.position.x = std::numeric_limits<float>::quiet_NaN(); }) << QString()
        << QString::fromUtf8("La valeur posX de l'objet n° 1 « b » ne peut pas s'écrire dans la carte : "
                             "ce n'est pas un nombre fini.");
    QTest::newRow("orientation infinie")
        << avec([](FicheObjet &f) { f.orientation.z = -std::numeric_limits<float>::infinity(); }) << QString()
        << QString::fromUtf8("La valeur orientationZ de l'objet n° 1 « b » ne peut pas s'écrire dans la "
                             "carte : ce n'est pas un nombre fini.");
    // The folder goes in the heading comment; after a line feed the rest would stand as a line of
    // its own, here a count of keys set to 0.
    QTest::newRow("dossier sur deux lignes")
        << Fiches{a} << QStringLiteral("/mondes/a\nnbParamParObjet=0")
        << QString::fromUtf8("Le dossier du monde « /mondes/a\nnbParamParObjet=0 » contient un saut de ligne "
                             "ou un retour chariot : une ligne de texte ne peut pas le nommer.");
    QTest::newRow("aucun objet") << Fiches{} << QString() << QString::fromUtf8("Aucun objet à copier.");
}

// The writer's own refusals: no text at all.
void TestBlocsObjets::refusEcriture()
{
    QFETCH(Fiches, fiches);
    QFETCH(QString, dossier);
    QFETCH(QString, erreur);
    const TexteObjets t = ecrireObjets(fiches, dossier);
    QCOMPARE(t.erreur, erreur);
    QVERIFY(!t.ok());
    // The good first record leaves nothing behind either: a caller never gets part of a copy.
    QCOMPARE(t.texte, QByteArray());
}

void TestBlocsObjets::collage_data()
{
    QTest::addColumn<QByteArray>("texte");
    QTest::addColumn<Fiches>("attendues");
    QTest::addColumn<QString>("dossier");
    const FicheObjet a = ficheCaisse(QStringLiteral("caisse à gauche"), 1.0f);
    const FicheObjet b = ficheCaisse(QStringLiteral("b"), -2.5f);

    // The carriage return must go with the line end: left in a value, it would make every name and
    // path differ.
    QTest::newRow("fins de ligne CRLF") << bloc(a, "\r\n") + bloc(b, "\r\n") << Fiches{a, b} << QString();
    QTest::newRow("commentaires et lignes vides")
        << "# mes caisses\n\n" + bloc(a) + "\n\n# la suivante\n   \n" + bloc(b) + "\n" << Fiches{a, b} << QString();
    // The player's block lies between two objects and uses some of their keys, such as posX=33,
    // yet adds no record and does not alter b, which gives all its own values. The text ends
    // inside a player's block, with mixed line ends.
    QTest::newRow("extrait de carte")
        << "tailleTerrainX=63\r\ntailleTerrainY=47\nnbParamParObjet=18\n" + bloc(a) + blocJoueur + bloc(b) +
               "cibleCameraX=1\n!FinJoueur"
        << Fiches{a, b} << QString();
    // A byte order mark left on the first line would hide its "!NouvelObjet"; the last line,
    // "!FinObjet", has lost its line feed.
    QTest::newRow("marque d'ordre, pas de saut de ligne final")
        << "\xEF\xBB\xBF" + bloc(a).chopped(1) << Fiches{a} << QString();
    QTest::newRow("dossier d'origine, CRLF")
        << QString::fromUtf8("# Vorlane : objets du monde « /home/moi/mon monde »\r\n").toUtf8() + bloc(a)
        << Fiches{a} << QStringLiteral("/home/moi/mon monde");
    // The heading may follow other comments, and a second one further on does not replace the
    // first.
    QTest::newRow("le premier dossier nommé")
        << QString::fromUtf8("# rien\n# Vorlane : objets du monde « /un »\n").toUtf8() + bloc(a) +
               QString::fromUtf8("# Vorlane : objets du monde « /deux »\n").toUtf8() + bloc(b)
        << Fiches{a, b} << QStringLiteral("/un");

    // The map's rules: values carried, numbers that are none read as 0.
    FicheObjet reportee = b;
    reportee.nomObjet = a.nomObjet;
    reportee.position.y = 7.0f;
    // Without nomObjet but with a second posY, the block still counts 18 keys and is accepted:
    // lines are counted, not distinct names. The later posY wins, 7 in place of b's, and the name
    // stays that of the block before.
    QTest::newRow("valeur reportée du bloc d'avant")
        << bloc(a) + bloc(b, "\n", "nomObjet", "posY=7\n") << Fiches{a, reportee} << QString();
    FicheObjet zero = b;
    zero.position.x = 0.0f;
    // 1e39 is beyond the largest float, and " 2 x" gives 0, not 2: the whole value must be a
    // number, but for spaces around it as in the next row.
    for (const char *valeur : {"abc", "nan", "1e39", "", " 2 x"})
        QTest::addRow("posX=%s lu 0", valeur)
            << bloc(b, "\n", "posX", QByteArray("posX=") + valeur + '\n') << Fiches{zero} << QString();
    FicheObjet espaces = b;
    espaces.position.x = 2.0f;
    QTest::newRow("posX entre espaces") << bloc(b, "\n", "posX", "posX= 2 \n") << Fiches{espaces} << QString();
    // The map's own count replaces 18: the block has 17 keys and passes. Its name comes from the
    // nomObjet line outside any block, so values carry over from there too.
    QTest::newRow("nbParamParObjet de la carte")
        << "nbParamParObjet=17\nnomObjet=" + a.nomObjet.toUtf8() + "\n" + bloc(a, "\n", "nomObjet") << Fiches{a}
        << QString();
    QTest::newRow("!FinObjet hors bloc") << "!FinObjet\n" + bloc(a) + "!FinObjet\n" << Fiches{a} << QString();
}

// Text pasted from an editor or a map: its blocks, as the map reads them.
void TestBlocsObjets::collage()
{
    QFETCH(QByteArray, texte);
    QFETCH(Fiches, attendues);
    QFETCH(QString, dossier);
    const ObjetsLus lus = lireObjets(texte);
    QVERIFY2(lus.ok(), qPrintable(lus.erreur));
    QCOMPARE(lus.ligneErreur, 0);
    QCOMPARE(decrire(lus.fiches), decrire(attendues));
    QVERIFY(lus.fiches == attendues);
    QCOMPARE(lus.dossierSource, dossier);
}

void TestBlocsObjets::refusCollage_data()
{
    QTest::addColumn<QByteArray>("texte");
    QTest::addColumn<int>("ligne");
    QTest::addColumn<QString>("erreur");
    const FicheObjet a = ficheCaisse(QStringLiteral("a"), 1.0f);
    const QString aucun = QString::fromUtf8("Le texte ne contient aucun bloc d'objet (!NouvelObjet … !FinObjet).");

    // A block is 20 lines: the second starts on line 21, the third on 41.
    QTest::newRow("une clé manquante") << bloc(a) + bloc(a, "\n", "posY") + bloc(a) << 21
                                       << QString::fromUtf8("Bloc de la ligne 21 refusé : 17 clés au lieu de 18");
    QTest::newRow("une clé manquante, CRLF et commentaire")
        << "# deux caisses\r\n" + bloc(a, "\r\n") + bloc(a, "\r\n", "isVisible") << 22
        << QString::fromUtf8("Bloc de la ligne 22 refusé : 17 clés au lieu de 18");
    // A repeated key counts again: 18 keys and a second posX make 19.
    QTest::newRow("une clé de trop") << bloc(a) + bloc(a, "\n", QByteArray(), "posX=4\n") << 21
                                     << QString::fromUtf8("Bloc de la ligne 21 refusé : 19 clés au lieu de 18");
    QTest::newRow("bloc vide") << bloc(a) + "!NouvelObjet\n!FinObjet\n" << 21
                               << QString::fromUtf8("Bloc de la ligne 21 refusé : 0 clé au lieu de 18");
    // The line given is where the block opens, not the end of the text where the fault is found.
    QTest::newRow("jamais fermé") << bloc(a) + "!NouvelObjet\nnomObjet=b\nposX=1\n" << 21
                                  << QString::fromUtf8("Bloc de la ligne 21 refusé : aucun !FinObjet ne le ferme");
    QTest::newRow("ouvert deux fois") << "!NouvelObjet\nnomObjet=b\n" + bloc(a) << 1
                                      << QString::fromUtf8("Bloc de la ligne 1 refusé : aucun !FinObjet ne le "
                                                           "ferme avant le !NouvelObjet de la ligne 3");
    // Here the line is the value's own: 20 lines of the first block, the second's opening on 21,
    // its 17 other keys on 22 to 38, then posX on 39. The value is one byte over the limit.
    QTest::newRow("valeur plus longue qu'une carte n'en lit")
        << bloc(a) + bloc(a, "\n", "posX", "posX=" + QByteArray(reglescarte::longueurValeurMax + 1, '1') + '\n')
        << 39 << QString::fromUtf8("Ligne 39 refusée : la valeur de posX dépasse 16777216 octets");
    // No single line is at fault when there is no block at all, so the line is 0.
    QTest::newRow("vide") << QByteArray() << 0 << aucun;
    QTest::newRow("rien que des commentaires et des clés hors bloc")
        << "# rien\r\n\r\ntailleTerrainX=3\n" + blocJoueur + "!FinObjet\n" << 0 << aucun;
    // One byte over the limit, all of it a single comment: the refusal must come from the size,
    // not from the lack of blocks.
    QTest::newRow("plus grand qu'une carte")
        << QByteArray(static_cast<int>(Carte::tailleMax) + 1, '#') << 0
        << QString::fromUtf8("Le texte fait 134217729 octets : plus que les 134217728 qu'une carte peut tenir.");
}

// One refusal refuses the paste, naming its line.
void TestBlocsObjets::refusCollage()
{
    QFETCH(QByteArray, texte);
    QFETCH(int, ligne);
    QFETCH(QString, erreur);
    const ObjetsLus lus = lireObjets(texte);
    QCOMPARE(lus.erreur, erreur);
    QCOMPARE(lus.ligneErreur, ligne);
    QVERIFY(!lus.ok());
    // Good blocks read before the fault are dropped too, as in the rows whose first block is
    // complete.
    QVERIFY(lus.fiches.empty());
}

void TestBlocsObjets::hasard_data()
{
    QTest::addColumn<quint32>("graine");
    // Fixed seeds build the same texts on each run, so a failing row can be run again by its name.
    for (quint32 graine : {1u, 2u, 3u, 1789u, 2024u})
        QTest::addRow("graine %u", graine) << graine;
}

// Any bytes: no crash, no position that is not finite, a refusal or objects
// (never both), and what is read is copied again to the same records.
void TestBlocsObjets::hasard()
{
    QFETCH(quint32, graine);
    QRandomGenerator g(graine);
    // Line feeds are listed three times to end lines often, and a whole block is one piece, as its
    // lines would hardly ever fall in order by chance. The numbers sit at or past limits:
    // 2147483648 is one more than an int holds. The zero byte needs a count, since a literal would
    // stop at it.
    QByteArrayList morceaux{"!NouvelObjet", "!FinObjet", "!FinJoueur", "=", "\n", "\n", "\n", "\r\n", "\r", "#",
                            "nan", "inf", "-0", "1e39", "-1e-45", "18", "2147483648", "0x10", " ",
                            "\xEF\xBB\xBF", "# Vorlane : objets du monde « ", " »", QByteArray(1, '\0'),
                            bloc(ficheCaisse(QStringLiteral("c"), 3.0f))};
    // All the table's keys, counted or not.
    for (const reglescarte::EntreeCle &e : reglescarte::tableCles)
        morceaux << QByteArray(e.nom.data(), static_cast<int>(e.nom.size())) + '=';
    int nbLus = 0;
    for (int essai = 0; essai < 300; ++essai) {
        QByteArray texte;
        const int n = g.bounded(600);
        for (int i = 0; i < n; ++i) {
            // One text in ten is raw bytes alone; in the others, about one piece in four is. A
            // text may have no pieces at all, as n goes from 0 to 599.
            if (essai % 10 == 0 || g.bounded(4) == 0) {
                // Raw bytes.
                for (int k = g.bounded(1, 8); k > 0; --k)
                    texte += static_cast<char>(g.bounded(256));
            } else {
                texte += morceaux[g.bounded(static_cast<int>(morceaux.size()))];
            }
        }

        const ObjetsLus lus = lireObjets(texte);
        // Exactly one of the two holds: accepted with at least one record, or refused with none.
        QVERIFY(lus.ok() != lus.fiches.empty());
        // No more records than lines: a line opens one block at most.
        QVERIFY(lus.fiches.size() <= static_cast<std::size_t>(texte.count('\n') + 1));
        QVERIFY(lus.ligneErreur >= 0 && lus.ligneErreur <= texte.count('\n') + 1);
        QVERIFY(!lus.ok() || lus.ligneErreur == 0);
        // "nan", "inf" and "1e39" are among the pieces, so this checks that none gets into a
        // record as it stands. The text is percent-encoded to print its raw bytes on failure.
        for (const FicheObjet &f : lus.fiches)
            for (float v : {f.position.x, f.position.y, f.position.z, f.orientation.x, f.orientation.y,
                            f.orientation.z, f.diagCollisionBox.x, f.diagCollisionBox.y, f.diagCollisionBox.z})
                QVERIFY2(std::isfinite(v), texte.toPercentEncoding().constData());
        if (!lus.ok())
            continue;
        ++nbLus;
        // What was read may still not be writable; past that refusal, the copy must be read
        // without error and give the same records and folder.
        const TexteObjets copie = ecrireObjets(lus.fiches, lus.dossierSource);
        if (!copie.ok())
            continue;  // a name holding a carriage return, a folder too
        const ObjetsLus relus = lireObjets(copie.texte);
        QVERIFY2(relus.ok(), qPrintable(relus.erreur));
        QVERIFY(relus.fiches == lus.fiches);
        QCOMPARE(relus.dossierSource, lus.dossierSource);
    }
    // The pieces make blocks often enough for the copy to be tried.
    QVERIFY(nbLus > 0);
}

// Runs without a GUI application, so no display is needed. The .moc include below is required
// because the Q_OBJECT class is defined in a .cpp.
QTEST_GUILESS_MAIN(TestBlocsObjets)
#include "test_blocsobjets.moc"
