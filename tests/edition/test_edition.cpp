// Editing a world without a window: each step and its undo, a drag as one
// step, the refusals, and a long random history undone to its start.
#include "blocsobjets.h"
#include "chargeurcarte.h"
#include "ecrivaincarte.h"
#include "edition.h"
#include "grille.h"
#include "regles.h"
#include "lectures.h"
#include "mondetest.h"
#include "vecteurtest.h"
#include "visee.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <functional>

namespace {

// Everything of a world an edit may touch, and which object is which.
struct Etat
{
    // Holds what tells one object from another (numero, lecture, image) beside its record and its
    // live state. An object rebuilt with an equal record can still compare different, which is how
    // the tests check that an undo brings back the same object.
    struct Entree
    {
        quint64 numero;
        quint64 lecture;
        // The cacheKey of the texture image: Qt gives equal keys only to images sharing the same
        // contents in memory, so the same file decoded a second time would count as a change.
        qint64 image;
        FicheObjet fiche;
        // Live values of the object, kept although the record has a position and a box too: a step
        // that restored the record but not the object, or the reverse, must show up.
        Vecteur position;
        bool visible;
        bool collision;
        Vecteur boite;
        Vecteur orientation;
        // Vectors go through memeVecteur, the rest through its own ==. A field added to Entree
        // must be added here and in de(), or the tests stop seeing it.
        bool operator==(const Entree &b) const
        {
            return numero == b.numero && lecture == b.lecture && image == b.image && fiche == b.fiche &&
                   memeVecteur(position, b.position) && visible == b.visible && collision == b.collision &&
                   memeVecteur(boite, b.boite) && memeVecteur(orientation, b.orientation);
        }
    };
    // In the world's order. Vector equality compares size and then element by element, so an
    // object given back at another index makes the states differ.
    std::vector<Entree> objets;
    // The player's record and speed only. Its live position is left out, so a test may move the
    // player directly and still expect the undo to give an equal state.
    FicheJoueur joueur;
    float vitesse = 0;

    // Copies values out of the world, so a state stays as taken while later steps edit the
    // objects. The braces fill Entree in declaration order; swapping two neighbours of the same
    // type, such as numero and lecture, would still compile.
    static Etat de(const Monde &m)
    {
        Etat e;
        for (const auto &o : m.objets)
            e.objets.push_back({o->getNumero(), o->getNumeroLecture(), o->getImageTexture().cacheKey(),
                                o->getFiche(), o->getPosition(), o->getIsVisible(), o->getPossedeCollisionBox(),
                                o->getDiagCollisionBox(), o->getOrientation()});
        e.joueur = m.joueur->getFicheJoueur();
        e.vitesse = m.joueur->getVitesse();
        return e;
    }
    bool operator==(const Etat &b) const
    {
        return objets == b.objets && joueur == b.joueur && memeReel(vitesse, b.vitesse);
    }
};

using Operation = std::function<QString(Edition &)>;

// Probes over the world's ground, every unit: a ray straight down in play
// and in edit mode, and the player's box. Each gives through the world's
// grid what it gives over every object; 'ou' says when.
void sonderLaGrille(const Monde &monde, const char *ou)
{
    // Listed again at each call, since a step, an undo or a redo may have added or removed
    // objects. The indices used below are positions in this list.
    const std::vector<Objet *> liste = monde.liste();
    const int n = static_cast<int>(liste.size());
    // From -2 to 44 and from -2 to 34, so 47 by 37 probes, the first ones at negative coordinates.
    for (int x = -2; x < 45; ++x) {
        for (int y = -2; y < 35; ++y) {
            // The half unit puts the ray in the middle of a unit square: x = 3, y = 4 starts at
            // (3.5, 4.5, 40) and goes down. It so keeps off whole coordinates, where a ray could
            // graze the edge of a box.
            const Vecteur haut(float(x) + 0.5f, float(y) + 0.5f, 40.0f), bas(0, 0, -1);
            // The overload taking the world is compared with the one given the bare list, which
            // serves as the reference. A mismatch returns from this helper only: the calling test
            // is marked failed but runs on.
            for (ModeVisee mode : {ModeVisee::Dessine, ModeVisee::Edition})
                QVERIFY2(objetSousRayon(monde, haut, bas, mode) ==
                             objetSousRayon(liste.data(), n, Rayon{haut, bas}, mode),
                         ou);
            const Vecteur p(float(x), float(y), 0.5f), taille(2, 2, 6);
            // The exact test for one candidate index: the object must have a collision box and
            // that box must meet the probe's. Both searches below share it, so they can differ
            // only by the candidates they offer it.
            const auto essai = [&](int i) {
                return liste[std::size_t(i)]->getPossedeCollisionBox() &&
                       Personnage::collisionBoites(p, taille, liste[std::size_t(i)]->getPosition(),
                                                   liste[std::size_t(i)]->getDiagCollisionBox());
            };
            // The box search is handed the grid directly, not the world, so the grid is first
            // given the same list whose indices 'essai' uses.
            monde.grille().suivre(liste.data(), n);
            // With nullptr for the grid the search has no grid to rely on, which gives the
            // reference answer. Both must name the same first object, not merely agree that there
            // is one.
            QVERIFY2(premierCandidatBoite(&monde.grille(), n, p, taille, essai) ==
                         premierCandidatBoite(nullptr, n, p, taille, essai),
                     ou);
        }
    }
}

} // namespace

