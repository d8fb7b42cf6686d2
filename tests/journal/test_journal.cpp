/*
 * Writes messages with journal() while a CaptureJournal is alive and compares the lines that it
 * collected with the exact text expected. The composition rows hold a case number and a text, and
 * a switch in the test writes the message of that number, so the table and the switch have to be
 * kept in step. The other two tests check that each statement gives its own line and that accented
 * text comes through intact.
 */
#include "capturejournal.h"
#include "journal.h"

#include <QtTest>

class TestJournal : public QObject
{
    Q_OBJECT

private slots:
    void composition_data();
    void composition();
    void uneLigneParMessage();
    void caracteresAccentues();
};

void TestJournal::composition_data()
{
    QTest::addColumn<int>("cas");
    QTest::addColumn<QString>("attendu");

    QTest::newRow("texte seul") << 0 << QStringLiteral("+ Support OpenGL : OK ");
    QTest::newRow("legende entre guillemets")
        << 1 << QStringLiteral("+ Creation du GLwidget :  \"Vue Principale\"  : OK ");
    // Reals show six significant digits: 1/3 gives 0.333333, and 1234567 turns to the exponent
    // form 1.23457e+06.
    QTest::newRow("reel 2.5") << 2 << QStringLiteral("Speed = 2.5 ");
    QTest::newRow("reel 1/3") << 3 << QStringLiteral("Speed = 0.333333 ");
    QTest::newRow("reel 0.00001") << 4 << QStringLiteral("Speed = 1e-05 ");
    QTest::newRow("reel 1234567") << 5 << QStringLiteral("Speed = 1.23457e+06 ");
    // The stream adds a space after each item, on top of those in the literals: "Ok : " then 159
    // gives two spaces before the number and one at the end.
    QTest::newRow("entier") << 6 << QStringLiteral("Ok :  159 ");
    QTest::newRow("entier negatif") << 7 << QStringLiteral("Ok :  -3 ");
    QTest::newRow("trois reels") << 8 << QStringLiteral("Pos =  24 -3.5 0 ");
    QTest::newRow("float 6") << 9 << QStringLiteral("Speed = 6 ");
    QTest::newRow("chaine vide") << 10 << QStringLiteral("+ Chargement fichier \"\"  : OK ");
}

void TestJournal::composition()
{
    QFETCH(int, cas);
    QFETCH(QString, attendu);
    CaptureJournal capture;
    // A switch and not a column, because the items have different C++ types (double, int, float,
    // QString) and each must reach its own operator<<.
    switch (cas) {
    case 0: journal() << "+ Support OpenGL : OK"; break;
    case 1: journal() << "+ Creation du GLwidget : " << QStringLiteral("Vue Principale") << " : OK"; break;
    case 2: journal() << "Speed =" << 2.5; break;
    case 3: journal() << "Speed =" << 1.0 / 3.0; break;
    case 4: journal() << "Speed =" << 0.00001; break;
    case 5: journal() << "Speed =" << 1234567.0; break;
    case 6: journal() << "Ok : " << 159; break;
    case 7: journal() << "Ok : " << -3; break;
    case 8: journal() << "Pos = " << 24.0f << -3.5f << 0.0f; break;
    case 9: journal() << "Speed =" << 6.0f; break;
    case 10: journal() << "+ Chargement fichier" << QString() << " : OK"; break;
    }
    QCOMPARE(capture.lignes(), QStringList{attendu});
    QVERIFY(capture.lignes().first().endsWith(QLatin1Char(' ')));
}

void TestJournal::uneLigneParMessage()
{
    CaptureJournal capture;
    journal() << "tir";
    journal() << "Fin tir";
    QCOMPARE(capture.lignes(), (QStringList{QStringLiteral("tir "), QStringLiteral("Fin tir ")}));
}

void TestJournal::caracteresAccentues()
{
    CaptureJournal capture;
    journal() << "Erreur 03 ; Mouvement du personnage non-autorisé";
    // value(0) gives an empty string if nothing was captured, so the test fails without an
    // out-of-range access.
    QCOMPARE(capture.lignes().value(0),
             QString::fromUtf8("Erreur 03 ; Mouvement du personnage non-autoris\xc3\xa9 "));
}

QTEST_GUILESS_MAIN(TestJournal)
#include "test_journal.moc"
