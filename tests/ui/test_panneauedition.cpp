// The edit panel as a world maker uses it: a record shown fills the form and
// sends nothing; an edit of one field sends the whole record with that field
// changed and every other one as it was, bit for bit; a file must be chosen
// inside the world's folder; the player's block likewise.
#include "panneauedition.h"

#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <limits>

// Drives a PanneauEdition through its child widgets, found by object name, and compares what it
// emits with records built beforehand. A new panel is made for each data row with the player
// already shown; a test then usually shows an object, attaches an Envois to record signals, types
// or clicks, and checks both the signals and the record the panel now holds. Expected records are
// the starting record with one change applied, so comparing whole records also proves the other
// fields untouched. The metatype declarations let those records travel through data columns to
// QFETCH.
Q_DECLARE_METATYPE(FicheObjet)
Q_DECLARE_METATYPE(FicheJoueur)

namespace {

// Accented literals go through here, because the Latin-1 conversions used elsewhere would turn
// each UTF-8 byte into a separate character.
QString u(const char *texte) { return QString::fromUtf8(texte); }

// A record whose floats do not all have a short decimal form: a field that
// rounded what it shows would send another float back.
FicheObjet ficheDeDepart()
{
    // The values are picked to expose losses: 1e-7f vanishes if shown with a few fixed decimals,
    // 1e30f needs an exponent, and -0.0f equals 0.0f under plain ==, so its sign is pinned by the
    // text "-0" in the tests. The two repeat counts differ so that swapping them would show.
    FicheObjet f;
    f.nomObjet = QStringLiteral("caisse rouge");
    f.isVisible = true;
    f.position = Vecteur(12.5f, 0.1f, 1e-7f);
    f.orientation = Vecteur(0.3f, -0.0f, 359.99f);
    f.possedeCollisionBox = true;
    f.diagCollisionBox = Vecteur(0.125f, 2.7f, 1e30f);
    f.rotation90degCollisionBox = false;
    f.fichierMesh = QStringLiteral("meshes/caisse.obj");
    f.fichierTexture = QStringLiteral("textures/caisse.png");
    f.isTextureUVmap = true;
    f.repeatTextX = 3;
    f.repeatTextY = -1;
    return f;
}

FicheJoueur joueurDeDepart()
{
    // The visibility, the collision box and the mesh are not edited by any row of joueurModifie;
    // they are set here to values that must come back unchanged with each edit of another field.
    FicheJoueur j;
    j.isVisible = true;
    j.position = Vecteur(33.0f, 16.3f, 0.0f);
    j.cibleCamera = Vecteur(34.8f, 17.6f, 5.0f);
    j.possedeCollisionBox = true;
    j.diagCollisionBox = Vecteur(2, 2, 7);
    j.vitesseJoueur = 0.7f;
    j.sensivity = 0.15f;
    j.fichierMesh = QStringLiteral("meshes/joueur.obj");
    return j;
}

// What the panel sent, in order.
struct Envois
{
    QList<FicheObjet> fiches;
    QList<FicheJoueur> joueurs;
    QList<double> pas;
    int departs = 0;

    // Only signals emitted after this constructor are counted, so where it stands in a test
    // matters: after montrerObjet to watch edits alone, before it to catch signals caused by
    // filling the form. The lambdas write through this, so the recorder has to stay where it was
    // built.
    explicit Envois(PanneauEdition &p)
    {
        QObject::connect(&p, &PanneauEdition::ficheModifiee, [this](const FicheObjet &f) { fiches << f; });
        QObject::connect(&p, &PanneauEdition::ficheJoueurModifiee, [this](const FicheJoueur &j) { joueurs << j; });
        QObject::connect(&p, &PanneauEdition::pasGrilleChange, [this](double v) { pas << v; });
        QObject::connect(&p, &PanneauEdition::placerDepart, [this] { ++departs; });
    }
    // Sums the four kinds of signal. A total of 1 together with one entry in fiches therefore
    // proves that the player, grid step and start signals stayed silent.
    int total() const { return fiches.size() + joueurs.size() + pas.size() + departs; }
};

// Types a text into a field as the user does: the field's text selected,
// the keys, then Enter.
void saisir(QWidget *champ, const QString &texte)
{
    // Selecting everything first makes the keys replace the old text; without it "2.25" would be
    // mixed into "12.5". The cast to QAbstractSpinBox covers both the integer and the real fields,
    // and the final Enter commits the value.
    champ->setFocus();
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(champ))
        spin->selectAll();
    else if (auto *ligne = qobject_cast<QLineEdit *>(champ))
        ligne->selectAll();
    QTest::keyClicks(champ, texte);
    QTest::keyClick(champ, Qt::Key_Return);
}

