// The weapon, tick by tick as the game runs it (movement, then weapon):
// charge, firing, ammunition, the shot's flight and hit, the barrels' spin.
#include "capturejournal.h"
#include "personnage.h"
#include "son.h"
#include "vecteurtest.h"

#include <QtTest>
#include <cmath>
#include <memory>
#include <vector>

namespace {

const int terrain = 100;
const QString son = QStringLiteral("sounds/light_torpedo_low.wav");

void taire(QtMsgType, const QMessageLogContext &, const QString &) {}

// The mesh and texture files do not exist: their error lines are kept out
// of the test's output.
struct Silence
{
    QtMessageHandler avant = qInstallMessageHandler(taire);
    ~Silence() { qInstallMessageHandler(avant); }
};

QStringList sonsJoues;

// Every message written while a test listens, whatever its type.
QStringList messagesEntendus;
void entendre(QtMsgType, const QMessageLogContext &, const QString &message)
{
    messagesEntendus << message;
}

// The world: the projectile at entry 0, then the given boxes; the player at
// (10, 10, 0) looking level along +x, so that the shot starts at
// (11, 11, 3.8) and goes along (1, 0, -0.04).
struct Partie
{
    std::vector<std::unique_ptr<Objet>> possedes;
    std::vector<Objet *> liste;
    std::unique_ptr<Personnage> joueur;
    int tick = 0;

    explicit Partie(bool avecProjectile = true, bool projectileAvecBoite = true)
    {
        Silence s;
        if (avecProjectile)
            ajouter(Vecteur(-50, -50, 0), Vecteur(0.5f, 0.5f, 0.5f), projectileAvecBoite, false);
        joueur = std::make_unique<Personnage>(true, Vecteur(10, 10, 0), Vecteur(12, 11, 5), Vecteur(), true,
                                              Vecteur(2, 2, 6), false, 1.0f, 1.0f, QString(), QString(),
                                              false);
    }
    Objet *ajouter(Vecteur position, Vecteur taille, bool collision = true, bool visible = true)
    {
        Silence s;
        possedes.push_back(std::make_unique<Objet>(visible, position, Vecteur(), collision, taille, false,
                                                   QStringLiteral("boite"), QString(), QString(), false,
                                                   1, 1));
        liste.push_back(possedes.back().get());
        return liste.back();
    }
    Objet *projectile() const { return liste.front(); }
    // One game tick; returns what gererArme returned.
    bool avancer()
    {
        ++tick;
        joueur->deplacer(liste.data(), int(liste.size()), terrain, terrain);
        return joueur->gererArme(liste.data(), int(liste.size()));
    }
};

bool proche(double a, double b, double tolerance = 1e-4) { return std::fabs(a - b) <= tolerance; }

} // namespace

class TestArme : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void boutonMaintenu();
    void clicRelacheAvantLeTick();
    void clicCourt();
    void relacherEtRepresserAPleineCharge();
    void tirAvecMunitionsAZero();
    void chargePourcent_data();
    void chargePourcent();
    void touche_data();
    void touche();
    void deuxBoitesAuMemeTick_data();
    void deuxBoitesAuMemeTick();
    void tirFixeQuandLeJoueurTourneEtMarche();
    void rate_data();
    void rate();
    void barillet();
    void listeVide_data();
    void listeVide();
    void sonSansMessage_data();
    void sonSansMessage();
};

void TestArme::init()
{
    sonsJoues.clear();
    Personnage::setLecteurSon([](const QString &fichier) { sonsJoues << fichier; });
}

void TestArme::cleanup()
{
    Personnage::setLecteurSon(nullptr);
}

void TestArme::boutonMaintenu()
{
    Partie partie;
    Personnage &j = *partie.joueur;
    CaptureJournal journal;
    QList<int> tirs;
    j.setBoutonDroit(true);
    for (int t = 1; t <= 1300; ++t) {
        const int avant = j.getMunitions();
        QVERIFY(partie.avancer());
        if (journal.compter(QStringLiteral("tir ")) > tirs.size()) {
            tirs << t;
            QCOMPARE(j.getMunitions(), avant - 5);
            QCOMPARE(j.getChargeArme(), 8.0f);
            QVERIFY(j.isTirEnCours());
            QVERIFY(partie.projectile()->getIsVisible());
        }
        if (t > 1100) {
            // Out of ammunition: the charge swings between about 5.5 and 5.6.
            QVERIFY2(j.getChargeArme() > 5.45f && j.getChargeArme() < 5.65f,
                     qPrintable(QString::number(j.getChargeArme())));
        }
    }
    QList<int> attendus;
    for (int k = 0; k < 20; ++k)
        attendus << 81 + 51 * k;
    QCOMPARE(tirs, attendus);
    QCOMPARE(tirs.last(), 1050);
    QCOMPARE(j.getMunitions(), 0);
    QCOMPARE(sonsJoues, QStringList(QVector<QString>(20, son).toList()));
    // Each shot restarts the projectile from the gun before the previous one
    // ended; only the last one runs out of range, 100 ticks after it left.
    QCOMPARE(journal.compter(QStringLiteral("Fin tir ")), 1);
    QVERIFY(!j.isTirEnCours());
    QVERIFY(!partie.projectile()->getIsVisible());
}

