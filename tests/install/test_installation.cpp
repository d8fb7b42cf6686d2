// The build installed as a package is staged: `cmake --install` into a
// temporary folder ($DESTDIR) for a prefix, then what was installed is run.
// The program goes to bin/, or to games/ for the prefix /usr, as Debian
// puts games.
// The installed program checks the installed sample world with no display,
// the desktop entry passes desktop-file-validate, and its Exec line, read back
// the way a desktop reads it, starts that same program on that same world,
// whatever characters the prefix holds.
#include "execution.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString dossierBuild = QStringLiteral(VORLANE_BINARY_DIR);

// A string value read back: \s, \n, \t, \r and \\ undone.
QString valeurChaine(const QString &brute)
{
    QString r;
    for (int i = 0; i < brute.size(); ++i) {
        if (brute[i] == QLatin1Char('\\') && i + 1 < brute.size()) {
            const QChar c = brute[++i];
            r += c == QLatin1Char('s')   ? QChar(QLatin1Char(' '))
                 : c == QLatin1Char('n') ? QChar(QLatin1Char('\n'))
                 : c == QLatin1Char('t') ? QChar(QLatin1Char('\t'))
                 : c == QLatin1Char('r') ? QChar(QLatin1Char('\r'))
                                         : c;
        } else {
            r += brute[i];
        }
    }
    return r;
}

// The argument list of an Exec value, read as a desktop reads it: the string
// value's escapes first, then the arguments, separated by spaces. An argument
// is either plain, without any reserved character, or quoted in whole in
// double quotes, where `"`, backquote, `$` and backslash are escaped by a
// backslash; "%%" is a literal percent sign. Any other use is an error: it
// goes to 'erreur' and the list is empty.
QStringList argumentsExec(const QString &brute, QString *erreur)
{
    const QString valeur = valeurChaine(brute);
    const QString reserves = QStringLiteral("\t\n\"'\\><~|&;$*?#()`");
    QStringList arguments;
    int i = 0;
    const auto echec = [&](const QString &pourquoi) {
        *erreur = pourquoi + QStringLiteral(" (caractère ") + QString::number(i) + QStringLiteral(" de « ") +
                  valeur + QStringLiteral(" »)");
        return QStringList();
    };
    while (i < valeur.size()) {
        if (valeur[i] == QLatin1Char(' ')) {
            ++i;
            continue;
        }
        QString argument;
        const bool entreGuillemets = valeur[i] == QLatin1Char('"');
        if (entreGuillemets)
            ++i;
        for (;;) {
            if (i == valeur.size()) {
                if (entreGuillemets)
                    return echec(QStringLiteral("guillemet non fermé"));
                break;
            }
            const QChar c = valeur[i];
            if (entreGuillemets && c == QLatin1Char('"')) {
                ++i;
                if (i < valeur.size() && valeur[i] != QLatin1Char(' '))
                    return echec(QStringLiteral("argument cité en partie seulement"));
                break;
            }
            if (!entreGuillemets && c == QLatin1Char(' '))
                break;
            if (c == QLatin1Char('%')) {
                if (i + 1 < valeur.size() && valeur[i + 1] == QLatin1Char('%')) {
                    argument += c;
                    i += 2;
                    continue;
                }
                return echec(QStringLiteral("code de champ inattendu"));
            }
            if (entreGuillemets && c == QLatin1Char('\\')) {
                if (i + 1 == valeur.size() || !QStringLiteral("\"`$\\").contains(valeur[i + 1]))
                    return echec(QStringLiteral("barre oblique inverse qui n'échappe rien"));
                argument += valeur[i + 1];
                i += 2;
                continue;
            }
            if (!entreGuillemets && reserves.contains(c))
                return echec(QStringLiteral("caractère réservé hors guillemets"));
            argument += c;
            ++i;
        }
        arguments << argument;
    }
    return arguments;
}

} // namespace

class TestInstallation : public QObject
{
    Q_OBJECT

private slots:
    void installation_data();
    void installation();
};

