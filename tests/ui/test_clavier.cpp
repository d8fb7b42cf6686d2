// The walking keys by their place on the keyboard, whatever the layout, and
// by their letters Z, Q, S, D: key events as a French and a US QWERTY
// keyboard send them, made the way each platform's Qt makes them.
#include "fenetretest.h"
#include "touches.h"

#include <QApplication>
#include <QKeyEvent>
#include <memory>

namespace {

// Who made the event: a platform's Qt from the keyboard, or a program (a
// test, an input method) that gives no native codes. On macOS, Qt 5 and Qt 6
// both put the key's place in the virtual key, and differ in the constant
// they put in the scan code.
enum class Origine { X11, Windows, MacOSQt5, MacOSQt6, Programme };

// A key's place, named as a US QWERTY keyboard prints it, in each platform's
// numbering: the XKB key code (X11, Wayland), the set-1 scan code (Windows)
// and the virtual key code kVK_* (macOS).
struct Place
{
    quint32 xkb, set1, kvk;
};
constexpr Place placeQ{24, 0x10, 12}, placeW{25, 0x11, 13}, placeE{26, 0x12, 14},
    placeP{33, 0x19, 35}, placeA{38, 0x1E, 0}, placeS{39, 0x1F, 1}, placeD{40, 0x20, 2}, placeZ{52, 0x2C, 6},
    placeEspace{65, 0x39, 49}, placeEchap{9, 0x01, 53}, placeCtrl{37, 0x1D, 59};

// The platform the code is told, for events from each origin.
Plateforme plateformeDe(Origine o)
{
    switch (o) {
    case Origine::Windows:
        return Plateforme::Windows;
    case Origine::MacOSQt5:
    case Origine::MacOSQt6:
        return Plateforme::MacOS;
    case Origine::X11:
    case Origine::Programme:
        break;
    }
    return Plateforme::X11;
}

// The virtual key of a key that prints nothing, on X11 (a keysym) and on
// Windows (a VK_ code).
quint32 virtuelleSpeciale(int touche, Origine o)
{
    const bool x11 = o == Origine::X11;
    switch (touche) {
    case Qt::Key_Escape:
        return x11 ? 0xFF1B : 0x1B;
    case Qt::Key_Control:
        return x11 ? 0xFFE3 : 0x11;
    default:
        return 0;
    }
}

// A key event as the platform's Qt makes it from the keyboard:
// - X11 and Wayland: scan code = XKB key code, virtual key = keysym (the
//   lower-case letter for a letter key), modifiers = the X state (0 here);
// - Windows: scan code = set-1 code, virtual key = VK_ code (the upper-case
//   letter printed), modifiers = 0;
// - macOS: virtual key = kVK_* code, modifiers = the NSEvent flags (0x100 for
//   a key alone, the Control bits for Ctrl); the scan code is 1 with Qt 5, 0
//   with Qt 6, for every key.
// A program's event has no native codes at all.
std::unique_ptr<QKeyEvent> evenement(Origine o, QEvent::Type type, const Place &place, int touche, const QString &texte)
{
    if (o == Origine::Programme)
        return std::make_unique<QKeyEvent>(type, touche, Qt::NoModifier, texte);
    const bool lettre = touche >= Qt::Key_A && touche <= Qt::Key_Z;
    const bool espace = touche == Qt::Key_Space;
    quint32 scan = 0, virtuelle = 0, modificateurs = 0;
    switch (o) {
    case Origine::X11:
        scan = place.xkb;
        virtuelle = lettre ? quint32(touche - Qt::Key_A + 'a') : espace ? 0x20 : virtuelleSpeciale(touche, o);
        break;
    case Origine::Windows:
        scan = place.set1;
        virtuelle = lettre || espace ? quint32(touche) : virtuelleSpeciale(touche, o);
        break;
    case Origine::MacOSQt5:
    case Origine::MacOSQt6:
        scan = o == Origine::MacOSQt5 ? 1 : 0;
        virtuelle = place.kvk;
        modificateurs = touche == Qt::Key_Control ? 0x40101 : 0x100;
        break;
    case Origine::Programme:
        break;
    }
    return std::make_unique<QKeyEvent>(type, touche, Qt::NoModifier, scan, virtuelle, modificateurs, texte);
}

// The origin of the events this build's window receives.
constexpr Origine ici =
#if defined(Q_OS_WIN)
    Origine::Windows;
#elif defined(Q_OS_MACOS)
    QT_VERSION >= QT_VERSION_CHECK(6, 0, 0) ? Origine::MacOSQt6 : Origine::MacOSQt5;
#else
    Origine::X11;
#endif

void envoyerTouche(QWidget *cible, QEvent::Type type, const Place &place, int touche, const QString &texte,
                   Origine o = ici)
{
    const std::unique_ptr<QKeyEvent> e = evenement(o, type, place, touche, texte);
    QApplication::sendEvent(cible, e.get());
}

QList<int> mouvementsDemandes(const Personnage *joueur)
{
    QList<int> demandes;
    for (int m : {MouvAvant, MouvArriere, MouvGauche, MouvDroite})
        if (joueur->getMouvement(m))
            demandes << m;
    return demandes;
}

} // namespace

