// Material libraries: the statements a .mtl file is read for, the "usemtl"
// runs of a mesh, and objects whose texture is a library, loaded from files
// written the way modelling tools write them (and from broken ones).

#include "capturejournal.h"
#include "chargeurmateriaux.h"
#include "chargeurmesh.h"
#include "lectures.h"
#include "objet.h"
#include "outils.h"

#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QScopeGuard>
#include <QtTest>

namespace {

// A library as the table writes it: "name|r g b|picture:line|opacity:line"
// for each material, joined by " ; ".
QString decrire(const BibliothequeMateriaux &b)
{
    // The number after "@" is the line of the material's "newmtl". A line of 0 means the statement
    // was not there: a material with only its name gives "m@1|1 1 1|:0|1:0", white and opaque.
    QStringList materiaux;
    for (const Materiau &m : b.materiaux)
        materiaux << QStringLiteral("%1@%2|%3 %4 %5|%6:%7|%8:%9")
                         .arg(m.nom)
                         .arg(m.ligne)
                         .arg(double(m.couleur[0]))
                         .arg(double(m.couleur[1]))
                         .arg(double(m.couleur[2]))
                         .arg(m.image)
                         .arg(m.ligneImage)
                         .arg(double(m.opacite))
                         .arg(m.ligneOpacite);
    return materiaux.join(QStringLiteral(" ; "));
}

// A mesh's materials and runs: "name@line, ..." then "face:material ...".
QString decrire(const MeshLu &lu)
{
    // A run is written as its first face and an index into the materials before the slash, -1 for
    // faces that come before any "usemtl". "a@8 / 0:-1 1:0" reads: face 0 has no material, faces
    // from 1 on have "a".
    QStringList noms, plages;
    for (const MateriauMesh &m : lu.materiaux)
        noms << QStringLiteral("%1@%2").arg(m.nom).arg(m.ligne);
    for (const PlageMateriau &p : lu.plagesMateriaux)
        plages << QStringLiteral("%1:%2").arg(p.premiereFace).arg(p.materiau);
    return noms.join(QStringLiteral(", ")) + QStringLiteral(" / ") + plages.join(QLatin1Char(' '));
}

// What an object could not use of its library: "genre file:line material".
QString decrire(const std::vector<DefautMateriau> &defauts)
{
    // Indexed by the fault's genre, so the order here must be that of the enumeration, and a genre
    // added there needs its word here.
    static const char *genres[] = {"illisible", "image", "inconnu", "opacite"};
    QStringList l;
    for (const DefautMateriau &d : defauts)
        l << QStringLiteral("%1 %2:%3 %4%5")
                 .arg(QLatin1String(genres[d.genre]), d.fichier)
                 .arg(d.ligne)
                 .arg(d.materiau, d.fichierAbsent ? QStringLiteral(" absent") : QString());
    return l.join(QStringLiteral(" ; "));
}

QString couleurDe(const QImage &image)
{
    // The first pixel speaks for the whole picture, so this suits pictures of one colour. The name
    // is in lower case, "#rrggbb", and the expected colours must be written that way to compare
    // equal.
    return image.isNull() ? QStringLiteral("null") : QColor(image.pixel(0, 0)).name();
}

} // namespace

// Qt Test calls each "_data" slot to fill a table, then the slot of the same name once for each
// row. The tests that load objects move the process to another current directory, since the files
// are named relative to it, and have to put it back for those that follow.
class TestMateriaux : public QObject
{
    Q_OBJECT

private slots:
    void statements_data();
    void statements();
    void usemtl_data();
    void usemtl();
    void exportes_data();
    void exportes();
    void pngInchange();
    void bibliothequeEnCoursDEcriture_data();
    void bibliothequeEnCoursDEcriture();
};

// ---------------------------------------------------------------------------
// The library's statements

