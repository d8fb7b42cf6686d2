// The manual page's parts made from the program's own texts: the usage's
// layout read into synopsis, description and sections, the roff written for
// each, the layouts refused, the controls, and the template filled.
#include "commandesjeu.h"
#include "lignecommande.h"
#include "pagemanuel.h"

#include <QtTest>
#include <iterator>

// The usage and modele slots feed small made-up texts to the converters and compare the exact
// result. usageDuProgramme and commandes then run the converters on the texts the program really
// shows, so a change of those texts that breaks the layout fails here.
class TestPageManuel : public QObject
{
    Q_OBJECT

private slots:
    void usage_data();
    void usage();
    void usageRefuse_data();
    void usageRefuse();
    void usageDuProgramme();
    void commandes();
    void modele_data();
    void modele();
};

// Each row gives a usage text and the three pieces of roff expected from it. The C++ literals
// double every backslash: "\\fB" is \fB in the page, which starts bold, \fI starts italic and \fR
// goes back to roman.
void TestPageManuel::usage_data()
{
    QTest::addColumn<QString>("usage");
    QTest::addColumn<QString>("synopsis");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("sections");
    // The second synopsis line loses its indent and is set apart by .br. The word in capitals is
    // italic in the synopsis and again in the description, and the dashes of --x become \- inside
    // the bold.
    QTest::newRow("synopsis et description")
        << "Usage : prog [FICHIER]\n        prog --x\n\nLit le FICHIER.\nPuis sort.\n"
        << "\\fBprog\\fR [\\fIFICHIER\\fR]\n.br\n\\fBprog\\fR \\fB\\-\\-x\\fR"
        << "Lit le \\fIFICHIER\\fR.\nPuis sort." << "";
    QTest::newRow("deux paragraphes de description")
        << "Usage : prog\n\nUn.\n\nDeux.\n" << "\\fBprog\\fR" << "Un.\n.PP\nDeux." << "";
    // "Options :" loses its colon and is put in capitals as a .SH heading. A line indented by two
    // spaces opens a .TP entry, a deeper one continues its text, and the unindented line after the
    // blank one is a .PP paragraph of the same section.
    QTest::newRow("liste titree, suite et paragraphe")
        << "Usage : prog\n\nFait.\n\nOptions :\n  --a, --b  texte\n            suite\n  -c        autre\n\nApres -d.\n"
        << "\\fBprog\\fR" << "Fait."
        << ".SH OPTIONS\n.TP\n\\fB\\-\\-a\\fR, \\fB\\-\\-b\\fR\ntexte\nsuite\n.TP\n\\fB\\-c\\fR\nautre\n.PP\n"
           "Apres \\fB\\-d\\fR.";
    // A term alone on its line takes its text from the deeper line below it. The term is bold even
    // though it is a number and not an option.
    QTest::newRow("titre accentue, terme sans texte sur sa ligne")
        << "Usage : prog\n\nFait.\n\nStatuts de sortie :\n  64\n      usage incorrect\n"
        << "\\fBprog\\fR" << "Fait." << ".SH STATUTS DE SORTIE\n.TP\n\\fB64\\fR\nusage incorrect";
    // A dash standing alone is a minus sign; a backslash is escaped; a line
    // that would start with a control character is made safe.
    QTest::newRow("caracteres de roff")
        << "Usage : prog\n\n.commence par un point\n'et une apostrophe, « - », \\ et --\n"
        << "\\fBprog\\fR" << "\\&.commence par un point\n\\&'et une apostrophe, « \\- », \\e et \\-\\-" << "";
    // The parentheses and the comma stay outside the bold: only the option's own characters are
    // marked.
    QTest::newRow("option entre parentheses")
        << "Usage : prog\n\nLes options (-platform, -style) vont a Qt.\n" << "\\fBprog\\fR"
        << "Les options (\\fB\\-platform\\fR, \\fB\\-style\\fR) vont a Qt." << "";
}

void TestPageManuel::usage()
{
    QFETCH(QString, usage);
    QFETCH(QString, synopsis);
    QFETCH(QString, description);
    QFETCH(QString, sections);
    const UsageEnRoff r = usageEnRoff(usage);
    // The error is compared first, so that when a layout is refused by mistake the report shows
    // the converter's own message.
    QCOMPARE(r.erreur, QString());
    QCOMPARE(r.synopsis, synopsis);
    QCOMPARE(r.description, description);
    QCOMPARE(r.sections, sections);
}

void TestPageManuel::usageRefuse_data()
{
    QTest::addColumn<QString>("usage");
    QTest::newRow("vide") << "";
    QTest::newRow("pas de synopsis") << "Lit un fichier.\n";
    // The synopsis is followed directly by a titled list, with no paragraph that could serve as
    // the description.
    QTest::newRow("pas de description") << "Usage : prog\n\nOptions :\n  -a  texte\n";
    QTest::newRow("ligne en retrait dans un paragraphe") << "Usage : prog\n\nFait.\n   en retrait\n";
    // The line is deep enough to continue an entry, but no entry has been opened in the section.
    QTest::newRow("suite sans entree") << "Usage : prog\n\nFait.\n\nOptions :\n     suite seule\n";
    // A single space is neither the two of an entry nor the deeper indent of a continuation.
    QTest::newRow("entree mal alignee") << "Usage : prog\n\nFait.\n\nOptions :\n  -a  texte\n un espace\n";
}

