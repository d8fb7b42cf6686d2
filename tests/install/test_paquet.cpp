// The build's Debian package: `cpack -G DEB` writes it into a temporary
// folder, then its control fields and its contents are read (dpkg-deb -f,
// -c), apt resolves its dependencies (a simulated install), it is extracted
// (dpkg-deb -x) and the program it holds is run with no display on the
// sample world it holds, and the checks of its ecosystem pass: lintian finds
// no error, appstreamcli validates the metainfo without the network, and the
// manual page formats with no warning.
#include "execution.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>
#include <unistd.h>

namespace {

const QString version = QStringLiteral(VORLANE_VERSION);
const QString id = QStringLiteral(VORLANE_ID);
// Where the package puts things.
const QString cheminProgramme = QStringLiteral("/usr/games/vorlane");
const QString cheminMonde = QStringLiteral("/usr/share/vorlane/monde");
const QString cheminEntree = QStringLiteral("/usr/share/applications/") + id + QStringLiteral(".desktop");
const QString cheminMetainfo = QStringLiteral("/usr/share/metainfo/") + id + QStringLiteral(".metainfo.xml");
const QString cheminPage = QStringLiteral("/usr/share/man/man6/vorlane.6.gz");

// The tools the checks need, each with the Debian package that brings it
// (scripts/install-deps.sh installs them all).
struct Outil
{
    const char *nom;
    const char *paquet;
};
constexpr Outil outilsRequis[] = {{"dpkg-deb", "dpkg"},         {"dpkg-shlibdeps", "dpkg-dev"},
                                  {"lintian", "lintian"},        {"appstreamcli", "appstream"},
                                  {"man", "man-db"},             {"groff", "groff-base"},
                                  {"apt-get", "apt"}};

// What the metainfo says that the package's other parts must agree with.
struct Metainfo
{
    QString id;
    QString lanceur;            // the launchable's desktop id
    QStringList binaires;       // provides/binary
    QStringList versions;       // the releases, latest first
    QStringList captures;       // the screenshots' images
    bool classement = false;    // a content_rating element
};

Metainfo lireMetainfo(const QString &chemin)
{
    Metainfo m;
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return m;
    QXmlStreamReader xml(&f);
    QStringList chemins; // the open elements
    // An element's text, read up to its end.
    const auto texte = [&] {
        chemins.removeLast();
        return xml.readElementText();
    };
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement())
            chemins.removeLast();
        if (!xml.isStartElement())
            continue;
        const QString nom = xml.name().toString();
        const QString parent = chemins.isEmpty() ? QString() : chemins.last();
        chemins << nom;
        if (nom == QLatin1String("release"))
            m.versions << xml.attributes().value(QLatin1String("version")).toString();
        else if (nom == QLatin1String("content_rating"))
            m.classement = true;
        else if (nom == QLatin1String("id") && parent == QLatin1String("component"))
            m.id = texte();
        else if (nom == QLatin1String("launchable"))
            m.lanceur = texte();
        else if (nom == QLatin1String("binary") && parent == QLatin1String("provides"))
            m.binaires << texte();
        else if (nom == QLatin1String("image") && parent == QLatin1String("screenshot"))
            m.captures << texte();
    }
    if (xml.hasError())
        m.id = QStringLiteral("XML illisible : ") + xml.errorString();
    return m;
}

} // namespace

class TestPaquet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void champs_data();
    void champs();
    void contenu_data();
    void contenu();
    void contenuSousUsr();
    void dependancesResolues_data();
    void dependancesResolues();
    void programme_data();
    void programme();
    void entreeDeBureau();
    void lintian();
    void metainfoValide();
    void metainfoAccordee();
    void pageDeManuel();
    void pageEtAideAccordees();

private:
    QTemporaryDir dossier;
    QString architecture; // dpkg's name of this machine's
    QString paquet;   // the .deb
    QString extrait;  // where it was extracted
    QStringList liste; // dpkg-deb -c, one line an entry
};