Q_DECLARE_METATYPE(Place)

class TestClavier : public QObject
{
    Q_OBJECT

private slots:
    void placeSelonLaPlateforme_data();
    void placeSelonLaPlateforme();
    void touche_data();
    void touche();
    void dispositionChangeeEnMarchant();
};

void TestClavier::placeSelonLaPlateforme_data()
{
    QTest::addColumn<int>("plateforme");
    QTest::addColumn<int>("origine");
    QTest::addColumn<Place>("place");
    QTest::addColumn<int>("touche");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("mouvement"); // -1: the key does not walk

    const std::pair<Origine, const char *> origines[] = {{Origine::X11, "X11"},
                                                         {Origine::Windows, "Windows"},
                                                         {Origine::MacOSQt5, "macOS Qt 5"},
                                                         {Origine::MacOSQt6, "macOS Qt 6"}};
    struct Ligne
    {
        const char *nom;
        Place place;
        int touche;
        const char *texte;
        int mouvement;
    };
    const Ligne lignes[] = {
        // French AZERTY: the letters and the places agree.
        {"azerty Z", placeW, Qt::Key_Z, "z", MouvAvant},
        {"azerty Q", placeA, Qt::Key_Q, "q", MouvGauche},
        {"azerty S", placeS, Qt::Key_S, "s", MouvArriere},
        {"azerty D", placeD, Qt::Key_D, "d", MouvDroite},
        {"azerty A", placeQ, Qt::Key_A, "a", -1},
        {"azerty W", placeZ, Qt::Key_W, "w", -1},
        // US QWERTY: W, S, D by their places, the letters Z and Q elsewhere.
        // (A, at the place of the French Q, is below: macOS differs.)
        {"qwerty W", placeW, Qt::Key_W, "w", MouvAvant},
        {"qwerty S", placeS, Qt::Key_S, "s", MouvArriere},
        {"qwerty D", placeD, Qt::Key_D, "d", MouvDroite},
        {"qwerty Z", placeZ, Qt::Key_Z, "z", MouvAvant},
        {"qwerty Q", placeQ, Qt::Key_Q, "q", MouvGauche},
        {"qwerty E", placeE, Qt::Key_E, "e", -1},
        // Colemak prints S at the D place and R at the S place: the place
        // decides, one movement.
        {"colemak S à la place de D", placeD, Qt::Key_S, "s", MouvDroite},
        {"colemak R à la place de S", placeS, Qt::Key_R, "r", MouvArriere},
        // The game's other keys do not walk: the window gives them their own
        // action (jump, pause, quit, crouch).
        {"espace", placeEspace, Qt::Key_Space, " ", -1},
        {"P", placeP, Qt::Key_P, "p", -1},
        {"échap", placeEchap, Qt::Key_Escape, "\x1b", -1},
        {"ctrl", placeCtrl, Qt::Key_Control, "", -1},
    };
    for (const auto &o : origines)
        for (const Ligne &l : lignes)
            QTest::addRow("%s %s", o.second, l.nom) << int(plateformeDe(o.first)) << int(o.first) << l.place
                                                    << l.touche << QString::fromUtf8(l.texte) << l.mouvement;

    // The A place (QWERTY A) walks left by its place, except with Qt 6 on
    // macOS: there its code, 0, is also that of a key event without a place,
    // and the key walks by its letter only (Q, left, on a French keyboard).
    const Ligne qwertyA{"qwerty A", placeA, Qt::Key_A, "a", MouvGauche};
    for (const auto &o : origines)
        QTest::addRow("%s %s", o.second, qwertyA.nom)
            << int(plateformeDe(o.first)) << int(o.first) << qwertyA.place << qwertyA.touche
            << QString::fromUtf8(qwertyA.texte) << (o.first == Origine::MacOSQt6 ? -1 : qwertyA.mouvement);
    // A key that prints nothing is never at the A place, even when its event
    // leaves the virtual key empty.
    const Place sansCode{0, 0, 0};
    QTest::newRow("macOS Qt 5 ctrl sans code de touche") << int(Plateforme::MacOS) << int(Origine::MacOSQt5)
                                                         << sansCode << int(Qt::Key_Control) << QString() << -1;
    QTest::newRow("macOS Qt 5 shift sans code de touche") << int(Plateforme::MacOS) << int(Origine::MacOSQt5)
                                                          << sansCode << int(Qt::Key_Shift) << QString() << -1;

    // An event made by a program has no place, on any platform: it walks by
    // its letter, and the A place of macOS (code 0) is not read into it.
    const std::pair<Plateforme, const char *> plateformes[] = {
        {Plateforme::X11, "X11"}, {Plateforme::Windows, "Windows"}, {Plateforme::MacOS, "macOS"}};
    const Ligne sansPlace[] = {{"programme Z", placeW, Qt::Key_Z, "z", MouvAvant},
                               {"programme Q", placeA, Qt::Key_Q, "q", MouvGauche},
                               {"programme W", placeW, Qt::Key_W, "w", -1},
                               {"programme A", placeA, Qt::Key_A, "a", -1},
                               {"programme espace", placeEspace, Qt::Key_Space, " ", -1}};
    for (const auto &p : plateformes)
        for (const Ligne &l : sansPlace)
            QTest::addRow("%s %s", p.second, l.nom) << int(p.first) << int(Origine::Programme) << l.place
                                                    << l.touche << QString::fromUtf8(l.texte) << l.mouvement;
}

