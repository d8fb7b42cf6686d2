// The summary --verifier prints for a world whose map could be read only in
// part: the reading failed after the player's block. No file on a disk fails
// on demand, so the map comes from a source that fails after a given number
// of bytes, through the checker's entry that takes a device.
#include "capturejournal.h"
#include "mondetest.h"
#include "outils.h"
#include "resume.h"
#include "sourceinterrompue.h"
#include "verification.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class TestResume : public QObject
{
    Q_OBJECT

private slots:
    void lectureInterrompue();
};

void TestResume::lectureInterrompue()
{
    QTemporaryDir dossier;
    struct DossierCourant
    {
        QString ancien = QDir::currentPath();
        ~DossierCourant() { QDir::setCurrent(ancien); }
    } retour;
    QDir::setCurrent(dossier.path());
    mondetest::creerMonde(dossier.path());
    QByteArray carte = outils::lire(QStringLiteral("listeObjetsMap.txt"));
    QVERIFY(!carte.isEmpty());
    // A copy of the last crate's block after the player's, cut in its name:
    // read whole, it would be a fourth object.
    const int debutBloc = carte.lastIndexOf("!NouvelObjet");
    const int finBloc = carte.indexOf("!FinObjet\n", debutBloc) + int(qstrlen("!FinObjet\n"));
    carte += carte.mid(debutBloc, finBloc - debutBloc).replace("caisse verte", "perdu");
    const int coupure = carte.indexOf("nomObjet=perdu") + 4;
    const int premiereLignePerdue = int(carte.left(coupure).count('\n')) + 1;

    SourceInterrompue source(carte, coupure);
    CaptureJournal journal;
    const RapportMonde rapport = verifierMonde(source, QStringLiteral("listeObjetsMap.txt"));
    const QStringList resume = formaterResume(rapport, dossier.path()).split(QLatin1Char('\n'));

    QCOMPARE(codeSortieVerification(rapport), 3);
    QStringList refus;
    for (const QString &l : resume)
        if (l.startsWith(QString::fromUtf8("Refusé : ")))
            refus << l;
    QCOMPARE(refus, QStringList(QString::fromUtf8("Refusé : la lecture de la carte s'est interrompue à la "
                                                  "ligne %1, la suite de la carte est perdue (ERREUR 01 : "
                                                  "lecture du fichier map interrompue)")
                                    .arg(premiereLignePerdue)));
    QVERIFY(resume.contains(QStringLiteral("Objets lus : 3")));
    QVERIFY2(resume.at(resume.size() - 2).startsWith(QString::fromUtf8("Résultat : 1 refus, ")),
             qPrintable(resume.join(QLatin1Char('\n'))));
    QVERIFY(resume.at(resume.size() - 2).endsWith(QStringLiteral("(statut 3)")));
}

QTEST_GUILESS_MAIN(TestResume)
#include "test_resume.moc"