// Lets a QVariant carry an Operation, which addColumn and QFETCH need. The macro specialises a Qt
// template and has to stand at global scope, after the unnamed namespace.
Q_DECLARE_METATYPE(Operation)


class TestEdition : public QObject
{
    Q_OBJECT

private:
    // Deleted with the test object. As the first member it is destroyed last, after the edition
    // and the world loaded from it.
    QTemporaryDir dossier;
    QString dossierAvant;
    // Shared by every case and not reset between them. Declared before carte and edition, so it
    // outlives both.
    Lectures lectures;
    Carte carte;
    // Works on carte.monde itself, which is why the tests read the results of a step there. It
    // must be reset before carte is replaced and made again afterwards.
    std::unique_ptr<Edition> edition;

private slots:
    // Runs once. The working directory changes last and stays for all cases, so relative names
    // such as meshes/haute.obj resolve inside the temporary world. The extents 2, 3, 5 given to
    // haute.obj are the box ajoutDevantLeJoueur expects.
    void initTestCase()
    {
        QVERIFY(dossier.isValid());
        dossierAvant = QDir::currentPath();
        mondetest::creerMonde(dossier.path());
        mondetest::ecrireBoite(dossier.filePath(QStringLiteral("meshes/haute.obj")), 2, 3, 5);
        QVERIFY(QDir::setCurrent(dossier.path()));
    }
    // Leaves the temporary folder before its destructor removes it; some systems refuse to delete
    // the current directory.
    void cleanupTestCase() { QDir::setCurrent(dossierAvant); }

    // Runs before each case and each data row, so every one starts from the map on disk with an
    // empty undo stack.
    void init()
    {
        // The old edition goes first, because the next line replaces the world it works on.
        edition.reset();
        carte = chargerCarte(QStringLiteral("listeObjetsMap.txt"), lectures);
        QVERIFY(carte.monde.joueur);
        // The cases use objects 1 and 2 as ordinary ones; object 0 is the one refus() shows cannot
        // be deleted.
        QVERIFY(carte.monde.nbObjets() >= 3);
        edition = std::make_unique<Edition>(carte.monde, lectures);
    }

