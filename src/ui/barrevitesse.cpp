// The speed bar's clicks.
#include "barrevitesse.h"

#include <QMouseEvent>

namespace {

// Columns 1 to width - 1 of the bar (its column 0 is left out), any row.
inline bool dansLaBarre(const QPoint &p, const QSize &taille)
{
    return p.x() > 0 && p.x() < taille.width() && p.y() >= 0 && p.y() < taille.height();
}

} // namespace

void BarreVitesse::mousePressEvent(QMouseEvent *event)
{
    if (!dansLaBarre(event->pos(), size())) {
        QProgressBar::mousePressEvent(event);
        return;
    }
    emit clic(event->pos().x());
}
