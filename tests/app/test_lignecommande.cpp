// The command line: what each argument list asks for, the help and the
// usage errors of the real program, with no display.
#include "lignecommande.h"
#include "programme.h"
#include "vorlaneversion.h"

#include <QDir>
#include <QtTest>

// QTest::addColumn and QFETCH carry their values in a QVariant, so the enum has to be known to
// Qt's meta-type system before it can be a column of analyserArguments_data.
Q_DECLARE_METATYPE(Lancement::Mode)

namespace {

// The program built with the tests.
const QString vorlane = QStringLiteral(VORLANE_EXECUTABLE);

} // namespace

// Two levels are tested. analyserArguments calls the parser inside the test process; aide, version
// and usageIncorrect start the built executable and check its exit code and both of its streams.
// Qt Test runs a slot once for each row that the slot of the same name ending in _data has added.
class TestLigneCommande : public QObject
{
    Q_OBJECT

private slots:
    void analyserArguments_data();
    void analyserArguments();
    void aide_data();
    void aide();
    void version();
    void usageIncorrect_data();
    void usageIncorrect();
};

// The lists hold only what follows the program's name. For the usage errors the folder column is a
// filler, since analyserArguments does not compare it in that mode.
void TestLigneCommande::analyserArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Lancement::Mode>("mode");
    QTest::addColumn<QString>("dossier");
    const QString monde = QStringLiteral("monde");
    const auto l = [](std::initializer_list<const char *> a) {
        QStringList r;
        for (const char *s : a)
            r << QString::fromUtf8(s);
        return r;
    };
    // With no folder given the parser returns an empty string, not the current directory's path.
    QTest::newRow("rien") << QStringList() << Lancement::Jouer << QString();
    QTest::newRow("un dossier") << l({"monde"}) << Lancement::Jouer << monde;
    QTest::newRow("verifier le dossier courant") << l({"--verifier"}) << Lancement::Verifier << QString();
    QTest::newRow("verifier un dossier") << l({"--verifier", "monde"}) << Lancement::Verifier << monde;
    QTest::newRow("dossier puis verifier") << l({"monde", "--verifier"}) << Lancement::Verifier << monde;
    QTest::newRow("aide") << l({"--aide"}) << Lancement::Aide << QString();
    QTest::newRow("help") << l({"--help"}) << Lancement::Aide << QString();
    // Arguments are taken from left to right and help ends the matter: the unknown option behind
    // it is not reported. The version rows below work the same way, where "a" and "b" alone would
    // be a usage error.
    QTest::newRow("aide avant une erreur") << l({"--aide", "--inconnue"}) << Lancement::Aide << QString();
    QTest::newRow("version") << l({"--version"}) << Lancement::Version << QString();
    QTest::newRow("version avant une erreur") << l({"--version", "a", "b"}) << Lancement::Version << QString();
    // The folder met before --version stays in the result, even though the mode no longer needs
    // it.
    QTest::newRow("version apres un dossier") << l({"monde", "--version"}) << Lancement::Version << monde;
    // Qt's own options and their values go to the application object.
    QTest::newRow("-platform et sa valeur") << l({"-platform", "xcb", "monde"}) << Lancement::Jouer << monde;
    // The value joined by an equals sign takes no further argument, so "monde" is still the
    // folder. In the row above, "xcb" must be skipped with its option, or it would count as a
    // first folder and "monde" as a second.
    QTest::newRow("--platform=valeur") << l({"--platform=offscreen", "monde"}) << Lancement::Jouer << monde;
    // One option takes a value and the other does not: "fusion" goes with -style, while "monde"
    // after -reverse must not be swallowed as a value.
    QTest::newRow("-style et -reverse") << l({"-style", "fusion", "-reverse", "monde"}) << Lancement::Jouer << monde;
    // After "--" a leading dash no longer marks an option, which is the way to name such a folder.
    QTest::newRow("-- puis un nom en tiret") << l({"--", "-monde"}) << Lancement::Jouer << QStringLiteral("-monde");
    QTest::newRow("option inconnue") << l({"--inconnue"}) << Lancement::ErreurUsage << QString();
    QTest::newRow("option d'une lettre") << l({"-v"}) << Lancement::ErreurUsage << QString();
    // The names of Qt's options are matched whole. A match on the start alone would accept
    // -platforme as -platform.
    QTest::newRow("option de Qt sans le bon nom") << l({"-platforme", "xcb"}) << Lancement::ErreurUsage << QString();
    QTest::newRow("deux dossiers") << l({"monde", "autre"}) << Lancement::ErreurUsage << QString();
    QTest::newRow("verifier deux dossiers") << l({"--verifier", "monde", "autre"}) << Lancement::ErreurUsage << QString();
    // An empty argument is not the same as no argument: the "rien" row plays, this one is refused.
    QTest::newRow("nom vide") << l({""}) << Lancement::ErreurUsage << QString();
}

