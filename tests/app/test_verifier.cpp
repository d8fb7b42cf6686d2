// vorlane --verifier on small fixture worlds, run as a world maker runs it:
// the real program, no display, the summary on the standard output and the
// loaders' log on the standard error stream.
//
// The fixture worlds live in tests/fixtures/mondes. "propre" is a complete,
// clean world; every other one holds only the files it changes, laid over a
// copy of "propre".
#include "outils.h"
#include "programme.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// The program built with the tests.
const QString vorlane = QStringLiteral(VORLANE_EXECUTABLE);

// An empty name gives the folder that holds all the fixture worlds, which mondePropre_data uses as
// the current directory for its relative path.
QString fixtureMonde(const QString &nom)
{
    return outils::fixture(QStringLiteral("mondes/") + nom);
}

// Copies the files of a tree and creates the folders they need, so an empty folder of the source
// does not appear in the copy. Files already in the target with other names stay, which is what
// lets one world be laid over another.
void copierDossier(const QString &source, const QString &cible)
{
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString fichier = it.next();
        // The path below the source is kept: source/meshes/caisse.obj goes to
        // cible/meshes/caisse.obj.
        const QString copie = cible + QLatin1Char('/') + QDir(source).relativeFilePath(fichier);
        QDir().mkpath(QFileInfo(copie).absolutePath());
        // QFile::copy refuses to write over an existing file. Without this removal, a fixture laid
        // over "propre" would keep the files of "propre" wherever both have one.
        QFile::remove(copie);
        QFile::copy(fichier, copie);
    }
}

// The clean world with the named fixture laid over it, less the files of
// 'retirer'.
struct MondeDuTest
{
    // The folder and its content are deleted with this object, so it has to outlive the program's
    // run and every check that looks at the folder.
    QTemporaryDir dossier;
    // The order matters: "propre" first, then the fixture, which replaces files of the same path,
    // and the removals last, so that a file from either of them can be taken away.
    explicit MondeDuTest(const QString &nom, const QStringList &retirer = QStringList())
    {
        copierDossier(fixtureMonde(QStringLiteral("propre")), dossier.path());
        // For an empty name fixtureMonde would return the parent folder, and all the fixture
        // worlds would be copied into this one.
        if (!nom.isEmpty())
            copierDossier(fixtureMonde(nom), dossier.path());
        for (const QString &f : retirer)
            QFile::remove(dossier.path() + QLatin1Char('/') + f);
    }
    QString chemin() const { return dossier.path(); }
};

// The folder as the summary names it: its real path, or the path as given
// when there is no such folder.
QString nomAffiche(const QString &dossier)
{
    const QFileInfo info(dossier);
    // canonicalFilePath resolves links, for instance when the temporary folder is reached through
    // one, but returns an empty string for a path that does not exist. The absolute path covers
    // that case.
    return QDir::toNativeSeparators(info.exists() ? info.canonicalFilePath() : info.absoluteFilePath());
}

// The order of the lines is kept, so callers can compare the result with a whole list and catch a
// missing, an extra or a misplaced line at once.
QStringList lignesCommencantPar(const QStringList &lignes, const QString &debut)
{
    QStringList r;
    for (const QString &l : lignes)
        if (l.startsWith(debut))
            r << l;
    return r;
}

// What a file of a world is replaced with: a pipe no one writes to, a link
// to /dev/zero (a device that never ends), the file made 2 GiB and a byte
// long (a sparse file: nothing is written), a PNG of 20000 x 20000 pixels
// (one colour, 1 bit a pixel: a few kilobytes on disk).
bool remplacer(const QString &chemin, const QString &genre)
{
    // mkfifo is a system call and takes bytes, so the name is put in the encoding Qt uses for file
    // names.
    const QByteArray nom = QFile::encodeName(chemin);
    // This case comes before the removal below because it enlarges the file already there. The
    // size is 2147483649 bytes; the shift is done on a qint64, as 1 << 31 does not fit in an int
    // of 32 bits.
    if (genre == QLatin1String("creux"))
        return QFile::resize(chemin, (qint64(1) << 31) + 1);
    // Neither mkfifo nor QFile::link replaces an existing file, so the name has to be free first.
    QFile::remove(chemin);
    if (genre == QLatin1String("tube"))
        return ::mkfifo(nom.constData(), 0600) == 0;
    if (genre == QLatin1String("zero"))
        return QFile::link(QStringLiteral("/dev/zero"), chemin);
    // Any other genre ends here, "geante" included, so a misspelt one would silently produce the
    // picture. At one bit a pixel it takes about 50 MB in this process, where four bytes a pixel
    // would take 1.6 GB.
    QImage geante(20000, 20000, QImage::Format_Mono);
    // QImage does not initialise its pixels. Filling them makes the picture a single colour, and
    // so a small PNG.
    geante.fill(0);
    return geante.save(chemin, "PNG");
}

// The largest resident memory of the programs this test has run and seen
// end, in kB.
long memoireMaxDesProgrammes()
{
    struct rusage usage;
    // RUSAGE_CHILDREN covers the children that have ended and been waited for, and ru_maxrss is
    // the largest among them, not a sum. The figure therefore never goes down from one run to the
    // next. Failure gives -1, which the caller's test for a positive value rejects.
    return getrusage(RUSAGE_CHILDREN, &usage) == 0 ? usage.ru_maxrss : -1;
}