// 1. The tools are there. 2. cpack writes the package into the temporary
// folder (the build tree keeps its install manifest). 3. The package is
// listed and extracted once, for every check below.
void TestPaquet::initTestCase()
{
    for (const Outil &o : outilsRequis)
        if (QStandardPaths::findExecutable(QLatin1String(o.nom)).isEmpty())
            QFAIL(qPrintable(QStringLiteral("%1 est absent : scripts/install-deps.sh l'installe (%2)")
                                 .arg(QLatin1String(o.nom), QLatin1String(o.paquet))));
    QVERIFY(dossier.isValid());

    {
        ManifesteGarde garde;
        const Execution cpack = executer(QStringLiteral(VORLANE_CPACK),
                                         {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                                          QStringLiteral(VORLANE_BINARY_DIR "/CPackConfig.cmake"),
                                          QStringLiteral("-B"), dossier.path()});
        QVERIFY2(cpack.reussie(), cpack.rapport().constData());
    }
    const Execution arch = executer(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")});
    QVERIFY2(arch.reussie(), arch.rapport().constData());
    architecture = QString::fromUtf8(arch.sortie.trimmed());
    paquet = dossier.path() + QStringLiteral("/vorlane_%1_%2.deb").arg(version, architecture);
    QVERIFY2(QFileInfo::exists(paquet), qPrintable(paquet));

    const Execution c = executer(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), paquet});
    QVERIFY2(c.reussie(), c.rapport().constData());
    liste = QString::fromUtf8(c.sortie).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    extrait = dossier.path() + QStringLiteral("/extrait");
    const Execution x = executer(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), paquet, extrait});
    QVERIFY2(x.reussie(), x.rapport().constData());
}

void TestPaquet::champs_data()
{
    QTest::addColumn<QString>("champ");
    QTest::addColumn<QString>("motif");
    QTest::newRow("Package") << "Package" << "^vorlane$";
    QTest::newRow("Version") << "Version" << QStringLiteral("^%1$").arg(QRegularExpression::escape(version));
    QTest::newRow("Architecture") << "Architecture" << QStringLiteral("^%1$").arg(architecture);
    QTest::newRow("Section") << "Section" << "^games$";
    QTest::newRow("Priority") << "Priority" << "^optional$";
    QTest::newRow("Maintainer") << "Maintainer" << "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$";
    // Computed from the program's shared libraries: the C library, Qt's
    // widgets (5 or 6, as built), GLU and meshoptimizer, each with its
    // package's name.
    QTest::newRow("Depends libc") << "Depends" << "(^|, )libc6( |,|$)";
    QTest::newRow("Depends Qt") << "Depends" << "(^|, )libqt([56])widgets\\2( |,|$)";
    QTest::newRow("Depends GLU") << "Depends" << "(^|, )libglu1-mesa( |,|$)";
    QTest::newRow("Depends meshoptimizer") << "Depends" << "(^|, )libmeshoptimizer2d( |,|$)";
    // Added: Qt's French translations, for Qt's own buttons and dialogs.
    QTest::newRow("Depends traductions de Qt") << "Depends" << "(^|, )qt(translations5|6-translations)-l10n( |,|$)";
    QTest::newRow("Description") << "Description" << "^[a-z].{10,78}\\n .+";
}

void TestPaquet::champs()
{
    QFETCH(QString, champ);
    QFETCH(QString, motif);
    const Execution f = executer(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), paquet, champ});
    QVERIFY2(f.reussie(), f.rapport().constData());
    const QString valeur = QString::fromUtf8(f.sortie).trimmed();
    QVERIFY2(QRegularExpression(motif, QRegularExpression::DotMatchesEverythingOption).match(valeur).hasMatch(),
             qPrintable(champ + QStringLiteral(": ") + valeur));
}

void TestPaquet::contenu_data()
{
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<QString>("droits");
    QTest::newRow("programme") << cheminProgramme << "-rwxr-xr-x";
    QTest::newRow("monde") << cheminMonde + QStringLiteral("/listeObjetsMap.txt") << "-rw-r--r--";
    QTest::newRow("entree de bureau") << cheminEntree << "-rw-r--r--";
    QTest::newRow("icone") << QStringLiteral("/usr/share/icons/hicolor/scalable/apps/vorlane.svg") << "-rw-r--r--";
    QTest::newRow("metainfo") << cheminMetainfo << "-rw-r--r--";
    QTest::newRow("page de manuel") << cheminPage << "-rw-r--r--";
    QTest::newRow("copyright") << QStringLiteral("/usr/share/doc/vorlane/copyright") << "-rw-r--r--";
    QTest::newRow("changelog") << QStringLiteral("/usr/share/doc/vorlane/changelog.gz") << "-rw-r--r--";
}

void TestPaquet::contenu()
{
    QFETCH(QString, chemin);
    QFETCH(QString, droits);
    const QRegularExpression ligne(QStringLiteral("^%1 root/root .* \\.%2$")
                                       .arg(QRegularExpression::escape(droits), QRegularExpression::escape(chemin)));
    bool trouve = false;
    for (const QString &l : liste)
        trouve = trouve || ligne.match(l).hasMatch();
    QVERIFY2(trouve, qPrintable(chemin + QStringLiteral(" absent de :\n") + liste.join(QLatin1Char('\n'))));
}

