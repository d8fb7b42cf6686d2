// Edit mode on a real window: the title, the weapon put away, a click that
// selects what is under it and the outline drawn there, the keys that move
// and turn the selection (the picture changes where expected), undo, saving
// the map (and a new run showing the edit), and the question asked before
// unsaved edits would be lost.
#include "capturejournal.h"
#include "edition.h"
#include "fenetretest.h"
#include "outils.h"
#include "panneauedition.h"
#include "vuefenetre.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>
#include <QVector3D>

namespace {

constexpr int caisseRouge = 1;

// The lowest row of the main view where red shows, drawn now.
int basDuRouge(const FenetreTest &f)
{
    const QImage image = rendu::image(f->getVuePrincipale());
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = 0; x < image.width(); ++x)
            if (rendu::teinte(image.pixel(x, y)) == QLatin1String("R"))
                return y;
    return -1;
}

// A window on the test world, paused (nothing moves but what the test does),
// in edit mode.
struct Edition_
{
    FenetreTest f{mondetest::joueurFaceALaCaisse()};
    Edition_()
    {
        f->arretPartie();
        f->activateWindow();
        if (!QTest::qWaitForWindowActive(f.get()))
            qWarning("window not active");
        f.enfant<QAction>("actionModeEdition")->trigger();
    }
    Edition *edition() const { return f->getEdition(); }
    const Objet &caisse() const { return *f->getObjet(caisseRouge); }
    void touche(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) const { QTest::keyClick(f.get(), k, m); }
};

// The mean column of the red in a picture of the screen, -1 when too little
// shows.
double colonneDuRouge(const QImage &ecran)
{
    long somme = 0, n = 0;
    for (int y = 0; y < ecran.height(); y += 2)
        for (int x = 0; x < ecran.width(); x += 2)
            if (rendu::teinte(ecran.pixel(x, y)) == QLatin1String("R"))
                somme += x, ++n;
    return n > 50 ? double(somme) / double(n) : -1.0;
}

// The program run on a world folder: the mean column of the red on the
// screen once it plays and its picture has settled (two looks in a row
// agree), -1 when none shows.
double colonneDuRouge(const QString &dossier)
{
    QProcess programme;
    programme.setWorkingDirectory(dossier);
    programme.setProcessChannelMode(QProcess::MergedChannels);
    programme.start(QStringLiteral(VORLANE_EXECUTABLE), {dossier});
    if (!programme.waitForStarted())
        return -1;
    double colonne = -1.0;
    double avant = -2.0;
    const bool pose = QTest::qWaitFor(
        [&] {
            programme.readAll();
            avant = colonne;
            colonne = colonneDuRouge(QGuiApplication::primaryScreen()->grabWindow(0).toImage());
            return colonne >= 0.0 && std::abs(colonne - avant) < 3.0;
        },
        30000);
    if (!pose)
        qWarning("the program's picture did not settle");
    programme.kill();
    programme.waitForFinished();
    return colonne;
}

// The window's message boxes as the user meets them, looked at every few
// milliseconds: the most shown at once, and the text of each one shown. A
// box shown beside another is answered "Annuler" at once (so that a test
// goes on to say so). Each box shown alone takes the next of the user's
// turns: a step run while it is open, from inside its own loop, then the
// button of the given text.
class Boites : public QObject
{
public:
    explicit Boites(QWidget *fenetreDuTest) : fenetre(fenetreDuTest)
    {
        connect(&veille, &QTimer::timeout, this, &Boites::regarder);
        veille.start(10);
    }

    void repondre(const QString &bouton, std::function<void()> pendant = {})
    {
        tours.append({bouton, std::move(pendant)});
    }

    int plusEnMemeTemps = 0;
    QStringList textes;
    int repondues = 0;

private:
    struct Tour
    {
        QString bouton;
        std::function<void()> pendant;
    };

    QList<QMessageBox *> ouvertes() const
    {
        QList<QMessageBox *> boites;
        for (QMessageBox *b : fenetre->findChildren<QMessageBox *>())
            if (b->isVisible())
                boites << b;
        return boites;
    }

    static void cliquer(QMessageBox *boite, const QString &texte)
    {
        for (QAbstractButton *bouton : boite->buttons())
            if (bouton->text() == texte)
                bouton->click();
    }