// The reason given for pipes and devices alike. It is inserted in the expected summary lines, and
// in the log line expected for a refused map.
const QString pasOrdinaire = QString::fromUtf8("pas un fichier ordinaire (tube, périphérique ou socket)");

} // namespace

// Every slot runs the real program with --verifier and reads its two streams. The exit code is the
// main verdict: 0 when nothing is refused, warnings or not, 2 when the world cannot be played, 3
// when something was refused. Most slots work on a temporary copy of a fixture, so the fixtures
// themselves are not modified.
class TestVerifier : public QObject
{
    Q_OBJECT

private slots:
    void mondePropre_data();
    void mondePropre();
    void objetsRefuses();
    void materiaux();
    void meshRefuse_data();
    void meshRefuse();
    void mondeInjouable_data();
    void mondeInjouable();
    void avertissements_data();
    void avertissements();
    void valeurTropLongue();
    void fichierRefuse_data();
    void fichierRefuse();
    void imageHorsDuMonde_data();
    void imageHorsDuMonde();
    void cinqMilleObjets();
};

// The same world is named in three ways, by an absolute path, by a relative one placed before the
// option, and by the current directory alone. The summary must come out identical.
void TestVerifier::mondePropre_data()
{
    QTest::addColumn<QString>("dossierCourant");
    QTest::addColumn<QStringList>("arguments");
    const QString propre = fixtureMonde(QStringLiteral("propre"));
    QTest::newRow("dossier en argument, ailleurs") << QDir::tempPath()
                                                  << QStringList{QStringLiteral("--verifier"), propre};
    QTest::newRow("dossier relatif") << fixtureMonde(QString())
                                     << QStringList{QStringLiteral("propre"), QStringLiteral("--verifier")};
    QTest::newRow("dossier courant") << propre << QStringList{QStringLiteral("--verifier")};
}

void TestVerifier::mondePropre()
{
    QFETCH(QString, dossierCourant);
    QFETCH(QStringList, arguments);
    const Execution p = sansAffichage(vorlane, arguments, dossierCourant);
    // The log is passed as the message, so a run that did not end shows how far it went.
    QVERIFY2(p.fini, p.erreurs.constData());
    QCOMPARE(p.code, 0);

    // The whole summary is compared, so a line added to it or moved must be changed here too. The
    // 18 faces are six for each of the two objects and six for the player. The folder appears by
    // its real path, even when it was given as a relative one.
    const QString attendu =
        QStringLiteral("Monde : ") + nomAffiche(fixtureMonde(QStringLiteral("propre"))) + QStringLiteral("\n") +
        QString::fromUtf8("Carte : \"listeObjetsMap.txt\", terrain 10 x 10 (le joueur va de 0 à 40 en x et de 0 à 40 en y)\n"
                          "Objets lus : 2\n"
                          "Objets refusés : 0\n"
                          "Faces : 18\n"
                          "Joueur : position (10, 10, 0), cible de la caméra (12, 11, 5)\n"
                          "Résultat : rien de refusé, 0 avertissement (statut 0)\n");
    QCOMPARE(QString::fromUtf8(p.sortie), attendu);

    // The log: the lines the program writes while it reads the world.
    const QStringList journal = p.lignesErreurs();
    // Only the presence of these lines is required: the log may hold others, in any order. The
    // space that ends each of them is part of the line and must be kept.
    for (const char *ligne : {"+ Chargement fichier \"meshes/projectile.obj\"  : OK ",
                              "+ Chargement texture objet  \"projectile\"  : OK ",
                              "+ Chargement fichier \"meshes/caisse.obj\"  : OK ",
                              "+ Chargement texture objet  \"caisse\"  : OK ",
                              "+ Chargement fichier \"meshes/joueur.obj\"  : OK ",
                              "+ Chargement texture objet  \"Personnage\"  : OK "})
        QVERIFY2(journal.contains(QString::fromUtf8(ligne)), ligne);
    // The search is case-sensitive and would not find a line written "Erreur 01".
    QVERIFY2(!p.erreurs.contains("ERREUR"), p.erreurs.constData());
}