// Everything is under /usr, owned by root, and nothing of the build tree
// (a path of it, an install manifest) came along.
void TestPaquet::contenuSousUsr()
{
    QVERIFY(!liste.isEmpty());
    for (const QString &l : liste) {
        QVERIFY2(l.contains(QLatin1String(" root/root ")), qPrintable(l));
        const QString chemin = l.section(QLatin1Char(' '), -1);
        QVERIFY2(chemin == QLatin1String("./usr/") || chemin.startsWith(QLatin1String("./usr/")), qPrintable(l));
        QVERIFY2(!chemin.contains(QLatin1String("install_manifest")), qPrintable(l));
    }
}

void TestPaquet::dependancesResolues_data()
{
    QTest::addColumn<QString>("ajout");  // a dependency added to the package's Depends
    QTest::addColumn<bool>("resolue");
    QTest::newRow("paquet construit") << QString() << true;
    // The same package asking for what no archive has: the check tells.
    QTest::newRow("dependance introuvable") << QStringLiteral("vorlane-paquet-introuvable (>= 99)") << false;
}

// apt resolves every Depends of the package from what this machine has
// installed and the archives it knows: `apt-get install --simulate` on the
// .deb, which installs nothing and takes no lock (apt may run meanwhile).
void TestPaquet::dependancesResolues()
{
    QFETCH(QString, ajout);
    QFETCH(bool, resolue);
    QString deb = paquet;
    if (!ajout.isEmpty()) {
        const QString arbre = dossier.path() + QStringLiteral("/modifie");
        const Execution r = executer(QStringLiteral("dpkg-deb"), {QStringLiteral("-R"), paquet, arbre});
        QVERIFY2(r.reussie(), r.rapport().constData());
        const QString control = arbre + QStringLiteral("/DEBIAN/control");
        QByteArray champs = outils::lire(control);
        QVERIFY(champs.contains("\nDepends: "));
        champs.replace("\nDepends: ", "\nDepends: " + ajout.toUtf8() + ", ");
        outils::ecrire(control, champs);
        deb = dossier.path() + QStringLiteral("/modifie.deb");
        const Execution b = executer(QStringLiteral("dpkg-deb"), {QStringLiteral("-b"), arbre, deb});
        QVERIFY2(b.reussie(), b.rapport().constData());
    }
    const Execution apt = executer(QStringLiteral("apt-get"),
                                   {QStringLiteral("install"), QStringLiteral("--simulate"),
                                    QStringLiteral("-o"), QStringLiteral("Debug::NoLocking=true"), deb},
                                   {QStringLiteral("LC_ALL=C.UTF-8")});
    qInfo().noquote() << "apt-get install --simulate :" << QString::fromUtf8(apt.rapport());
    QVERIFY(apt.fini);
    if (resolue) {
        QVERIFY2(apt.code == 0, apt.rapport().constData());
        QVERIFY2(apt.sortie.contains("\nInst vorlane "), apt.rapport().constData());
    } else {
        QVERIFY2(apt.code != 0, apt.rapport().constData());
        QVERIFY2(apt.rapport().contains("vorlane-paquet-introuvable"), apt.rapport().constData());
    }
}

void TestPaquet::programme_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("sortie");
    QTest::newRow("--verifier sur le monde d'exemple") << QStringList{QStringLiteral("--verifier"), QStringLiteral("@monde")}
                                                        << QString();
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << QStringLiteral("Vorlane %1\n").arg(version);
}

// The extracted program, with no display: it checks the extracted sample
// world (status 0: nothing refused) and tells its version.
void TestPaquet::programme()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, sortie);
    arguments.replaceInStrings(QStringLiteral("@monde"), extrait + cheminMonde);
    const Execution e = sansAffichage(extrait + cheminProgramme, arguments);
    QVERIFY2(e.reussie(), e.rapport().constData());
    if (!sortie.isEmpty())
        QCOMPARE(QString::fromUtf8(e.sortie), sortie);
}

// The entry starts the packaged program on the packaged world.
void TestPaquet::entreeDeBureau()
{
    const QMap<QString, QString> cles = lireEntree(extrait + cheminEntree);
    const QString exec = cles.value(QStringLiteral("Exec"));
    QVERIFY2(exec.contains(cheminProgramme) && exec.contains(cheminMonde), qPrintable(exec));
    QCOMPARE(cles.value(QStringLiteral("TryExec")), cheminProgramme);
    QCOMPARE(cles.value(QStringLiteral("Icon")), QStringLiteral("vorlane"));
}

// No error; the tags it does report (warnings, notes) are in the test's
// output, and docs/paquet.md says why each is left.
void TestPaquet::lintian()
{
    QStringList arguments{QStringLiteral("--fail-on"), QStringLiteral("error"), QStringLiteral("--display-info"), paquet};
    if (::geteuid() == 0)
        arguments.prepend(QStringLiteral("--allow-root"));
    const Execution l = executer(QStringLiteral("lintian"), arguments);
    qInfo().noquote() << "lintian :" << QString::fromUtf8(l.rapport());
    QVERIFY2(l.reussie(), l.rapport().constData());
    for (const QString &ligne : QString::fromUtf8(l.sortie).split(QLatin1Char('\n')))
        QVERIFY2(!ligne.startsWith(QLatin1String("E: ")), qPrintable(ligne));
}

