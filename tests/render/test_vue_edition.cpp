// The views in edit mode: the collision boxes drawn as wireframes (the
// selection in its own colour) and gone out of it, picking under a pixel,
// the click and the drag of the selected object in the minimap, and the
// world's objects changed while the view shows it. Every claim about the
// picture is read from the frame buffer.

#include "lectures.h"
#include "test_outilsrendu.h"
#include "vecteurtest.h"

#include <QApplication>
#include <QMouseEvent>
#include <QtTest>
#include <memory>

using namespace rendu;

namespace {

const QSize grande(800, 600);
const QSize petite(320, 240);

// Both views look at the same corner of the world from above and behind:
// the minimap from its eye, the main view from the player's (its position
// plus (1, 1, 6)).
const Vecteur oeilMinicarte(7, -6, 12);
const Vecteur cibleCommune(7, 5, 0);
const Vecteur positionJoueur(6, -9, 0);

Vecteur oeilDe(int typeVue) { return typeVue == 0 ? regles::pointOeil(positionJoueur) : oeilMinicarte; }

// The places in the world's list.
enum Place { Projectile, Rouge, Vert, SansBoite, Cache, Flottant, SansMesh, nbPlaces };

// A world of two-unit cubes, each in a collision box of its size unless
// said otherwise:
//   Projectile  hidden, at the origin (a box of 0.5);
//   Rouge       at (3, 3, 0);
//   Vert        at (10, 3, 0);
//   SansBoite   at (7, 8, 0), blue, no collision box;
//   Cache       at (1, 10, 0), hidden;
//   Flottant    at (12, 9, 3), blue;
//   SansMesh    at (7, 1, 0), its mesh file missing, no collision box.
// The gun's body is red: only the wireframes are yellow or cyan.
class Scene
{
public:
    explicit Scene(int typeVue)
    {
        rendu.image(QStringLiteral("pics/metalGun1.png"), rouge());
        rendu.boite(QStringLiteral("cube.obj"), 2, 2, 2);
        rendu.image(QStringLiteral("rouge.png"), rouge());
        rendu.image(QStringLiteral("vert.png"), vert());
        rendu.image(QStringLiteral("bleu.png"), bleu());
        ajouter(Vecteur(0, 0, 0), QStringLiteral("rouge.png"), true, false, Vecteur(0.5f, 0.5f, 0.5f));
        ajouter(Vecteur(3, 3, 0), QStringLiteral("rouge.png"));
        ajouter(Vecteur(10, 3, 0), QStringLiteral("vert.png"));
        ajouter(Vecteur(7, 8, 0), QStringLiteral("bleu.png"), false);
        ajouter(Vecteur(1, 10, 0), QStringLiteral("vert.png"), true, false);
        ajouter(Vecteur(12, 9, 3), QStringLiteral("bleu.png"));
        ajouter(Vecteur(7, 1, 0), QStringLiteral("bleu.png"), false, true, Vecteur(2, 2, 2),
                QStringLiteral("absent.obj"));
        rendu.creerJoueur(positionJoueur, cibleCommune);
        monde.joueur = std::move(rendu.joueur);
        monde.tailleTerrainX = 20;
        monde.tailleTerrainY = 20;

        fenetre = std::make_unique<QWidget>();
        new QHBoxLayout(fenetre.get());
        const QSize taille = typeVue == 0 ? grande : petite;
        vue = new OpenGLWidget(fenetre.get(), taille.width(), taille.height(), monde, oeilMinicarte, cibleCommune,
                               static_cast<TypeVue>(typeVue), QStringLiteral("Edition"));
        fenetre->layout()->addWidget(vue);
        m = camera(oeilDe(typeVue), cibleCommune);
    }
    ~Scene() { fenetre.reset(); }  // the view goes before the world it shows

