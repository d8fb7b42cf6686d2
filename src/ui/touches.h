#ifndef VORLANE_TOUCHES_H
#define VORLANE_TOUCHES_H

#include <QtGlobal>

class QKeyEvent;

// The walking keys. A key walks by its place on the keyboard (the four keys
// where a French keyboard has Z, Q, S and D, that is W, A, S and D on a
// QWERTY keyboard), whatever layout is active, or else by its letter Z, Q,
// S or D.

// The platforms whose key numbering is known. X11 stands for every Linux
// window system (X11 and Wayland alike number keys the XKB way).
enum class Plateforme { X11, Windows, MacOS };

// The platform this program was built for.
Plateforme plateformeCourante();

// The movement flag the key of the event holds (MouvAvant, MouvArriere,
// MouvGauche or MouvDroite), or -1 for a key that does not walk. The key's
// place is read from the event where the given platform's Qt puts it: the
// native scan code on X11, Wayland and Windows, the native virtual key on
// macOS.
int mouvementDeLaTouche(const QKeyEvent &evenement, Plateforme plateforme = plateformeCourante());

#endif