void TestVerifier::objetsRefuses()
{
    MondeDuTest monde(QStringLiteral("refus"));
    const Execution p = sansAffichage(vorlane, {QStringLiteral("--verifier"), monde.chemin()});
    QVERIFY(p.fini);
    QCOMPARE(p.code, 3);

    const QStringList sortie = p.lignesSortie();
    // Six objects are read and five of them refused, yet six refusals are expected below: the last
    // is a block that never became an object, so neither count includes it.
    QVERIFY(sortie.contains(QStringLiteral("Objets lus : 6")));
    QVERIFY(sortie.contains(QString::fromUtf8("Objets refusés : 5")));
    const QStringList refus = lignesCommencantPar(sortie, QString::fromUtf8("Refusé : "));
    // One text split at its line ends, in the order the summary prints the refusals: first those
    // tied to an object, then the block that builds none.
    const QStringList attendus = QString::fromUtf8(
        "Refusé : objet \"sans mesh\", mesh \"meshes/absent.obj\" non chargé (ERREUR 03 : fichier introuvable)\n"
        "Refusé : objet \"mesh vide\", mesh \"meshes/vide.obj\" non chargé (ERREUR 04 : format incorrect : "
        "ni face (ligne f) ni sommet (ligne v))\n"
        "Refusé : objet \"mesh sans vt\", mesh \"meshes/sans_vt.obj\" non chargé (ERREUR 05 : pas de "
        "coordonnées de texture (vt) pour l'UV map)\n"
        "Refusé : objet \"sans texture\", texture \"textures/absente.png\" non chargée (ERREUR 02 : fichier introuvable)\n"
        "Refusé : objet \"texture en texte\", texture \"textures/pas_une_image.png\" non chargée (ERREUR 02 : "
        "pas une image PNG lisible)\n"
        "Refusé : un bloc d'objet de la carte ne construit aucun objet (Erreur 01 : nombre parametre incorrect)")
                                      .split(QLatin1Char('\n'));
    QCOMPARE(refus, attendus);
    // The output ends with a line end, so the list of lines ends with an empty string and the
    // result is the one before it. The other tests read the result line the same way.
    QCOMPARE(sortie.at(sortie.size() - 2), QString::fromUtf8("Résultat : 6 refus, 0 avertissement (statut 3)"));

    // Each refusal is also the loader's own line in the log.
    const QStringList journal = p.lignesErreurs();
    QCOMPARE(lignesCommencantPar(journal, QStringLiteral("----->ERREUR 03 ; ")).size(), 1);
    QCOMPARE(lignesCommencantPar(journal, QStringLiteral("----->ERREUR 04 ; ")).size(), 1);
    QCOMPARE(lignesCommencantPar(journal, QStringLiteral("----->ERREUR 05 ; ")).size(), 1);
    // Two lines share this code, one for the missing texture and one for the file that is not a
    // picture.
    QCOMPARE(lignesCommencantPar(journal, QStringLiteral("----->ERREUR 02 ; ")).size(), 2);
    // The case tells this line from the others: it is the map's message about a block, written
    // "Erreur" and without the arrow.
    QCOMPARE(lignesCommencantPar(journal, QStringLiteral("Erreur 01 : ")).size(), 1);
}

// Objects textured by material libraries: what they cannot use is refused
// with its file and line (they are drawn all the same, so no object is
// refused), a transparent material is a warning, and the materials of the
// libraries used are counted.
void TestVerifier::materiaux()
{
    MondeDuTest monde(QStringLiteral("materiaux"));
    const Execution p = sansAffichage(vorlane, {QStringLiteral("--verifier"), monde.chemin()});
    QVERIFY(p.fini);
    // Status 3 is reached here with no object refused: one refused picture, material or library is
    // enough.
    QCOMPARE(p.code, 3);

    const QStringList sortie = p.lignesSortie();
    QVERIFY(sortie.contains(QStringLiteral("Objets lus : 5")));
    QVERIFY(sortie.contains(QString::fromUtf8("Objets refusés : 0")));
    QVERIFY(sortie.contains(QString::fromUtf8("Matériaux : 5")));
    const QStringList refus = lignesCommencantPar(sortie, QString::fromUtf8("Refusé : "));
    // The line number refers to the file where the name is written. A picture that cannot be found
    // is located in the library, a material that does not exist in the mesh that asks for it, and
    // a library that is missing altogether has no line to give.
    const QStringList attendus = QString::fromUtf8(
        "Refusé : objet \"cassee\", ligne 3 de \"materiaux/objet.mtl\" : image "
        "\"materiaux/images/introuvable.png\" du matériau \"SansImage\" non chargée (ERREUR 02 : fichier "
        "introuvable) : ses faces sont blanches\n"
        "Refusé : objet \"cassee\", ligne 12 de \"meshes/objet.obj\" : matériau \"Absent\" absent de "
        "\"materiaux/objet.mtl\" (ERREUR 02) : ses faces sont blanches\n"
        "Refusé : objet \"sans bibliotheque\", matériaux \"materiaux/absente.mtl\" non chargés (ERREUR 02 : "
        "fichier introuvable) : ses faces sont blanches")
                                      .split(QLatin1Char('\n'));
    QCOMPARE(refus, attendus);
    // The whole list is compared, so the transparent material must be reported once and the other
    // materials must raise no warning.
    QCOMPARE(lignesCommencantPar(sortie, QStringLiteral("Avertissement : ")),
             QStringList{QString::fromUtf8("Avertissement : le matériau \"Vitre\" (ligne 32 de "
                                           "\"materiaux/maison.mtl\", texture de l'objet \"maison\") est "
                                           "transparent : l'opacité est ignorée, ses faces sont dessinées opaques")});
    QCOMPARE(sortie.at(sortie.size() - 2), QString::fromUtf8("Résultat : 3 refus, 1 avertissement (statut 3)"));

    // Each refusal is also one of the loader's ERREUR 02 lines.
    QCOMPARE(lignesCommencantPar(p.lignesErreurs(), QStringLiteral("----->ERREUR 02 ; ")).size(), 3);
}