    // One row per kind of step. An operation returns an empty string when the step is done,
    // otherwise the reason for the refusal.
    void pasEtRetour_data()
    {
        QTest::addColumn<Operation>("operation");
        // Changes a copy of the record and submits it whole, so the world is touched only by
        // modifierFiche. The rows capture this lambda by value: they run after this function has
        // returned, when a reference would dangle.
        auto fiche = [](Edition &e, int i, const std::function<void(FicheObjet &)> &changer) {
            FicheObjet f = e.monde().objet(i)->getFiche();
            changer(f);
            return e.modifierFiche(i, f);
        };
        // deplacer takes an offset, placer on the next row a place in the world.
        QTest::newRow("déplacer") << Operation([](Edition &e) { return e.deplacer(1, Vecteur(1, -2, 0.5f)); });
        QTest::newRow("placer") << Operation([](Edition &e) { return e.placer(2, Vecteur(7, 8, 0)); });
        QTest::newRow("tourner") << Operation([](Edition &e) { return e.tourner(1); });
        QTest::newRow("nom") << Operation([=](Edition &e) {
            return fiche(e, 1, [](FicheObjet &f) { f.nomObjet = QStringLiteral("autre"); });
        });
        QTest::newRow("boîte tournée") << Operation([=](Edition &e) {
            // Flipped rather than set, so the record differs whatever the map holds.
            return fiche(e, 2, [](FicheObjet &f) { f.rotation90degCollisionBox = !f.rotation90degCollisionBox; });
        });
        QTest::newRow("mesh") << Operation([=](Edition &e) {
            return fiche(e, 1, [](FicheObjet &f) { f.fichierMesh = QStringLiteral("meshes/haute.obj"); });
        });
        QTest::newRow("image") << Operation([=](Edition &e) {
            return fiche(e, 2, [](FicheObjet &f) { f.fichierTexture = QStringLiteral("pics/floor.png"); });
        });
        QTest::newRow("dupliquer") << Operation([](Edition &e) { return e.dupliquer(1); });
        QTest::newRow("supprimer") << Operation([](Edition &e) { return e.supprimer(1); });
        QTest::newRow("ajouter") << Operation([](Edition &e) {
            return e.ajouter(QStringLiteral("meshes/haute.obj"), QStringLiteral("pics/floor.png"));
        });
        QTest::newRow("joueur") << Operation([](Edition &e) {
            FicheJoueur f = e.monde().joueur->getFicheJoueur();
            f.vitesseJoueur = 2.5f;
            f.cibleCamera.z = 9;
            return e.modifierJoueur(f);
        });
        // Moving the player is done directly and is no step; only placerDepart goes on the stack.
        // The count therefore stays at one, and the state taken before the move can still be
        // matched after the undo.
        QTest::newRow("départ") << Operation([](Edition &e) {
            e.monde().joueur->setPosition(Vecteur(3, 4, 0));
            return e.placerDepart();
        });
    }

    // Each step changes the world; its undo gives back the world exactly,
    // the same objects included; its redo gives back the edited one.
    void pasEtRetour()
    {
        QFETCH(Operation, operation);
        const Etat avant = Etat::de(carte.monde);
        QCOMPARE(operation(*edition), QString());
        QCOMPARE(edition->pile()->count(), 1);
        QVERIFY(edition->estModifie());
        const Etat apres = Etat::de(carte.monde);
        // Without this, an operation that did nothing would pass the undo and redo checks below.
        QVERIFY(!(apres == avant));
        edition->pile()->undo();
        QVERIFY(Etat::de(carte.monde) == avant);
        // Back at the loaded state, the world no longer counts as modified.
        QVERIFY(!edition->estModifie());
        edition->pile()->redo();
        // The object numbers are compared too: redoing "dupliquer" or "ajouter" must bring back
        // the object first made, not build another.
        QVERIFY(Etat::de(carte.monde) == apres);
    }

    // The world's grid follows every step, its undo and its redo: what the
    // scans find through it is what they find over every object.
    void grilleSuitLesPas_data() { pasEtRetour_data(); }
    void grilleSuitLesPas()
    {
        QFETCH(Operation, operation);
        // Probing before the step also puts the grid to use on the old layout, so cells left over
        // from it would show in the next probes.
        sonderLaGrille(carte.monde, "avant");
        QCOMPARE(operation(*edition), QString());
        sonderLaGrille(carte.monde, "après le pas");
        edition->pile()->undo();
        sonderLaGrille(carte.monde, "après l'annulation");
        edition->pile()->redo();
        sonderLaGrille(carte.monde, "après le rétablissement");
    }

