// The world's objects as a Qt model: its rows follow every edit, its undo
// and a world put in place of the edited one; ticking "Visible" or typing a
// name is a step of the history.
#include "chargeurcarte.h"
#include "edition.h"
#include "lectures.h"
#include "modeleobjets.h"
#include "mondetest.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <functional>

namespace {

// The model's rows as the user reads them: name, ticked, mesh, texture.
QStringList lignes(const ModeleObjets &m)
{
    // Each row becomes one string such as "name|oui|mesh|texture", so a failed comparison shows
    // whole rows. The tick is read through Qt::CheckStateRole, where any state other than
    // Qt::Checked counts as "non".
    QStringList l;
    for (int r = 0; r < m.rowCount(); ++r)
        l << QStringList{m.data(m.index(r, ModeleObjets::Nom)).toString(),
                         m.data(m.index(r, ModeleObjets::Visible), Qt::CheckStateRole).toInt() == Qt::Checked
                             ? QStringLiteral("oui")
                             : QStringLiteral("non"),
                         m.data(m.index(r, ModeleObjets::Mesh)).toString(),
                         m.data(m.index(r, ModeleObjets::Texture)).toString()}
                 .join(QLatin1Char('|'));
    return l;
}

// The same read from the world itself.
QStringList attendues(const Monde &monde)
{
    QStringList l;
    // Order, separator and the words "oui" and "non" must stay the same as in lignes(), since the
    // two lists are compared string by string: row r of the model stands for the r-th entry of
    // monde.objets.
    for (const auto &o : monde.objets) {
        const FicheObjet &f = o->getFiche();
        l << QStringList{f.nomObjet, f.isVisible ? QStringLiteral("oui") : QStringLiteral("non"), f.fichierMesh,
                         f.fichierTexture}
                 .join(QLatin1Char('|'));
    }
    return l;
}

using Operation = std::function<QString(Edition &, ModeleObjets &)>;

} // namespace

// QFETCH carries the operation through Qt's meta-type system, which needs this declaration at
// global scope. The alias is required too: the comma inside the std::function type would split the
// macro's argument.
Q_DECLARE_METATYPE(Operation)

class TestModeleObjets : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dossier;
    QString dossierAvant;
    // Shared by the worlds loaded from the folder and by both tests' Edition objects.
    Lectures lectures;

private slots:
    void initTestCase()
    {
        // Kept before the working folder changes, because the map is loaded by a relative name and
        // cleanupTestCase() has to leave the temporary folder again.
        dossierAvant = QDir::currentPath();
        mondetest::creerMonde(dossier.path());
        // The mesh that the "ajout" row adds.
        mondetest::ecrireBoite(dossier.filePath(QStringLiteral("meshes/haute.obj")), 2, 3, 5);
        QVERIFY(QDir::setCurrent(dossier.path()));
    }
    void cleanupTestCase() { QDir::setCurrent(dossierAvant); }

    void suitLeMonde_data()
    {
        // An operation returns an empty string when it succeeds and the error message otherwise.
        // The rows address objects 1 and 2, counted from 0, so the sample world needs at least
        // three.
        QTest::addColumn<Operation>("operation");
        QTest::newRow("ajout") << Operation([](Edition &e, ModeleObjets &) {
            return e.ajouter(QStringLiteral("meshes/haute.obj"), QStringLiteral("textures/vert.png"));
        });
        QTest::newRow("copie") << Operation([](Edition &e, ModeleObjets &) { return e.dupliquer(1); });
        QTest::newRow("suppression") << Operation([](Edition &e, ModeleObjets &) { return e.supprimer(1); });
        QTest::newRow("nom dans le panneau") << Operation([](Edition &e, ModeleObjets &) {
            FicheObjet f = e.monde().objet(2)->getFiche();
            f.nomObjet = QStringLiteral("caisse renommée");
            return e.modifierFiche(2, f);
        });
        // setData() only answers true or false, so its result is turned into the same convention
        // as the Edition calls.
        QTest::newRow("nom tapé dans la liste") << Operation([](Edition &, ModeleObjets &m) {
            return m.setData(m.index(1, ModeleObjets::Nom), QStringLiteral("la rouge")) ? QString()
                                                                                         : m.derniereErreur();
        });
        // Object 2 has to start visible: hiding a hidden one would change no row, and
        // suitLeMonde() requires a change.
        QTest::newRow("cachée depuis la liste") << Operation([](Edition &, ModeleObjets &m) {
            return m.setData(m.index(2, ModeleObjets::Visible), Qt::Unchecked, Qt::CheckStateRole)
                       ? QString()
                       : m.derniereErreur();
        });
    }

    // After each edit, its undo and its redo, the rows are the world's, and
    // the model keeps Qt's rules (QAbstractItemModelTester).
    void suitLeMonde()
    {
        QFETCH(Operation, operation);
        Carte carte = chargerCarte(QStringLiteral("listeObjetsMap.txt"), lectures);
        Edition edition(carte.monde, lectures);
        ModeleObjets modele(edition);
        // Attached before the operation, so that it watches the signals of the edit, the undo and
        // the redo.
        QAbstractItemModelTester testeur(&modele, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QStringList avant = lignes(modele);
        QCOMPARE(avant, attendues(carte.monde));

        QCOMPARE(operation(edition, modele), QString());
        // One operation is exactly one undo step, also when it came through the model's setData().
        QCOMPARE(edition.pile()->count(), 1);
        QCOMPARE(lignes(modele), attendues(carte.monde));
        // Without this, an operation that did nothing would pass, as model and world would still
        // agree.
        QVERIFY(lignes(modele) != avant);
        edition.pile()->undo();
        QCOMPARE(lignes(modele), avant);
        edition.pile()->redo();
        QCOMPARE(lignes(modele), attendues(carte.monde));
    }

    // A world read again takes the edited one's place: the rows are the new
    // world's.
    void suitUnNouveauMonde()
    {
        Carte carte = chargerCarte(QStringLiteral("listeObjetsMap.txt"), lectures);
        Edition edition(carte.monde, lectures);
        ModeleObjets modele(edition);
        QAbstractItemModelTester testeur(&modele, QAbstractItemModelTester::FailureReportingMode::QtTest);
        Carte autre = analyserCarte(mondetest::carte(10, 10, {mondetest::Bloc()}, mondetest::BlocJoueur()));
        QVERIFY(autre.monde.joueur);
        // Moved into the very Monde that the Edition was built on, so the edition and the model
        // stay the same objects while the content changes under them.
        carte.monde = std::move(autre.monde);
        // Must follow the move: it is the only call made after the swap, and the model has to show
        // the new rows from it alone.
        edition.oublier();
        // One Bloc gives one row; the player, present in the new world, is not listed.
        QCOMPARE(modele.rowCount(), 1);
        QCOMPARE(lignes(modele), attendues(carte.monde));
    }
};

QTEST_GUILESS_MAIN(TestModeleObjets)
#include "test_modeleobjets.moc"