void TestVerifier::meshRefuse_data()
{
    QTest::addColumn<QString>("fixture");  // laid over the clean world
    QTest::addColumn<QString>("ligne");    // the refusal: the mesh's line at fault and why
    // Indexes in a mesh file start at 1, so with eight vertices read above the face the valid ones
    // are 1 to 8, and 9 is the first beyond them. The message also names the corner of the face,
    // here the fourth.
    QTest::newRow("reference hors de sa liste")
        << QStringLiteral("mesh_reference_fausse")
        << QString::fromUtf8("Refusé : objet \"caisse\", mesh \"meshes/caisse.obj\" non chargé (ERREUR 04 : "
                             "format incorrect, ligne 24 : coin 4 : indice de sommet 9 hors de la liste "
                             "(8 sommets lus au-dessus de cette ligne))");
}

void TestVerifier::meshRefuse()
{
    QFETCH(QString, fixture);
    QFETCH(QString, ligne);
    MondeDuTest monde(fixture);
    const Execution p = sansAffichage(vorlane, {QStringLiteral("--verifier"), monde.chemin()});
    QVERIFY(p.fini);
    QCOMPARE(p.code, 3);
    // The list holds a single line: a mesh that is refused must not bring a second refusal for the
    // same object.
    QCOMPARE(lignesCommencantPar(p.lignesSortie(), QString::fromUtf8("Refusé : ")), QStringList(ligne));
    // The log line stays the loader's own.
    QCOMPARE(lignesCommencantPar(p.lignesErreurs(), QStringLiteral("----->ERREUR 04 ; ")),
             QStringList(QStringLiteral("----->ERREUR 04 ; Format incorrect du fichier mesh (pas assez de vectrices "
                                        "ou de faces)  \"meshes/caisse.obj\"  : FAILED ")));
}

// Three ways for a world to be unplayable: a map without a player, no map at all, and no folder.
// The last one appends a name that does not exist to the path of a valid copy.
void TestVerifier::mondeInjouable_data()
{
    QTest::addColumn<QString>("fixture");      // laid over the clean world
    QTest::addColumn<QStringList>("retirer");
    QTest::addColumn<QString>("sousDossier");  // the folder given, under the world's
    QTest::addColumn<QString>("ligne");        // the line that says why
    QTest::newRow("aucun joueur") << QStringLiteral("sans_joueur") << QStringList() << QString()
                                  << QString::fromUtf8("Joueur : absent, la carte n'a aucune ligne « !FinJoueur »");
    QTest::newRow("pas de carte") << QString() << QStringList{QStringLiteral("listeObjetsMap.txt")} << QString()
                                  << QStringLiteral("Carte : \"listeObjetsMap.txt\" introuvable ou illisible dans ce dossier");
    QTest::newRow("dossier introuvable") << QString() << QStringList() << QStringLiteral("/nulle_part")
                                         << QStringLiteral("Dossier introuvable, ou qui n'est pas un dossier");
}

void TestVerifier::mondeInjouable()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, retirer);
    QFETCH(QString, sousDossier);
    QFETCH(QString, ligne);
    MondeDuTest monde(fixture, retirer);
    // sousDossier starts with its own slash and is joined as it is. When empty, it leaves the
    // world's folder.
    const QString dossier = monde.chemin() + sousDossier;
    const Execution p = sansAffichage(vorlane, {QStringLiteral("--verifier"), dossier});
    QVERIFY(p.fini);
    // Status 2 takes the place of 3 here: the check could not find a world to play, whatever else
    // it may have to say.
    QCOMPARE(p.code, 2);
    const QStringList sortie = p.lignesSortie();
    QVERIFY2(sortie.contains(ligne), p.sortie.constData());
    // The folder is named first even when it does not exist, in which case nomAffiche falls back
    // on the absolute path.
    QCOMPARE(sortie.first(), QStringLiteral("Monde : ") + nomAffiche(dossier));
    QCOMPARE(sortie.at(sortie.size() - 2), QString::fromUtf8("Résultat : monde injouable (statut 2)"));
}