void TestPaquet::metainfoValide()
{
    const Execution v =
        executer(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"), extrait + cheminMetainfo});
    QVERIFY2(v.reussie(), v.rapport().constData());
}

// The metainfo names the application, its entry, its program and, as its
// latest release, the package's version; it has a screenshot and a rating.
void TestPaquet::metainfoAccordee()
{
    const Metainfo m = lireMetainfo(extrait + cheminMetainfo);
    QCOMPARE(m.id, id);
    QCOMPARE(m.lanceur, id + QStringLiteral(".desktop"));
    QCOMPARE(m.binaires, QStringList{QStringLiteral("vorlane")});
    QVERIFY(!m.versions.isEmpty());
    QCOMPARE(m.versions.first(), version);
    QCOMPARE(m.captures.size(), 1);
    QVERIFY2(m.captures.first().startsWith(QLatin1String("https://")), qPrintable(m.captures.first()));
    QVERIFY(m.classement);
}

// The page formats with no warning, as lintian formats it, and with all of
// groff's warnings on.
void TestPaquet::pageDeManuel()
{
    const QStringList env{QStringLiteral("LC_ALL=C.UTF-8"), QStringLiteral("MANROFFSEQ="), QStringLiteral("MANWIDTH=80")};
    const Execution man = executer(QStringLiteral("man"),
                                   {QStringLiteral("--warnings"), QStringLiteral("-E"), QStringLiteral("UTF-8"),
                                    QStringLiteral("-l"), QStringLiteral("-Tutf8"), QStringLiteral("-Z"), extrait + cheminPage},
                                   env);
    QVERIFY2(man.reussie(), man.rapport().constData());
    QVERIFY2(man.erreurs.isEmpty(), man.erreurs.constData());

    const Execution texte = executer(QStringLiteral("gzip"), {QStringLiteral("-dc"), extrait + cheminPage});
    QVERIFY2(texte.reussie(), texte.rapport().constData());
    const QString source = dossier.path() + QStringLiteral("/vorlane.6");
    QFile f(source);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(texte.sortie) == texte.sortie.size());
    f.close();
    const Execution groff = executer(QStringLiteral("groff"),
                                     {QStringLiteral("-k"), QStringLiteral("-ww"), QStringLiteral("-z"),
                                      QStringLiteral("-man"), QStringLiteral("-Tutf8"), source},
                                     env);
    QVERIFY2(groff.reussie(), groff.rapport().constData());
    QVERIFY2(groff.erreurs.isEmpty(), groff.erreurs.constData());
}

// What `vorlane --aide` prints and what the page says agree: every option
// and every exit status of the usage is in the formatted page, whose footer
// gives the version.
void TestPaquet::pageEtAideAccordees()
{
    const Execution aide = sansAffichage(extrait + cheminProgramme, {QStringLiteral("--aide")});
    QVERIFY2(aide.reussie(), aide.rapport().constData());
    const Execution man = executer(QStringLiteral("man"), {QStringLiteral("-l"), extrait + cheminPage},
                                   {QStringLiteral("LC_ALL=C.UTF-8"), QStringLiteral("MANWIDTH=80")});
    QVERIFY2(man.reussie(), man.rapport().constData());
    const QString pageTexte = QString::fromUtf8(man.sortie);
    QVERIFY2(pageTexte.contains(QStringLiteral("Vorlane ") + version), qPrintable(pageTexte));

    QStringList attendus;
    const QString usage = QString::fromUtf8(aide.sortie);
    for (auto it = QRegularExpression(QStringLiteral("--[a-z]+")).globalMatch(usage); it.hasNext();)
        attendus << it.next().captured();
    const QString statuts = usage.section(QStringLiteral("Statuts de sortie :"), 1);
    for (auto it = QRegularExpression(QStringLiteral("(?m)^  ([0-9]+) ")).globalMatch(statuts); it.hasNext();)
        attendus << QStringLiteral("       ") + it.next().captured(1) + QLatin1Char(' ');
    QVERIFY(attendus.contains(QStringLiteral("--version")));
    QVERIFY(attendus.contains(QStringLiteral("       64 ")));
    for (const QString &attendu : attendus)
        QVERIFY2(pageTexte.contains(attendu), qPrintable(attendu + QStringLiteral(" absent de la page :\n") + pageTexte));
}

QTEST_GUILESS_MAIN(TestPaquet)
#include "test_paquet.moc"