void TestInstallation::installation_data()
{
    QTest::addColumn<QString>("prefixe");
    QTest::addColumn<QString>("dossierProgramme");
    QTest::newRow("usuel") << QStringLiteral("/usr/local") << QStringLiteral("bin");
    QTest::newRow("systeme") << QStringLiteral("/usr") << QStringLiteral("games");
    QTest::newRow("espace") << QStringLiteral("/opt/mon jeu") << QStringLiteral("bin");
    // Characters that Exec must quote or escape inside quotes, and a percent
    // sign; not the backslash, which CMake itself takes for a folder separator.
    QTest::newRow("caracteres reserves") << QString::fromUtf8("/opt/jeux \"à l'essai\" $HOME `x` 100% (1) & fin")
                                         << QStringLiteral("bin");
}

void TestInstallation::installation()
{
    QFETCH(QString, prefixe);
    QFETCH(QString, dossierProgramme);
    const QString valideur = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (valideur.isEmpty())
        QFAIL("desktop-file-validate est absent : scripts/install-deps.sh l'installe (desktop-file-utils)");

    // 1. The install, staged.
    QTemporaryDir depot;
    QVERIFY(depot.isValid());
    const QString racine = depot.path() + prefixe;
    {
        ManifesteGarde garde;
        const Execution install =
            executer(QStringLiteral(VORLANE_CMAKE),
                     {QStringLiteral("--install"), dossierBuild, QStringLiteral("--prefix"), prefixe},
                     {QStringLiteral("DESTDIR=") + depot.path()});
        QVERIFY2(install.fini && install.code == 0, install.rapport().constData());
    }
    const QString programmeInstalle = prefixe + QLatin1Char('/') + dossierProgramme + QStringLiteral("/vorlane");
    const QString programme = depot.path() + programmeInstalle;
    const QString monde = racine + QStringLiteral("/share/vorlane/monde");
    const QString entree = racine + QStringLiteral("/share/applications/" VORLANE_ID ".desktop");
    for (const QString &f : {programme, monde + QStringLiteral("/listeObjetsMap.txt"), entree,
                             racine + QStringLiteral("/share/icons/hicolor/scalable/apps/vorlane.svg"),
                             racine + QStringLiteral("/share/metainfo/" VORLANE_ID ".metainfo.xml"),
                             racine + QStringLiteral("/share/man/man6/vorlane.6.gz")})
        QVERIFY2(QFileInfo::exists(f), qPrintable(f));
    QVERIFY(QFileInfo(programme).isExecutable());
    // Everything lands under the prefix, in the staging folder.
    QDirIterator tout(depot.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (tout.hasNext()) {
        const QString f = tout.next();
        QVERIFY2(f.startsWith(racine + QLatin1Char('/')), qPrintable(f));
    }

    // 2. The installed program checks the installed sample world.
    const Execution verification = sansAffichage(programme, {QStringLiteral("--verifier"), monde});
    QVERIFY2(verification.fini, verification.rapport().constData());
    QVERIFY2(verification.code == 0, verification.rapport().constData());

    // 3. The desktop entry is valid.
    const Execution validation = executer(valideur, {entree});
    QVERIFY2(validation.fini && validation.code == 0, validation.rapport().constData());
    QVERIFY2(!validation.rapport().contains("error"), validation.rapport().constData());

    // 4. Its Exec line names the installed program and world under the
    //    prefix, and TryExec the program.
    const QMap<QString, QString> cles = lireEntree(entree);
    QString erreur;
    const QStringList exec = argumentsExec(cles.value(QStringLiteral("Exec")), &erreur);
    QVERIFY2(erreur.isEmpty(), qPrintable(erreur));
    QCOMPARE(exec, QStringList({programmeInstalle, prefixe + QStringLiteral("/share/vorlane/monde")}));
    QCOMPARE(valeurChaine(cles.value(QStringLiteral("TryExec"))), programmeInstalle);

    // 5. What that line starts, staged, with --verifier added: the program on
    //    the world it names.
    const Execution depuisEntree =
        sansAffichage(depot.path() + exec.at(0), {depot.path() + exec.at(1), QStringLiteral("--verifier")});
    QVERIFY2(depuisEntree.fini && depuisEntree.code == 0, depuisEntree.rapport().constData());
    QVERIFY2(depuisEntree.sortie.contains(QFileInfo(monde).canonicalFilePath().toUtf8()),
             depuisEntree.sortie.constData());
}

QTEST_GUILESS_MAIN(TestInstallation)
#include "test_installation.moc"