// Each world is built to raise exactly one warning, since the test compares the full list. A
// change to "propre" that raises a warning of its own would break all of these rows.
void TestVerifier::avertissements_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("retirer");
    QTest::addColumn<QString>("avertissement");
    const QString debut = QStringLiteral("Avertissement : ");
    QTest::newRow("joueur dans une boite")
        << QStringLiteral("joueur_dans_une_boite") << QStringList()
        << debut + QString::fromUtf8("le joueur démarre dans la boîte de collision de l'objet \"caisse\" "
                                     "(de (11, 11, 0) à (14, 14, 3)) : il ne peut ni avancer ni aller de "
                                     "côté, seule la marche arrière n'est pas bloquée");
    // Leaving the zone on one axis is enough: the box spans x from 38 to 42, past the limit of 40,
    // while y from 5 to 6 is well inside.
    QTest::newRow("objet hors de la zone")
        << QStringLiteral("hors_zone") << QStringList()
        << debut + QString::fromUtf8("l'objet \"mur\" sort de la zone où le joueur peut aller (x de 0 à 40, "
                                     "y de 0 à 40) : sa boîte va de (38, 5, 0) à (42, 6, 3)");
    // The eye is the player's position plus (1, 1, 6), so a player at (10, 10, 0) has it at (11,
    // 11, 6), exactly the camera's target. No direction can be drawn between two equal points.
    QTest::newRow("cible sur l'oeil")
        << QStringLiteral("cible_sur_oeil") << QStringList()
        << debut + QString::fromUtf8("la cible de la caméra (11, 11, 6) est le point de l'œil du joueur (sa "
                                     "position + (1, 1, 6)) : la vue part à la verticale, et le joueur ne "
                                     "peut ni avancer ni aller de côté avant de tourner la vue à la souris");
    // One null dimension is enough, here the height, with the two others at 3.
    QTest::newRow("boite plate")
        << QStringLiteral("boite_plate") << QStringList()
        << debut + QString::fromUtf8("la boîte de collision de l'objet \"plaque\" a une taille nulle ou "
                                     "négative (3, 3, 0) : ce n'est pas une boîte, la collision n'y suit "
                                     "pas l'objet");
    // 32 is a power of two and 48 is not: one such side is enough for the warning.
    QTest::newRow("texture de 48 x 32")
        << QStringLiteral("texture_48x32") << QStringList()
        << debut + QString::fromUtf8("l'image \"textures/bandeau.png\" (48 x 32, texture de l'objet "
                                     "\"bandeau\") n'a pas des côtés en puissances de deux : OpenGL la "
                                     "recevra mise à l'échelle");
    // The same rule applied to a picture of the view, which belongs to no object, so the text
    // names its use instead.
    QTest::newRow("image de la vue de 100 x 64")
        << QStringLiteral("image_vue_100x64") << QStringList()
        << debut + QString::fromUtf8("l'image \"pics/floor.png\" (100 x 64, image de la vue) n'a pas des "
                                     "côtés en puissances de deux : OpenGL la recevra mise à l'échelle");
    // No fixture is needed, only a file taken away. A missing sound leaves the world playable and
    // gives a warning, unlike the missing map of mondeInjouable_data.
    QTest::newRow("son du tir absent")
        << QString() << QStringList{QStringLiteral("sounds/light_torpedo_low.wav")}
        << debut + QString::fromUtf8("le son du tir \"sounds/light_torpedo_low.wav\" est introuvable ou "
                                     "illisible : les tirs seront muets");
}

void TestVerifier::avertissements()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, retirer);
    QFETCH(QString, avertissement);
    MondeDuTest monde(fixture, retirer);
    const Execution p = sansAffichage(vorlane, {QStringLiteral("--verifier"), monde.chemin()});
    QVERIFY(p.fini);
    // A warning refuses nothing.
    QCOMPARE(p.code, 0);
    const QStringList sortie = p.lignesSortie();
    QCOMPARE(lignesCommencantPar(sortie, QStringLiteral("Avertissement : ")), QStringList(avertissement));
    // The singular "1 avertissement" is part of the text compared, as is the status 0 that goes
    // with it.
    QCOMPARE(sortie.at(sortie.size() - 2), QString::fromUtf8("Résultat : rien de refusé, 1 avertissement (statut 0)"));
}

void TestVerifier::valeurTropLongue()
{
    // The player's posX of the clean world made longer than the longest
    // value the map loader reads (16 MiB): spaces, then its 10. Only the
    // spaces are read, so the player starts at x = 0 instead of 10. Made here
    // rather than kept as a fixture of that size.
    const int longueurValeurMax = 1 << 24;
    // The braces are needed: with parentheses, this line would declare a function named monde
    // instead of an object.
    MondeDuTest monde{QString()};
    const QString chemin = monde.chemin() + QStringLiteral("/listeObjetsMap.txt");
    QByteArray carte = outils::lire(chemin);
    QVERIFY(!carte.isEmpty());
    // indexOf finds the first such line of the map, so no object placed before the player may have
    // posX=10 in the "propre" fixture. The line end in the pattern keeps posX=100 from matching.
    const int posXJoueur = carte.indexOf("posX=10\n");
    QVERIFY(posXJoueur > 0);
    // The line ends before the value, plus one, give the line's number counted from 1. The text
    // inserted below contains no line end, so the number remains right.
    const int ligne = int(carte.left(posXJoueur).count('\n')) + 1;
    // The new value is 16777218 bytes long, two more than the limit, and the cut falls just before
    // the digits of 10. What is kept is spaces alone.
    carte.replace(posXJoueur, int(qstrlen("posX=10")), "posX=" + QByteArray(longueurValeurMax, ' ') + "10");
    outils::ecrire(chemin, carte);
    // Makes sure the whole file reached the disk, since a short write could bring the value back
    // under the limit.
    QCOMPARE(QFileInfo(chemin).size(), qint64(carte.size()));

    const Execution p = sansAffichage(vorlane, {QStringLiteral("--verifier"), monde.chemin()});
    QVERIFY(p.fini);
    QCOMPARE(p.code, 3);
    const QStringList sortie = p.lignesSortie();
    QCOMPARE(lignesCommencantPar(sortie, QString::fromUtf8("Refusé : ")),
             QStringList(QString::fromUtf8("Refusé : ligne %1 de la carte, la valeur de \"posX\" est coupée à "
                                           "16777216 octets et la fin de la ligne n'est pas lue (ERREUR 01 : "
                                           "valeur trop longue)")
                             .arg(ligne)));
    // Only x is lost. The y of 10 and the camera's target come from other lines, which shows that
    // the loader finds the next line again after the cut.
    QVERIFY(sortie.contains(QString::fromUtf8("Joueur : position (0, 10, 0), cible de la caméra (12, 11, 5)")));
    QCOMPARE(sortie.at(sortie.size() - 2), QString::fromUtf8("Résultat : 1 refus, 0 avertissement (statut 3)"));
    // The log line stays the loader's own.
    QCOMPARE(lignesCommencantPar(p.lignesErreurs(), QStringLiteral("----->ERREUR 01 ")),
             QStringList(QString::fromUtf8("----->ERREUR 01 ; Valeur trop longue, coupée à 16777216 octets : "
                                           "\"posX\" ")));
}