void TestClavier::placeSelonLaPlateforme()
{
    QFETCH(int, plateforme);
    QFETCH(int, origine);
    QFETCH(Place, place);
    QFETCH(int, touche);
    QFETCH(QString, texte);
    QFETCH(int, mouvement);
    const auto o = Origine(origine);
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        const std::unique_ptr<QKeyEvent> e = evenement(o, type, place, touche, texte);
        QCOMPARE(mouvementDeLaTouche(*e, Plateforme(plateforme)), mouvement);
    }
}

void TestClavier::touche_data()
{
    QTest::addColumn<int>("origine");
    QTest::addColumn<int>("touche");
    QTest::addColumn<Place>("place");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("mouvement"); // -1: the key does not walk
    const auto ligne = [](const char *nom) -> QTestData & { return QTest::newRow(nom) << int(ici); };

    // French AZERTY: the letters and the places agree, nothing changes.
    ligne("azerty Z") << int(Qt::Key_Z) << placeW << "z" << int(MouvAvant);
    ligne("azerty Q") << int(Qt::Key_Q) << placeA << "q" << int(MouvGauche);
    ligne("azerty S") << int(Qt::Key_S) << placeS << "s" << int(MouvArriere);
    ligne("azerty D") << int(Qt::Key_D) << placeD << "d" << int(MouvDroite);
    ligne("azerty A") << int(Qt::Key_A) << placeQ << "a" << -1;
    ligne("azerty W") << int(Qt::Key_W) << placeZ << "w" << -1;

    // US QWERTY: W A S D by their places, and the letters Z and Q elsewhere.
    ligne("qwerty W") << int(Qt::Key_W) << placeW << "w" << int(MouvAvant);
    if (ici != Origine::MacOSQt6)
        ligne("qwerty A") << int(Qt::Key_A) << placeA << "a" << int(MouvGauche);
    ligne("qwerty S") << int(Qt::Key_S) << placeS << "s" << int(MouvArriere);
    ligne("qwerty D") << int(Qt::Key_D) << placeD << "d" << int(MouvDroite);
    ligne("qwerty Z") << int(Qt::Key_Z) << placeZ << "z" << int(MouvAvant);
    ligne("qwerty Q") << int(Qt::Key_Q) << placeQ << "q" << int(MouvGauche);
    ligne("qwerty E") << int(Qt::Key_E) << placeE << "e" << -1;

    // A layout that moves letters between the places (Colemak prints S at
    // the D place and R at the S place): the place decides, one movement.
    ligne("colemak S à la place de D") << int(Qt::Key_S) << placeD << "s" << int(MouvDroite);
    ligne("colemak R à la place de S") << int(Qt::Key_R) << placeS << "r" << int(MouvArriere);

    // An event without a place (made by a program) walks by its letter.
    QTest::newRow("sans place Z") << int(Origine::Programme) << int(Qt::Key_Z) << placeW << "z" << int(MouvAvant);
    QTest::newRow("sans place W") << int(Origine::Programme) << int(Qt::Key_W) << placeW << "w" << -1;
}