// The way a field is edited: a text typed, a box ticked or cleared.
enum Geste { Saisie, Case };

} // namespace

// Qt Test runs init and cleanup around each test function, and again for each of its data rows, so
// no edit, locale or world folder set on the panel carries over to the next one. A slot ending in
// _data fills the table for the slot of the same name.
class TestPanneauEdition : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void montrerObjetRemplitLeFormulaire();
    void sansObjet();
    void unChampModifie_data();
    void unChampModifie();
    void saisieDeLaMemeValeur_data();
    void saisieDeLaMemeValeur();
    void montrerNEnvoieRien();
    void deuxModificationsDeSuite();
    void virguleDecimale();
    void pasDeLaGrille();
    void cheminDansLeMonde_data();
    void cheminDansLeMonde();
    void fichierChoisi_data();
    void fichierChoisi();
    void joueurModifie_data();
    void joueurModifie();
    void placerLeDepart();
    void avertissements();
    void tientDansLaColonne();
    void texteExact_data();
    void texteExact();

private:
    // Has no parent widget, so the test owns it: created in init, deleted in cleanup, and valid
    // only between the two.
    PanneauEdition *panneau = nullptr;

    // Looks through all descendants for a widget with this object name that is also a T. Asking
    // for QWidget finds a field whatever its class, which the data-driven tests rely on. A missing
    // name ends the whole run with qFatal, so callers never handle null, and renaming a widget in
    // the panel means renaming it here.
    template <typename T>
    T *champ(const QString &nom)
    {
        T *w = panneau->findChild<T *>(nom);
        if (!w)
            qFatal("champ absent : %s", qPrintable(nom));
        return w;
    }
};

void TestPanneauEdition::init()
{
    // The panel must be the active window before a test starts: focus changes, which the tests use
    // to leave a field, do not reach the widgets of an inactive window.
    panneau = new PanneauEdition();
    panneau->show();
    panneau->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(panneau));
    // Fills the player's block before any Envois exists, so this never counts as a signal. No
    // object is shown yet; each test chooses its own.
    panneau->montrerJoueur(joueurDeDepart());
}

void TestPanneauEdition::cleanup()
{
    delete panneau;
    panneau = nullptr;
}

void TestPanneauEdition::montrerObjetRemplitLeFormulaire()
{
    const FicheObjet f = ficheDeDepart();
    panneau->montrerObjet(&f);

    QCOMPARE(champ<QLabel>(QStringLiteral("titreObjet"))->text(), QStringLiteral("caisse rouge"));
    QCOMPARE(champ<QLineEdit>(QStringLiteral("nomObjet"))->text(), QStringLiteral("caisse rouge"));
    QVERIFY(champ<QCheckBox>(QStringLiteral("isVisible"))->isChecked());
    QVERIFY(champ<QCheckBox>(QStringLiteral("possedeCollisionBox"))->isChecked());
    QVERIFY(!champ<QCheckBox>(QStringLiteral("rotation90degCollisionBox"))->isChecked());
    QVERIFY(champ<QCheckBox>(QStringLiteral("isTextureUVmap"))->isChecked());
    QCOMPARE(champ<QLineEdit>(QStringLiteral("fichierMesh"))->text(), QStringLiteral("meshes/caisse.obj"));
    QCOMPARE(champ<QLineEdit>(QStringLiteral("fichierTexture"))->text(), QStringLiteral("textures/caisse.png"));
    QCOMPARE(champ<QSpinBox>(QStringLiteral("repeatTextX"))->value(), 3);
    QCOMPARE(champ<QSpinBox>(QStringLiteral("repeatTextY"))->value(), -1);
    // Each float in its shortest exact form.
    const struct {
        // The expected texts are the fewest digits that still read back as the same float: 0.1f
        // shows as 0.1 and not 0.100000001, and the minus sign of -0 is kept.
        const char *cle;
        const char *texte;
    } reels[] = {{"posX", "12.5"},        {"posY", "0.1"},           {"posZ", "1e-07"},
                 {"orientationX", "0.3"}, {"orientationY", "-0"},    {"orientationZ", "359.99"},
                 {"diagCollisionBoxX", "0.125"}, {"diagCollisionBoxY", "2.7"}, {"diagCollisionBoxZ", "1e+30"}};
    for (const auto &r : reels)
        QCOMPARE(champ<QDoubleSpinBox>(QLatin1String(r.cle))->text(), QLatin1String(r.texte));
    // This value comes from the player shown in init, which proves that showing an object leaves
    // the player's block alone.
    QCOMPARE(champ<QDoubleSpinBox>(QStringLiteral("joueur_sensivity"))->text(), QStringLiteral("0.15"));
    QVERIFY(champ<QLineEdit>(QStringLiteral("nomObjet"))->isEnabled());
    // Whatever the fields display, the record held must equal the one given, including the floats
    // whose text is only a short form.
    QCOMPARE(panneau->ficheMontree(), f);
}