// Each row replaces one file of a world and gives the refusal and the log line expected for it.
// The worlds "propre" and "materiaux" are enough to cover a mesh, a texture, a library, a
// material's picture, a picture of the view and the map.
void TestVerifier::fichierRefuse_data()
{
    QTest::addColumn<QString>("fixture");  // laid over the clean world
    QTest::addColumn<QString>("fichier");  // the file replaced
    QTest::addColumn<QString>("genre");    // with what (see remplacer)
    QTest::addColumn<QString>("ligne");    // the refusal
    QTest::addColumn<QString>("journal");  // the start of its log line

    const QString caisse = QString::fromUtf8("Refusé : objet \"caisse\", ");
    // Both kinds of texture refusal, the irregular file and the huge picture, leave this same log
    // line; the reason appears only in the summary.
    const QString erreur02 = QStringLiteral("----->ERREUR 02 ; Chargement texture  \"caisse\"  = FAILED ");
    const QString mesh = caisse + QString::fromUtf8("mesh \"meshes/caisse.obj\" non chargé (ERREUR 03 : %1)").arg(pasOrdinaire);
    const QString erreur03 = QStringLiteral("----->ERREUR 03 ; Chargement du fichier mesh \"meshes/caisse.obj\"  : FAILED ");
    QTest::newRow("mesh : tube") << QString() << "meshes/caisse.obj" << "tube" << mesh << erreur03;
    QTest::newRow("mesh : lien vers /dev/zero") << QString() << "meshes/caisse.obj" << "zero" << mesh << erreur03;
    const QString texture =
        caisse + QString::fromUtf8("texture \"textures/caisse.png\" non chargée (ERREUR 02 : %1)").arg(pasOrdinaire);
    QTest::newRow("texture : tube") << QString() << "textures/caisse.png" << "tube" << texture << erreur02;
    QTest::newRow("texture : lien vers /dev/zero") << QString() << "textures/caisse.png" << "zero" << texture
                                                   << erreur02;
    // The file is an ordinary one of modest size, so the refusal rests on the dimensions: 20000 is
    // over the 8192 pixels allowed for a side.
    QTest::newRow("texture : 20000 x 20000 pixels")
        << QString() << "textures/caisse.png" << "geante"
        << caisse + QString::fromUtf8("texture \"textures/caisse.png\" non chargée (ERREUR 02 : image de 20000 x "
                                      "20000 pixels, plus de 8192 de côté)")
        << erreur02;
    // Without its library the object is still drawn, with white faces, so the text refuses the
    // materials and not the object.
    const QString bibliotheque =
        QString::fromUtf8("Refusé : objet \"maison\", matériaux \"materiaux/maison.mtl\" non chargés (ERREUR 02 : "
                          "%1) : ses faces sont blanches")
            .arg(pasOrdinaire);
    const QString erreurBibliotheque =
        QString::fromUtf8("----->ERREUR 02 ; Chargement matériaux  \"maison\" \"materiaux/maison.mtl\"  = FAILED ");
    QTest::newRow("bibliotheque : tube") << "materiaux" << "materiaux/maison.mtl" << "tube" << bibliotheque
                                         << erreurBibliotheque;
    QTest::newRow("bibliotheque : lien vers /dev/zero") << "materiaux" << "materiaux/maison.mtl" << "zero"
                                                        << bibliotheque << erreurBibliotheque;
    // The refusal points to the line of the library that names the picture, while the log line
    // gives the object, the picture and the material without any line number.
    QTest::newRow("image d'un materiau : tube")
        << "materiaux" << "materiaux/textures/mur.png" << "tube"
        << QString::fromUtf8("Refusé : objet \"maison\", ligne 13 de \"materiaux/maison.mtl\" : image "
                             "\"materiaux/textures/mur.png\" du matériau \"Mur\" non chargée (ERREUR 02 : %1) : "
                             "ses faces sont blanches")
               .arg(pasOrdinaire)
        << QString::fromUtf8("----->ERREUR 02 ; Chargement texture  \"maison\" \"materiaux/textures/mur.png\" "
                             "du matériau \"Mur\"  = FAILED ");
    const QString vue = QString::fromUtf8("Refusé : image de la vue \"pics/floor.png\" non chargée (ERREUR 02 : %1)")
                            .arg(pasOrdinaire);
    const QString erreurVue = QStringLiteral("----->ERREUR 02 ; Chargement textureGun = FAILED ");
    QTest::newRow("image de la vue : tube") << QString() << "pics/floor.png" << "tube" << vue << erreurVue;
    QTest::newRow("image de la vue : lien vers /dev/zero") << QString() << "pics/floor.png" << "zero" << vue
                                                           << erreurVue;
    // For the map, unlike the other files, the reason is also in the log line, hence the second
    // use of pasOrdinaire.
    QTest::newRow("carte : tube")
        << QString() << "listeObjetsMap.txt" << "tube"
        << QString::fromUtf8("Refusé : carte \"listeObjetsMap.txt\" non lue (ERREUR 01 : %1)").arg(pasOrdinaire)
        << QString::fromUtf8("----->ERREUR 01 ; Chargement du fichier map : FAILED, %1 ").arg(pasOrdinaire);
    // The file made by remplacer has 2147483649 bytes, far above the limit of 134217728, which is
    // 128 MiB.
    QTest::newRow("carte : plus de 2 Gio")
        << QString() << "listeObjetsMap.txt" << "creux"
        << QString::fromUtf8("Refusé : carte \"listeObjetsMap.txt\" non lue (ERREUR 01 : fichier de plus de "
                             "134217728 octets)")
        << QString::fromUtf8("----->ERREUR 01 ; Chargement du fichier map : FAILED, fichier de plus de 134217728 "
                             "octets ");
}

