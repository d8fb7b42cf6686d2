// The walking keys by their place on the keyboard, whatever the layout, and
// by their letters Z, Q, S, D: key events as a French and a US QWERTY
// keyboard send them, with the place the platform reports.
#include "fenetretest.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

// The places of a few letter keys, named as a US QWERTY keyboard prints
// them, in the platform's own numbering (what QKeyEvent::nativeScanCode()
// carries).
struct Places
{
    quint32 q, w, e, a, s, d, z;
};
#if defined(Q_OS_WIN)
constexpr Places place{0x10, 0x11, 0x12, 0x1E, 0x1F, 0x20, 0x2C};
#elif defined(Q_OS_MACOS)
constexpr Places place{12, 13, 14, 0, 1, 2, 6};
#else
constexpr Places place{24, 25, 26, 38, 39, 40, 52};
#endif

void envoyerTouche(QWidget *cible, QEvent::Type type, int touche, quint32 code, const QString &texte)
{
    QKeyEvent e(type, touche, Qt::NoModifier, code, 0, 0, texte);
    QApplication::sendEvent(cible, &e);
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

class TestClavier : public QObject
{
    Q_OBJECT

private slots:
    void touche_data();
    void touche();
    void dispositionChangeeEnMarchant();
};

void TestClavier::touche_data()
{
    QTest::addColumn<int>("touche");
    QTest::addColumn<quint32>("code");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("mouvement"); // -1: the key does not walk

    // French AZERTY: the letters and the places agree, nothing changes.
    QTest::newRow("azerty Z") << int(Qt::Key_Z) << place.w << "z" << int(MouvAvant);
    QTest::newRow("azerty Q") << int(Qt::Key_Q) << place.a << "q" << int(MouvGauche);
    QTest::newRow("azerty S") << int(Qt::Key_S) << place.s << "s" << int(MouvArriere);
    QTest::newRow("azerty D") << int(Qt::Key_D) << place.d << "d" << int(MouvDroite);
    QTest::newRow("azerty A") << int(Qt::Key_A) << place.q << "a" << -1;
    QTest::newRow("azerty W") << int(Qt::Key_W) << place.z << "w" << -1;

    // US QWERTY: W A S D by their places, and the letters Z and Q elsewhere.
    QTest::newRow("qwerty W") << int(Qt::Key_W) << place.w << "w" << int(MouvAvant);
    QTest::newRow("qwerty A") << int(Qt::Key_A) << place.a << "a" << int(MouvGauche);
    QTest::newRow("qwerty S") << int(Qt::Key_S) << place.s << "s" << int(MouvArriere);
    QTest::newRow("qwerty D") << int(Qt::Key_D) << place.d << "d" << int(MouvDroite);
    QTest::newRow("qwerty Z") << int(Qt::Key_Z) << place.z << "z" << int(MouvAvant);
    QTest::newRow("qwerty Q") << int(Qt::Key_Q) << place.q << "q" << int(MouvGauche);
    QTest::newRow("qwerty E") << int(Qt::Key_E) << place.e << "e" << -1;

    // A layout that moves letters between the places (Colemak prints S at
    // the D place and R at the S place): the place decides, one movement.
    QTest::newRow("colemak S à la place de D") << int(Qt::Key_S) << place.d << "s" << int(MouvDroite);
    QTest::newRow("colemak R à la place de S") << int(Qt::Key_R) << place.s << "r" << int(MouvArriere);

    // An event without a place (made by a program) walks by its letter.
    QTest::newRow("sans place Z") << int(Qt::Key_Z) << quint32(0) << "z" << int(MouvAvant);
    QTest::newRow("sans place W") << int(Qt::Key_W) << quint32(0) << "w" << -1;
}

void TestClavier::touche()
{
    QFETCH(int, touche);
    QFETCH(quint32, code);
    QFETCH(QString, texte);
    QFETCH(int, mouvement);
    FenetreTest f;
    f->arretPartie();
    Personnage *joueur = f->getJoueur();
    const QList<int> attendu = mouvement >= 0 ? QList<int>{mouvement} : QList<int>{};

    envoyerTouche(f.get(), QEvent::KeyPress, touche, code, texte);
    QCOMPARE(mouvementsDemandes(joueur), attendu);
    // Held keys repeat: the same press again changes nothing.
    envoyerTouche(f.get(), QEvent::KeyPress, touche, code, texte);
    QCOMPARE(mouvementsDemandes(joueur), attendu);
    // One release ends it.
    envoyerTouche(f.get(), QEvent::KeyRelease, touche, code, texte);
    QCOMPARE(mouvementsDemandes(joueur), QList<int>{});
    // Nothing else moved: no jump, no crouch, no pause.
    QVERIFY(!joueur->getMouvement(MouvSaut));
    QVERIFY(!joueur->getMouvement(MouvAccroupi));
    QVERIFY(!f->isEnPause());

    // The tick walks the same way as the letter would.
    if (mouvement == MouvAvant) {
        const Vecteur avant = joueur->getPosition();
        envoyerTouche(f.get(), QEvent::KeyPress, touche, code, texte);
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
    envoyerTouche(f.get(), QEvent::KeyPress, Qt::Key_Z, place.w, QStringLiteral("z"));
    QVERIFY(joueur->getMouvement(MouvAvant));
    envoyerTouche(f.get(), QEvent::KeyRelease, Qt::Key_W, place.w, QStringLiteral("w"));
    QVERIFY(!joueur->getMouvement(MouvAvant));
}

QTEST_MAIN(TestClavier)
#include "test_clavier.moc"