void TestPageManuel::usageRefuse()
{
    QFETCH(QString, usage);
    const UsageEnRoff r = usageEnRoff(usage);
    QVERIFY(!r.erreur.isEmpty());
    // The joined text is empty only if all three parts are: a refused usage must not leave half of
    // its roff behind.
    QCOMPARE(r.synopsis + r.description + r.sections, QString());
}

// The program's own usage keeps to the layout, and each of its options and
// exit statuses becomes an entry of its section.
void TestPageManuel::usageDuProgramme()
{
    const UsageEnRoff r = usageEnRoff(QString::fromUtf8(texteUsage));
    QCOMPARE(r.erreur, QString());
    QVERIFY(r.synopsis.startsWith(QLatin1String("\\fBvorlane\\fR [\\fIDOSSIER\\fR]\n")));
    QVERIFY(r.description.startsWith(QLatin1String("Joue le monde du \\fIDOSSIER\\fR")));
    // The first call keeps what stands before the exit status heading, the second what follows it,
    // so an option is not looked for among the statuses nor the reverse. If the heading were
    // absent, statuts would be empty and the checks on it would fail.
    const QString options = r.sections.section(QLatin1String(".SH STATUTS DE SORTIE"), 0, 0);
    const QString statuts = r.sections.section(QLatin1String(".SH STATUTS DE SORTIE"), 1);
    QVERIFY2(options.startsWith(QLatin1String(".SH OPTIONS\n")), qPrintable(r.sections));
    // Each term is searched with its .TP line before it and a line end after it, so an option
    // merely mentioned in another entry's text does not count. The last term is the bare "--".
    for (const char *terme : {"\\fB\\-\\-verifier\\fR", "\\fB\\-\\-version\\fR", "\\fB\\-\\-aide\\fR, \\fB\\-\\-help\\fR",
                              "\\fB\\-\\-\\fR"})
        QVERIFY2(options.contains(QLatin1String(".TP\n") + QLatin1String(terme) + QLatin1Char('\n')), terme);
    for (const char *statut : {"0", "1", "2", "3", "64"})
        QVERIFY2(statuts.contains(QStringLiteral(".TP\n\\fB%1\\fR\n").arg(QLatin1String(statut))), statut);
}

// One tagged paragraph a control, in the table's order, then the note.
void TestPageManuel::commandes()
{
    // The multiline option lets ^ match at every line start, and the width after .TP is optional.
    // The markers are consumed by the split, leaving one piece for each control.
    QStringList entrees = commandesEnRoff().split(
        QRegularExpression(QStringLiteral("^\\.TP(?: [0-9]+)?\\n"), QRegularExpression::MultilineOption));
    // The text begins with a .TP, so the piece before the first one is empty. Taking it off also
    // makes the remaining indexes match those of the table.
    QCOMPARE(entrees.takeFirst(), QString());
    // A failed QCOMPARE leaves the function, so the loop below cannot index commandesJeu beyond
    // its end.
    QCOMPARE(entrees.size(), int(std::size(commandesJeu)));
    const QString note = QStringLiteral(".PP\n") + QString::fromUtf8(noteClavier);
    QVERIFY(entrees.last().endsWith(note));
    // The note has no .TP of its own and so ends up in the last control's piece. It is cut off to
    // let the loop compare that piece like the others; chop removes by length only, hence the
    // endsWith before it.
    entrees.last().chop(note.size());
    // The table's texts are expected as they are, with no roff escaping applied to them.
    for (int i = 0; i < entrees.size(); ++i)
        QCOMPARE(entrees.at(i), QStringLiteral("\\fB%1\\fR\n%2\n")
                                    .arg(QString::fromUtf8(commandesJeu[i].touche), QString::fromUtf8(commandesJeu[i].action)));
}

void TestPageManuel::modele_data()
{
    QTest::addColumn<QString>("modele");
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("erreur");
    QTest::newRow("noms remplis") << ".TH X 6 @DATE@ \"X @VERSION@\"\n@SYNOPSIS@\n" << ".TH X 6 2026-12-17 \"X 1.0\"\nx [y]\n"
                                  << false;
    // An at sign that does not frame a name is left alone, even when a second one follows further
    // on the line.
    QTest::newRow("arobase seule") << "a@b.c @ d\n" << "a@b.c @ d\n" << false;
    // One unknown name empties the whole result, although @VERSION@ before it has a value.
    QTest::newRow("nom inconnu") << "@VERSION@ @INCONNU@\n" << "" << true;
}

void TestPageManuel::modele()
{
    QFETCH(QString, modele);
    QFETCH(QString, page);
    QFETCH(bool, erreur);
    // Fixed values keep the expected pages independent of the day and of the program's real
    // version.
    const QMap<QString, QString> valeurs = {{QStringLiteral("DATE"), QStringLiteral("2026-12-17")},
                                           {QStringLiteral("VERSION"), QStringLiteral("1.0")},
                                           {QStringLiteral("SYNOPSIS"), QStringLiteral("x [y]")}};
    QString message;
    QCOMPARE(remplirModele(modele, valeurs, &message), page);
    // The message is the only sign of failure tested, and it must stay empty when the page was
    // filled.
    QCOMPARE(message.isEmpty(), !erreur);
    if (erreur)
        QVERIFY2(message.contains(QLatin1String("@INCONNU@")), qPrintable(message));
}

QTEST_GUILESS_MAIN(TestPageManuel)
#include "test_pagemanuel.moc"