// A file of the world that is not a regular file, or that would take
// gigabytes once read, is refused at once, and the check ends with its
// refusal, never reading it: no wait on a pipe, no end sought in a device,
// no picture of 20000 x 20000 decoded (the program stays under 300 MB).
void TestVerifier::fichierRefuse()
{
    QFETCH(QString, fixture);
    QFETCH(QString, fichier);
    QFETCH(QString, genre);
    QFETCH(QString, ligne);
    QFETCH(QString, journal);
    MondeDuTest monde(fixture);
    // Checked at once, because if the replacement failed the program would read an ordinary file
    // and the later checks would fail for a misleading reason.
    QVERIFY(remplacer(monde.chemin() + QLatin1Char('/') + fichier, genre));

    // The program is started outside the world's folder, so the file replaced is reached through
    // the folder given as an argument.
    const Execution p = sansAffichage(vorlane, {QStringLiteral("--verifier"), monde.chemin()}, QDir::tempPath());
    QVERIFY2(p.fini, "le programme ne s'est pas terminé");
    // A map that is present but refused gives status 3, whereas a missing map gives 2 in
    // mondeInjouable.
    QCOMPARE(p.code, 3);
    const QStringList sortie = p.lignesSortie();
    // The refusal is looked for among the lines and not compared with the full list, so the row
    // does not depend on what else the check reports for that world.
    QVERIFY2(lignesCommencantPar(sortie, QString::fromUtf8("Refusé : ")).contains(ligne), p.sortie.constData());
    QVERIFY2(p.lignesErreurs().contains(journal), p.erreurs.constData());
    QVERIFY(sortie.at(sortie.size() - 2).endsWith(QStringLiteral("(statut 3)")));
    // The second line of the summary usually describes the map; here it must say that the map was
    // refused.
    if (fichier == QLatin1String("listeObjetsMap.txt"))
        QCOMPARE(sortie.at(1), QString::fromUtf8("Carte : \"listeObjetsMap.txt\" refusée"));
    const long memoire = memoireMaxDesProgrammes();
    // The limit is 307200 kB. The value is the highest of all the runs so far, so once a row has
    // gone over it, the rows after it fail as well.
    QVERIFY2(memoire > 0 && memoire < 300 * 1024, qPrintable(QStringLiteral("%1 kB").arg(memoire)));
}

void TestVerifier::imageHorsDuMonde_data()
{
    QTest::addColumn<QString>("image");     // the map_Kd line's picture ("%1": the folder holding the world)
    QTest::addColumn<bool>("avertissement");
    QTest::addColumn<QString>("cheminLu");  // the picture as the world names it
    QTest::newRow("chemin absolu") << "%1/dehors.png" << true << "%1/dehors.png";
    // The picture is named from the library's folder, materiaux, but reported from the world's:
    // going up twice from materiaux leads to ../dehors.png.
    QTest::newRow("sort du dossier du monde") << "../../dehors.png" << true << "../dehors.png";
    // This path goes up from materiaux and comes back down into textures, so it stays inside the
    // world and no warning is expected, though it begins with "..".
    QTest::newRow("remonte sans sortir") << "../textures/caisse.png" << false << "textures/caisse.png";
}