    // Every object read from the map keeps its block of the map's text
    // through a step, its undo and its redo; an object read again from other
    // files takes the block of the one it replaces.
    void blocsGardes_data()
    {
        // Names the field to change; an empty key stands for deleting object 1.
        QTest::addColumn<QString>("cle");
        QTest::addColumn<QList<int>>("apres");  // each object's block after the step
        QTest::newRow("mesh") << "fichierMesh" << QList<int>{0, 1, 2};
        QTest::newRow("image") << "fichierTexture" << QList<int>{0, 1, 2};
        QTest::newRow("texture en UV map") << "isTextureUVmap" << QList<int>{0, 1, 2};
        QTest::newRow("place") << "posX" << QList<int>{0, 1, 2};
        // The remaining objects keep their block numbers: 2 stays 2 although its object is now at
        // index 1.
        QTest::newRow("suppression") << "" << QList<int>{0, 2};
    }
    void blocsGardes()
    {
        QFETCH(QString, cle);
        QFETCH(QList<int>, apres);
        // An object's block number counts only if its text number is the world's; otherwise it
        // reads as -1, since the number would refer to another text.
        auto blocs = [this] {
            QList<int> b;
            for (const auto &o : carte.monde.objets)
                b << (o->getTexteOrigine() == carte.monde.numeroTexte ? o->getOrigineCarte() : -1);
            return b;
        };
        const QList<int> avant{0, 1, 2};
        QCOMPARE(blocs(), avant);
        FicheObjet f = carte.monde.objet(1)->getFiche();
        if (cle == QLatin1String("fichierMesh"))
            f.fichierMesh = QStringLiteral("meshes/haute.obj");
        else if (cle == QLatin1String("fichierTexture"))
            f.fichierTexture = QStringLiteral("pics/floor.png");
        else if (cle == QLatin1String("isTextureUVmap"))
            f.isTextureUVmap = !f.isTextureUVmap;
        else
            f.position.x += 1.0f;
        // With an empty key the changed record is ignored and the object deleted; "posX" is the
        // key that reaches the last branch above.
        QCOMPARE(cle.isEmpty() ? edition->supprimer(1) : edition->modifierFiche(1, f), QString());
        QCOMPARE(blocs(), apres);
        edition->pile()->undo();
        QCOMPARE(blocs(), avant);
        edition->pile()->redo();
        QCOMPARE(blocs(), apres);
    }

    // A random history, undone to its start, gives the start back.
    void histoireAuHasard_data()
    {
        // Fixed seeds, so a failing history can be run again step for step from its row name.
        QTest::addColumn<quint32>("graine");
        for (quint32 g : {1u, 7u, 42u, 2026u})
            QTest::newRow(qPrintable(QString::number(g))) << g;
    }
    void histoireAuHasard()
    {
        QFETCH(quint32, graine);
        QRandomGenerator hasard(graine);
        const Etat depart = Etat::de(carte.monde);
        for (int pas = 0; pas < 60; ++pas) {
            // Read again at each pass, as steps and undos change the count. It cannot fall to
            // zero, which bounded() could not take, because deleting object 0 is refused.
            const int n = carte.monde.nbObjets();
            const int i = hasard.bounded(n);
            // The returned messages are dropped: a refused step, such as deleting object 0, simply
            // adds nothing to the history.
            switch (hasard.bounded(7)) {
            // bounded(5) gives 0 to 4, so the offset in x runs from -2 to 2.
            case 0: edition->deplacer(i, Vecteur(float(hasard.bounded(5)) - 2, 1, 0)); break;
            case 1: edition->tourner(i); break;
            case 2: edition->dupliquer(i); break;
            case 3: edition->supprimer(i); break;
            // Several fields in one step. Visibility is flipped each time, so the record differs
            // even when the repeat and the mesh come out as they were.
            case 4: {
                FicheObjet f = carte.monde.objet(i)->getFiche();
                f.repeatTextX = hasard.bounded(4);
                f.isVisible = !f.isVisible;
                f.fichierMesh = hasard.bounded(2) ? QStringLiteral("meshes/haute.obj") : f.fichierMesh;
                edition->modifierFiche(i, f);
                break;
            }
            case 5: edition->ajouter(QStringLiteral("meshes/haute.obj"), QStringLiteral("pics/floor.png")); break;
            // Three moves between start and end of a drag, the last at x = 2, mixed with plain
            // steps so that merging is tried in the middle of a history.
            case 6: {
                edition->debutGlissement(i);
                for (int k = 0; k < 3; ++k)
                    edition->placer(i, Vecteur(float(k), float(pas), 0));
                edition->finGlissement();
                break;
            }
            }
            // About one pass in five undoes a step. The next push then drops what could be redone,
            // as QUndoStack does, and that path is tried too. On an empty stack undo() does
            // nothing.
            if (hasard.bounded(5) == 0)
                edition->pile()->undo();
        }
        while (edition->pile()->canUndo())
            edition->pile()->undo();
        QVERIFY(Etat::de(carte.monde) == depart);
    }

