// Walking keys by place and by letter.
#include "touches.h"

#include "personnage.h"

namespace {

struct Touche
{
    quint32 code; // by place, or a Qt key code by letter
    int mouvement;
};

// The four places, in the platform's own key numbering.
#if defined(Q_OS_WIN)
// Set-1 scan codes.
constexpr Touche places[] = {{0x11, MouvAvant}, {0x1E, MouvGauche}, {0x1F, MouvArriere}, {0x20, MouvDroite}};
#elif defined(Q_OS_MACOS)
// Virtual key codes kVK_ANSI_W, kVK_ANSI_A, kVK_ANSI_S, kVK_ANSI_D.
constexpr Touche places[] = {{13, MouvAvant}, {0, MouvGauche}, {1, MouvArriere}, {2, MouvDroite}};
#else
// XKB key codes (X11 and Wayland): the Linux input code + 8.
constexpr Touche places[] = {{25, MouvAvant}, {38, MouvGauche}, {39, MouvArriere}, {40, MouvDroite}};
#endif

constexpr Touche lettres[] = {
    {Qt::Key_Z, MouvAvant}, {Qt::Key_S, MouvArriere}, {Qt::Key_Q, MouvGauche}, {Qt::Key_D, MouvDroite}};

// Code 0 is what an event made by a program (tests, input methods) carries:
// no place. On macOS it is also the A place; there that key walks by its
// letter only (it prints Q, and walks left, on a French keyboard).
int parPlace(quint32 code)
{
    if (code == 0)
        return -1;
    for (const Touche &t : places)
        if (t.code == code)
            return t.mouvement;
    return -1;
}

int parLettre(int touche)
{
    for (const Touche &t : lettres)
        if (int(t.code) == touche)
            return t.mouvement;
    return -1;
}

} // namespace

// 1. The place decides first: on every layout the four places walk, and a key
//    that is both a walking place and a walking letter (Z, Q, S, D on a French
//    keyboard; S and D on a QWERTY one) is one key, asking for one movement.
// 2. Otherwise the letter decides. On a QWERTY keyboard this adds the letter
//    Z (at the place of a French W) forward and the letter Q (at the place of a
//    French A) left, the same movements as the places W and A next to them; no
//    key there walks two ways. On layouts that move letters between the four
//    places (Colemak prints S at the D place) the place wins, so the key does
//    what its place says and nothing else.
int mouvementDeLaTouche(int touche, quint32 codePosition)
{
    const int place = parPlace(codePosition);
    if (place >= 0)
        return place;
    return parLettre(touche);
}