// A material's picture named by an absolute path, or by one that leaves the
// world's folder, loads, but the world copied elsewhere loses it: a warning.
void TestVerifier::imageHorsDuMonde()
{
    QFETCH(QString, image);
    QFETCH(bool, avertissement);
    QFETCH(QString, cheminLu);
    QTemporaryDir racine;
    // The temporary folder is known only at run time, so the rows carry "%1" and it is filled in
    // here. A row without the mark is left unchanged.
    image.replace(QLatin1String("%1"), racine.path());
    cheminLu.replace(QLatin1String("%1"), racine.path());
    // The world is placed one level below the temporary folder, which leaves room beside it for a
    // picture that is outside the world yet deleted with the rest.
    const QString dossier = racine.filePath(QStringLiteral("monde"));
    copierDossier(fixtureMonde(QStringLiteral("propre")), dossier);
    // A copy of a valid texture, so that the picture loads and its place is the only thing to
    // report.
    QVERIFY(QFile::copy(dossier + QStringLiteral("/textures/caisse.png"), racine.filePath(QStringLiteral("dehors.png"))));
    const QString carte = dossier + QStringLiteral("/listeObjetsMap.txt");
    QFile fichier(carte);
    QVERIFY(fichier.open(QIODevice::ReadOnly));
    QByteArray texte = fichier.readAll();
    fichier.close();
    // The crate takes its texture from a library instead of a PNG. If "propre" no longer had this
    // exact line, nothing would be replaced and the rows that expect a warning would fail.
    texte.replace("fichierTexture=textures/caisse.png", "fichierTexture=materiaux/caisse.mtl");
    outils::ecrire(carte, texte);
    // map_Kd is on the second line, which is the "ligne 2" of the expected warning.
    outils::ecrire(dossier + QStringLiteral("/materiaux/caisse.mtl"),
                   "newmtl peint\nmap_Kd " + image.toUtf8() + '\n');

    const Execution p = sansAffichage(vorlane, {QStringLiteral("--verifier"), dossier}, QDir::tempPath());
    QVERIFY(p.fini);
    QCOMPARE(p.code, 0);
    const QStringList sortie = p.lignesSortie();
    // The picture is outside the world but readable, so it must be used and not refused.
    QCOMPARE(lignesCommencantPar(sortie, QString::fromUtf8("Refusé : ")), QStringList());
    const QStringList attendus =
        avertissement ? QStringList(QString::fromUtf8("Avertissement : l'image \"%1\" du matériau \"peint\" (ligne 2 "
                                                      "de \"materiaux/caisse.mtl\", texture de l'objet \"caisse\") est "
                                                      "hors du dossier du monde (chemin absolu ou qui en sort) : le "
                                                      "monde copié ailleurs ne la trouvera plus")
                                        .arg(cheminLu))
                      : QStringList();
    QCOMPARE(lignesCommencantPar(sortie, QStringLiteral("Avertissement : ")), attendus);
}

void TestVerifier::cinqMilleObjets()
{
    // The clean world's crate block written 4,999 times: every object is
    // read, none refused, and the world checks clean.
    const int nbObjets = 5000;
    MondeDuTest monde{QString()};
    const QString chemin = monde.chemin() + QStringLiteral("/listeObjetsMap.txt");
    QFile fichier(chemin);
    QVERIFY(fichier.open(QIODevice::ReadOnly));
    QByteArray carte = fichier.readAll();
    fichier.close();
    // The name is searched together with the line that opens the block, so the position is that of
    // the crate's block and not of the name inside it.
    const int debut = carte.indexOf("!NouvelObjet\nnomObjet=caisse\n");
    QVERIFY(debut > 0);
    // The closing line and its line end are included in the block, so the copies can be put one
    // after the other with nothing between them.
    const int fin = carte.indexOf("!FinObjet\n", debut) + int(qstrlen("!FinObjet\n"));
    const QByteArray bloc = carte.mid(debut, fin - debut);
    QByteArray caisses;
    // Counting from 1 to 4999 gives each crate a name of its own, "caisse 1" to "caisse 4999".
    // replace changes the array it is called on, so it works on a fresh copy of the block each
    // time.
    for (int i = 1; i < nbObjets; ++i)
        caisses += QByteArray(bloc).replace("nomObjet=caisse\n", "nomObjet=caisse " + QByteArray::number(i) + "\n");
    // The original block is overwritten, not kept beside the copies, so no crate without a number
    // remains.
    carte.replace(debut, fin - debut, caisses);
    outils::ecrire(chemin, carte);

    const Execution p = sansAffichage(vorlane, {QStringLiteral("--verifier"), monde.chemin()}, QDir::tempPath());
    QVERIFY(p.fini);
    QCOMPARE(p.code, 0);
    const QStringList sortie = p.lignesSortie();
    QVERIFY(sortie.contains(QStringLiteral("Objets lus : %1").arg(nbObjets)));
    QVERIFY(sortie.contains(QString::fromUtf8("Objets refusés : 0")));
    // Six faces each, and the player's six.
    QVERIFY(sortie.contains(QStringLiteral("Faces : %1").arg(6 * nbObjets + 6)));
    QCOMPARE(sortie.at(sortie.size() - 2), QString::fromUtf8("Résultat : rien de refusé, 0 avertissement (statut 0)"));
    const QStringList journal = p.lignesErreurs();
    // The space after "caisse" limits the count to the numbered crates: one texture line is
    // expected for each of the 4999.
    QCOMPARE(lignesCommencantPar(journal, QStringLiteral("+ Chargement texture objet  \"caisse ")).size(), nbObjets - 1);
    // The count alone would accept a repeated name, so the last crate is checked by its own
    // number.
    QVERIFY(journal.contains(QStringLiteral("+ Chargement texture objet  \"caisse %1\"  : OK ").arg(nbObjets - 1)));
    // "Erreur 01" is the map's message for a block that builds no object. Finding it would mean
    // that a copied block was badly cut or badly read.
    QVERIFY2(!p.erreurs.contains("Erreur 01"), p.erreurs.constData());
}

// The test's own process needs no display: the QImage used by remplacer works without a GUI
// application.
QTEST_GUILESS_MAIN(TestVerifier)
#include "test_verifier.moc"