void TestClavier::touche()
{
    QFETCH(int, origine);
    QFETCH(int, touche);
    QFETCH(Place, place);
    QFETCH(QString, texte);
    QFETCH(int, mouvement);
    FenetreTest f;
    f->arretPartie();
    Personnage *joueur = f->getJoueur();
    const QList<int> attendu = mouvement >= 0 ? QList<int>{mouvement} : QList<int>{};
    const auto o = Origine(origine);

    envoyerTouche(f.get(), QEvent::KeyPress, place, touche, texte, o);
    QCOMPARE(mouvementsDemandes(joueur), attendu);
    // Held keys repeat: the same press again changes nothing.
    envoyerTouche(f.get(), QEvent::KeyPress, place, touche, texte, o);
    QCOMPARE(mouvementsDemandes(joueur), attendu);
    // One release ends it.
    envoyerTouche(f.get(), QEvent::KeyRelease, place, touche, texte, o);
    QCOMPARE(mouvementsDemandes(joueur), QList<int>{});
    // Nothing else moved: no jump, no crouch, no pause.
    QVERIFY(!joueur->getMouvement(MouvSaut));
    QVERIFY(!joueur->getMouvement(MouvAccroupi));
    QVERIFY(!f->isEnPause());

    // The tick walks the same way as the letter would.
    if (mouvement == MouvAvant) {
        const Vecteur avant = joueur->getPosition();
        envoyerTouche(f.get(), QEvent::KeyPress, place, touche, texte, o);
        f.cycle();
        QVERIFY(joueur->getPosition().x != avant.x || joueur->getPosition().y != avant.y);
    }
}

// The layout is switched while a key is held: the release carries another
// letter, but the same place, and still ends the walk.
void TestClavier::dispositionChangeeEnMarchant()
{
    FenetreTest f;
    f->arretPartie();
    Personnage *joueur = f->getJoueur();
    envoyerTouche(f.get(), QEvent::KeyPress, placeW, Qt::Key_Z, QStringLiteral("z"));
    QVERIFY(joueur->getMouvement(MouvAvant));
    envoyerTouche(f.get(), QEvent::KeyRelease, placeW, Qt::Key_W, QStringLiteral("w"));
    QVERIFY(!joueur->getMouvement(MouvAvant));
}

QTEST_MAIN(TestClavier)
#include "test_clavier.moc"