void TestPanneauEdition::sansObjet()
{
    const FicheObjet f = ficheDeDepart();
    panneau->montrerObjet(&f);
    // An object is shown first so that the test covers the way back: fields that were enabled and
    // filled must be disabled again, not merely never enabled.
    panneau->montrerObjet(nullptr);
    QCOMPARE(champ<QLabel>(QStringLiteral("titreObjet"))->text(), u("Aucun objet sélectionné"));
    QVERIFY(!champ<QLineEdit>(QStringLiteral("nomObjet"))->isEnabled());
    QVERIFY(!champ<QDoubleSpinBox>(QStringLiteral("posX"))->isEnabled());
    QVERIFY(!champ<QPushButton>(QStringLiteral("choisir_fichierMesh"))->isEnabled());
    QVERIFY(!panneau->objetMontre());
    // The player's block stays usable.
    QVERIFY(champ<QDoubleSpinBox>(QStringLiteral("joueur_posX"))->isEnabled());
}

void TestPanneauEdition::unChampModifie_data()
{
    QTest::addColumn<QString>("cle");
    // The gesture travels as an int because Geste is not declared as a metatype, unlike the two
    // records.
    QTest::addColumn<int>("geste");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<FicheObjet>("attendue");

    // Builds a row from one change: the starting record is copied, changer alters it, and the
    // result is the record expected. The name serves both as row label and as the widget's object
    // name, so it has to match the panel exactly. Tick box rows leave the text empty, since a
    // click just inverts the starting state.
    const auto ligne = [](const char *nom, Geste geste, const char *texte,
                          const std::function<void(FicheObjet &)> &changer) {
        FicheObjet f = ficheDeDepart();
        changer(f);
        QTest::newRow(nom) << QString::fromLatin1(nom) << int(geste) << QString::fromUtf8(texte) << f;
    };
    ligne("nomObjet", Saisie, "tonneau", [](FicheObjet &f) { f.nomObjet = QStringLiteral("tonneau"); });
    ligne("isVisible", Case, "", [](FicheObjet &f) { f.isVisible = false; });
    ligne("posX", Saisie, "2.25", [](FicheObjet &f) { f.position.x = 2.25f; });
    ligne("posY", Saisie, "-7.5", [](FicheObjet &f) { f.position.y = -7.5f; });
    ligne("posZ", Saisie, "0.2", [](FicheObjet &f) { f.position.z = 0.2f; });
    ligne("orientationX", Saisie, "90", [](FicheObjet &f) { f.orientation.x = 90.0f; });
    ligne("orientationY", Saisie, "45.5", [](FicheObjet &f) { f.orientation.y = 45.5f; });
    ligne("orientationZ", Saisie, "-180", [](FicheObjet &f) { f.orientation.z = -180.0f; });
    ligne("possedeCollisionBox", Case, "", [](FicheObjet &f) { f.possedeCollisionBox = false; });
    ligne("diagCollisionBoxX", Saisie, "3", [](FicheObjet &f) { f.diagCollisionBox.x = 3.0f; });
    ligne("diagCollisionBoxY", Saisie, "0.001", [](FicheObjet &f) { f.diagCollisionBox.y = 0.001f; });
    // 16777217 is 2^24 + 1, which a float cannot hold; it lies halfway between two floats and
    // rounds to the even one, 16777216. The record must carry that rounded value.
    ligne("diagCollisionBoxZ", Saisie, "16777217", [](FicheObjet &f) { f.diagCollisionBox.z = 16777216.0f; });
    ligne("rotation90degCollisionBox", Case, "", [](FicheObjet &f) { f.rotation90degCollisionBox = true; });
    ligne("isTextureUVmap", Case, "", [](FicheObjet &f) { f.isTextureUVmap = false; });
    ligne("repeatTextX", Saisie, "4", [](FicheObjet &f) { f.repeatTextX = 4; });
    ligne("repeatTextY", Saisie, "12", [](FicheObjet &f) { f.repeatTextY = 12; });
}

