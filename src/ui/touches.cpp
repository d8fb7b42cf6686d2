// Walking keys by place and by letter.
#include "touches.h"

#include "personnage.h"

#include <QKeyEvent>

namespace {

struct Touche
{
    quint32 code; // by place, or a Qt key code by letter
    int mouvement;
};

// The four places, in each platform's own key numbering.
// Windows: set-1 scan codes.
constexpr Touche placesWindows[] = {{0x11, MouvAvant}, {0x1E, MouvGauche}, {0x1F, MouvArriere}, {0x20, MouvDroite}};
// macOS: virtual key codes kVK_ANSI_W, kVK_ANSI_A, kVK_ANSI_S, kVK_ANSI_D.
constexpr Touche placesMacOS[] = {{13, MouvAvant}, {0, MouvGauche}, {1, MouvArriere}, {2, MouvDroite}};
// X11 and Wayland: XKB key codes, the Linux input code + 8.
constexpr Touche placesX11[] = {{25, MouvAvant}, {38, MouvGauche}, {39, MouvArriere}, {40, MouvDroite}};

constexpr Touche lettres[] = {
    {Qt::Key_Z, MouvAvant}, {Qt::Key_S, MouvArriere}, {Qt::Key_Q, MouvGauche}, {Qt::Key_D, MouvDroite}};

template <size_t N> int chercher(const Touche (&table)[N], quint32 code)
{
    for (const Touche &t : table)
        if (t.code == code)
            return t.mouvement;
    return -1;
}

// Code 0 is what an event made by a program (tests, input methods) carries:
// no place. On macOS it is also the A place; there that key walks by its
// letter only (it prints Q, and walks left, on a French keyboard).
int parPlace(const QKeyEvent &e, Plateforme plateforme)
{
    const quint32 code = e.nativeScanCode();
    if (code == 0)
        return -1;
    switch (plateforme) {
    case Plateforme::Windows:
        return chercher(placesWindows, code);
    case Plateforme::MacOS:
        return chercher(placesMacOS, code);
    case Plateforme::X11:
        break;
    }
    return chercher(placesX11, code);
}

int parLettre(int touche)
{
    for (const Touche &t : lettres)
        if (int(t.code) == touche)
            return t.mouvement;
    return -1;
}

} // namespace

Plateforme plateformeCourante()
{
#if defined(Q_OS_WIN)
    return Plateforme::Windows;
#elif defined(Q_OS_MACOS)
    return Plateforme::MacOS;
#else
    return Plateforme::X11;
#endif
}

// 1. The place decides first: on every layout the four places walk, and a key
//    that is both a walking place and a walking letter (Z, Q, S, D on a French
//    keyboard; S and D on a QWERTY one) is one key, asking for one movement.
// 2. Otherwise the letter decides. On a QWERTY keyboard this adds the letter
//    Z (at the place of a French W) forward and the letter Q (at the place of a
//    French A) left, the same movements as the places W and A next to them; no
//    key there walks two ways. On layouts that move letters between the four
//    places (Colemak prints S at the D place) the place wins, so the key does
//    what its place says and nothing else.
int mouvementDeLaTouche(const QKeyEvent &evenement, Plateforme plateforme)
{
    const int place = parPlace(evenement, plateforme);
    if (place >= 0)
        return place;
    return parLettre(evenement.key());
}