void TestMateriaux::statements_data()
{
    // The library's directory relative to the world's root; picture names are resolved against it
    // and come out relative to the root.
    QTest::addColumn<QString>("dossier");
    QTest::addColumn<QByteArray>("texte");
    QTest::addColumn<QString>("attendu");

    QTest::newRow("couleur seule") << "." << QByteArray("newmtl rouge\nKd 1 0 0\n") << "rouge@1|1 0 0|:0|1:0";
    QTest::newRow("Kd d'un nombre : un gris") << "." << QByteArray("newmtl g\nKd 0.5\n") << "g@1|0.5 0.5 0.5|:0|1:0";
    QTest::newRow("Kd hors de 0..1 ramené") << "." << QByteArray("newmtl g\nKd 2 -1 0.25\n") << "g@1|1 0 0.25|:0|1:0";
    // One bad component spoils the whole colour: "1 nan 0" gives white, not 1 1 0. Each bad "Kd"
    // leaves the next material untouched.
    QTest::newRow("Kd illisible ou spectral : blanc") << "."
        << QByteArray("newmtl a\nKd spectral x.rfl\nnewmtl b\nKd 1 nan 0\nnewmtl c\nKd\n")
        << "a@1|1 1 1|:0|1:0 ; b@3|1 1 1|:0|1:0 ; c@5|1 1 1|:0|1:0";
    QTest::newRow("image relative au dossier de la bibliothèque") << "meshes"
        << QByteArray("newmtl m\nmap_Kd bois.png\n") << "m@1|1 1 1|meshes/bois.png:2|1:0";
    // The ".." is resolved in the text of the path: "meshes" and "../textures/bois.png" give
    // "textures/bois.png", with no file needed on disk.
    QTest::newRow("image dans un dossier voisin") << "meshes"
        << QByteArray("newmtl m\nmap_Kd ../textures/bois.png\n") << "m@1|1 1 1|textures/bois.png:2|1:0";
    QTest::newRow("bibliothèque à la racine du monde") << "."
        << QByteArray("newmtl m\nmap_Kd textures/bois.png\n") << "m@1|1 1 1|textures/bois.png:2|1:0";
    // Each option has its own count of arguments (three for this -s, two for -o and -mm, one for
    // the others); a wrong count would leave a number at the head of the picture's name.
    QTest::newRow("options avant le nom") << "."
        << QByteArray("newmtl m\nmap_Kd -s 1 2 1 -o 0.5 0 -bm 0.3 -clamp on -blendu off -mm 0 1 -texres 512 b.png\n")
        << "m@1|1 1 1|b.png:2|1:0";
    // The argument here is a word, so skipping only numbers after an option would take "sRGB" for
    // the start of the name.
    QTest::newRow("option -colorspace et son nom") << "."
        << QByteArray("newmtl m\nmap_Kd -colorspace sRGB -s 1 1 1 b.png\n") << "m@1|1 1 1|b.png:2|1:0";
    // -s may have fewer than three numbers: its arguments stop at the first word that is not one.
    QTest::newRow("option -s d'un seul nombre") << "." << QByteArray("newmtl m\nmap_Kd -s 2 b.png\n")
        << "m@1|1 1 1|b.png:2|1:0";
    // The other bound of the same rule: -s takes three numbers at most, so the fourth, 7, is the
    // picture.
    QTest::newRow("un nom qui est un nombre") << "." << QByteArray("newmtl m\nmap_Kd -s 1 1 1 7\n")
        << "m@1|1 1 1|7:2|1:0";
    // Once the options are passed, the name is all the rest of the line, spaces included; the same
    // goes for the name after "newmtl".
    QTest::newRow("noms avec espaces") << "."
        << QByteArray("newmtl 01 - Default\nmap_Kd -s 1 1 1 images/bois clair.png\n")
        << "01 - Default@1|1 1 1|images/bois clair.png:2|1:0";
    QTest::newRow("barres obliques inverses") << "." << QByteArray("newmtl m\nmap_Kd images\\bois.png\n")
        << "m@1|1 1 1|images/bois.png:2|1:0";
    QTest::newRow("image et couleur : les deux lues") << "."
        << QByteArray("newmtl m\nKd 0.8 0.8 0.8\nmap_Kd b.png\n") << "m@1|0.8 0.8 0.8|b.png:3|1:0";
    QTest::newRow("d") << "." << QByteArray("newmtl m\nd 0.25\n") << "m@1|1 1 1|:0|0.25:2";
    // Tr is the reverse of d: 1 - 0.25 gives an opacity of 0.75.
    QTest::newRow("Tr") << "." << QByteArray("newmtl m\nTr 0.25\n") << "m@1|1 1 1|:0|0.75:2";
    QTest::newRow("d -halo") << "." << QByteArray("newmtl m\nd -halo 0.5\n") << "m@1|1 1 1|:0|0.5:2";
    // Both statements say opaque; the line kept is that of the later one, 3.
    QTest::newRow("d 1 et Tr 0 : opaque") << "." << QByteArray("newmtl m\nd 1.000000\nTr 0.0000\n")
        << "m@1|1 1 1|:0|1:3";
    // None of these may pass for a colour, a picture or an opacity: "map_Bump" and "map_Ks" name
    // pictures too, but only "map_Kd" gives the material its own.
    QTest::newRow("instructions ignorées") << "."
        << QByteArray("newmtl m\nNs 250\nKa 1 1 1\nKs 0.5 0.5 0.5\nKe 0 0 0\nNi 1.45\nillum 2\n"
                      "map_Bump -bm 1 n.png\nbump n.png\nmap_Ks s.png\nPr 0.5\nPm 0\naniso 0\nnorm n.png\n")
        << "m@1|1 1 1|:0|1:0";
    QTest::newRow("CRLF et tabulations") << "."
        << QByteArray("newmtl m \r\n\tKd 0 1 0\r\n\tmap_Kd  b.png \r\n") << "m@1|0 1 0|b.png:3|1:0";
    QTest::newRow("commentaires et lignes vides") << "."
        << QByteArray("# Blender MTL File\n\n   # indenté\nnewmtl m\n#Kd 1 0 0\n\nKd 0 0 1\n")
        << "m@4|0 0 1|:0|1:0";
    // If the three bytes of the mark were left on the first line, it would not begin with "newmtl"
    // and the material would be lost with its colour.
    QTest::newRow("marque d'ordre des octets") << "." << QByteArray("\xEF\xBB\xBFnewmtl m\nKd 0 1 0\n")
        << "m@1|0 1 0|:0|1:0";
    QTest::newRow("avant le premier newmtl : ignoré") << "." << QByteArray("Kd 1 0 0\nmap_Kd x.png\nnewmtl m\n")
        << "m@3|1 1 1|:0|1:0";
    QTest::newRow("deux matériaux du même nom : le premier") << "."
        << QByteArray("newmtl m\nKd 1 0 0\nnewmtl m\nKd 0 1 0\nnewmtl n\n") << "m@1|1 0 0|:0|1:0 ; n@5|1 1 1|:0|1:0";
    QTest::newRow("map_Kd sans nom") << "." << QByteArray("newmtl m\nmap_Kd\nmap_Kd  \n")
        << "m@1|1 1 1|:0|1:0";
    // An empty library still counts as read, with no materials: being empty is not a failure to
    // read.
    QTest::newRow("vide") << "." << QByteArray() << "";
}