    // A move along one axis leaves the others as the map wrote them, a zero
    // written "-0" included: the saved map differs by the moved line only.
    void deplacementUneLigne_data()
    {
        // The offset and the one line of the saved map it may change.
        QTest::addColumn<Vecteur>("decalage");
        QTest::addColumn<QByteArray>("ligne");
        // Object 1 stands at x = 20 in the map, and 20 + 1 is written 21. In the other rows -0 + 1
        // gives 1.
        QTest::newRow("le long de x") << Vecteur(1, 0, 0) << QByteArray("posX=21");
        QTest::newRow("le long de y") << Vecteur(0, 1, 0) << QByteArray("posY=1");
        QTest::newRow("vers le haut") << Vecteur(0, 0, 1) << QByteArray("posZ=1");
    }
    void deplacementUneLigne()
    {
        QFETCH(Vecteur, decalage);
        QFETCH(QByteArray, ligne);
        QFile f(QStringLiteral("listeObjetsMap.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray texte = f.readAll();
        // indexOf gives -1 when the text is absent, so this stops the case if the generated map no
        // longer holds these three lines.
        const int i = texte.indexOf("posX=20\nposY=10\nposZ=0\n");
        QVERIFY(i > 0);
        // sizeof counts the closing null of the literal, 24 for 23 characters, hence the -1.
        // Replacing 24 would eat the first character of the next line.
        texte.replace(i, int(sizeof "posX=20\nposY=10\nposZ=0\n") - 1, "posX=20\nposY=-0\nposZ=-0\n");
        // Same order as in init(), but the world is parsed from the altered text in memory; the
        // file on disk stays as it was for the other cases.
        edition.reset();
        carte = analyserCarte(texte);
        edition = std::make_unique<Edition>(carte.monde, lectures);
        QCOMPARE(edition->deplacer(1, decalage), QString());
        const TexteCarte ecrit = ecrireCarte(carte.monde);
        QVERIFY2(ecrit.ok(), qPrintable(ecrit.erreur));
        const QList<QByteArray> avant = texte.split('\n');
        const QList<QByteArray> apres = ecrit.texte.split('\n');
        // Equal line counts make the comparison by index below meaningful; one inserted line would
        // shift all that follow.
        QCOMPARE(apres.size(), avant.size());
        QList<QByteArray> changees;
        for (int k = 0; k < avant.size(); ++k)
            if (avant[k] != apres[k])
                changees << apres[k];
        // A "-0" written back as "0" would appear here as a second changed line.
        QCOMPARE(changees, QList<QByteArray>{ligne});
    }

    // A drag in the minimap is one step, whatever the moves it made.
    void glissementUnSeulPas()
    {
        const Vecteur depart = carte.monde.objet(1)->getFiche().position;
        // Moves between debutGlissement and finGlissement apply to the world at once, but are
        // gathered into a single entry of the stack.
        edition->debutGlissement(1);
        for (int k = 1; k <= 5; ++k)
            QCOMPARE(edition->placer(1, Vecteur(float(k), 2, 0)), QString());
        edition->finGlissement();
        QCOMPARE(edition->pile()->count(), 1);
        QCOMPARE(carte.monde.objet(1)->getPosition().x, 5.0f);
        QVERIFY(edition->pile()->undoText().contains(carte.monde.objet(1)->getNomObjet()));
        edition->pile()->undo();
        // One undo goes back to where the drag began, not to its fourth move.
        QVERIFY(memeVecteur(carte.monde.objet(1)->getPosition(), depart));
    }

    // R: a quarter turn more, 360 wrapping to 0, nothing else changed.
    void tourner()
    {
        const FicheObjet avant = carte.monde.objet(1)->getFiche();
        // The first value expected is 90, so object 1 must start at 0 in the map. The fourth turn
        // must give exactly 0, not 360.
        for (float attendu : {90.0f, 180.0f, 270.0f, 0.0f}) {
            edition->tourner(1);
            QCOMPARE(carte.monde.objet(1)->getFiche().orientation.z, attendu);
        }
        FicheObjet f = carte.monde.objet(1)->getFiche();
        // The angle was checked above; putting the old one back lets the whole-record comparison
        // cover every other field.
        f.orientation.z = avant.orientation.z;
        QVERIFY(f == avant);
    }

    void refus()
    {
        // The refusal names the projectile and leaves the stack empty, so there is no step to
        // undo.
        QVERIFY(edition->supprimer(0).contains(QStringLiteral("projectile")));
        QCOMPARE(edition->pile()->count(), 0);
    }

    // Copied as map text and pasted into the same world: the same records
    // under free names, moved together by whole units to the ground in
    // front of the player; one step, whose undo gives the world back.
    void collerLeTexteCopie()
    {
        const Etat avant = Etat::de(carte.monde);
        const int n = carte.monde.nbObjets();
        // Copied by value before pasting, so they stay the reference for the comparisons below.
        const std::vector<FicheObjet> copies{carte.monde.objet(1)->getFiche(), carte.monde.objet(2)->getFiche()};
        const TexteObjets texte = ecrireObjets(copies, QDir::currentPath());
        QVERIFY2(texte.ok(), qPrintable(texte.erreur));
        const ObjetsLus lus = lireObjets(texte.texte);
        QVERIFY2(lus.ok(), qPrintable(lus.erreur));

        QCOMPARE(edition->coller(lus.fiches), QString());

        QCOMPARE(carte.monde.nbObjets(), n + 2);
        QCOMPARE(edition->pile()->count(), 1);
        // Pasted objects go to the end, at n and n + 1, and the last one is selected.
        QCOMPARE(edition->selection(), n + 1);
        // Taken from the first pair, then required of the second as well: the copies keep their
        // places relative to each other.
        const Vecteur decalage = carte.monde.objet(n)->getFiche().position - copies[0].position;
        QCOMPARE(decalage.x, std::round(decalage.x));
        QCOMPARE(decalage.y, std::round(decalage.y));
        QCOMPARE(decalage.z, 0.0f);
        for (int i = 0; i < 2; ++i) {
            FicheObjet collee = carte.monde.objet(n + i)->getFiche();
            QVERIFY(collee.nomObjet != copies[i].nomObjet);
            QVERIFY(memeVecteur(collee.position - copies[i].position, decalage));
            // Name and place are the two fields allowed to differ. Once checked they are set back,
            // so == then demands that all the others match.
            collee.nomObjet = copies[i].nomObjet;
            collee.position = copies[i].position;
            QVERIFY(collee == copies[i]);
            QVERIFY(carte.monde.objet(n + i)->getMeshCharge());
        }
        // In front of the player: the middle of the pair within reach.
        const Vecteur devant = regles::pointOeil(carte.monde.joueur->getPosition());
        const Vecteur milieu = carte.monde.objet(n)->getFiche().position;
        // Measured on the ground plane only; the height of the eye plays no part.
        QVERIFY(std::hypot(double(milieu.x - devant.x), double(milieu.y - devant.y)) < 3.0 * Edition::distanceAjout);

        edition->pile()->undo();
        QVERIFY(Etat::de(carte.monde) == avant);
    }

    // Copies and additions go on past 50 objects, each at the end of the
    // world; undoing them all gives the world back.
    void plusDeCinquanteObjets()
    {
        const int depart = carte.monde.nbObjets();
        const QString nom = carte.monde.objet(1)->getNomObjet();
        while (carte.monde.nbObjets() < 60)
            QCOMPARE(edition->dupliquer(1), QString());
        // Copies count from _2. With 3 objects at the start, 57 copies bring the world to 60 and
        // the last is _58, that is 60 - 3 + 1.
        QCOMPARE(carte.monde.objet(59)->getNomObjet(), QStringLiteral("%1_%2").arg(nom).arg(60 - depart + 1));
        QCOMPARE(edition->ajouter(QStringLiteral("meshes/haute.obj"), QStringLiteral("pics/floor.png")), QString());
        QCOMPARE(carte.monde.nbObjets(), 61);
        QCOMPARE(carte.monde.objet(60)->getFichierMesh(), QStringLiteral("meshes/haute.obj"));
        QCOMPARE(edition->selection(), 60);
        while (edition->pile()->canUndo())
            edition->pile()->undo();
        QCOMPARE(carte.monde.nbObjets(), depart);
    }

    void meshIllisibleRefuse()
    {
        const int n = carte.monde.nbObjets();
        // The message must name the file that could not be read. The mesh fails before anything is
        // added, so neither the world nor the stack changes.
        QVERIFY(edition->ajouter(QStringLiteral("meshes/absent.obj"), QStringLiteral("pics/floor.png"))
                    .contains(QStringLiteral("absent.obj")));
        QCOMPARE(carte.monde.nbObjets(), n);
        QCOMPARE(edition->pile()->count(), 0);
    }

    // Copies are named nom_2, nom_3...; a copy of a copy too.
    void nomsDesCopies()
    {
        const QString nom = carte.monde.objet(1)->getNomObjet();
        edition->dupliquer(1);
        QCOMPARE(carte.monde.objets.back()->getNomObjet(), nom + QStringLiteral("_2"));
        QCOMPARE(edition->selection(), carte.monde.nbObjets() - 1);
        edition->dupliquer(1);
        QCOMPARE(carte.monde.objets.back()->getNomObjet(), nom + QStringLiteral("_3"));
        // Duplicates the last copy, nom_3. The result is nom_4, not nom_3_2: the number is
        // replaced and the next free one taken.
        edition->dupliquer(carte.monde.nbObjets() - 1);
        QCOMPARE(carte.monde.objets.back()->getNomObjet(), nom + QStringLiteral("_4"));
    }

    // An added object stands on the ground in front of the player, its box
    // the mesh's extent.
    void ajoutDevantLeJoueur()
    {
        Personnage &j = *carte.monde.joueur;
        QCOMPARE(edition->ajouter(QStringLiteral("meshes/haute.obj"), QStringLiteral("pics/floor.png")), QString());
        const Objet &o = *carte.monde.objets.back();
        // The name comes from the mesh file, without its folder and extension.
        QCOMPARE(o.getNomObjet(), QStringLiteral("haute"));
        QVERIFY(memeVecteur(o.getFiche().diagCollisionBox, Vecteur(2, 3, 5)));
        QCOMPARE(o.getPosition().z, 0.0f);
        QVERIFY(o.getMeshCharge());
        const Vecteur versObjet = o.getPosition() - j.getPosition();
        // A positive dot product with the direction of view means the object is on the forward
        // side. Height is left out, so looking up or down does not count.
        QVERIFY(versObjet.x * j.getDirection().x + versObjet.y * j.getDirection().y > 0);
    }

    // A direction is reduced to the horizontal axis with the larger component, sign kept: (0.2,
    // -0.7) gives -y. Left is that axis turned a quarter turn counterclockwise seen from above,
    // (x, y) to (-y, x).
    void axes_data()
    {
        QTest::addColumn<Vecteur>("direction");
        QTest::addColumn<Vecteur>("devant");
        QTest::addColumn<Vecteur>("gauche");
        QTest::newRow("+x") << Vecteur(0.9f, 0.3f, -0.2f) << Vecteur(1, 0, 0) << Vecteur(0, 1, 0);
        QTest::newRow("-x") << Vecteur(-0.9f, -0.3f, 0) << Vecteur(-1, 0, 0) << Vecteur(0, -1, 0);
        QTest::newRow("+y") << Vecteur(0.2f, 0.7f, 0) << Vecteur(0, 1, 0) << Vecteur(-1, 0, 0);
        QTest::newRow("-y") << Vecteur(0.2f, -0.7f, 0) << Vecteur(0, -1, 0) << Vecteur(1, 0, 0);
        // No horizontal part to choose from: the result is +x, never a null vector that would
        // leave a move without direction.
        QTest::newRow("straight down") << Vecteur(0, 0, -1) << Vecteur(1, 0, 0) << Vecteur(0, 1, 0);
    }
    void axes()
    {
        QFETCH(Vecteur, direction);
        QFETCH(Vecteur, devant);
        QFETCH(Vecteur, gauche);
        const Vecteur d = Edition::axeDevant(direction);
        QVERIFY(memeVecteur(d, devant));
        // Left is worked out from the axis already chosen, not from the raw direction, so the two
        // are always perpendicular.
        QVERIFY(memeVecteur(Edition::axeGauche(d), gauche));
    }
};

// Runs the cases under a QCoreApplication, so no display is needed. The .moc file is included
// after it because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestEdition)
#include "test_edition.moc"