    Objet *ajouter(Vecteur position, const QString &texture, bool boite = true, bool visible = true,
                   Vecteur diag = Vecteur(2, 2, 2), const QString &mesh = QStringLiteral("cube.obj"))
    {
        monde.objets.push_back(std::make_unique<Objet>(visible, position, Vecteur(), boite, diag, false,
                                                       QStringLiteral("objet"), mesh, texture, true, 1, 1));
        chargerFichiers(*monde.objets.back());
        return monde.objets.back().get();
    }

    bool montrer()
    {
        fenetre->show();
        return QTest::qWaitForWindowExposed(fenetre.get());
    }

    // Where a world point shows in the view.
    QPoint pixel(const QVector3D &p) const { return projeter(m, p, vue->size()); }
    // The centre of the top face of the cube at place i.
    QPoint dessus(int i) const
    {
        const Vecteur p = monde.objet(i)->getPosition();
        return pixel(QVector3D(p.x + 1, p.y + 1, p.z + 2));
    }

    MondeRendu rendu;
    Monde monde;
    std::unique_ptr<QWidget> fenetre;
    OpenGLWidget *vue = nullptr;
    QMatrix4x4 m;
};

// Whether a pixel of the given hue lies within 3 pixels of p.
bool teinteProche(const QImage &img, QPoint p, const QString &couleur)
{
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
            if (teinte(img, p + QPoint(dx, dy)) == couleur)
                return true;
    return false;
}

int compterTeinte(const QImage &img, const QString &couleur)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += teinte(img.pixel(x, y)) == couleur;
    return n;
}

// The middles of the four top edges of the box a .. b.
QList<QVector3D> milieuxDessus(const Vecteur &a, const Vecteur &b)
{
    const float mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
    return {QVector3D(mx, a.y, b.z), QVector3D(mx, b.y, b.z), QVector3D(a.x, my, b.z), QVector3D(b.x, my, b.z)};
}

// Every top edge of the box shows the colour near its middle.
QString aretesSansTeinte(const Scene &s, const QImage &img, const Vecteur &a, const Vecteur &b, const QString &couleur)
{
    QStringList manquants;
    for (const QVector3D &p : milieuxDessus(a, b)) {
        const QPoint e = s.pixel(p);
        if (!teinteProche(img, e, couleur))
            manquants << QStringLiteral("(%1, %2, %3) at (%4, %5) is %6")
                             .arg(p.x())
                             .arg(p.y())
                             .arg(p.z())
                             .arg(e.x())
                             .arg(e.y())
                             .arg(teinte(img, e));
    }
    return manquants.join(QStringLiteral("; "));
}

void envoyerSouris(QWidget *cible, QEvent::Type type, Qt::MouseButton bouton, Qt::MouseButtons boutons,
                   const QPoint &pos)
{
    QMouseEvent e(type, QPointF(pos), QPointF(cible->mapToGlobal(pos)), bouton, boutons, Qt::NoModifier);
    QApplication::sendEvent(cible, &e);
}

// What a view told of the mouse in edit mode.
struct Ecoute
{
    explicit Ecoute(OpenGLWidget *vue)
    {
        QObject::connect(vue, &OpenGLWidget::clic, &contexte, [this](QPoint p) { clics << p; });
        QObject::connect(vue, &OpenGLWidget::glissement, &contexte, [this](Vecteur p) { points << p; });
        QObject::connect(vue, &OpenGLWidget::finGlissement, &contexte, [this] { ++fins; });
    }
    QObject contexte;  // the connections end with the listener
    QList<QPoint> clics;
    QList<Vecteur> points;
    int fins = 0;
};

} // namespace

class TestVueEdition : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void boitesEnEdition_data();
    void boitesEnEdition();
    void selectionSansBoite_data();
    void selectionSansBoite();
    void objetSousPixel_data();
    void objetSousPixel();
    void clic_data();
    void clic();
    void glissement_data();
    void glissement();
    void objetsModifies();
    void uneTextureParImage();
};