void TestMateriaux::statements()
{
    QFETCH(QString, dossier);
    QFETCH(QByteArray, texte);
    QFETCH(QString, attendu);
    const BibliothequeMateriaux b = analyserMateriaux(texte.constData(), std::size_t(texte.size()), dossier);
    QVERIFY(b.lue);
    QCOMPARE(decrire(b), attendu);
}

// ---------------------------------------------------------------------------
// The mesh's "usemtl" runs

void TestMateriaux::usemtl_data()
{
    QTest::addColumn<QByteArray>("texte");
    QTest::addColumn<QString>("attendu");

    const QByteArray v = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\n";
    QTest::newRow("aucun usemtl") << v + "f 1 2 3\nf 1 3 4\n" << " / ";
    QTest::newRow("usemtl avant toute face") << v + "usemtl a\nf 1 2 3\nf 1 3 4\n" << "a@7 / 0:0";
    QTest::newRow("faces avant le premier usemtl") << v + "f 1 2 3\nusemtl a\nf 1 3 4\n" << "a@8 / 0:-1 1:0";
    // Coming back to "a" opens a third run but no third material: the run points to index 0 again,
    // and "a" keeps the line where it was first named.
    QTest::newRow("un matériau repris") << v + "usemtl a\nf 1 2 3\nusemtl b\nf 1 3 4\nusemtl a\nf 2 3 4\n"
                                        << "a@7, b@9 / 0:0 1:1 2:0";
    // Both runs would start at face 0; the first has no face and gives way to the second, though
    // its material stays listed.
    QTest::newRow("deux usemtl de suite : le second") << v + "usemtl a\nusemtl b\nf 1 2 3\n" << "a@7, b@8 / 0:1";
    QTest::newRow("usemtl répété") << v + "usemtl a\nf 1 2 3\nusemtl a\nf 1 3 4\n" << "a@7 / 0:0";
    // The last run starts at 1 in a mesh of one face, so it is empty. Code that walks the runs
    // must accept a start equal to the number of faces.
    QTest::newRow("usemtl sans face après") << v + "usemtl a\nf 1 2 3\nusemtl b\n" << "a@7, b@9 / 0:0 1:1";
    // Runs count the faces made, not the "f" lines: six corners give faces 0 and 1, so "b" starts
    // at 2.
    QTest::newRow("face de six coins : deux faces")
        << v + "usemtl a\nf 1 2 3 4 5 6\nusemtl b\nf 1 2 3\n" << "a@7, b@9 / 0:0 2:1";
    QTest::newRow("nom avec espaces, CRLF, tabulation")
        << QByteArray(v).replace("\n", "\r\n") + "usemtl\t01 - Default \r\nf 1 2 3\r\n" << "01 - Default@7 / 0:0";
    QTest::newRow("usemtl collé n'en est pas un") << v + "usemtla\nf 1 2 3\n" << " / ";
    // With nothing after the word, not even a blank, the line is no statement and opens no run;
    // the next row has the blank, and gets a material with an empty name.
    QTest::newRow("usemtl sans nom") << v + "f 1 2 3\nusemtl\nf 1 2 3\n" << " / ";
    QTest::newRow("usemtl vide") << v + "f 1 2 3\nusemtl \nf 1 2 3\n" << "@8 / 0:-1 1:0";
}

