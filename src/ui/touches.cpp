// Walking keys by place and by letter.
#include "touches.h"

#include "personnage.h"

#include <QKeyEvent>
#include <optional>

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

// A key that prints a character (a letter, a digit, a sign), as opposed to
// one that prints nothing (Ctrl, Shift, Escape, the arrows): Qt codes the
// former by the character and the latter from Qt::Key_Escape up.
bool toucheDeCaractere(int touche)
{
    return touche > 0 && touche < Qt::Key_Escape;
}

// The key's place in the platform's numbering, taken where the platform's Qt
// puts it, or nothing for an event without one. An event made by a program
// (tests, input methods) carries 0 in every native field: no place.
// - X11, Wayland and Windows: the scan code (the XKB key code, the set-1
//   code).
// - macOS: the virtual key (kVK_*). The scan code there says nothing of the
//   place: Qt 5 puts 1 in it for every key from the keyboard, Qt 6 puts 0.
//   Virtual key 0 is both the A place and a program's event. With Qt 5 the
//   scan code tells them apart (1 from the keyboard, 0 from a program), for a
//   key that prints a character: one that prints nothing is never at the A
//   place, whatever fields its event left empty. With Qt 6 nothing does, and
//   that key walks by its letter only (it prints Q, and walks left, on a
//   French keyboard).
std::optional<quint32> codeDePlace(const QKeyEvent &e, Plateforme plateforme)
{
    if (plateforme != Plateforme::MacOS) {
        if (e.nativeScanCode() == 0)
            return std::nullopt;
        return e.nativeScanCode();
    }
    const quint32 virtuelle = e.nativeVirtualKey();
    if (virtuelle != 0 || (e.nativeScanCode() != 0 && toucheDeCaractere(e.key())))
        return virtuelle;
    return std::nullopt;
}

int parPlace(const QKeyEvent &e, Plateforme plateforme)
{
    const std::optional<quint32> code = codeDePlace(e, plateforme);
    if (!code)
        return -1;
    switch (plateforme) {
    case Plateforme::Windows:
        return chercher(placesWindows, *code);
    case Plateforme::MacOS:
        return chercher(placesMacOS, *code);
    case Plateforme::X11:
        break;
    }
    return chercher(placesX11, *code);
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