// The main view hides the cursor while a button is held: a failed row must
// not leave it hidden to the next.
void TestVueEdition::cleanup()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void TestVueEdition::boitesEnEdition_data()
{
    QTest::addColumn<int>("typeVue");
    QTest::newRow("vue principale") << 0;
    QTest::newRow("minicarte") << 1;
}

void TestVueEdition::boitesEnEdition()
{
    QFETCH(int, typeVue);
    Scene s(typeVue);
    QVERIFY(s.montrer());
    const Vecteur un(2, 2, 2);
    const Vecteur rouge = s.monde.objet(Rouge)->getPosition(), vert = s.monde.objet(Vert)->getPosition();
    const Vecteur cache = s.monde.objet(Cache)->getPosition();

    // 1. In edit mode the selected box is yellow on its top edges, the
    //    others cyan, a hidden object's included.
    s.vue->setEdition(true);
    s.vue->setSelection(Rouge);
    QImage img = image(s.vue);
    QString manquants = aretesSansTeinte(s, img, rouge, rouge + un, QStringLiteral("Y"));
    QVERIFY2(manquants.isEmpty(), qPrintable(manquants));
    manquants = aretesSansTeinte(s, img, vert, vert + un, QStringLiteral("C"));
    QVERIFY2(manquants.isEmpty(), qPrintable(manquants));
    manquants = aretesSansTeinte(s, img, cache, cache + un, QStringLiteral("C"));
    QVERIFY2(manquants.isEmpty(), qPrintable(manquants));
    // Its faces keep their own colour inside the wireframe.
    QCOMPARE(teinte(img, s.dessus(Rouge)), QStringLiteral("R"));

    // 2. Another selection: the colours trade places.
    s.vue->setSelection(Vert);
    img = image(s.vue);
    QVERIFY(aretesSansTeinte(s, img, vert, vert + un, QStringLiteral("Y")).isEmpty());
    QVERIFY(aretesSansTeinte(s, img, rouge, rouge + un, QStringLiteral("C")).isEmpty());

    // 3. Out of edit mode neither colour is anywhere.
    s.vue->setEdition(false);
    img = image(s.vue);
    QCOMPARE(compterTeinte(img, QStringLiteral("Y")), 0);
    QCOMPARE(compterTeinte(img, QStringLiteral("C")), 0);

    // 4. The drawing changed nothing of the objects.
    QCOMPARE(s.monde.objet(Rouge)->getPosition().x, rouge.x);
    QVERIFY(!s.monde.objet(Cache)->getIsVisible());
}

void TestVueEdition::selectionSansBoite_data()
{
    QTest::addColumn<int>("typeVue");
    QTest::addColumn<int>("place");
    QTest::addColumn<bool>("croix");

    QTest::newRow("vue principale : la boite de son mesh") << 0 << int(SansBoite) << false;
    QTest::newRow("minicarte : la boite de son mesh") << 1 << int(SansBoite) << false;
    QTest::newRow("vue principale : sans mesh, une croix") << 0 << int(SansMesh) << true;
    QTest::newRow("minicarte : sans mesh, une croix") << 1 << int(SansMesh) << true;
}

void TestVueEdition::selectionSansBoite()
{
    QFETCH(int, typeVue);
    QFETCH(int, place);
    QFETCH(bool, croix);

    Scene s(typeVue);
    QVERIFY(s.montrer());
    s.vue->setEdition(true);
    QImage img = image(s.vue);
    const Vecteur p = s.monde.objet(place)->getPosition();
    // Not drawn while not selected: no box of its own.
    QVERIFY(!teinteProche(img, croix ? s.pixel(QVector3D(p.x, p.y, p.z)) : s.pixel(QVector3D(p.x + 1, p.y, 2)),
                          QStringLiteral("C")));

    s.vue->setSelection(place);
    img = image(s.vue);
    if (croix) {
        QVERIFY(teinteProche(img, s.pixel(QVector3D(p.x, p.y, p.z)), QStringLiteral("Y")));
        QVERIFY(teinteProche(img, s.pixel(QVector3D(p.x, p.y, p.z + 0.4f)), QStringLiteral("Y")));
    } else {
        const QString manquants = aretesSansTeinte(s, img, p, p + Vecteur(2, 2, 2), QStringLiteral("Y"));
        QVERIFY2(manquants.isEmpty(), qPrintable(manquants));
    }
}