void TestMateriaux::usemtl()
{
    QFETCH(QByteArray, texte);
    QFETCH(QString, attendu);
    // The same runs whatever the parts the file is read in.
    for (int parties : {1, 3}) {
        // Cut in three, a run may begin in one part and go on in the next, and each part starts
        // its faces and lines from somewhere inside the file. Joined, they must give the numbers
        // of a single pass.
        const MeshLu lu = analyserMeshEnParties(texte.constData(), std::size_t(texte.size()), false, parties);
        QCOMPARE(lu.resultat, MeshLu::Ok);
        QCOMPARE(decrire(lu), attendu);
    }
}

// ---------------------------------------------------------------------------
// Objects whose texture is a library

void TestMateriaux::exportes_data()
{
    QTest::addColumn<QString>("dossier");
    QTest::addColumn<QString>("mesh");
    QTest::addColumn<QString>("bibliotheque");
    // The colour of each material's picture, in the library's order (the
    // JPEG's solid #30a040 decodes one step off).
    QTest::addColumn<QStringList>("couleurs");
    // For each material of the mesh, the picture its faces take (0: white).
    QTest::addColumn<QVector<int>>("images");
    QTest::addColumn<QString>("defauts");
    QTest::addColumn<QStringList>("journal");

    // The mesh names its materials in another order than the library, hence 0, 2, 1: the mesh's
    // second material takes the library's third picture. The opacity is reported as a fault but
    // takes nothing from the picture.
    QTest::newRow("Blender") << "blender" << "maison.obj" << "maison.mtl"
        << QStringList{"#d04020", "#1a1ab3", "#99cce6"} << QVector<int>{0, 2, 1} << "opacite maison.mtl:32 Vitre"
        << QStringList{"+ Opacité ignorée, faces opaques : matériau \"Vitre\" de \"maison.mtl\" ",
                       "+ Chargement texture objet  \"objet\"  : OK "};
    QTest::newRow("3ds Max : CRLF, tabulations, espaces, JPEG") << "max" << "boite.obj" << "boite.mtl"
        << QStringList{"#31a041", "#ff0000"} << QVector<int>{0, 1} << ""
        << QStringList{"+ Chargement texture objet  \"objet\"  : OK "};
    // Two ways to be white: "Absent" is not in the library and falls back on the common white
    // (-1), while "SansImage" is there and has a white picture of its own at index 0.
    QTest::newRow("matériau inconnu, image absente") << "cassee" << "objet.obj" << "objet.mtl"
        << QStringList{"#ffffff", "#2040c0"} << QVector<int>{-1, 0, 1}
        << "image images/introuvable.png:3 SansImage absent ; inconnu objet.obj:12 Absent"
        << QStringList{"----->ERREUR 02 ; Chargement texture  \"objet\" \"images/introuvable.png\" du matériau "
                       "\"SansImage\"  = FAILED ",
                       "----->ERREUR 02 ; Matériau inconnu  \"Absent\" de \"objet.obj\" absent de \"objet.mtl\"  "
                       "= FAILED ",
                       "+ Chargement texture objet  \"objet\"  : OK "};
    // No line can be blamed, hence 0, and no material, hence the two spaces before "absent". The
    // directory in the next row does exist, so its fault lacks that word.
    QTest::newRow("bibliothèque absente") << "cassee" << "objet.obj" << "introuvable.mtl" << QStringList{}
        << QVector<int>{-1, -1, -1} << "illisible introuvable.mtl:0  absent"
        << QStringList{"----->ERREUR 02 ; Chargement matériaux  \"objet\" \"introuvable.mtl\"  = FAILED "};
    QTest::newRow("bibliothèque qui est un dossier") << "blender" << "maison.obj" << "dossier.mtl"
        << QStringList{} << QVector<int>{-1, -1, -1} << "illisible dossier.mtl:0 "
        << QStringList{"----->ERREUR 02 ; Chargement matériaux  \"objet\" \"dossier.mtl\"  = FAILED "};
}

