// A mesh saved in place, truncated and written again in pieces, again and
// again while the program plays it and reloads it: the program lives on,
// never refuses the mesh for a file caught in the middle of a save, and
// ends on the last complete version.
#include "capturejournal.h"
#include "fenetretest.h"

#include <QFile>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// A row of 'n' triangles with texture coordinates: vertices first, faces
// last, so that a file cut anywhere before its end has too few faces or none.
QByteArray rangee(int n)
{
    QByteArray texte = "vt 0 0\nvt 1 0\nvt 0 1\n";
    for (int i = 0; i < n; ++i)
        texte += "v " + QByteArray::number(i * 0.001) + " 0 0\nv " + QByteArray::number(i * 0.001 + 1) +
                 " 0 0\nv " + QByteArray::number(i * 0.001) + " 0 1\n";
    for (int i = 0; i < n; ++i)
        texte += "f " + QByteArray::number(3 * i + 1) + "/1 " + QByteArray::number(3 * i + 2) + "/2 " +
                 QByteArray::number(3 * i + 3) + "/3\n";
    return texte;
}

// How a save goes: the file truncated, then written in this many pieces,
// each followed by a pause. The long pauses outlast the program's quiet delay
// (300 ms), so that it reads the file in the middle of the save; the short
// ones keep writing while it may be reading.
constexpr int nbEnregistrements = 5;
constexpr int nbMorceaux = 6;
constexpr int pauseLongueMs = 450;
constexpr int pauseCourteMs = 3;

int facesDeLaVersion(int k) { return 30000 + 1000 * k; }

} // namespace

class TestEnregistrementSurPlace : public QObject
{
    Q_OBJECT

private slots:
    void enregistrementsEnMorceaux();
};

void TestEnregistrementSurPlace::enregistrementsEnMorceaux()
{
    CaptureJournal capture;
    FenetreTest f;
    const QString mesh = f.dossier.filePath(QStringLiteral("meshes/caisse.obj"));
    Objet *caisse = f->getObjet(1);
    QVERIFY(caisse && caisse->getMeshCharge());

    std::atomic<bool> fini{false};
    std::thread ecrivain([&] {
        for (int k = 1; k <= nbEnregistrements; ++k) {
            const QByteArray contenu = rangee(facesDeLaVersion(k));
            QFile fichier(mesh);
            if (!fichier.open(QIODevice::WriteOnly | QIODevice::Truncate))
                break;
            const int morceau = (contenu.size() + nbMorceaux - 1) / nbMorceaux;
            for (int i = 0; i < nbMorceaux; ++i) {
                fichier.write(contenu.mid(i * morceau, morceau));
                fichier.flush();
                const int pause = i % 2 == 0 ? pauseLongueMs : pauseCourteMs;
                std::this_thread::sleep_for(std::chrono::milliseconds(pause));
            }
            fichier.close();
        }
        fini = true;
    });

    // While the saves go on and after: in every world the window takes, the
    // crate it shows has its mesh.
    int mondes = 0;
    int sansMesh = 0;
    QObject::connect(f->getJeu(), &Jeu::mondeChange, f.get(), [&] {
        ++mondes;
        if (!f->getObjet(1)->getMeshCharge())
            ++sansMesh;
    });
    QTRY_VERIFY_WITH_TIMEOUT(fini, 60000);
    ecrivain.join();

    // The last version shows once the file is quiet.
    QTRY_COMPARE_WITH_TIMEOUT(f->getObjet(1)->getNbFaces(), facesDeLaVersion(nbEnregistrements), 20000);
    QCOMPARE(sansMesh, 0);
    QVERIFY(mondes > 0);
    const QStringList refus = capture.lignesCommencantPar(QStringLiteral("----->ERREUR"));
    QVERIFY2(refus.isEmpty(), qPrintable(refus.join(QLatin1Char('\n'))));
    // The program did read the file in the middle of saves, and put those
    // reloads off.
    QVERIFY(!capture.lignesCommencantPar(QStringLiteral("+ Rechargement du monde différé")).isEmpty());
    QVERIFY(capture.compter(QStringLiteral("+ Rechargement du monde : OK ")) >= 1);
    // Alive and playing.
    QVERIFY(f->getTimerJeu()->isActive());
}

QTEST_MAIN(TestEnregistrementSurPlace)
#include "test_enregistrement_sur_place.moc"