void TestVueEdition::objetSousPixel_data()
{
    QTest::addColumn<int>("typeVue");
    QTest::addColumn<bool>("edition");
    QTest::addColumn<QVector3D>("point");
    QTest::addColumn<int>("attendu");

    for (int typeVue : {0, 1}) {
        const char *vue = typeVue == 0 ? "vue principale" : "minicarte";
        const auto ligne = [&](const char *quoi, bool edition, QVector3D point, int attendu) {
            QTest::addRow("%s, %s", vue, quoi) << typeVue << edition << point << attendu;
        };
        ligne("rouge", false, QVector3D(4, 4, 2), Rouge);
        ligne("vert", true, QVector3D(11, 4, 2), Vert);
        ligne("flottant", true, QVector3D(13, 10, 5), Flottant);
        ligne("sol nu", true, QVector3D(17, 14, 0), -1);
        ligne("cache, en jeu", false, QVector3D(2, 11, 2), -1);
        ligne("cache, en edition : sa boite", true, QVector3D(2, 11, 2), Cache);
        ligne("sans mesh", true, QVector3D(8, 2, 0), -1);
    }
}

void TestVueEdition::objetSousPixel()
{
    QFETCH(int, typeVue);
    QFETCH(bool, edition);
    QFETCH(QVector3D, point);
    QFETCH(int, attendu);

    Scene s(typeVue);
    QVERIFY(s.montrer());
    s.vue->setEdition(edition);
    const QImage img = image(s.vue);
    const QPoint p = s.pixel(point);
    QVERIFY(img.rect().contains(p));
    QCOMPARE(s.vue->objetSousPixel(p), attendu);

    // The pixel's ray passes through the point.
    const Rayon r = s.vue->rayonPixel(p);
    const QVector3D o(r.origine.x, r.origine.y, r.origine.z), d(r.direction.x, r.direction.y, r.direction.z);
    QVERIFY(point.distanceToLine(o, d) < 0.1f);
}

void TestVueEdition::clic_data()
{
    QTest::addColumn<int>("typeVue");
    QTest::addColumn<bool>("edition");
    QTest::addColumn<bool>("bouge");
    QTest::addColumn<bool>("clic");

    for (int typeVue : {0, 1}) {
        const char *vue = typeVue == 0 ? "vue principale" : "minicarte";
        QTest::addRow("%s : un clic", vue) << typeVue << true << false << true;
        QTest::addRow("%s : presser, bouger, lacher", vue) << typeVue << true << true << false;
        QTest::addRow("%s : un clic en jeu", vue) << typeVue << false << false << false;
    }
}

void TestVueEdition::clic()
{
    QFETCH(int, typeVue);
    QFETCH(bool, edition);
    QFETCH(bool, bouge);
    QFETCH(bool, clic);

    Scene s(typeVue);
    QVERIFY(s.montrer());
    s.vue->setEdition(edition);
    s.vue->setSelection(Vert);
    image(s.vue);
    Ecoute ecoute(s.vue);
    QSignalSpy regards(s.vue, &OpenGLWidget::regard);

    // On an object (not the selected one, which the minimap would drag).
    const QPoint p = s.dessus(Rouge);
    if (bouge) {
        QTest::mousePress(s.vue, Qt::LeftButton, Qt::NoModifier, p);
        envoyerSouris(s.vue, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, p + QPoint(40, 30));
        QTest::mouseRelease(s.vue, Qt::LeftButton, Qt::NoModifier, p + QPoint(40, 30));
    } else {
        QTest::mouseClick(s.vue, Qt::LeftButton, Qt::NoModifier, p);
    }
    QCOMPARE(ecoute.clics, clic ? QList<QPoint>{p} : QList<QPoint>{});
    QCOMPARE(ecoute.points.size(), 0);
    QCOMPARE(ecoute.fins, 0);
    // The main view turns as in play.
    QCOMPARE(regards.size(), typeVue == 0 && bouge ? 1 : 0);
    QVERIFY(!QApplication::overrideCursor());
}

