#ifndef VORLANE_TOUCHES_H
#define VORLANE_TOUCHES_H

#include <QtGlobal>

// The walking keys. A key walks by its place on the keyboard (the four keys
// where a French keyboard has Z, Q, S and D, that is W, A, S and D on a
// QWERTY keyboard), whatever layout is active, or else by its letter Z, Q,
// S or D.
//
// touche is the key's Qt code (QKeyEvent::key()), codePosition the key's
// place as the platform reports it (QKeyEvent::nativeScanCode(); 0 when
// unknown). The result is the movement flag the key holds (MouvAvant,
// MouvArriere, MouvGauche or MouvDroite), or -1 for a key that does not walk.
int mouvementDeLaTouche(int touche, quint32 codePosition);

#endif