void TestPanneauEdition::unChampModifie()
{
    QFETCH(QString, cle);
    QFETCH(int, geste);
    QFETCH(QString, texte);
    QFETCH(FicheObjet, attendue);
    const FicheObjet f = ficheDeDepart();
    panneau->montrerObjet(&f);
    Envois envois(*panneau);

    // The click inverts a box, so the row's expected value is the opposite of the one in
    // ficheDeDepart; all other fields are typed into.
    if (geste == Case)
        champ<QCheckBox>(cle)->click();
    else
        saisir(champ<QWidget>(cle), texte);
    // Leaving the field sends nothing more.
    champ<QWidget>(QStringLiteral("joueur_posX"))->setFocus();

    // Enter commits the value and losing focus may commit it again; a panel that sent on both
    // would give 2 here.
    QCOMPARE(envois.total(), 1);
    QCOMPARE(envois.fiches.size(), 1);
    QVERIFY(envois.fiches.first() == attendue);
    // The panel updates its own copy as it sends, without waiting for montrerObjet to be called
    // with the result.
    QCOMPARE(panneau->ficheMontree(), attendue);
}

void TestPanneauEdition::saisieDeLaMemeValeur_data()
{
    // The text shown typed again, or Enter alone: the same float, nothing
    // sent.
    QTest::addColumn<QString>("cle");
    QTest::addColumn<QString>("texte");
    QTest::newRow("nom retape") << QStringLiteral("nomObjet") << QStringLiteral("caisse rouge");
    QTest::newRow("0.1 retape") << QStringLiteral("posY") << QStringLiteral("0.1");
    // As doubles 0.1 and 0.100000001 differ, but both round to the same float, so the comparison
    // with the old value has to be made after narrowing to float.
    QTest::newRow("0.1 avec plus de chiffres") << QStringLiteral("posY") << QStringLiteral("0.100000001");
    QTest::newRow("-0 retape") << QStringLiteral("orientationY") << QStringLiteral("-0");
    QTest::newRow("1e+30 retape") << QStringLiteral("diagCollisionBoxZ") << QStringLiteral("1e+30");
    // An empty text is the mark for Enter alone; the test then types nothing.
    QTest::newRow("entree seule") << QStringLiteral("diagCollisionBoxY") << QString();
    // Letters cannot become a number, so the position must stay at 12.5 with nothing sent.
    QTest::newRow("texte qui n'est pas un nombre") << QStringLiteral("posX") << QStringLiteral("abc");
    QTest::newRow("repetition retapee") << QStringLiteral("repeatTextX") << QStringLiteral("3");
}

void TestPanneauEdition::saisieDeLaMemeValeur()
{
    QFETCH(QString, cle);
    QFETCH(QString, texte);
    const FicheObjet f = ficheDeDepart();
    panneau->montrerObjet(&f);
    Envois envois(*panneau);

    QWidget *w = champ<QWidget>(cle);
    w->setFocus();
    // Enter is pressed here without going through saisir, so the text is neither selected nor
    // replaced before the commit.
    if (texte.isEmpty())
        QTest::keyClick(w, Qt::Key_Return);
    else
        saisir(w, texte);
    champ<QWidget>(QStringLiteral("joueur_posX"))->setFocus();

    QCOMPARE(envois.total(), 0);
    QCOMPARE(panneau->ficheMontree(), f);
}

void TestPanneauEdition::montrerNEnvoieRien()
{
    // Attached before anything is shown, unlike in most other tests, because here the filling
    // itself must stay silent.
    Envois envois(*panneau);
    FicheObjet a = ficheDeDepart();
    // The second record differs in a text, a box, three reals and an integer. Qt's setters notify
    // only on a real change, so showing two identical records would prove nothing.
    FicheObjet b = ficheDeDepart();
    b.nomObjet = QStringLiteral("autre");
    b.isVisible = false;
    b.position = Vecteur(1, 2, 3);
    b.repeatTextX = 9;
    panneau->montrerObjet(&a);
    panneau->montrerObjet(&b);
    // Goes through the empty state and back, so that clearing and refilling the form are both
    // covered.
    panneau->montrerObjet(nullptr);
    panneau->montrerObjet(&a);
    FicheJoueur j = joueurDeDepart();
    j.vitesseJoueur = 2.0f;
    panneau->montrerJoueur(j);
    panneau->montrerAvertissements(QStringList(QStringLiteral("quelque chose")));
    // A field left after a record was shown sends nothing either.
    champ<QWidget>(QStringLiteral("posX"))->setFocus();
    champ<QWidget>(QStringLiteral("nomObjet"))->setFocus();
    champ<QWidget>(QStringLiteral("joueur_posX"))->setFocus();
    QCOMPARE(envois.total(), 0);
}

