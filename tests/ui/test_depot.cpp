// Files dropped on the window from a file manager: a world opens; in edit
// mode an object's files are copied into the world and the mesh is added
// where it was dropped, one step of the history.
#include "edition.h"
#include "fenetretest.h"
#include "mondetest.h"
#include "outils.h"
#include "vuefenetre.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPolygon>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QUrl>
#include <QVector3D>

#include <cmath>

namespace {

// Drops the files at the main view's pixel 'pixel'.
void deposer(const FenetreTest &f, const QStringList &fichiers, QPoint pixel = QPoint(400, 450))
{
    QMimeData donnees;
    QList<QUrl> urls;
    for (const QString &fichier : fichiers)
        urls << QUrl::fromLocalFile(fichier);
    donnees.setUrls(urls);
    const QPoint point = f->getVuePrincipale()->mapTo(f.get(), pixel);
    QDragEnterEvent entree(point, Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.get(), &entree);
    QVERIFY(entree.isAccepted());
    QDropEvent depot(QPointF(point), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.get(), &depot);
}

// An object's files, as a modelling tool leaves them in a folder of its
// own: a 2 x 2 x 4 box, a picture and a library naming a picture of its
// folder and one outside it.
struct Fichiers
{
    QTemporaryDir dossier;
    QString mesh, image, bibliotheque;
    Fichiers()
    {
        mesh = mondetest::ecrireBoite(dossier.filePath(QStringLiteral("tour.obj")), 2, 2, 4);
        image = mondetest::ecrireTexture(dossier.filePath(QStringLiteral("tour.png")), QColor(200, 200, 0));
        mondetest::ecrireTexture(dossier.filePath(QStringLiteral("images/bois.png")), QColor(120, 80, 20));
        bibliotheque = outils::ecrire(dossier.filePath(QStringLiteral("tour.mtl")),
                                      "newmtl bois\nmap_Kd images/bois.png\nnewmtl dehors\nmap_Kd ../secret.png\n");
    }
};

} // namespace

class TestDepot : public QObject
{
    Q_OBJECT

private slots:
    void unMondeDeposeSOuvre();
    void meshEtTexture_data();
    void meshEtTexture();
    void memeNomAutreFichier();
    void refus_data();
    void refus();
};

void TestDepot::unMondeDeposeSOuvre()
{
    FenetreTest f;
    QTemporaryDir autre;
    mondetest::creerMonde(autre.path());
    deposer(f, {autre.path()});
    QCOMPARE(QFileInfo(QDir::currentPath()).canonicalFilePath(), QFileInfo(autre.path()).canonicalFilePath());
}

void TestDepot::meshEtTexture_data()
{
    QTest::addColumn<bool>("bibliotheque");
    QTest::newRow("image") << false;
    QTest::newRow("bibliothèque de matériaux") << true;
}