void TestVueEdition::glissement_data()
{
    QTest::addColumn<int>("selection");
    QTest::addColumn<int>("pressee");
    QTest::addColumn<float>("plan");
    QTest::addColumn<bool>("glisse");

    QTest::newRow("l'objet choisi, au sol") << int(Rouge) << int(Rouge) << 0.0f << true;
    QTest::newRow("l'objet choisi, en l'air : son plan") << int(Flottant) << int(Flottant) << 3.0f << true;
    QTest::newRow("un autre objet") << int(Rouge) << int(Vert) << 0.0f << false;
    QTest::newRow("sans choix") << -1 << int(Rouge) << 0.0f << false;
}

void TestVueEdition::glissement()
{
    QFETCH(int, selection);
    QFETCH(int, pressee);
    QFETCH(float, plan);
    QFETCH(bool, glisse);

    Scene s(1);
    QVERIFY(s.montrer());
    s.vue->setEdition(true);
    s.vue->setSelection(selection);
    image(s.vue);
    Ecoute ecoute(s.vue);

    // The point of the plane z = plan under the centre of a pixel.
    const auto sousLeCurseur = [&](QPoint e) {
        const QVector3D sol = versSol(s.m, e, s.vue->size());
        const QVector3D oeil(oeilMinicarte.x, oeilMinicarte.y, oeilMinicarte.z);
        const QVector3D p = oeil + (sol - oeil) * ((oeil.z() - plan) / oeil.z());
        return Vecteur(p.x(), p.y(), p.z());
    };

    const QPoint depart = s.dessus(pressee);
    const QPoint chemin[] = {depart + QPoint(1, 1), depart + QPoint(25, -10), depart + QPoint(-30, 12)};
    QTest::mousePress(s.vue, Qt::LeftButton, Qt::NoModifier, depart);
    for (const QPoint &e : chemin)
        envoyerSouris(s.vue, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, e);
    QTest::mouseRelease(s.vue, Qt::LeftButton, Qt::NoModifier, chemin[2]);

    QCOMPARE(ecoute.clics.size(), 0);
    if (!glisse) {
        QCOMPARE(ecoute.points.size(), 0);
        QCOMPARE(ecoute.fins, 0);
        return;
    }
    // The first move stays within the drag distance; each one after gives
    // the point under the cursor in the object's plane; the release ends.
    QCOMPARE(ecoute.points.size(), 2);
    COMPARER_VECTEURS(ecoute.points[0], sousLeCurseur(chemin[1]), 0.02);
    COMPARER_VECTEURS(ecoute.points[1], sousLeCurseur(chemin[2]), 0.02);
    COMPARER_VECTEURS(s.vue->getDepartGlissement(), sousLeCurseur(depart), 0.02);
    QCOMPARE(ecoute.fins, 1);
    // The view moved nothing itself.
    QCOMPARE(s.monde.objet(selection)->getPosition().z, plan);

    // A press on it released where it was pressed is a click.
    ecoute.points.clear();
    QTest::mouseClick(s.vue, Qt::LeftButton, Qt::NoModifier, depart);
    QCOMPARE(ecoute.clics, QList<QPoint>{depart});
    QCOMPARE(ecoute.points.size(), 0);
    QCOMPARE(ecoute.fins, 1);
}

