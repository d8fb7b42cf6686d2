// Keyboard, mouse and wheel: they only change the player's flags, angles and
// speed (or pause and end the game); the next tick acts on them.
#include "mainwindow.h"

#include "journal.h"
#include "touches.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProgressBar>
#include <QWheelEvent>

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    if (!joueur)
        return;
    const Vecteur position = joueur->getPosition();
    const int mouvement = mouvementDeLaTouche(*event);
    if (mouvement >= 0) {
        joueur->demanderMouvement(mouvement, true);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Space:
        joueur->demanderMouvement(MouvSaut, true);
        break;
    case Qt::Key_Control:
        journal() << "A genou";
        joueur->demanderMouvement(MouvAccroupi, true);
        break;
    case Qt::Key_Shift:
        journal() << "Pos = " << position.x << position.y << position.z;
        break;
    case Qt::Key_P:
        if (enPause) {
            enPause = false;
            lancementPartie();
        } else {
            enPause = true;
            arretPartie();
        }
        break;
    case Qt::Key_Escape:
        QCoreApplication::exit(0);
        break;
    default:
        break;
    }
}

void MainWindow::keyReleaseEvent(QKeyEvent *event)
{
    if (!joueur)
        return;
    const int mouvement = mouvementDeLaTouche(*event);
    if (mouvement >= 0) {
        joueur->demanderMouvement(mouvement, false);
    } else if (event->key() == Qt::Key_Control) {
        journal() << "Debout";
        joueur->demanderMouvement(MouvAccroupi, false);
    }
}

void MainWindow::mousePressEvent(QMouseEvent *event)
{
    if (!joueur)
        return;
    boutonsTenus |= event->button();
    const int ex = event->pos().x();
    const int ey = event->pos().y();

    // Window coordinates against the view's place in the central widget; the
    // fixed 14 pixels cover the menu bar above it.
    const QRect vue = vuePrincipale->geometry();
    if (vue.x() < ex && vue.y() < ey && ex < vue.x() + vue.width() && ey <= vue.y() + vue.height() + 14) {
        modeVisee = true;
        positionClic = QPoint(ex, ey);
        QApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
        ++curseursCaches;
        if (event->button() == Qt::RightButton)
            joueur->setBoutonDroit(true);
    } else {
        modeVisee = false;
    }

    const QRect barre = barreVitesse->geometry();
    if (barre.x() < ex && barre.y() < ey - 25 && ex < barre.x() + barre.width() &&
        ey - 24 <= barre.y() + barre.height()) {
        const int v = ex - barre.x();
        journal() << "Ok : " << v;
        barreVitesse->setValue(100 * v / 318);
        joueur->setVitesse(static_cast<float>(0.01 * (barreVitesse->value() * 6)));
        journal() << "Speed_Theorique =" << 0.01 * barreVitesse->value() * 6;
    }
}

void MainWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (!joueur)
        return;
    relacherBouton(event->button());
}

void MainWindow::relacherBouton(Qt::MouseButton bouton)
{
    boutonsTenus &= ~Qt::MouseButtons(bouton);
    if (bouton == Qt::RightButton)
        joueur->setBoutonDroit(false);
    // Every release shows the cursor again; only the cursors hidden here are
    // popped, so a release that comes after the window already let go of its
    // button pops nothing more.
    if (curseursCaches > 0) {
        QApplication::restoreOverrideCursor();
        --curseursCaches;
    }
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
    if (!joueur)
        return;
    // 1. The walking keys.
    for (int mouvement : {MouvAvant, MouvArriere, MouvGauche, MouvDroite})
        if (joueur->getMouvement(mouvement))
            joueur->demanderMouvement(mouvement, false);
    // 2. Ctrl: stands up, with its line.
    if (joueur->getMouvement(MouvAccroupi)) {
        journal() << "Debout";
        joueur->demanderMouvement(MouvAccroupi, false);
    }
    // 3. The mouse buttons, the right one ending the charge.
    for (quint32 bit = 1; bit != 0 && boutonsTenus; bit <<= 1)
        if (boutonsTenus.testFlag(Qt::MouseButton(bit)))
            relacherBouton(Qt::MouseButton(bit));
}

void MainWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (!joueur)
        return;
    if (ignorerMouvement || !modeVisee) {
        ignorerMouvement = false;
        return;
    }
    joueur->tournerVue(positionClic.x() - event->pos().x(), positionClic.y() - event->pos().y());
    QCursor::setPos(mapToGlobal(positionClic));
    ignorerMouvement = true;
}

void MainWindow::wheelEvent(QWheelEvent *event)
{
    if (!joueur)
        return;
    // The dominant axis of the turn, as a one-axis wheel reports it.
    const QPoint angle = event->angleDelta();
    const int delta = qAbs(angle.x()) > qAbs(angle.y()) ? angle.x() : angle.y();
    float s = joueur->getVitesse();
    if (delta < 0) {
        s = static_cast<float>(double(s) - 0.1);
        if (s < 0)
            s = 0;
    } else {
        s = static_cast<float>(double(s) + 0.1);
        if (s > 6)
            s = 6;
    }
    joueur->setVitesse(s);
    journal() << "Speed =" << s;
    barreVitesse->setValue(static_cast<int>(double(s) * 100 / 6));
}
