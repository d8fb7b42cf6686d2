// Keyboard, wheel, and what the main view and the speed bar report of the
// mouse: they only change the player's flags, angles and speed (or pause and
// end the game); the next tick acts on them.
#include "mainwindow.h"

#include "barrevitesse.h"
#include "journal.h"
#include "touches.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWheelEvent>

namespace {

// The click's column that fills the speed bar: two short of the bar's 320
// columns, so that its last two columns both give 100.
constexpr int largeurUtileBarre = 318;

} // namespace

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    if (!joueur())
        return;
    if (modeEdition() && toucheEdition(event))
        return;
    const Vecteur position = joueur()->getPosition();
    const int mouvement = mouvementDeLaTouche(*event);
    if (mouvement >= 0) {
        joueur()->demanderMouvement(mouvement, true);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Space:
        joueur()->demanderMouvement(MouvSaut, true);
        break;
    case Qt::Key_Control:
        journal() << "A genou";
        joueur()->demanderMouvement(MouvAccroupi, true);
        break;
    case Qt::Key_Shift:
        journal() << "Pos = " << position.x << position.y << position.z;
        break;
    case Qt::Key_P:
        jeu->basculerPause();
        break;
    case Qt::Key_Escape:
        quitter();
        break;
    default:
        break;
    }
}

void MainWindow::keyReleaseEvent(QKeyEvent *event)
{
    if (!joueur())
        return;
    const int mouvement = mouvementDeLaTouche(*event);
    if (mouvement >= 0) {
        joueur()->demanderMouvement(mouvement, false);
    } else if (event->key() == Qt::Key_Control) {
        journal() << "Debout";
        joueur()->demanderMouvement(MouvAccroupi, false);
    }
}

void MainWindow::brancherSouris()
{
    // The main view reports its own drags and right button, the speed bar
    // its own clicks; the player is the one of the world being played (a
    // reload replaces it).
    connect(vuePrincipale, &OpenGLWidget::regard, this, [this](int dx, int dy) {
        if (joueur())
            joueur()->tournerVue(dx, dy);
    });
    connect(vuePrincipale, &OpenGLWidget::charge, this, [this](bool enCharge) {
        // The weapon is put away while editing: the right button does not
        // charge it (its release still lets go).
        if (joueur() && !(enCharge && modeEdition()))
            joueur()->setBoutonDroit(enCharge);
    });
    connect(qobject_cast<BarreVitesse *>(barreVitesse), &BarreVitesse::clic, this,
            &MainWindow::clicBarreVitesse);
}

// A click at column v of the speed bar sets the speed: a full bar is 6.
void MainWindow::clicBarreVitesse(int v)
{
    if (!joueur())
        return;
    journal() << "Ok : " << v;
    barreVitesse->setValue(100 * v / largeurUtileBarre);
    joueur()->setVitesse(static_cast<float>(0.01 * (barreVitesse->value() * 6)));
    journal() << "Speed_Theorique =" << 0.01 * barreVitesse->value() * 6;
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        relacherCommandes();
}

// Once the window stops hearing the keyboard and mouse (another window took
// the focus, a dialog or one of its menus opened), the releases of what is
// held go elsewhere and the player would keep walking, crouching or charging:
// every held control is let go here, the way its release does it. A jump is
// not held: it ends by itself.
void MainWindow::relacherCommandes()
{
    if (!joueur())
        return;
    // 1. The walking keys.
    for (int mouvement : {MouvAvant, MouvArriere, MouvGauche, MouvDroite})
        if (joueur()->getMouvement(mouvement))
            joueur()->demanderMouvement(mouvement, false);
    // 2. Ctrl: stands up, with its line.
    if (joueur()->getMouvement(MouvAccroupi)) {
        journal() << "Debout";
        joueur()->demanderMouvement(MouvAccroupi, false);
    }
    // 3. The mouse buttons held in the main view, the right one ending the
    //    charge; a drag in the minimap ends.
    vuePrincipale->relacherBoutons();
    minicarte->relacherBoutons();
}

void MainWindow::wheelEvent(QWheelEvent *event)
{
    if (!joueur())
        return;
    // The dominant axis of the turn, as a one-axis wheel reports it.
    const QPoint angle = event->angleDelta();
    const int delta = qAbs(angle.x()) > qAbs(angle.y()) ? angle.x() : angle.y();
    float s = joueur()->getVitesse();
    if (delta < 0) {
        s = static_cast<float>(double(s) - 0.1);
        if (s < 0)
            s = 0;
    } else {
        s = static_cast<float>(double(s) + 0.1);
        if (s > 6)
            s = 6;
    }
    joueur()->setVitesse(s);
    journal() << "Speed =" << s;
    barreVitesse->setValue(static_cast<int>(double(s) * 100 / 6));
}