void TestVueEdition::uneTextureParImage()
{
    // Two objects given one picture (as a map read gives the objects that
    // name one file) draw one texture; it goes with the last of them.
    Scene s(1);
    QVERIFY(s.montrer());
    Objet *premier = s.ajouter(Vecteur(14, 2.5f, 0), QStringLiteral("vert.png"));
    Objet *second = s.ajouter(Vecteur(14, 6.5f, 0), QStringLiteral("vert.png"));
    second->poserTexture(premier->getImageTexture(), true, false, QString(), premier->getImageTextureGL());
    s.vue->objetsModifies();
    const GLuint texture = s.vue->textureDe(*premier);
    QVERIFY(texture != 0);
    QCOMPARE(s.vue->textureDe(*second), texture);
    QVERIFY(s.vue->textureDe(*s.monde.objet(Rouge)) != texture);

    const QPoint ouSecond = s.pixel(QVector3D(15, 7.5f, 2));
    QCOMPARE(teinte(image(s.vue), ouSecond), QStringLiteral("G"));
    s.monde.objets.erase(s.monde.objets.end() - 2);  // the first
    s.vue->objetsModifies();
    s.vue->makeCurrent();
    QCOMPARE(glIsTexture(texture), GLboolean(GL_TRUE));
    QCOMPARE(teinte(image(s.vue), ouSecond), QStringLiteral("G"));
    s.monde.objets.pop_back();  // the second
    s.vue->objetsModifies();
    s.vue->makeCurrent();
    QCOMPARE(glIsTexture(texture), GLboolean(GL_FALSE));
}

void TestVueEdition::objetsModifies()
{
    // The world changes under the minimap: an object added, one removed,
    // one given another picture.
    Scene s(1);
    QVERIFY(s.montrer());
    s.vue->setEdition(true);
    QImage img = image(s.vue);
    const QPoint ici = s.pixel(QVector3D(15, 3.5f, 2));  // nothing there yet
    QCOMPARE(teinte(img, ici), QStringLiteral("W"));
    const GLuint textureRouge = s.vue->textureDe(*s.monde.objet(Rouge));
    QVERIFY(textureRouge != 0);

    // 1. Added: drawn with its picture, its box in edit mode, picked.
    Objet *nouveau = s.ajouter(Vecteur(14, 2.5f, 0), QStringLiteral("vert.png"));
    const int place = s.monde.nbObjets() - 1;
    s.vue->objetsModifies();
    img = image(s.vue);
    QCOMPARE(teinte(img, ici), QStringLiteral("G"));
    QVERIFY(s.vue->textureDe(*nouveau) != 0);
    QVERIFY(s.vue->sommetsDe(*nouveau) != nullptr);
    QVERIFY(aretesSansTeinte(s, img, Vecteur(14, 2.5f, 0), Vecteur(16, 4.5f, 2), QStringLiteral("C")).isEmpty());
    QCOMPARE(s.vue->objetSousPixel(ici), place);

    // 2. Removed: gone from the picture, its texture deleted.
    const QPoint rouge = s.dessus(Rouge);
    QCOMPARE(teinte(img, rouge), QStringLiteral("R"));
    s.monde.objets.erase(s.monde.objets.begin() + Rouge);
    s.vue->objetsModifies();
    img = image(s.vue);
    QCOMPARE(teinte(img, rouge), QStringLiteral("W"));
    s.vue->makeCurrent();
    QCOMPARE(glIsTexture(textureRouge), GLboolean(GL_FALSE));
    QCOMPARE(s.vue->objetSousPixel(ici), place - 1);

    // 3. Another picture read for an object: the new one shows.
    FicheObjet fiche = nouveau->getFiche();
    fiche.fichierTexture = QStringLiteral("bleu.png");
    nouveau->poserFiche(fiche);
    chargerFichiers(*nouveau);
    s.vue->objetsModifies();
    img = image(s.vue);
    QCOMPARE(teinte(img, ici), QStringLiteral("B"));
}

QTEST_MAIN(TestVueEdition)
#include "test_vue_edition.moc"