    void regarder()
    {
        const QList<QMessageBox *> boites = ouvertes();
        plusEnMemeTemps = std::max(plusEnMemeTemps, int(boites.size()));
        for (QMessageBox *b : boites) {
            if (!b->property("vueParLeTest").toBool()) {
                b->setProperty("vueParLeTest", true);
                textes << b->text();
            }
        }
        if (boites.size() > 1) {
            cliquer(boites.last(), QStringLiteral("Annuler"));
            return;
        }
        if (boites.size() != 1 || tours.isEmpty() || tourEnCours)
            return;
        // The user's turn, from a timer of its own: this one goes on
        // looking while the step waits.
        tourEnCours = true;
        QPointer<QMessageBox> boite = boites.first();
        QTimer::singleShot(0, this, [this, boite] {
            const Tour tour = tours.takeFirst();
            if (tour.pendant)
                tour.pendant();
            if (boite)
                cliquer(boite, tour.bouton);
            tourEnCours = false;
            ++repondues;
        });
    }

    QWidget *fenetre;
    QTimer veille;
    QList<Tour> tours;
    bool tourEnCours = false;
};

// Saves a file of the world again with other content ('n' tells the
// versions apart): a picture of another colour, a comment more in a text.
void changerSurDisque(const FenetreTest &f, const QString &fichier, int n)
{
    const QString chemin = f.dossier.filePath(fichier);
    if (fichier.endsWith(QLatin1String(".png")))
        mondetest::ecrireTexture(chemin, QColor(200, 10 * n, 0));
    else
        outils::ecrire(chemin, outils::lire(chemin) + "# version " + QByteArray::number(n) + '\n');
}

} // namespace

class TestEditionFenetre : public QObject
{
    Q_OBJECT

private slots:
    // "Vorlane" in play; "Vorlane — édition" while editing, with " *" while
    // there are unsaved edits.
    void titre()
    {
        FenetreTest f(mondetest::joueurFaceALaCaisse());
        QCOMPARE(f->windowTitle(), QStringLiteral("Vorlane"));
        QAction *mode = f.enfant<QAction>("actionModeEdition");
        QVERIFY(mode && mode->isCheckable());
        QCOMPARE(mode->shortcut(), QKeySequence(Qt::Key_E));
        mode->trigger();
        QCOMPARE(f->windowTitle(), QString::fromUtf8("Vorlane — édition"));
        f->getEdition()->selectionner(caisseRouge);
        QTest::keyClick(f.get(), Qt::Key_Up);
        QCOMPARE(f->windowTitle(), QString::fromUtf8("Vorlane — édition *"));
        QVERIFY(f->enregistrerCarte());
        QCOMPARE(f->windowTitle(), QString::fromUtf8("Vorlane — édition"));
        mode->trigger();
        QCOMPARE(f->windowTitle(), QStringLiteral("Vorlane"));
    }

