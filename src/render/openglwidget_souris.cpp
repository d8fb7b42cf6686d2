// Mouse look in the main view: a press inside it hides the cursor and starts
// the look (the right button also charges the weapon), a move with a button
// held turns the view by its distance from the press point and puts the
// cursor back there, every release shows the cursor again. The other views
// leave the mouse to their parent. In edit mode, besides, a left click in
// either view is told (clic), and in the minimap the selected object is
// dragged over the ground (glissement).
#include "openglwidget.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>

namespace {

// Whether the cursor went far enough from the press point for a drag: the
// platform's distance, as every widget counts it.
inline bool assezLoin(const QPoint &depart, const QPoint &position)
{
    return (position - depart).manhattanLength() >= QApplication::startDragDistance();
}

// The turn a move asks for: from where the cursor is back to the press point.
inline QPoint ecartRegard(const QPoint &positionClic, const QPoint &position)
{
    return positionClic - position;
}

} // namespace

// Edit mode: a left press inside a view showing the scene may be a click;
// in the minimap, on the selected object, it may start a drag.
void OpenGLWidget::commencerClic(const QPoint &position)
{
    clicEnCours = vueActive && rect().contains(position);
    pointClic = position;
    surSelection = false;
    if (!clicEnCours || typeVue != TypeVue::Minicarte || selection < 0 || objetSousPixel(position) != selection)
        return;
    surSelection = true;
    planGlissement = objets[std::size_t(selection)]->getPosition().z;
    pointAuSol(position, departGlissement);
}

// The point under the pixel in the dragged object's plane, or else on the
// ground z = 0.
bool OpenGLWidget::pointAuSol(const QPoint &pixel, Vecteur &point) const
{
    const Rayon rayon = rayonPixel(pixel);
    return pointSurPlan(rayon, planGlissement, point) || pointSurPlan(rayon, 0.0, point);
}

void OpenGLWidget::terminerGlissement()
{
    const bool glissait = glissementEnCours;
    clicEnCours = surSelection = glissementEnCours = false;
    if (glissait)
        emit finGlissement();
}

void OpenGLWidget::mousePressEvent(QMouseEvent *event)
{
    // 0. Edit mode: a left press may be a click, or the start of a drag of
    //    the selected object, which the minimap keeps for itself.
    if (modeEdition && event->button() == Qt::LeftButton) {
        commencerClic(event->pos());
        if (surSelection) {
            event->accept();
            return;
        }
    }
    if (typeVue != TypeVue::Principale) {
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
    // 0. Edit mode: the drag of the selected object once past the drag
    //    distance, every move then; in the minimap a move that far is no
    //    click any more.
    if (modeEdition && surSelection) {
        glissementEnCours = glissementEnCours || assezLoin(pointClic, event->pos());
        clicEnCours = clicEnCours && !glissementEnCours;
        Vecteur point;
        if (glissementEnCours && pointAuSol(event->pos(), point))
            emit glissement(point);
        event->accept();
        return;
    }
    if (modeEdition && typeVue != TypeVue::Principale && clicEnCours && assezLoin(pointClic, event->pos()))
        clicEnCours = false;
    if (typeVue != TypeVue::Principale) {
        VueGL::mouseMoveEvent(event);
        return;
    }
    // 1. The echo of the cursor put back, or a drag with no look: skipped.
    if (ignorerMouvement || !modeVisee) {
        ignorerMouvement = false;
        return;
    }
    // 2. The turn (which makes a press no click in edit mode).
    const QPoint ecart = ecartRegard(positionClic, event->pos());
    if (modeEdition && !ecart.isNull())
        clicEnCours = false;
    emit regard(ecart.x(), ecart.y());
    // 3. The cursor back on the press point; the move this causes is the echo.
    QCursor::setPos(mapToGlobal(positionClic));
    ignorerMouvement = true;
}

// 1. Edit mode: the end of a drag, or a press that is still a click.
// 2. The release as in play.
// 3. The click told, the view back in its rest state.
void OpenGLWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // 1.
    bool clique = false;
    if (modeEdition && event->button() == Qt::LeftButton) {
        clique = clicEnCours;
        const bool garde = surSelection;
        terminerGlissement();
        if (garde) {
            event->accept();
            if (clique)
                emit clic(pointClic);
            return;
        }
    }
    // 2.
    if (typeVue != TypeVue::Principale)
        VueGL::mouseReleaseEvent(event);
    else
        relacherBouton(event->button());
    // 3.
    if (clique)
        emit clic(pointClic);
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
    terminerGlissement();
    for (quint32 bit = 1; bit != 0 && boutonsTenus; bit <<= 1)
        if (boutonsTenus.testFlag(Qt::MouseButton(bit)))
            relacherBouton(Qt::MouseButton(bit));
}
