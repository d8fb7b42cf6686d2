#ifndef VORLANE_BARREVITESSE_H
#define VORLANE_BARREVITESSE_H

#include <QProgressBar>

// The panel's speed bar: a progress bar that reports where it is clicked,
// the window setting the speed from it.
class BarreVitesse : public QProgressBar
{
    Q_OBJECT

public:
    explicit BarreVitesse(QWidget *parent = nullptr) : QProgressBar(parent) {}

signals:
    // A press of any button strictly inside the bar's columns (1 to
    // width - 1), on any of its rows: x is the press's column.
    void clic(int x);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

#endif