void TestArme::clicRelacheAvantLeTick()
{
    Partie partie;
    Personnage &j = *partie.joueur;
    CaptureJournal journal;
    j.setBoutonDroit(true);
    j.setBoutonDroit(false);
    QVERIFY(!partie.avancer());
    QCOMPARE(j.getChargeArme(), 0.0f);
    QVERIFY(!j.isArmeUtilisee());
    QVERIFY(journal.lignes().isEmpty());
}

void TestArme::clicCourt()
{
    // Held for 5 ticks: +0.5, then back to 0 by 0.1 a tick.
    Partie partie;
    Personnage &j = *partie.joueur;
    j.setBoutonDroit(true);
    for (int i = 0; i < 5; ++i)
        partie.avancer();
    QVERIFY(proche(j.getChargeArme(), 0.5, 1e-6));
    j.setBoutonDroit(false);
    for (int i = 0; i < 4; ++i) {
        QVERIFY(partie.avancer()); // stays true once the weapon was used
        QVERIFY(j.getChargeArme() > 0.0f);
    }
    partie.avancer();
    partie.avancer();
    QCOMPARE(j.getChargeArme(), 0.0f);
    QVERIFY(!j.isEnCharge());
}

void TestArme::relacherEtRepresserAPleineCharge()
{
    Partie partie;
    Personnage &j = *partie.joueur;
    j.setBoutonDroit(true);
    while (j.getMunitions() == 100)
        partie.avancer();
    QCOMPARE(partie.tick, 81);
    j.setBoutonDroit(false);
    j.setBoutonDroit(true);
    CaptureJournal journal;
    partie.avancer();
    QCOMPARE(journal.compter(QStringLiteral("tir ")), 1);
    QCOMPARE(j.getMunitions(), 90);
}

void TestArme::tirAvecMunitionsAZero()
{
    // With the ammunition at 0 and the charge at 8, a new press still fires
    // in the tick that finds the ammunition gone.
    Partie partie;
    Personnage &j = *partie.joueur;
    j.setBoutonDroit(true);
    while (partie.tick < 1050)
        partie.avancer();
    QCOMPARE(j.getMunitions(), 0);
    QCOMPARE(j.getChargeArme(), 8.0f);
    j.setBoutonDroit(false);
    j.setBoutonDroit(true);
    CaptureJournal journal;
    partie.avancer();
    QCOMPARE(journal.compter(QStringLiteral("tir ")), 1);
    QCOMPARE(j.getMunitions(), -5);
    QVERIFY(!j.isEnCharge());
    // Held on, the button charges no more shots.
    for (int i = 0; i < 300; ++i)
        partie.avancer();
    QCOMPARE(journal.compter(QStringLiteral("tir ")), 1);
    QCOMPARE(j.getMunitions(), -5);
}

void TestArme::chargePourcent_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("pourcent");

    QTest::newRow("charge 0") << 0 << 0;
    QTest::newRow("charge 1") << 10 << 12;
    QTest::newRow("charge 8, au tir") << 81 << 100;
    QTest::newRow("juste avant le tir") << 80 << 99;
}

void TestArme::chargePourcent()
{
    QFETCH(int, ticks);
    QFETCH(int, pourcent);

    Partie partie;
    partie.joueur->setBoutonDroit(true);
    for (int i = 0; i < ticks; ++i)
        partie.avancer();
    QCOMPARE(partie.joueur->getChargePourcent(), pourcent);
}

void TestArme::touche_data()
{
    QTest::addColumn<bool>("projectileAvecBoite");

    // The projectile's own collision flag is not consulted by the hit test.
    QTest::newRow("projectile avec boite") << true;
    QTest::newRow("projectile sans boite") << false;
}