    // The gun is drawn in play only: its pictures made magenta, its pixels
    // show at the foot of the main view in play and nowhere while editing.
    void pasDArmeEnEdition()
    {
        FenetreTest f(mondetest::joueurFaceALaCaisse());
        for (const char *image : {"pics/metalGun1.png", "pics/metalGun2.png"})
            mondetest::ecrireTexture(f.dossier.filePath(QLatin1String(image)), QColor(255, 0, 255));
        QVERIFY(f->rechargerMonde());
        f->arretPartie();
        const auto pixelsDeLArme = [&f] {
            const QImage image = rendu::image(f->getVuePrincipale());
            int n = 0;
            for (int y = image.height() / 2; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    n += rendu::teinte(image.pixel(x, y)) == QLatin1String("M");
            return n;
        };
        QVERIFY(pixelsDeLArme() > 1000);
        f->setModeEdition(true);
        QCOMPARE(pixelsDeLArme(), 0);
        f->setModeEdition(false);
        QVERIFY(pixelsDeLArme() > 1000);
    }

    // While editing, the right button charges nothing, a shot in flight
    // ends and hits nothing; walking goes on. Play resumes where the player
    // stands.
    void armeRangee()
    {
        FenetreTest f(mondetest::joueurFaceALaCaisse());
        f->arretPartie();
        Personnage *joueur = f->getJoueur();
        joueur->setBoutonDroit(true);
        // Charged and fired: the shot flies towards the crate.
        for (int i = 0; i < 200 && !joueur->isTirEnCours(); ++i)
            f.cycle();
        QVERIFY(joueur->isTirEnCours());
        f.enfant<QAction>("actionModeEdition")->trigger();
        QVERIFY(!joueur->isTirEnCours());
        QVERIFY(!f->getObjet(0)->getIsVisible());
        emit f->getVuePrincipale()->charge(true);
        f.cycle(120);
        QVERIFY(!joueur->isEnCharge());
        QCOMPARE(joueur->getChargeArme(), 0.0f);
        QVERIFY(!f->getObjet(caisseRouge)->getEstTouche());
        joueur->demanderMouvement(MouvArriere, true);
        const float x = joueur->getPosition().x;
        f.cycle(3);
        QVERIFY(joueur->getPosition().x < x);
        joueur->demanderMouvement(MouvArriere, false);
        const Vecteur ici = joueur->getPosition();
        f.enfant<QAction>("actionModeEdition")->trigger();
        QVERIFY(memeVecteur(joueur->getPosition(), ici));
    }

    // A click on the crate selects it (its name in the panel) and the
    // selection's outline shows on its edges; a click on the sky selects
    // nothing.
    void clicSelectionne()
    {
        Edition_ e;
        OpenGLWidget *vue = e.f->getVuePrincipale();
        QTest::mouseClick(vue, Qt::LeftButton, Qt::NoModifier, pixelDe(e.f, QVector3D(20, 11.5f, 1.5f)));
        QCOMPARE(e.edition()->selection(), caisseRouge);
        QVERIFY(e.f->getPanneauEdition()->findChild<QLabel *>(QStringLiteral("titreObjet"))->text().contains(
            QStringLiteral("caisse rouge")));
        // The near top edge, from (20, 10, 3) to (20, 13, 3), in the
        // selection's colour.
        const QImage image = rendu::image(vue);
        const QPoint bord = pixelDe(e.f, QVector3D(20, 11.5f, 3));
        bool trouve = false;
        for (int dy = -2; dy <= 2 && !trouve; ++dy)
            trouve = rendu::teinte(image, bord + QPoint(0, dy)) == QLatin1String("Y");
        QVERIFY2(trouve, "no outline on the crate's edge");
        QTest::mouseClick(vue, Qt::LeftButton, Qt::NoModifier, QPoint(400, 20));
        QCOMPARE(e.edition()->selection(), -1);
    }

    // The arrows move the selection by the grid step along the axes the
    // camera faces, Maj by a tenth, Page Up up; the picture follows.
    void flechesDeplacent()
    {
        Edition_ e;
        e.edition()->selectionner(caisseRouge);
        QCOMPARE(teinteEn(e.f, QVector3D(20, 11.5f, 2.5f)), QStringLiteral("R"));
        e.touche(Qt::Key_Left);
        e.touche(Qt::Key_Left);
        QVERIFY(memeVecteur(e.caisse().getPosition(), Vecteur(20, 12, 0)));
        e.touche(Qt::Key_Left);
        e.touche(Qt::Key_Left);
        QVERIFY(memeVecteur(e.caisse().getPosition(), Vecteur(20, 14, 0)));
        QVERIFY(teinteEn(e.f, QVector3D(20, 11.5f, 2.5f)) != QLatin1String("R"));
        QCOMPARE(teinteEn(e.f, QVector3D(20, 15.5f, 2.5f)), QStringLiteral("R"));
        e.touche(Qt::Key_Up);
        e.touche(Qt::Key_Down, Qt::ShiftModifier);
        e.touche(Qt::Key_Right);
        e.touche(Qt::Key_PageUp);
        QVERIFY(memeVecteur(e.caisse().getPosition(), Vecteur(20.9f, 13, 1)));
        QCOMPARE(e.edition()->pile()->count(), 8);
    }

    // R turns the crate a quarter turn about its corner (it now covers
    // 17..20 in x, nearer the player: its red reaches lower in the picture);
    // Ctrl+Z turns it back, Ctrl+Y and Ctrl+Maj+Z again.
    void tournerEtAnnuler()
    {
        Edition_ e;
        e.edition()->selectionner(caisseRouge);
        const int basAvant = basDuRouge(e.f);
        QVERIFY(basAvant > 0);
        e.touche(Qt::Key_R);
        QCOMPARE(e.caisse().getFiche().orientation.z, 90.0f);
        QVERIFY2(basDuRouge(e.f) > basAvant + 20, qPrintable(QStringLiteral("%1 -> %2").arg(basAvant).arg(basDuRouge(e.f))));
        QCOMPARE(e.f.enfant<QAction>("actionAnnuler")->text(),
                 QString::fromUtf8("Annuler la rotation de « caisse rouge »"));
        e.touche(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.caisse().getFiche().orientation.z, 0.0f);
        QCOMPARE(basDuRouge(e.f), basAvant);
        e.touche(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(e.caisse().getFiche().orientation.z, 90.0f);
        e.touche(Qt::Key_Z, Qt::ControlModifier);
        e.touche(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(e.caisse().getFiche().orientation.z, 90.0f);
    }

    // Dragging the selected crate in the minimap moves it on the ground,
    // snapped to the grid, as one step of the history.
    void glisserDansLaMinicarte()
    {
        Edition_ e;
        e.edition()->selectionner(caisseRouge);
        // Where the minimap's camera, above (25, 20) looking towards (41, 29),
        // sees it.
        QCOMPARE(e.edition()->placer(caisseRouge, Vecteur(40, 28, 0)), QString());
        OpenGLWidget *mini = e.f->getMinicarte();
        rendu::image(mini);
        const QMatrix4x4 camera = rendu::camera(Vecteur(25.0f, 20.0f, 20.0f), Vecteur(41.0f, 29.0f, 0.0f));
        const QPoint depart = rendu::projeter(camera, QVector3D(41.5f, 29.5f, 3.0f), mini->size());
        QVERIFY(mini->rect().contains(depart));
        QCOMPARE(mini->objetSousPixel(depart), caisseRouge);
        QTest::mousePress(mini, Qt::LeftButton, Qt::NoModifier, depart);
        for (const QPoint &d : {QPoint(2, 2), QPoint(20, 5), QPoint(43, 17)}) {
            QMouseEvent bouge(QEvent::MouseMove, QPointF(depart + d), QPointF(mini->mapToGlobal(depart + d)),
                              Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(mini, &bouge);
        }
        QTest::mouseRelease(mini, Qt::LeftButton, Qt::NoModifier, depart + QPoint(43, 17));
        const Vecteur p = e.caisse().getPosition();
        QVERIFY2(!memeVecteur(p, Vecteur(40, 28, 0)), "the crate did not move");
        QCOMPARE(p.x, std::round(p.x));
        QCOMPARE(p.y, std::round(p.y));
        QCOMPARE(p.z, 0.0f);
        QCOMPARE(e.edition()->pile()->count(), 2);
        e.touche(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(memeVecteur(e.caisse().getPosition(), Vecteur(40, 28, 0)));
    }

    // Tab goes through the objects in the map's order; Échap lets go of the
    // selection, and quits only when there is none.
    void tabEtEchap()
    {
        Edition_ e;
        e.touche(Qt::Key_Tab);
        QCOMPARE(e.edition()->selection(), 0);
        e.touche(Qt::Key_Tab);
        e.touche(Qt::Key_Tab);
        QCOMPARE(e.edition()->selection(), 2);
        e.touche(Qt::Key_Tab);
        QCOMPARE(e.edition()->selection(), 0);
        e.touche(Qt::Key_Escape);
        QCOMPARE(e.edition()->selection(), -1);
    }

    // In a world with no object, the first object added is the weapon's
    // projectile: the panel says so under its name, and not for the next.
    void premierObjetAjouteProjectile()
    {
        Edition_ e;
        mondetest::BlocJoueur joueur = mondetest::joueurFaceALaCaisse();
        joueur.mesh = QStringLiteral("meshes/joueur.obj");
        joueur.texture = QStringLiteral("textures/joueur.png");
        outils::ecrire(e.f.dossier.filePath(QStringLiteral("listeObjetsMap.txt")), mondetest::carte(40, 30, {}, joueur));
        QVERIFY(e.f->rechargerMonde());
        QCOMPARE(e.f->getNbObjets(), 0);
        QLabel *note = e.f->getPanneauEdition()->findChild<QLabel *>(QStringLiteral("noteProjectile"));
        QVERIFY(note);
        QVERIFY(!note->isVisible());

        QCOMPARE(e.edition()->ajouter(QStringLiteral("meshes/caisse.obj"), QStringLiteral("textures/rouge.png")),
                 QString());
        QCOMPARE(e.edition()->selection(), 0);
        QVERIFY(note->isVisible());
        QVERIFY(note->text().contains(QStringLiteral("projectile de l'arme")));
        QCOMPARE(e.edition()->ajouter(QStringLiteral("meshes/caisse.obj"), QStringLiteral("textures/vert.png")),
                 QString());
        QCOMPARE(e.edition()->selection(), 1);
        QVERIFY(!note->isVisible());
        e.touche(Qt::Key_Tab);
        QCOMPARE(e.edition()->selection(), 0);
        QVERIFY(note->isVisible());
    }

    // Ctrl+D copies, Suppr deletes; the projectile stays, with a message.
    void copierSupprimer()
    {
        Edition_ e;
        e.edition()->selectionner(caisseRouge);
        e.touche(Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(e.f->getNbObjets(), 4);
        QCOMPARE(e.f->getObjet(3)->getNomObjet(), QStringLiteral("caisse rouge_2"));
        QCOMPARE(e.edition()->selection(), 3);
        e.touche(Qt::Key_Delete);
        QCOMPARE(e.f->getNbObjets(), 3);
        e.edition()->selectionner(0);
        e.touche(Qt::Key_Delete);
        QCOMPARE(e.f->getNbObjets(), 3);
        QVERIFY(e.f->statusBar()->currentMessage().contains(QStringLiteral("projectile")));
    }

    // Ctrl+S writes the map; a new run of the program on it shows the crate
    // where it was left.
    void enregistrerPuisRejouer()
    {
        Edition_ e;
        const QString carte = e.f.dossier.filePath(QStringLiteral("listeObjetsMap.txt"));
        const QByteArray avant = outils::lire(carte);
        e.edition()->selectionner(caisseRouge);
        for (int i = 0; i < 4; ++i)
            e.touche(Qt::Key_Left);
        e.touche(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!e.edition()->estModifie());
        const QByteArray apres = outils::lire(carte);
        QCOMPARE(outils::lire(carte + QLatin1Char('~')), avant);
        QVERIFY(apres.contains("\nposY=14\n"));
        QCOMPARE(apres.size(), avant.size());
        // The program's own save reads nothing again.
        CaptureJournal capture;
        attendreLeCalme(e.f);
        QVERIFY(capture.lignesCommencantPar(QStringLiteral("+ Rechargement")).isEmpty());
        // 2. A new run on the saved map shows the crate further left than a
        //    run on the map as it was (the camera faces +x: +y is on the left).
        const QString dossier = e.f.dossier.path();
        e.f.fenetre.reset();
        QTemporaryDir ancien;
        mondetest::creerMonde(ancien.path(), mondetest::joueurFaceALaCaisse());
        QCOMPARE(outils::lire(ancien.filePath(QStringLiteral("listeObjetsMap.txt"))), avant);
        const double xAvant = colonneDuRouge(ancien.path());
        const double xApres = colonneDuRouge(dossier);
        QVERIFY(xAvant >= 0.0 && xApres >= 0.0);
        QVERIFY2(xApres < xAvant - 100, qPrintable(QStringLiteral("%1 -> %2").arg(xAvant).arg(xApres)));
    }

    // A change of the crate's files or texture mode through the panel,
    // saved: one line of the map differs, the value's. The crate keeps its
    // block, and so does every object after it.
    void fichierChangeUneLigne_data()
    {
        QTest::addColumn<QString>("champ");
        QTest::addColumn<QString>("choisi");  // the file "…" chooses, empty for the box
        QTest::addColumn<QByteArray>("ligne");
        QTest::newRow("Texture en UV map") << "isTextureUVmap" << QString() << QByteArray("isTextureUVmap=0");
        QTest::newRow("un autre mesh") << "fichierMesh" << "meshes/projectile.obj"
                                       << QByteArray("fichierMesh=meshes/projectile.obj");
        QTest::newRow("une autre texture") << "fichierTexture" << "textures/vert.png"
                                           << QByteArray("fichierTexture=textures/vert.png");
    }
    void fichierChangeUneLigne()
    {
        QFETCH(QString, champ);
        QFETCH(QString, choisi);
        QFETCH(QByteArray, ligne);
        Edition_ e;
        const QString carte = e.f.dossier.filePath(QStringLiteral("listeObjetsMap.txt"));
        const QByteArray avant = outils::lire(carte);
        e.edition()->selectionner(caisseRouge);
        PanneauEdition *panneau = e.f->getPanneauEdition();
        if (choisi.isEmpty()) {
            QCheckBox *caseUV = panneau->findChild<QCheckBox *>(champ);
            QVERIFY(caseUV && caseUV->isChecked());
            caseUV->click();
        } else {
            panneau->setChoixFichier(
                [&](const QString &, const QString &, const QString &) { return e.f.dossier.filePath(choisi); });
            panneau->findChild<QPushButton *>(QStringLiteral("choisir_") + champ)->click();
        }
        QCOMPARE(e.edition()->pile()->count(), 1);
        e.touche(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!e.edition()->estModifie());
        const QList<QByteArray> lignesAvant = avant.split('\n');
        const QList<QByteArray> lignesApres = outils::lire(carte).split('\n');
        QCOMPARE(lignesApres.size(), lignesAvant.size());
        QList<QByteArray> changees;
        for (int i = 0; i < lignesAvant.size(); ++i)
            if (lignesAvant[i] != lignesApres[i])
                changees << lignesAvant[i] + " -> " + lignesApres[i];
        QCOMPARE(changees.size(), 1);
        QVERIFY2(changees[0].endsWith(" -> " + ligne), changees[0].constData());
    }

    // Delete, save, undo, save: the map is the one read, byte for byte; and
    // so after a change of files undone across a save.
    void annulerApresEnregistrement_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::newRow("suppression") << "suppression";
        QTest::newRow("texture en UV map") << "uv";
    }
    void annulerApresEnregistrement()
    {
        QFETCH(QString, edition);
        Edition_ e;
        const QString carte = e.f.dossier.filePath(QStringLiteral("listeObjetsMap.txt"));
        const QByteArray avant = outils::lire(carte);
        e.edition()->selectionner(caisseRouge);
        if (edition == QLatin1String("suppression"))
            e.touche(Qt::Key_Delete);
        else
            e.f->getPanneauEdition()->findChild<QCheckBox *>(QStringLiteral("isTextureUVmap"))->click();
        QCOMPARE(e.edition()->pile()->count(), 1);
        e.touche(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!e.edition()->estModifie());
        QVERIFY(outils::lire(carte) != avant);
        e.touche(Qt::Key_Z, Qt::ControlModifier);
        e.touche(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!e.edition()->estModifie());
        QCOMPARE(outils::lire(carte), avant);
    }

    // A map that cannot be written: a message, and the edits stay.
    void carteNonEcrite()
    {
        Edition_ e;
        QString message;
        e.f->setAvertissement([&](const QString &m) { message = m; });
        e.edition()->selectionner(caisseRouge);
        e.touche(Qt::Key_Up);
        const QString carte = e.f.dossier.filePath(QStringLiteral("listeObjetsMap.txt"));
        const QByteArray avant = outils::lire(carte);
        // Root writes through any rights: the map's place taken by a folder
        // stops everyone.
        QVERIFY(QFile::rename(carte, carte + QStringLiteral(".vrai")));
        QVERIFY(QDir().mkdir(carte));
        QVERIFY(!e.f->enregistrerCarte());
        QVERIFY(message.contains(QStringLiteral("listeObjetsMap.txt")));
        QVERIFY(e.edition()->estModifie());
        QCOMPARE(e.f->windowTitle(), QString::fromUtf8("Vorlane — édition *"));
        QVERIFY(QDir().rmdir(carte));
        QVERIFY(QFile::rename(carte + QStringLiteral(".vrai"), carte));
        QCOMPARE(outils::lire(carte), avant);
        QVERIFY(e.f->enregistrerCarte());
    }

    // A map another program changed while the edits were kept is not
    // overwritten by Ctrl+S without asking.
    void carteChangeeAvantEnregistrement()
    {
        Edition_ e;
        QStringList questions;
        MainWindow::Choix reponse = MainWindow::Choix::Annuler;
        e.f->setQuestion([&](const QString &raison) {
            questions << raison;
            return reponse;
        });
        e.edition()->selectionner(caisseRouge);
        e.touche(Qt::Key_Up);
        const QString carte = e.f.dossier.filePath(QStringLiteral("listeObjetsMap.txt"));
        QByteArray autre = outils::lire(carte);
        autre.replace("tailleTerrainX=40", "tailleTerrainX=41");
        outils::ecrire(carte, autre);
        // The reload the change asks for is refused: the edits stay.
        QTRY_COMPARE_WITH_TIMEOUT(questions.size(), 1, 10000);
        e.touche(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(questions.size(), 2);
        QVERIFY(questions.last().contains(QString::fromUtf8("changé sur le disque depuis")));
        QCOMPARE(outils::lire(carte), autre);
        QVERIFY(e.edition()->estModifie());
        reponse = MainWindow::Choix::Enregistrer;
        e.touche(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(questions.size(), 3);
        QVERIFY(outils::lire(carte).contains("\nposX=21\n"));
        QVERIFY(!e.edition()->estModifie());
    }

    // Quitting, closing or reloading with unsaved edits asks; "Annuler"
    // keeps everything, "Enregistrer" saves first, "Ne pas enregistrer"
    // lets them go.
    void question_data()
    {
        QTest::addColumn<QString>("comment");
        QTest::addColumn<int>("choix");
        QTest::addColumn<bool>("fait");
        QTest::addColumn<bool>("enregistre");
        using C = MainWindow::Choix;
        for (const char *comment : {"quitter", "fermer", "F5", "disque"}) {
            QTest::addRow("%s, annuler", comment) << comment << int(C::Annuler) << false << false;
            QTest::addRow("%s, ne pas enregistrer", comment) << comment << int(C::NePasEnregistrer) << true << false;
            QTest::addRow("%s, enregistrer", comment) << comment << int(C::Enregistrer) << true << true;
        }
    }
    void question()
    {
        QFETCH(QString, comment);
        QFETCH(int, choix);
        QFETCH(bool, fait);
        QFETCH(bool, enregistre);
        Edition_ e;
        e.f->arretPartie();
        QStringList questions;
        e.f->setQuestion([&](const QString &raison) {
            questions << raison;
            return MainWindow::Choix(choix);
        });
        // Nothing asked without edits.
        if (comment == QLatin1String("F5")) {
            e.touche(Qt::Key_F5);
            QVERIFY(questions.isEmpty());
        }
        e.edition()->selectionner(caisseRouge);
        e.touche(Qt::Key_Up);
        const QString carte = e.f.dossier.filePath(QStringLiteral("listeObjetsMap.txt"));
        const QByteArray avant = outils::lire(carte);
        CaptureJournal capture;
        bool resultat = false;
        if (comment == QLatin1String("quitter")) {
            // Inside the application's loop, which ends with 1 unless
            // quitting ends it with 0 (and which leaves no quit pending for
            // the loops of the tests after).
            QTimer::singleShot(0, e.f.get(), [&] {
                QCoreApplication::exit(1);
                e.f.enfant<QAction>("actionQuitter")->trigger();
            });
            resultat = QCoreApplication::exec() == 0;
        } else if (comment == QLatin1String("fermer")) {
            resultat = e.f->close();
        } else if (comment == QLatin1String("F5")) {
            resultat = e.f->rechargerMonde();
        } else {
            // Another program changes the map while the edits are not saved.
            QByteArray autre = avant;
            autre.replace("tailleTerrainX=40", "tailleTerrainX=41");
            outils::ecrire(carte, autre);
            QTRY_COMPARE_WITH_TIMEOUT(questions.size(), 1, 10000);
            QVERIFY(questions.first().contains(QString::fromUtf8("changé sur le disque")));
            resultat = fait ? QTest::qWaitFor([&] { return e.f->getTailleTerrainX() == (enregistre ? 40 : 41); }, 5000)
                            : e.f->getTailleTerrainX() == 40;
        }
        QCOMPARE(questions.size(), 1);
        if (enregistre)
            QVERIFY(!e.edition()->estModifie());
        else if (!fait)
            QVERIFY(e.edition()->estModifie());
        if (comment != QLatin1String("disque"))
            QCOMPARE(resultat, fait);
        if (comment == QLatin1String("disque"))
            QVERIFY(resultat);
        if (!fait)
            QCOMPARE(e.caisse().getPosition().x, 21.0f);
        QCOMPARE(outils::lire(carte).contains("\nposX=21\n"), enregistre);
    }

    // With unsaved edits, files of the world changed on disk again and again
    // while the question is open give that one question, which names the
    // file that changed; its answer covers them. A change after the answer
    // asks again.
    void uneQuestionALaFois_data()
    {
        QTest::addColumn<QString>("fichier");
        QTest::newRow("mesh") << "meshes/caisse.obj";
        QTest::newRow("image") << "textures/rouge.png";
        QTest::newRow("carte") << "listeObjetsMap.txt";
    }
    void uneQuestionALaFois()
    {
        QFETCH(QString, fichier);
        Edition_ e;
        e.edition()->selectionner(caisseRouge);
        e.touche(Qt::Key_Up);
        Boites boites(e.f.get());

        // Kept: the changes made while it was open are not asked about.
        boites.repondre(QStringLiteral("Annuler"), [&] {
            for (int n = 2; n <= 3; ++n) {
                changerSurDisque(e.f, fichier, n);
                attendreLeCalme(e.f);
            }
        });
        changerSurDisque(e.f, fichier, 1);
        QTRY_COMPARE_WITH_TIMEOUT(boites.repondues, 1, 20000);
        attendreLeCalme(e.f);
        QCOMPARE(boites.plusEnMemeTemps, 1);
        QCOMPARE(boites.textes.size(), 1);
        const QString nomme = QString::fromUtf8("« %1 » a changé sur le disque").arg(fichier);
        QVERIFY2(boites.textes.first().contains(nomme), qPrintable(boites.textes.first()));
        QVERIFY(e.edition()->estModifie());

        // A change after the answer asks again; the edits let go, the world
        // is read again.
        boites.repondre(QStringLiteral("Ne pas enregistrer"));
        changerSurDisque(e.f, fichier, 4);
        QTRY_COMPARE_WITH_TIMEOUT(boites.repondues, 2, 20000);
        QCOMPARE(boites.textes.size(), 2);
        QVERIFY2(boites.textes.last().contains(nomme), qPrintable(boites.textes.last()));
        QVERIFY(!e.edition()->estModifie());
        QCOMPARE(e.caisse().getPosition().x, 20.0f);
        QCOMPARE(boites.plusEnMemeTemps, 1);
    }

    // A change on disk while another question is open (quitting) is asked
    // about once that one is answered, not over it.
    void changementPendantUneAutreQuestion()
    {
        Edition_ e;
        e.edition()->selectionner(caisseRouge);
        e.touche(Qt::Key_Up);
        Boites boites(e.f.get());
        QTimer *minuterie = e.f.enfant<QTimer>("minuterieRechargement");
        QSignalSpy regards(minuterie, &QTimer::timeout);

        boites.repondre(QStringLiteral("Annuler"), [&] {
            changerSurDisque(e.f, QStringLiteral("meshes/caisse.obj"), 1);
            // The program looked at its files twice since.
            const int avant = regards.size();
            QTRY_VERIFY_WITH_TIMEOUT(regards.size() >= avant + 2, 10000);
        });
        boites.repondre(QStringLiteral("Annuler"));
        QTimer::singleShot(0, e.f.enfant<QAction>("actionQuitter"), &QAction::trigger);
        QTRY_COMPARE_WITH_TIMEOUT(boites.repondues, 2, 20000);
        QCOMPARE(boites.plusEnMemeTemps, 1);
        QCOMPARE(boites.textes.size(), 2);
        QVERIFY(boites.textes.first().contains(QStringLiteral("Quitter")));
        QVERIFY2(boites.textes.last().contains(QString::fromUtf8("« meshes/caisse.obj » a changé sur le disque")),
                 qPrintable(boites.textes.last()));
        QVERIFY(e.edition()->estModifie());
    }
};

QTEST_MAIN(TestEditionFenetre)
#include "test_edition_fenetre.moc"
