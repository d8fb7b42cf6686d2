// Edit mode's dock: shown while editing only, the objects' list and the
// views sharing one selection, the filter, the list following the world,
// and the dock's place kept from one run to the next.
#include "edition.h"
#include "fenetretest.h"
#include "vuefenetre.h"

#include <QDockWidget>
#include <QLineEdit>
#include <QProgressBar>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QUndoStack>

namespace {

int pixelsDeTeinte(const QImage &image, const QString &t)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += rendu::teinte(image.pixel(x, y)) == t;
    return n;
}

// The names the list shows, top to bottom.
QStringList noms(QTableView *liste)
{
    QStringList l;
    for (int r = 0; r < liste->model()->rowCount(); ++r)
        l << liste->model()->index(r, 0).data().toString();
    return l;
}

} // namespace

class TestListe : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(reglages.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, reglages.path());
    }

    // In play the side column holds the weapon's bars and no dock shows;
    // editing shows the dock right of the views.
    void montreeEnEditionSeulement()
    {
        FenetreTest f;
        QDockWidget *dock = f.enfant<QDockWidget>("dockEdition");
        QVERIFY(dock);
        QVERIFY(!dock->isVisible());
        QVERIFY(f.enfant<QProgressBar>("barreCharge")->isVisible());
        f->setModeEdition(true);
        QVERIFY(dock->isVisible());
        QCOMPARE(f->dockWidgetArea(dock), Qt::RightDockWidgetArea);
        QVERIFY(dock->geometry().left() >= f->getMinicarte()->mapTo(f.get(), QPoint(0, 0)).x());
        f->setModeEdition(false);
        QVERIFY(!dock->isVisible());
    }

    // A row chosen selects its object: its outline is yellow in both views;
    // an object clicked in a view chooses its row.
    void uneSeuleSelection()
    {
        FenetreTest f(mondetest::joueurFaceALaCaisse());
        f->setModeEdition(true);
        f->arretPartie();
        // The green crate where both views see it.
        QCOMPARE(f->getEdition()->placer(2, Vecteur(40, 28, 0)), QString());
        f->getEdition()->selectionner(-1);
        QTableView *liste = f.enfant<QTableView>("listeObjets");
        for (OpenGLWidget *vue : {f->getVuePrincipale(), f->getMinicarte()})
            QCOMPARE(pixelsDeTeinte(rendu::image(vue), QStringLiteral("Y")), 0);

        liste->selectRow(2);
        QCOMPARE(f->getEdition()->selection(), 2);
        for (OpenGLWidget *vue : {f->getVuePrincipale(), f->getMinicarte()})
            QVERIFY2(pixelsDeTeinte(rendu::image(vue), QStringLiteral("Y")) > 20, qPrintable(vue->getNom()));

        QTest::mouseClick(f->getVuePrincipale(), Qt::LeftButton, Qt::NoModifier, pixelDe(f, faceCaisse));
        QCOMPARE(f->getEdition()->selection(), 1);
        QCOMPARE(liste->currentIndex().row(), 1);
        f->getEdition()->selectionner(-1);
        QVERIFY(!liste->selectionModel()->hasSelection());
    }

    // The filter keeps the rows whose name or files hold the text; a row
    // chosen while filtered is the right object.
    void filtre()
    {
        FenetreTest f;
        f->setModeEdition(true);
        QTableView *liste = f.enfant<QTableView>("listeObjets");
        QCOMPARE(noms(liste), (QStringList{"projectile", "caisse rouge", "caisse verte"}));
        f.enfant<QLineEdit>("filtreObjets")->setText(QStringLiteral("VERT"));
        QCOMPARE(noms(liste), QStringList{"caisse verte"});
        liste->selectRow(0);
        QCOMPARE(f->getEdition()->selection(), 2);
        f.enfant<QLineEdit>("filtreObjets")->setText(QStringLiteral("caisse.obj"));
        QCOMPARE(noms(liste), (QStringList{"caisse rouge", "caisse verte"}));
    }

    // A copy adds its row, undo takes it away, a reload shows the world
    // read.
    void suitLeMonde()
    {
        FenetreTest f;
        f->setModeEdition(true);
        QTableView *liste = f.enfant<QTableView>("listeObjets");
        QCOMPARE(f->getEdition()->dupliquer(1), QString());
        QCOMPARE(noms(liste), (QStringList{"projectile", "caisse rouge", "caisse verte", "caisse rouge_2"}));
        QCOMPARE(liste->currentIndex().row(), 3);
        f->getEdition()->pile()->undo();
        QCOMPARE(liste->model()->rowCount(), 3);
        QVERIFY(f->rechargerMonde());
        QCOMPARE(noms(liste), (QStringList{"projectile", "caisse rouge", "caisse verte"}));
    }

    // Put left of the views, the dock is there at the next run.
    void placeGardee()
    {
        {
            FenetreTest f;
            f->setModeEdition(true);
            QDockWidget *dock = f.enfant<QDockWidget>("dockEdition");
            f->addDockWidget(Qt::LeftDockWidgetArea, dock);
            QCOMPARE(f->dockWidgetArea(dock), Qt::LeftDockWidgetArea);
        }
        FenetreTest f;
        f->setModeEdition(true);
        QCOMPARE(f->dockWidgetArea(f.enfant<QDockWidget>("dockEdition")), Qt::LeftDockWidgetArea);
    }

private:
    QTemporaryDir reglages;
};

QTEST_MAIN(TestListe)
#include "test_liste.moc"
