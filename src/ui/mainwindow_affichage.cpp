// The display toggles of the "Affichage" menu and the minimap check box.
#include "mainwindow.h"

#include <QLabel>
#include <QProgressBar>

void MainWindow::affichageDonnee(bool valeur)
{
    donneesAffichees = valeur;
    if (modeEdition()) {
        // Only the speed's pair shows while editing; the rest comes back with play.
        labelVitesse->setVisible(valeur);
        barreVitesse->setVisible(valeur);
        return;
    }
    if (valeur) {
        for (QWidget *w : {static_cast<QWidget *>(labelVitesse), static_cast<QWidget *>(barreVitesse),
                           static_cast<QWidget *>(labelVie), static_cast<QWidget *>(barreVie),
                           static_cast<QWidget *>(labelMunitions),
                           static_cast<QWidget *>(barreMunitions), static_cast<QWidget *>(labelCharge),
                           static_cast<QWidget *>(barreCharge)})
            w->setVisible(true);
    } else {
        // The weapon's charge stays on screen: it is what the right button acts on.
        for (QWidget *w : {static_cast<QWidget *>(labelVitesse), static_cast<QWidget *>(barreVitesse),
                           static_cast<QWidget *>(labelVie), static_cast<QWidget *>(barreVie),
                           static_cast<QWidget *>(labelMunitions),
                           static_cast<QWidget *>(barreMunitions)})
            w->setVisible(false);
    }
}

void MainWindow::affichageLabelFPS(bool valeur)
{
    labelValeurFPS->setVisible(valeur);
    labelFPS->setVisible(valeur);
}

void MainWindow::affichageMinicarte(bool valeur)
{
    minicarte->setVueActive(valeur);
}