void TestArme::touche()
{
    QFETCH(bool, projectileAvecBoite);

    // A target across the path, x 30 .. 32: the projectile (x from 11, 1.5 a
    // tick, 0.5 wide) first overlaps it on its 13th tick of flight.
    Partie partie(true, projectileAvecBoite);
    Objet *derriere = partie.ajouter(Vecteur(40, 0, 0), Vecteur(5, 100, 10));
    Objet *cible = partie.ajouter(Vecteur(30, 10, 0), Vecteur(2, 2, 10));
    Personnage &j = *partie.joueur;
    j.setBoutonDroit(true);
    while (j.getMunitions() == 100)
        partie.avancer();
    j.setBoutonDroit(false);
    QCOMPARE(partie.tick, 81);
    // Launch tick: at the gun, no test yet.
    COMPARER_VECTEURS(partie.projectile()->getPosition(), Vecteur(11, 11, 3.8f), 0);
    COMPARER_VECTEURS(j.getDirectionTir(), Vecteur(1, 0, -0.04f), 1e-6);

    CaptureJournal journal;
    for (int vol = 1; vol <= 12; ++vol) {
        partie.avancer();
        QCOMPARE(j.getCompteurTir(), vol + 1);
        QVERIFY(proche(partie.projectile()->getPosition().x, 11 + 1.5 * vol, 1e-5));
        QVERIFY(proche(partie.projectile()->getPosition().z, 3.8 - 0.06 * vol, 1e-5));
    }
    QVERIFY(journal.lignes().isEmpty());
    QVERIFY(!cible->getEstTouche());

    partie.avancer(); // 13th tick of flight
    QCOMPARE(journal.lignes(), QStringList{QStringLiteral("Fin tir ")});
    QVERIFY(cible->getEstTouche());
    QVERIFY(!cible->getPossedeCollisionBox());
    QVERIFY(!derriere->getEstTouche());
    QVERIFY(!j.isTirEnCours());
    QCOMPARE(j.getCompteurTir(), 0);
    QVERIFY(!partie.projectile()->getIsVisible());
    // A hit leaves the projectile's own flag as it was.
    QCOMPARE(partie.projectile()->getPossedeCollisionBox(), projectileAvecBoite);

    // The hit object no longer stops the player (who walks beside the
    // projectile, left where it hit)...
    j.demanderMouvement(MouvAvant, true);
    j.setPosition(Vecteur(28.5f, 8.5f, 0));
    partie.avancer();
    QCOMPARE(j.getPosition().x, 29.5f);
    j.demanderMouvement(MouvAvant, false);
    j.setPosition(Vecteur(10, 10, 0));

    // ... nor the next shot, which goes on to the wall behind it.
    journal.vider();
    j.setBoutonDroit(true);
    while (journal.compter(QStringLiteral("tir ")) == 0)
        partie.avancer();
    j.setBoutonDroit(false);
    const int tir = partie.tick;
    while (journal.compter(QStringLiteral("Fin tir ")) == 0 && partie.tick < tir + 200)
        partie.avancer();
    QCOMPARE(partie.tick, tir + 20); // 11 + 1.5 * 20 = 41 is the first x inside the wall
    QVERIFY(derriere->getEstTouche());
}

void TestArme::deuxBoitesAuMemeTick_data()
{
    QTest::addColumn<bool>("petiteEnPremier");

    QTest::newRow("la grande puis la petite") << false;
    QTest::newRow("la petite puis la grande") << true;
}