// The files are copied under meshes/ and textures/ (a library with its
// pictures under materiaux/<name>/); the object stands on the ground point
// under the drop, its box the mesh's; undo takes it away, the files stay.
void TestDepot::meshEtTexture()
{
    QFETCH(bool, bibliotheque);
    FenetreTest f;
    f->setModeEdition(true);
    Fichiers source;
    const int avant = f->getNbObjets();
    const QPoint pixel(300, 480);

    deposer(f, {source.mesh, bibliotheque ? source.bibliotheque : source.image}, pixel);

    QCOMPARE(f->getNbObjets(), avant + 1);
    const FicheObjet &fiche = f->getObjet(avant)->getFiche();
    QCOMPARE(fiche.fichierMesh, QStringLiteral("meshes/tour.obj"));
    QCOMPARE(outils::lire(f.dossier.filePath(fiche.fichierMesh)), outils::lire(source.mesh));
    if (bibliotheque) {
        QCOMPARE(fiche.fichierTexture, QStringLiteral("materiaux/tour/tour.mtl"));
        QCOMPARE(outils::lire(f.dossier.filePath(QStringLiteral("materiaux/tour/images/bois.png"))),
                 outils::lire(source.dossier.filePath(QStringLiteral("images/bois.png"))));
        QVERIFY(!QFileInfo::exists(f.dossier.filePath(QStringLiteral("materiaux/secret.png"))));
    } else {
        QCOMPARE(fiche.fichierTexture, QStringLiteral("textures/tour.png"));
    }
    QVERIFY(f->getObjet(avant)->getMeshCharge());
    QCOMPARE(fiche.diagCollisionBox.z, 4.0f);
    QCOMPARE(fiche.position.z, 0.0f);
    QVERIFY(!std::signbit(fiche.position.z));  // the map reads posZ=0, not -0
    // The point of the drop is drawn on its foot (widened by half a unit:
    // an added object's place is rounded to whole units).
    QPolygon pied;
    for (const float dx : {-0.5f, 2.5f})
        for (const float dy : {-0.5f, 2.5f})
            pied << pixelDe(f, QVector3D(fiche.position.x + dx, fiche.position.y + dy, 0.0f));
    QVERIFY2(pied.boundingRect().contains(pixel), qPrintable(QStringLiteral("%1 %2").arg(fiche.position.x).arg(fiche.position.y)));

    QUndoStack *pile = f->getEdition()->pile();
    QCOMPARE(pile->count(), 1);
    pile->undo();
    QCOMPARE(f->getNbObjets(), avant);
    QVERIFY(QFileInfo::exists(f.dossier.filePath(QStringLiteral("meshes/tour.obj"))));
}

// A different file of the same name is never overwritten; the same file
// dropped again is not copied twice.
void TestDepot::memeNomAutreFichier()
{
    FenetreTest f;
    f->setModeEdition(true);
    Fichiers source;
    const QByteArray autreMesh = "# un autre mesh\n";
    outils::ecrire(f.dossier.filePath(QStringLiteral("meshes/tour.obj")), autreMesh);

    deposer(f, {source.mesh, source.image});
    deposer(f, {source.mesh, source.image});

    QCOMPARE(outils::lire(f.dossier.filePath(QStringLiteral("meshes/tour.obj"))), autreMesh);
    const int n = f->getNbObjets();
    QCOMPARE(f->getObjet(n - 1)->getFiche().fichierMesh, QStringLiteral("meshes/tour-2.obj"));
    QCOMPARE(f->getObjet(n - 2)->getFiche().fichierMesh, QStringLiteral("meshes/tour-2.obj"));
    QVERIFY(!QFileInfo::exists(f.dossier.filePath(QStringLiteral("meshes/tour-3.obj"))));
    QCOMPARE(f->getEdition()->pile()->count(), 2);
}

void TestDepot::refus_data()
{
    QTest::addColumn<bool>("edition");
    QTest::addColumn<QString>("quoi");
    QTest::newRow("hors du mode édition") << false << "mesh et image";
    QTest::newRow("un mesh sans texture") << true << "mesh";
    QTest::newRow("un mesh illisible") << true << "mesh vide et image";
    QTest::newRow("une image seule") << true << "image";
}

// Nothing is added, the user is told in the status bar, nothing to undo.
void TestDepot::refus()
{
    QFETCH(bool, edition);
    QFETCH(QString, quoi);
    FenetreTest f;
    f->setModeEdition(edition);
    Fichiers source;
    QStringList fichiers;
    if (quoi.startsWith(QLatin1String("mesh vide")))
        fichiers << outils::ecrire(source.dossier.filePath(QStringLiteral("vide.obj")), "");
    else if (quoi.startsWith(QLatin1String("mesh")))
        fichiers << source.mesh;
    if (quoi.endsWith(QLatin1String("image")))
        fichiers << source.image;
    const int avant = f->getNbObjets();

    deposer(f, fichiers);

    QCOMPARE(f->getNbObjets(), avant);
    QCOMPARE(f->getEdition()->pile()->count(), 0);
    QVERIFY(!f->statusBar()->currentMessage().isEmpty());
}

QTEST_MAIN(TestDepot)
#include "test_depot.moc"
