// A view's life: its log lines, and switching it off and on again (the
// inactive screen, the light counter, the immediate redraw).

#include "capturejournal.h"
#include "test_outilsrendu.h"

#include <QtTest>

using namespace rendu;

class TestVueEtat : public QObject
{
    Q_OBJECT

private slots:
    void journal_data();
    void journal();
    void vueInactive();
    void setVueActiveRedessineAussitot();
};

void TestVueEtat::journal_data()
{
    QTest::addColumn<int>("typeVue");
    QTest::addColumn<QSize>("taille");
    QTest::addColumn<QString>("nom");

    QTest::newRow("vue principale") << 0 << QSize(800, 600) << "Vue Principale";
    QTest::newRow("minicarte") << 1 << QSize(320, 240) << "Minicarte";
}

void TestVueEtat::journal()
{
    QFETCH(int, typeVue);
    QFETCH(QSize, taille);
    QFETCH(QString, nom);

    MondeRendu monde;
    monde.objet(QStringLiteral("Caisse"), Vecteur(3, 3, 0), QStringLiteral("boite.obj"),
                monde.image(QStringLiteral("rouge.png"), rouge()));
    monde.creerJoueur(Vecteur(0, 0, 0), Vecteur(5, 5, 5));

    CaptureJournal capture;
    monde.vue(typeVue, taille, Vecteur(25, 20, 20), Vecteur(41, 29, 0), 10, 10, nom);
    const QString creation = QStringLiteral("+ Creation du GLwidget :  \"%1\"  : OK ").arg(nom);
    QCOMPARE(capture.lignes(), QStringList{creation});

    QVERIFY(monde.montrer());
    QCOMPARE(capture.lignes(),
             (QStringList{creation, QStringLiteral("+ Initialisation OpenGL de \"%1\" : OK ").arg(nom),
                          QStringLiteral("+ Resize OpenGL de \"%1\" : OK ").arg(nom)}));
}

void TestVueEtat::vueInactive()
{
    // The inactive screen shows pics/vueInactive.png upright and unmirrored;
    // meanwhile the view's light stands still and its objects do not sink.
    MondeRendu monde;
    monde.imageQuatreCoins(QStringLiteral("pics/vueInactive.png"), rouge(), vert(), bleu(), jaune());
    Objet *coule = monde.objet(QStringLiteral("Coule"), Vecteur(3, 3, 0), QStringLiteral("boite.obj"),
                               monde.image(QStringLiteral("rouge.png"), rouge()));
    OpenGLWidget *minicarte =
        monde.vue(1, QSize(320, 240), Vecteur(25, 20, 20), Vecteur(41, 29, 0), 10, 10,
                  QStringLiteral("Minicarte"));
    QVERIFY(monde.montrer());
    coule->setEstTouche(true);

    const int compteur = minicarte->getCompteurImages();
    minicarte->setVueActive(false);
    const float enfoncement = coule->getEnfoncement();
    for (int k = 0; k < 3; ++k)
        minicarte->updateGL();
    QCOMPARE(minicarte->getCompteurImages(), compteur);
    QCOMPARE(coule->getEnfoncement(), enfoncement);

    const QImage img = minicarte->grabFrameBuffer();
    const QMatrix4x4 m = camera(Vecteur(0.4f, -0.8f, 0.5f), Vecteur(0.4f, 0, 0.5f));
    QCOMPARE(teinte(img, projeter(m, QVector3D(0.25f, 0, 0.75f), img.size())), QStringLiteral("R"));
    QCOMPARE(teinte(img, projeter(m, QVector3D(0.75f, 0, 0.75f), img.size())), QStringLiteral("G"));
    QCOMPARE(teinte(img, projeter(m, QVector3D(0.25f, 0, 0.25f), img.size())), QStringLiteral("B"));
    QCOMPARE(teinte(img, projeter(m, QVector3D(0.75f, 0, 0.25f), img.size())), QStringLiteral("Y"));
    // Outside the picture: the cleared background.
    QCOMPARE(teinte(img, projeter(m, QVector3D(-0.2f, 0, 0.5f), img.size())), QStringLiteral("N"));

    // Back on, the light goes on from where it stopped.
    minicarte->setVueActive(true);
    QCOMPARE(minicarte->getCompteurImages(), compteur + 1);
    QVERIFY(coule->getEnfoncement() > enfoncement);
}

void TestVueEtat::setVueActiveRedessineAussitot()
{
    MondeRendu monde;
    monde.imageQuatreCoins(QStringLiteral("pics/vueInactive.png"), rouge(), vert(), bleu(), jaune());
    OpenGLWidget *minicarte =
        monde.vue(1, QSize(320, 240), Vecteur(25, 20, 20), Vecteur(41, 29, 0), 10, 10,
                  QStringLiteral("Minicarte"));
    QVERIFY(monde.montrer());
    const QMatrix4x4 m = camera(Vecteur(0.4f, -0.8f, 0.5f), Vecteur(0.4f, 0, 0.5f));
    const QPoint hautGauche = projeter(m, QVector3D(0.25f, 0, 0.75f), minicarte->size());

    // Active, and told so again: a frame is drawn at once each time.
    int compteur = minicarte->getCompteurImages();
    minicarte->setVueActive(true);
    QCOMPARE(minicarte->getCompteurImages(), compteur + 1);
    minicarte->setVueActive(true);
    QCOMPARE(minicarte->getCompteurImages(), compteur + 2);

    // Switched off: the picture shows without waiting for another frame.
    minicarte->setVueActive(false);
    QCOMPARE(teinte(minicarte->grabFrameBuffer(), hautGauche), QStringLiteral("R"));

    // Told again while off: the picture is drawn again over whatever the
    // buffer held.
    minicarte->makeCurrent();
    glClearColor(0.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    QCOMPARE(teinte(minicarte->grabFrameBuffer(), hautGauche), QStringLiteral("C"));
    minicarte->setVueActive(false);
    QCOMPARE(teinte(minicarte->grabFrameBuffer(), hautGauche), QStringLiteral("R"));
    QCOMPARE(minicarte->getCompteurImages(), compteur + 2);
}

QTEST_MAIN(TestVueEtat)
#include "test_vue_etat.moc"