void TestPanneauEdition::deuxModificationsDeSuite()
{
    // Without the record being shown again, the second edit builds on the
    // first.
    const FicheObjet f = ficheDeDepart();
    panneau->montrerObjet(&f);
    Envois envois(*panneau);
    // After this edit the panel holds x = 4. The box clicked next must send x = 4 along with its
    // own change; starting again from the record first shown would send 12.5.
    saisir(champ<QWidget>(QStringLiteral("posX")), QStringLiteral("4"));
    champ<QCheckBox>(QStringLiteral("rotation90degCollisionBox"))->click();

    FicheObjet attendue = f;
    attendue.position.x = 4.0f;
    attendue.rotation90degCollisionBox = true;
    QCOMPARE(envois.fiches.size(), 2);
    QVERIFY(envois.fiches.last() == attendue);
    QCOMPARE(champ<QLabel>(QStringLiteral("titreObjet"))->text(), QStringLiteral("caisse rouge"));
}

void TestPanneauEdition::virguleDecimale()
{
    // In French the fields show a comma, and take a comma or a point.
    panneau->setLocale(QLocale(QLocale::French, QLocale::France));
    const FicheObjet f = ficheDeDepart();
    panneau->montrerObjet(&f);
    // The locale was set on the panel alone; the fields follow because a widget's locale passes
    // down to children that have none of their own.
    QCOMPARE(champ<QDoubleSpinBox>(QStringLiteral("posX"))->text(), QStringLiteral("12,5"));
    Envois envois(*panneau);
    saisir(champ<QWidget>(QStringLiteral("posY")), QStringLiteral("2,25"));
    saisir(champ<QWidget>(QStringLiteral("posZ")), QStringLiteral("0.5"));
    // Retyped as shown: the same float.
    saisir(champ<QWidget>(QStringLiteral("diagCollisionBoxY")), QStringLiteral("2,7"));

    FicheObjet attendue = f;
    attendue.position.y = 2.25f;
    attendue.position.z = 0.5f;
    // Three entries but two signals: "2,7" reads back as the float already held, so the last one
    // adds nothing.
    QCOMPARE(envois.fiches.size(), 2);
    QVERIFY(envois.fiches.last() == attendue);
}

void TestPanneauEdition::pasDeLaGrille()
{
    const FicheObjet f = ficheDeDepart();
    panneau->montrerObjet(&f);
    QCOMPARE(panneau->pasGrille(), 1.0);
    Envois envois(*panneau);

    saisir(champ<QWidget>(QStringLiteral("pasGrille")), QStringLiteral("0.5"));
    // Compares the whole list, so a single announcement carrying 0.5 is expected.
    QCOMPARE(envois.pas, QList<double>{0.5});
    QCOMPARE(panneau->pasGrille(), 0.5);
    // Enter again with the same step tells nothing.
    QTest::keyClick(champ<QWidget>(QStringLiteral("pasGrille")), Qt::Key_Return);
    QCOMPARE(envois.pas.size(), 1);
    // The arrow key moves a position by the grid's step.
    QWidget *posX = champ<QWidget>(QStringLiteral("posX"));
    posX->setFocus();
    // The step set above applies at once: 12.5 + 0.5 gives 13. The key press alone sends the
    // record, with no Enter needed.
    QTest::keyClick(posX, Qt::Key_Up);
    QCOMPARE(envois.fiches.size(), 1);
    QCOMPARE(envois.fiches.first().position.x, 13.0f);
    // No step of 0 or below.
    saisir(champ<QWidget>(QStringLiteral("pasGrille")), QStringLiteral("0"));
    // Checks only that the step stays above zero, not which value is kept. A step of zero would
    // leave the arrow keys without effect.
    QVERIFY(panneau->pasGrille() > 0.0);
}

void TestPanneauEdition::cheminDansLeMonde_data()
{
    // The world is <tmp>/monde; <tmp>/monde2 and <tmp>/ailleurs are beside it.
    QTest::addColumn<QString>("choisi");   // from <tmp>
    QTest::addColumn<QString>("attendu");  // empty: refused
    QTest::newRow("texture du monde") << QStringLiteral("monde/textures/a.png") << QStringLiteral("textures/a.png");
    QTest::newRow("a la racine du monde") << QStringLiteral("monde/listeObjetsMap.txt")
                                          << QStringLiteral("listeObjetsMap.txt");
    // The detour has to be folded before the path is stored: monde/textures/../meshes/b.obj
    // becomes meshes/b.obj.
    QTest::newRow("detour par ..") << QStringLiteral("monde/textures/../meshes/b.obj") << QStringLiteral("meshes/b.obj");
    QTest::newRow("dossier voisin") << QStringLiteral("ailleurs/a.png") << QString();
    // A plain prefix test would accept this one, since "monde2" begins with "monde"; the match has
    // to stop at a folder boundary.
    QTest::newRow("dossier au nom qui commence pareil") << QStringLiteral("monde2/a.png") << QString();
    QTest::newRow("le dossier du monde lui-meme") << QStringLiteral("monde") << QString();
    // The text starts with the world's folder yet leads out of it, so the path has to be resolved
    // before it is judged.
    QTest::newRow("sort par ..") << QStringLiteral("monde/../ailleurs/a.png") << QString();
    QTest::newRow("rien") << QString() << QString();
}