void TestArme::deuxBoitesAuMemeTick()
{
    // Two boxes whose fronts are both at x = 30: the projectile enters both
    // on its 13th tick of flight. The first of them in the object list is
    // the one hit; the other stays, and the next shot hits it.
    QFETCH(bool, petiteEnPremier);

    Partie partie;
    const Vecteur grandeTaille(10, 100, 10), petiteTaille(2, 2, 10);
    const Vecteur grandePosition(30, 0, 0), petitePosition(30, 10, 0);
    Objet *premiere = partie.ajouter(petiteEnPremier ? petitePosition : grandePosition,
                                     petiteEnPremier ? petiteTaille : grandeTaille);
    Objet *seconde = partie.ajouter(petiteEnPremier ? grandePosition : petitePosition,
                                    petiteEnPremier ? grandeTaille : petiteTaille);
    Personnage &j = *partie.joueur;
    CaptureJournal journal;
    j.setBoutonDroit(true);
    while (journal.compter(QStringLiteral("tir ")) == 0)
        partie.avancer();
    j.setBoutonDroit(false);
    const int tir = partie.tick;
    while (journal.compter(QStringLiteral("Fin tir ")) == 0 && partie.tick < tir + 200)
        partie.avancer();
    QCOMPARE(partie.tick, tir + 13);
    QVERIFY(Personnage::collisionBoites(partie.projectile()->getPosition(),
                                        partie.projectile()->getDiagCollisionBox(), seconde->getPosition(),
                                        seconde->getDiagCollisionBox()));
    QVERIFY(premiere->getEstTouche());
    QVERIFY(!premiere->getPossedeCollisionBox());
    QVERIFY(!seconde->getEstTouche());
    QVERIFY(seconde->getPossedeCollisionBox());

    journal.vider();
    j.setBoutonDroit(true);
    while (journal.compter(QStringLiteral("tir ")) == 0)
        partie.avancer();
    j.setBoutonDroit(false);
    const int secondTir = partie.tick;
    while (journal.compter(QStringLiteral("Fin tir ")) == 0 && partie.tick < secondTir + 200)
        partie.avancer();
    QCOMPARE(partie.tick, secondTir + 13);
    QVERIFY(seconde->getEstTouche());
}

void TestArme::tirFixeQuandLeJoueurTourneEtMarche()
{
    // The shot keeps the launch point and the direction of its firing tick,
    // whatever the player does while it flies.
    Partie partie;
    Personnage &j = *partie.joueur;
    j.setVitesse(0.1f);
    j.demanderMouvement(MouvAvant, true);
    j.setBoutonDroit(true);
    while (j.getMunitions() == 100)
        partie.avancer();
    j.setBoutonDroit(false);
    QCOMPARE(partie.tick, 81);
    const Vecteur depart = j.getDepartTir();
    const Vecteur direction = j.getDirectionTir();
    // Launched from the gun where this tick's walk left the player, along
    // the view direction lowered by 0.04.
    COMPARER_VECTEURS(depart, j.getPosition() + Vecteur(1, 1, 3.8f), 1e-5);
    COMPARER_VECTEURS(direction, j.getDirection() - Vecteur(0, 0, 0.04f), 1e-6);
    COMPARER_VECTEURS(partie.projectile()->getPosition(), depart, 0);

    const Vecteur positionAuTir = j.getPosition();
    for (int vol = 1; vol <= 30; ++vol) {
        j.tournerVue(-4, 2);
        partie.avancer();
        COMPARER_VECTEURS(j.getDepartTir(), depart, 0);
        COMPARER_VECTEURS(j.getDirectionTir(), direction, 0);
        const double d = 1.5 * vol;
        COMPARER_VECTEURS(partie.projectile()->getPosition(),
                          Vecteur(float(depart.x + direction.x * d), float(depart.y + direction.y * d),
                                  float(depart.z + direction.z * d)),
                          1e-4);
        QVERIFY(j.isTirEnCours());
    }
    // Meanwhile the player did turn (heading -120, 30 from the zenith) and walk.
    QCOMPARE(j.getAngleHorizontal(), -120.0f);
    QCOMPARE(j.getAngleVertical(), 30.0f);
    QVERIFY(!vecteurtest::proches(j.getPosition(), positionAuTir, 1.0));
}

void TestArme::rate_data()
{
    QTest::addColumn<bool>("boiteHorsTrajectoire");

    QTest::newRow("seulement le projectile") << false;
    QTest::newRow("une boite hors de la trajectoire") << true;
}

void TestArme::rate()
{
    QFETCH(bool, boiteHorsTrajectoire);

    Partie partie;
    if (boiteHorsTrajectoire)
        partie.ajouter(Vecteur(30, 30, 0), Vecteur(2, 2, 10));
    Personnage &j = *partie.joueur;
    j.setBoutonDroit(true);
    while (j.getMunitions() == 100)
        partie.avancer();
    j.setBoutonDroit(false);
    QCOMPARE(partie.tick, 81);

    CaptureJournal journal;
    for (int vol = 1; vol <= 99; ++vol) {
        partie.avancer();
        QVERIFY(j.isTirEnCours());
        QVERIFY(partie.projectile()->getIsVisible());
        QVERIFY(partie.projectile()->getPossedeCollisionBox());
    }
    QVERIFY(proche(partie.projectile()->getPosition().x, 11 + 1.5 * 99, 1e-4));
    QVERIFY(journal.lignes().isEmpty());
    partie.avancer(); // the tick after the 99th of flight
    QCOMPARE(partie.tick, 181);
    QCOMPARE(journal.lignes(), QStringList{QStringLiteral("Fin tir ")});
    QVERIFY(!j.isTirEnCours());
    QVERIFY(!partie.projectile()->getIsVisible());
    QVERIFY(!partie.projectile()->getPossedeCollisionBox());

    // The projectile no longer blocks the player: put back in its way, it is
    // walked through.
    partie.projectile()->setPosition(Vecteur(12.5f, 10.5f, 1));
    j.demanderMouvement(MouvAvant, true);
    partie.avancer();
    QCOMPARE(j.getPosition().x, 11.0f);
}

