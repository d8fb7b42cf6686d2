// Mouse look in the main view: a press inside it hides the cursor and starts
// the look (the right button also charges the weapon), a move with a button
// held turns the view by its distance from the press point and puts the
// cursor back there, every release shows the cursor again. The other views
// leave the mouse to their parent.
#include "openglwidget.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>

namespace {

// The view that aims.
constexpr int typeVuePrincipale = 0;

// The turn a move asks for: from where the cursor is back to the press point.
inline QPoint ecartRegard(const QPoint &positionClic, const QPoint &position)
{
    return positionClic - position;
}

} // namespace

void OpenGLWidget::mousePressEvent(QMouseEvent *event)
{
    if (typeVue != typeVuePrincipale) {
        VueGL::mousePressEvent(event);
        return;
    }
    // 1. The button is held until its release (or until the window lets go).
    boutonsTenus |= event->button();
    // 2. Inside the view, the look starts at the press point with the cursor
    //    hidden; a press the view gets outside itself (a second button while
    //    it holds the mouse) ends it.
    modeVisee = rect().contains(event->pos());
    if (!modeVisee)
        return;
    positionClic = event->pos();
    QApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    ++curseursCaches;
    // 3. The right button charges the weapon.
    if (event->button() == Qt::RightButton)
        emit charge(true);
}

void OpenGLWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (typeVue != typeVuePrincipale) {
        VueGL::mouseMoveEvent(event);
        return;
    }
    // 1. The echo of the cursor put back, or a drag with no look: skipped.
    if (ignorerMouvement || !modeVisee) {
        ignorerMouvement = false;
        return;
    }
    // 2. The turn.
    const QPoint ecart = ecartRegard(positionClic, event->pos());
    emit regard(ecart.x(), ecart.y());
    // 3. The cursor back on the press point; the move this causes is the echo.
    QCursor::setPos(mapToGlobal(positionClic));
    ignorerMouvement = true;
}

void OpenGLWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (typeVue != typeVuePrincipale) {
        VueGL::mouseReleaseEvent(event);
        return;
    }
    relacherBouton(event->button());
}

void OpenGLWidget::relacherBouton(Qt::MouseButton bouton)
{
    boutonsTenus &= ~Qt::MouseButtons(bouton);
    if (bouton == Qt::RightButton)
        emit charge(false);
    // Every release shows the cursor again; only the cursors hidden here are
    // popped, so a release that comes after the view already let go of its
    // button pops nothing more.
    if (curseursCaches > 0) {
        QApplication::restoreOverrideCursor();
        --curseursCaches;
    }
}

void OpenGLWidget::relacherBoutons()
{
    for (quint32 bit = 1; bit != 0 && boutonsTenus; bit <<= 1)
        if (boutonsTenus.testFlag(Qt::MouseButton(bit)))
            relacherBouton(Qt::MouseButton(bit));
}