void TestMateriaux::exportes()
{
    QFETCH(QString, dossier);
    QFETCH(QString, mesh);
    QFETCH(QString, bibliotheque);
    QFETCH(QStringList, couleurs);
    QFETCH(QVector<int>, images);
    QFETCH(QString, defauts);
    QFETCH(QStringList, journal);

    const QString ancien = QDir::currentPath();
    QVERIFY(QDir::setCurrent(outils::fixture(QStringLiteral("materiaux/") + dossier)));
    FicheObjet fiche;
    fiche.nomObjet = QStringLiteral("objet");
    fiche.fichierMesh = mesh;
    fiche.fichierTexture = bibliotheque;
    fiche.isTextureUVmap = true;
    Objet objet(fiche);
    CaptureJournal capture;
    chargerFichiers(objet);
    const QStringList lignes = capture.lignes();
    // Put back before the first check: a failed QVERIFY or QCOMPARE returns from the function at
    // once and would leave the following tests in the fixture's directory.
    QDir::setCurrent(ancien);

    // Drawn whatever failed: the faces of what could not be used are white.
    QVERIFY(objet.getMeshCharge());
    QVERIFY(objet.getTextureChargee());
    QVERIFY(objet.getParMateriaux());
    // Image 0 is the white one shared by faces without a usable material; the library's pictures
    // follow from 1.
    QCOMPARE(couleurDe(objet.getImageGL(0)), QStringLiteral("#ffffff"));
    QStringList teintes;
    for (const QImage &image : objet.getMateriaux()->images)
        teintes << couleurDe(image);
    QCOMPARE(teintes, couleurs);
    QCOMPARE(objet.getNbImagesGL(), 1 + couleurs.size());
    // The shift by one turns -1 into the common white, 0, and the library's picture 2 into image
    // 3.
    for (int m = 0; m < images.size(); ++m)
        QCOMPARE(objet.imageDuMateriau(m), images[m] + 1);
    QCOMPARE(objet.imageDuMateriau(-1), 0);
    QCOMPARE(decrire(objet.getMateriaux()->defauts), defauts);
    // One line for each fault, then the texture's; the mesh's line aside.
    QStringList lues;
    for (const QString &ligne : lignes)
        if (!ligne.startsWith(QLatin1String("+ Chargement fichier")))
            lues << ligne;
    QCOMPARE(lues, journal);
}

// A picture named as the texture is read as before, whatever "usemtl" lines
// the mesh holds: no library, one picture, and the PNG format required.
void TestMateriaux::pngInchange()
{
    const QString ancien = QDir::currentPath();
    QVERIFY(QDir::setCurrent(outils::fixture(QStringLiteral("materiaux/"))));
    FicheObjet fiche;
    fiche.nomObjet = QStringLiteral("objet");
    fiche.fichierMesh = QStringLiteral("blender/maison.obj");
    fiche.isTextureUVmap = true;
    fiche.fichierTexture = QStringLiteral("blender/textures/mur.png");
    Objet png(fiche);
    chargerFichiers(png);
    fiche.fichierTexture = QStringLiteral("max/images/bois clair.jpg");
    Objet jpeg(fiche);
    chargerFichiers(jpeg);
    QDir::setCurrent(ancien);

    QVERIFY(png.getTextureChargee());
    QVERIFY(!png.getParMateriaux());
    QCOMPARE(png.getNbImagesGL(), 1);
    QCOMPARE(couleurDe(png.getImageTexture()), QStringLiteral("#d04020"));
    // Without a library there is no white image in front, so the material's faces take image 0,
    // the picture itself.
    QCOMPARE(png.imageDuMateriau(0), 0);
    // The runs come from the mesh alone and are kept even when the texture makes no use of them.
    QCOMPARE(png.getPlagesMateriaux().size(), std::size_t(3));
    QVERIFY(!jpeg.getTextureChargee());
}