void TestPanneauEdition::cheminDansLeMonde()
{
    QFETCH(QString, choisi);
    QFETCH(QString, attendu);
    QTemporaryDir tmp;
    for (const char *d : {"monde/textures", "monde/meshes", "monde2", "ailleurs"})
        QVERIFY(QDir(tmp.path()).mkpath(QLatin1String(d)));
    // Empty files are enough, as only their paths matter; they exist on disk so that resolving a
    // path or a link has something to find.
    for (const char *f : {"monde/textures/a.png", "monde/meshes/b.obj", "monde/listeObjetsMap.txt",
                          "monde2/a.png", "ailleurs/a.png"}) {
        QFile fichier(tmp.filePath(QLatin1String(f)));
        QVERIFY(fichier.open(QIODevice::WriteOnly));
    }
    const QString monde = tmp.filePath(QStringLiteral("monde"));
    // An empty choice is kept empty, because filePath on an empty name would return the temporary
    // folder itself and test another case.
    const QString absolu = choisi.isEmpty() ? QString() : tmp.filePath(choisi);

    // The leading :: is required: inside the class the plain name means the test slot, which hides
    // the free function under test.
    QCOMPARE(::cheminDansLeMonde(monde, absolu), attendu);
    // The world reached through a link gives the same answer.
    const QString lien = tmp.filePath(QStringLiteral("lien"));
    QVERIFY(QFile::link(monde, lien));
    // The world is named through the link while the chosen file is named through the real folder,
    // so the two paths share no common start until both are resolved.
    QCOMPARE(::cheminDansLeMonde(lien, absolu), attendu);
    // No folder given: the working directory.
    const QString ancien = QDir::currentPath();
    // The working directory belongs to the whole process. The result is stored and the old
    // directory put back before the comparison, since a failing QCOMPARE returns at once and would
    // leave the later tests in a folder about to be deleted.
    QDir::setCurrent(monde);
    const QString sansDossier = ::cheminDansLeMonde(QString(), absolu);
    QDir::setCurrent(ancien);
    QCOMPARE(sansDossier, attendu);
}

void TestPanneauEdition::fichierChoisi_data()
{
    QTest::addColumn<QString>("bouton");
    QTest::addColumn<QString>("choisi");   // from <tmp>
    QTest::addColumn<QString>("chemin");   // the record's new path; empty: refused
    QTest::addColumn<QString>("message");  // what the refusal says
    QTest::newRow("texture du monde") << QStringLiteral("choisir_fichierTexture")
                                      << QStringLiteral("monde/textures/bois.png") << QStringLiteral("textures/bois.png")
                                      << QString();
    QTest::newRow("mesh du monde") << QStringLiteral("choisir_fichierMesh") << QStringLiteral("monde/meshes/tonneau.obj")
                                   << QStringLiteral("meshes/tonneau.obj") << QString();
    QTest::newRow("texture hors du monde") << QStringLiteral("choisir_fichierTexture")
                                           << QStringLiteral("ailleurs/bois.png") << QString()
                                           << u("n'est pas dans le dossier du monde");
    // This file lies inside the world and is still refused: the map text writes each value as
    // key=value, as in nomObjet=caisse rouge, so a path may not hold that sign.
    QTest::newRow("chemin avec =") << QStringLiteral("choisir_fichierMesh") << QStringLiteral("monde/meshes/a=b.obj")
                                   << QString() << u("contient « = »");
}