void TestLigneCommande::analyserArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(Lancement::Mode, mode);
    QFETCH(QString, dossier);
    // The leading :: is required, because inside the class the plain name finds the test slot,
    // which takes no argument.
    const Lancement l = ::analyserArguments(arguments);
    QCOMPARE(l.mode, mode);
    if (mode == Lancement::ErreurUsage) {
        QVERIFY(!l.erreur.isEmpty());
    } else {
        QCOMPARE(l.dossier, dossier);
    }
}

void TestLigneCommande::aide_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("--aide") << QStringLiteral("--aide");
    QTest::newRow("--help") << QStringLiteral("--help");
}

void TestLigneCommande::aide()
{
    QFETCH(QString, option);
    const Execution p = sansAffichage(vorlane, {option});
    // This is checked before the rest, as the exit code and the output say nothing about a program
    // that has not ended.
    QVERIFY(p.fini);
    QCOMPARE(p.code, 0);
    QCOMPARE(p.sortie, QByteArray(texteUsage));
    // The comparison above uses the constant from the program's own header, so it would still hold
    // if that text became empty or lost its first line. This literal pins it down.
    QVERIFY(p.sortie.contains("Usage : vorlane [DOSSIER]"));
    QCOMPARE(p.erreurs, QByteArray());
}

// The version, from the build's one place for it, and nothing else: no
// display, no world read.
void TestLigneCommande::version()
{
    const Execution p = sansAffichage(vorlane, {QStringLiteral("--version")});
    QVERIFY(p.fini);
    QCOMPARE(p.code, 0);
    // The three pieces are joined by the compiler, so VORLANE_VERSION has to be a string literal.
    QCOMPARE(p.sortie, QByteArray("Vorlane " VORLANE_VERSION "\n"));
    QCOMPARE(p.erreurs, QByteArray());
}

void TestLigneCommande::usageIncorrect_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("premiereLigne");
    QTest::newRow("option inconnue") << QStringList{QStringLiteral("--inconnue")}
                                     << QStringLiteral("vorlane : option inconnue « --inconnue »");
    QTest::newRow("deux dossiers") << QStringList{QStringLiteral("a"), QStringLiteral("b")}
                                   << QStringLiteral("vorlane : un seul dossier de monde à la fois (« a » puis « b »)");
}

void TestLigneCommande::usageIncorrect()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, premiereLigne);
    const Execution p = sansAffichage(vorlane, arguments);
    QVERIFY(p.fini);
    QCOMPARE(p.code, 64);
    // Nothing may reach the standard output on a usage error: the message and the usage both go to
    // the error stream.
    QCOMPARE(p.sortie, QByteArray());
    // The error stream starts with the exact message and ends with the whole usage text, so the
    // two checks together cover both ends of it.
    QCOMPARE(p.lignesErreurs().first(), premiereLigne);
    QVERIFY(p.erreurs.endsWith(QByteArray(texteUsage)));
}

// This main creates a QCoreApplication, so the test itself needs no display either. The moc file
// is included below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestLigneCommande)
#include "test_lignecommande.moc"