void TestMateriaux::bibliothequeEnCoursDEcriture_data()
{
    QTest::addColumn<QByteArray>("bibliotheque");
    // Added to the present time, so a date in the past is negative: -10000 is ten seconds ago.
    QTest::addColumn<qint64>("ageMs");          // how long ago the library was written
    QTest::addColumn<bool>("peutEtreInachevee");

    const QByteArray complete = "newmtl peint\nmap_Kd rouge.png\n";
    // Just as fresh as the cut ones, but it leaves no face white, so there is nothing to suspect.
    QTest::newRow("complète, écrite à l'instant") << complete << qint64(0) << false;
    // The cut leaves a well-formed material named "pei"; what gives it away is that the mesh asks
    // for "peint" and does not find it.
    QTest::newRow("coupée dans le nom du matériau, à l'instant") << QByteArray("newmtl pei") << qint64(0) << true;
    QTest::newRow("coupée dans le nom de l'image, à l'instant") << QByteArray("newmtl peint\nmap_Kd rou")
                                                                << qint64(0) << true;
    QTest::newRow("vidée, à l'instant") << QByteArray() << qint64(0) << true;
    QTest::newRow("coupée, écrite il y a 10 s") << QByteArray("newmtl pei") << qint64(-10000) << false;
}

// A library written too recently to be known finished, that leaves faces
// white, may be a library caught in the middle of a save: the object says
// so, and a reload is then put off as for a mesh refused in that margin.
// Once the library is old enough, what it gives is taken, white faces and
// all.
void TestMateriaux::bibliothequeEnCoursDEcriture()
{
    QFETCH(QByteArray, bibliotheque);
    QFETCH(qint64, ageMs);
    QFETCH(bool, peutEtreInachevee);
    QTemporaryDir dossier;
    const QString ancien = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dossier.path()));
    // Declared after the temporary directory, so it runs before that directory is removed, and
    // also when a check fails midway.
    const auto revenir = qScopeGuard([&] { QDir::setCurrent(ancien); });
    const QDateTime ilYaLongtemps = QDateTime::currentDateTime().addSecs(-60);
    // ReadWrite opens the file without emptying it, and the date is set after the content is
    // written, since writing would move it again.
    const auto dater = [](const QString &chemin, const QDateTime &date) {
        QFile f(chemin);
        return f.open(QIODevice::ReadWrite) && f.setFileTime(date, QFileDevice::FileModificationTime);
    };
    outils::ecrire(QStringLiteral("m.obj"), "v 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl peint\nf 1 2 3\n");
    // The mesh and the picture are dated a minute back, so that the library alone can be too
    // recent.
    QVERIFY(dater(QStringLiteral("m.obj"), ilYaLongtemps));
    QImage rouge(4, 4, QImage::Format_RGB32);
    rouge.fill(Qt::red);
    QVERIFY(rouge.save(QStringLiteral("rouge.png")));
    QVERIFY(dater(QStringLiteral("rouge.png"), ilYaLongtemps));
    outils::ecrire(QStringLiteral("m.mtl"), bibliotheque);
    QVERIFY(dater(QStringLiteral("m.mtl"), QDateTime::currentDateTime().addMSecs(ageMs)));

    FicheObjet fiche;
    fiche.nomObjet = QStringLiteral("objet");
    fiche.fichierMesh = QStringLiteral("m.obj");
    fiche.fichierTexture = QStringLiteral("m.mtl");
    Objet objet(fiche);
    CaptureJournal capture;
    chargerFichiers(objet);

    QVERIFY(objet.getMeshCharge());
    QCOMPARE(objet.fichierPeutEtreInacheve(), peutEtreInachevee ? QStringLiteral("m.mtl") : QString());
}

// No GUI application is needed: QImage and QColor work without one, so the test runs without a
// display.
QTEST_GUILESS_MAIN(TestMateriaux)
#include "test_materiaux.moc"