void TestPanneauEdition::fichierChoisi()
{
    QFETCH(QString, bouton);
    QFETCH(QString, choisi);
    QFETCH(QString, chemin);
    QFETCH(QString, message);
    QTemporaryDir tmp;
    // The chosen files are never created, nor is monde/meshes, so the panel must settle each row
    // from the path alone, without the file being there.
    QVERIFY(QDir(tmp.path()).mkpath(QStringLiteral("monde/textures")));
    QVERIFY(QDir(tmp.path()).mkpath(QStringLiteral("ailleurs")));
    panneau->setDossierMonde(tmp.filePath(QStringLiteral("monde")));
    QString dossierPropose;
    // Stands in for the file dialog, which would block the test waiting for a user. It notes the
    // folder the panel proposes and answers with the row's path.
    panneau->setChoixFichier([&](const QString &, const QString &dossier, const QString &) {
        dossierPropose = dossier;
        return tmp.filePath(choisi);
    });
    const FicheObjet f = ficheDeDepart();
    panneau->montrerObjet(&f);
    Envois envois(*panneau);

    champ<QPushButton>(bouton)->click();

    // The button's name tells which of the two paths the row changes; both the field read and the
    // expected record depend on it.
    const bool mesh = bouton.endsWith(QLatin1String("Mesh"));
    QLabel *refus = champ<QLabel>(QStringLiteral("messageFichier"));
    QLineEdit *ligne = champ<QLineEdit>(mesh ? QStringLiteral("fichierMesh") : QStringLiteral("fichierTexture"));
    // Only the start is compared, so the panel is free to propose a subfolder of the world.
    QVERIFY(dossierPropose.startsWith(tmp.filePath(QStringLiteral("monde"))));
    // A refusal must leave everything as it was: no signal, the old path in the field and in the
    // record, and the reason visible under the message label.
    if (chemin.isEmpty()) {
        QCOMPARE(envois.total(), 0);
        QVERIFY(refus->isVisible());
        QVERIFY2(refus->text().contains(message), qPrintable(refus->text()));
        QCOMPARE(ligne->text(), mesh ? f.fichierMesh : f.fichierTexture);
        QCOMPARE(panneau->ficheMontree(), f);
        return;
    }
    // The conditional below yields the member itself and not a copy, so one assignment sets
    // whichever path the row is about.
    FicheObjet attendue = f;
    (mesh ? attendue.fichierMesh : attendue.fichierTexture) = chemin;
    QCOMPARE(envois.total(), 1);
    QVERIFY(envois.fiches.first() == attendue);
    QCOMPARE(ligne->text(), chemin);
    QVERIFY(!refus->isVisible());
}

void TestPanneauEdition::joueurModifie_data()
{
    QTest::addColumn<QString>("cle");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<FicheJoueur>("attendue");
    // Same scheme as for the objects: one change applied to joueurDeDepart. Each value has to
    // differ from the starting one, since an unchanged value sends nothing and the test expects
    // one signal.
    const auto ligne = [](const char *cle, const char *texte, const std::function<void(FicheJoueur &)> &changer) {
        FicheJoueur j = joueurDeDepart();
        changer(j);
        QTest::newRow(cle) << QString::fromLatin1(cle) << QString::fromLatin1(texte) << j;
    };
    ligne("joueur_posX", "20", [](FicheJoueur &j) { j.position.x = 20.0f; });
    ligne("joueur_posY", "0.3", [](FicheJoueur &j) { j.position.y = 0.3f; });
    ligne("joueur_posZ", "-1.5", [](FicheJoueur &j) { j.position.z = -1.5f; });
    ligne("joueur_cibleCameraX", "40", [](FicheJoueur &j) { j.cibleCamera.x = 40.0f; });
    ligne("joueur_cibleCameraY", "17.7", [](FicheJoueur &j) { j.cibleCamera.y = 17.7f; });
    ligne("joueur_cibleCameraZ", "6", [](FicheJoueur &j) { j.cibleCamera.z = 6.0f; });
    ligne("joueur_vitesseJoueur", "1.2", [](FicheJoueur &j) { j.vitesseJoueur = 1.2f; });
    ligne("joueur_sensivity", "0.3", [](FicheJoueur &j) { j.sensivity = 0.3f; });
}

void TestPanneauEdition::joueurModifie()
{
    QFETCH(QString, cle);
    QFETCH(QString, texte);
    QFETCH(FicheJoueur, attendue);
    // With or without a selected object, the player's block is edited alike.
    const FicheObjet f = ficheDeDepart();
    // An object has to be shown here for another reason too: the test later moves the focus to
    // posX, and a disabled field cannot take it.
    panneau->montrerObjet(&f);
    Envois envois(*panneau);

    saisir(champ<QWidget>(cle), texte);
    champ<QWidget>(QStringLiteral("posX"))->setFocus();

    QCOMPARE(envois.total(), 1);
    QCOMPARE(envois.joueurs.size(), 1);
    QVERIFY(envois.joueurs.first() == attendue);
    QCOMPARE(panneau->ficheJoueurMontree(), attendue);
    // The two blocks are independent: editing the player leaves the object's record as it was
    // shown.
    QCOMPARE(panneau->ficheMontree(), f);

    // The same value again: nothing.
    saisir(champ<QWidget>(cle), texte);
    // The retyped value is compared with the one just sent, not with the one first shown, so the
    // total stays at 1.
    QCOMPARE(envois.total(), 1);
}

