// The game tick and the frame-rate report.
#include "mainwindow.h"

#include "journal.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

void MainWindow::lancementPartie()
{
    // A 20 ms period asks for 50 ticks a second, the figure affichageDuFPS() measures its count
    // against.
    timerJeu->start(20);
    timerFPS->start(1000);
    journal() << "+ Lancement de la partie";
}

void MainWindow::arretPartie()
{
    timerJeu->stop();
    timerFPS->stop();
}

void MainWindow::cycleTimerJeu()
{
    compteurCycles = compteurCycles + 1;
    joueur->deplacer(objets.data(), nbObjets, tailleTerrainX, tailleTerrainY);
    const bool armeUtilisee = joueur->gererArme(objets.data(), nbObjets);
    // The bars keep their last values on a tick where gererArme() reports nothing.
    if (armeUtilisee) {
        barreCharge->setValue(joueur->getChargePourcent());
        barreMunitions->setValue(joueur->getMunitions());
    }
    // Each view draws its frame now, inside the tick.
    vuePrincipale->updateGL();
    minicarte->updateGL();
}

// Counts the ticks since the last report, then starts again from zero: 47 ticks show "47 img/sec
// (3 images perdues)", and a late report that counts 51 shows -1.
void MainWindow::affichageDuFPS()
{
    const int n = compteurCycles;
    labelValeurFPS->setText(QString::number(n) + QStringLiteral(" img/sec") + QStringLiteral("  (") +
                            QString::number(50 - n) + QStringLiteral(" images perdues)"));
    compteurCycles = 0;
}