void TestArme::barillet()
{
    Partie partie;
    Personnage &j = *partie.joueur;
    // Charge 0: +2 a tick; 360 is kept, above it 360 comes off once.
    partie.avancer();
    QCOMPARE(j.getAngleCanonReel(), 2.0f);
    while (partie.tick < 180)
        partie.avancer();
    QCOMPARE(j.getAngleCanonReel(), 360.0f);
    partie.avancer();
    QCOMPARE(j.getAngleCanonReel(), 2.0f);

    // At full charge: +10 in the firing tick.
    j.setBoutonDroit(true);
    float precedent = j.getAngleCanonReel();
    for (int i = 0; i < 2000; ++i) {
        const int avant = j.getMunitions();
        partie.avancer();
        const float angle = j.getAngleCanonReel();
        QVERIFY(angle > 0.0f && angle <= 360.0f);
        if (j.getMunitions() != avant)
            QVERIFY(proche(std::fmod(angle - precedent + 360.0, 360.0), 10.0, 1e-3));
        QCOMPARE(j.getAngleCanon(), int(angle));
        precedent = angle;
    }
}

void TestArme::listeVide_data()
{
    QTest::addColumn<bool>("pointeurNul");
    QTest::newRow("liste nulle") << true;
    QTest::newRow("liste de 0 entree") << false;
}

void TestArme::listeVide()
{
    // Without a projectile the shot is still fired (charge, ammunition, log,
    // sound) and ends in the same tick.
    QFETCH(bool, pointeurNul);

    Partie partie(false);
    Personnage &j = *partie.joueur;
    Objet *aucun = nullptr;
    Objet **liste = pointeurNul ? nullptr : &aucun;
    CaptureJournal journal;
    j.setBoutonDroit(true);
    for (int t = 1; t <= 132; ++t) {
        j.deplacer(liste, 0, terrain, terrain);
        j.gererArme(liste, 0);
        if (t == 81 || t == 132) {
            QCOMPARE(journal.lignes().mid(journal.lignes().size() - 2),
                     (QStringList{QStringLiteral("tir "), QStringLiteral("Fin tir ")}));
            QVERIFY(!j.isTirEnCours());
            QCOMPARE(j.getChargeArme(), 8.0f);
        }
    }
    QCOMPARE(journal.lignes().size(), 4);
    QCOMPARE(j.getMunitions(), 90);
    QCOMPARE(sonsJoues, (QStringList{son, son}));
}

void TestArme::sonSansMessage_data()
{
    QTest::addColumn<QString>("fichier");
    QTest::newRow("le son du monde d'exemple") << QStringLiteral(VORLANE_MONDE_DIR "/") + son;
    QTest::newRow("fichier absent") << QStringLiteral(VORLANE_MONDE_DIR "/sounds/absent.wav");
    QTest::newRow("un dossier") << QStringLiteral(VORLANE_MONDE_DIR "/sounds");
}

void TestArme::sonSansMessage()
{
    // The program's own player: the sound goes to the sound output, or
    // nowhere when there is none or the file is missing; shot after shot,
    // not a word on the message channel either way.
    QFETCH(QString, fichier);
    Personnage::setLecteurSon(jouerSonDuJeu);
    messagesEntendus.clear();
    const QtMessageHandler avant = qInstallMessageHandler(entendre);
    for (int tir = 0; tir < 3; ++tir) {
        Personnage::jouerSon(fichier);
        QCoreApplication::processEvents();
    }
    qInstallMessageHandler(avant);
    QVERIFY2(messagesEntendus.isEmpty(), qPrintable(messagesEntendus.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestArme)
#include "test_arme.moc"