void TestPanneauEdition::placerLeDepart()
{
    Envois envois(*panneau);
    champ<QPushButton>(QStringLiteral("placerDepart"))->click();
    QCOMPARE(envois.departs, 1);
    // The button only asks for the start to be placed; no player record goes with the request.
    QCOMPARE(envois.total(), 1);
}

void TestPanneauEdition::avertissements()
{
    QLabel *zone = champ<QLabel>(QStringLiteral("avertissements"));
    // This text is there before montrerAvertissements has ever been called.
    QCOMPARE(zone->text(), u("Aucun avertissement"));
    // A name from the world is shown as it is, never as markup.
    panneau->montrerAvertissements({u("l'objet \"<b>caisse</b>\" sort de la zone"), u("la boîte est plate")});
    QCOMPARE(zone->textFormat(), Qt::PlainText);
    const QStringList lignes = zone->text().split(QLatin1Char('\n'));
    QCOMPARE(lignes.size(), 2);
    QVERIFY(lignes.at(0).contains(u("L'objet \"<b>caisse</b>\" sort de la zone")));
    QVERIFY(lignes.at(1).contains(u("La boîte est plate")));
    panneau->montrerAvertissements(QStringList());
    QCOMPARE(zone->text(), u("Aucun avertissement"));
}

void TestPanneauEdition::tientDansLaColonne()
{
    // The window's side column is 320 pixels wide: the panel fits in it,
    // with long values shown, and its scrolled column is not cut.
    FicheObjet f = ficheDeDepart();
    // Long content for each kind of field: a 200-letter name, reals near the ends of the float
    // range with sign and exponent, and the smallest int, which takes 11 characters.
    f.nomObjet = QString(200, QLatin1Char('x'));
    f.position = Vecteur(-3.40282e38f, -1.17549e-38f, 123456.789f);
    f.repeatTextX = std::numeric_limits<int>::min();
    panneau->montrerObjet(&f);
    QVERIFY(panneau->minimumSizeHint().width() <= PanneauEdition::largeurMax);
    QVERIFY(panneau->maximumWidth() <= PanneauEdition::largeurMax);
    panneau->resize(PanneauEdition::largeurMax, 500);
    QScrollArea *defilement = panneau->findChild<QScrollArea *>();
    QVERIFY(defilement);
    // The viewport gets its width only once the layout has run, so the test waits for it before
    // comparing.
    QTRY_VERIFY(defilement->viewport()->width() > 0);
    // If the content's minimum width exceeded the viewport, the right edge of the fields would be
    // hidden or need sideways scrolling.
    QVERIFY2(defilement->widget()->minimumSizeHint().width() <= defilement->viewport()->width(),
             qPrintable(QStringLiteral("%1 > %2").arg(defilement->widget()->minimumSizeHint().width())
                            .arg(defilement->viewport()->width())));
    // The long name is cut to fit, whole in its tooltip.
    QLabel *titre = champ<QLabel>(QStringLiteral("titreObjet"));
    QVERIFY(titre->text().endsWith(u("…")));
    QCOMPARE(titre->toolTip(), f.nomObjet);
}

// A float shown as a person writes it, in the fewest digits that read back
// to the same float.
void TestPanneauEdition::texteExact_data()
{
    QTest::addColumn<float>("valeur");
    QTest::addColumn<QString>("texte");
    // Fewest digits alone would favour 9e+01; an ordinary whole number must still be written out
    // in full.
    QTest::newRow("90") << 90.0f << "90";
    QTest::newRow("233") << 233.0f << "233";
    QTest::newRow("12.5") << 12.5f << "12.5";
    QTest::newRow("0.1") << 0.1f << "0.1";
    QTest::newRow("-0") << -0.0f << "-0";
    QTest::newRow("1e-07") << 1e-7f << "1e-07";
    QTest::newRow("1e+30") << 1e30f << "1e+30";
}

void TestPanneauEdition::texteExact()
{
    QFETCH(float, valeur);
    QFETCH(QString, texte);
    const QLocale c(QLocale::C);
    // The C locale fixes the decimal point, so the result does not depend on the machine's
    // language.
    QCOMPARE(texteReelExact(valeur, c), texte);
    // The text is read as a double and then narrowed: 0.1 as a double is not the widened 0.1f, but
    // narrowing it gives that same float.
    QVERIFY(memeReel(float(c.toDouble(texte)), valeur));
}

// The panel is made of widgets, so this main creates a QApplication first. The moc file is
// included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestPanneauEdition)
#include "test_panneauedition.moc"
