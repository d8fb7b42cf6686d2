#include "capturejournal.h"
#include "chargeurcarte.h"
#include "ecrivaincarte.h"
#include "fichetest.h"
#include "nombres.h"
#include "outils.h"

#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The rights of a file (lstat's mode bits), -1 when it has none.
int droitsUnix(const QString &chemin)
{
    struct stat st;
    return ::lstat(QFile::encodeName(chemin).constData(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

bool changerDroits(const QString &chemin, int droits)
{
    return ::chmod(QFile::encodeName(chemin).constData(), static_cast<mode_t>(droits)) == 0;
}

// A save made as a user whom the rights of files stop (see
// outils::executerSansPrivileges), with its log lines.
struct Enregistrement
{
    bool fait = false;  // the save ran
    QString erreur;     // why it did not
    ResultatEnregistrement resultat;
    QStringList lignesEchec;  // "----->ERREUR 01 ; Enregistrement de la carte..."
    QStringList lignesOk;     // "+ Enregistrement..."
};

Enregistrement enregistrerSansPrivileges(const QString &chemin, const QByteArray &texte)
{
    Enregistrement e;
    const std::optional<QByteArray> octets = outils::executerSansPrivileges([&] {
        CaptureJournal capture;
        const ResultatEnregistrement r = enregistrerCarte(chemin, texte);
        QByteArray sortie;
        QDataStream flux(&sortie, QIODevice::WriteOnly);
        flux << r.erreur
             << capture.lignesCommencantPar(QStringLiteral("----->ERREUR 01 ; Enregistrement de la carte"))
             << capture.lignesCommencantPar(QStringLiteral("+ Enregistrement"));
        return sortie;
    }, &e.erreur);
    if (!octets)
        return e;
    QDataStream flux(*octets);
    flux >> e.resultat.erreur >> e.lignesEchec >> e.lignesOk;
    e.fait = flux.status() == QDataStream::Ok;
    if (!e.fait)
        e.erreur = QStringLiteral("the child's answer does not read");
    return e;
}

// The maps of the test worlds: the sample world, the worlds of the
// fixtures and the fixture maps.
QStringList cartesDeTest()
{
    QStringList cartes{QStringLiteral(VORLANE_MONDE_DIR "/listeObjetsMap.txt")};
    QDirIterator mondes(outils::fixture(QStringLiteral("mondes")), {QStringLiteral("listeObjetsMap.txt")},
                        QDir::Files, QDirIterator::Subdirectories);
    QStringList autres;
    while (mondes.hasNext())
        autres << mondes.next();
    QDirIterator fixtures(outils::fixture(QStringLiteral("map")), {QStringLiteral("*.txt")}, QDir::Files);
    while (fixtures.hasNext())
        autres << fixtures.next();
    autres.sort();
    return cartes + autres;
}

QString nomCourt(const QString &carte)
{
    const QString racine = QStringLiteral(VORLANE_SOURCE_DIR "/");
    return carte.startsWith(racine) ? carte.mid(racine.size()) : carte;
}

// A map read from its text, no file found (values only matter here; the
// warnings of Qt about a block that names no file are not the point).
Carte relire(const QByteArray &texte)
{
    CaptureJournal silence;
    QLoggingCategory::setFilterRules(QStringLiteral("default.warning=false"));
    const QString dossier = QDir::currentPath();
    QTemporaryDir vide;
    QDir::setCurrent(vide.path());
    Carte carte = analyserCarte(texte);
    QDir::setCurrent(dossier);
    QLoggingCategory::setFilterRules(QString());
    return carte;
}

Carte relireFixture(const QString &nom)
{
    return relire(outils::lire(outils::fixture(QStringLiteral("map/") + nom)));
}

// A float with its bits, so that -0 and 0 differ in a comparison.
QString reel(float v)
{
    return QString::asprintf("%a", static_cast<double>(v));
}

QStringList champs(const FicheObjet &f)
{
    return {f.nomObjet, QString::number(f.isVisible), reel(f.position.x), reel(f.position.y),
            reel(f.position.z), reel(f.orientation.x), reel(f.orientation.y), reel(f.orientation.z),
            QString::number(f.possedeCollisionBox), reel(f.diagCollisionBox.x), reel(f.diagCollisionBox.y),
            reel(f.diagCollisionBox.z), QString::number(f.rotation90degCollisionBox), f.fichierMesh,
            f.fichierTexture, QString::number(f.isTextureUVmap), QString::number(f.repeatTextX),
            QString::number(f.repeatTextY)};
}

QStringList champs(const FicheJoueur &f)
{
    return {QString::number(f.isVisible), reel(f.position.x), reel(f.position.y), reel(f.position.z),
            reel(f.cibleCamera.x), reel(f.cibleCamera.y), reel(f.cibleCamera.z), reel(f.orientation.x),
            reel(f.orientation.y), reel(f.orientation.z), QString::number(f.possedeCollisionBox),
            reel(f.diagCollisionBox.x), reel(f.diagCollisionBox.y), reel(f.diagCollisionBox.z),
            QString::number(f.rotation90degCollisionBox), reel(f.vitesseJoueur), reel(f.sensivity),
            f.fichierMesh, f.fichierTexture, QString::number(f.isTextureUVmap)};
}

// The world read back has the records of the world written, in order.
void comparerMondes(const Monde &relu, const Monde &attendu)
{
    QCOMPARE(relu.nbObjets(), attendu.nbObjets());
    for (int i = 0; i < attendu.nbObjets(); ++i) {
        QCOMPARE(champs(relu.objet(i)->getFiche()), champs(attendu.objet(i)->getFiche()));
        QVERIFY(relu.objet(i)->getFiche() == attendu.objet(i)->getFiche());
    }
    QCOMPARE(bool(relu.joueur), bool(attendu.joueur));
    if (attendu.joueur) {
        QCOMPARE(champs(relu.joueur->getFicheJoueur()), champs(attendu.joueur->getFicheJoueur()));
        QVERIFY(relu.joueur->getFicheJoueur() == attendu.joueur->getFicheJoueur());
    }
    QCOMPARE(relu.tailleTerrainX, attendu.tailleTerrainX);
    QCOMPARE(relu.tailleTerrainY, attendu.tailleTerrainY);
}

// Writes the world, reads the text back and compares.
QByteArray ecrireEtRelire(const Monde &monde)
{
    const TexteCarte t = ecrireCarte(monde);
    [&] { QVERIFY2(t.ok(), qPrintable(t.erreur)); }();
    if (QTest::currentTestFailed())
        return QByteArray();
    const Carte relue = relire(t.texte);
    comparerMondes(relue.monde, monde);
    return t.texte;
}

// One field of a record by its map key, from a value of the matching kind.
void poserValeur(FicheObjet &f, const QString &cle, const QVariant &v)
{
    const float r = v.toFloat();
    if (cle == QLatin1String("nomObjet")) f.nomObjet = v.toString();
    else if (cle == QLatin1String("isVisible")) f.isVisible = v.toBool();
    else if (cle == QLatin1String("posX")) f.position.x = r;
    else if (cle == QLatin1String("posY")) f.position.y = r;
    else if (cle == QLatin1String("posZ")) f.position.z = r;
    else if (cle == QLatin1String("orientationX")) f.orientation.x = r;
    else if (cle == QLatin1String("orientationY")) f.orientation.y = r;
    else if (cle == QLatin1String("orientationZ")) f.orientation.z = r;
    else if (cle == QLatin1String("possedeCollisionBox")) f.possedeCollisionBox = v.toBool();
    else if (cle == QLatin1String("diagCollisionBoxX")) f.diagCollisionBox.x = r;
    else if (cle == QLatin1String("diagCollisionBoxY")) f.diagCollisionBox.y = r;
    else if (cle == QLatin1String("diagCollisionBoxZ")) f.diagCollisionBox.z = r;
    else if (cle == QLatin1String("rotation90degCollisionBox")) f.rotation90degCollisionBox = v.toBool();
    else if (cle == QLatin1String("fichierMesh")) f.fichierMesh = v.toString();
    else if (cle == QLatin1String("fichierTexture")) f.fichierTexture = v.toString();
    else if (cle == QLatin1String("isTextureUVmap")) f.isTextureUVmap = v.toBool();
    else if (cle == QLatin1String("repeatTextX")) f.repeatTextX = v.toInt();
    else if (cle == QLatin1String("repeatTextY")) f.repeatTextY = v.toInt();
    else QFAIL(qPrintable(QStringLiteral("cle inconnue ") + cle));
}

void poserValeur(FicheJoueur &f, const QString &cle, const QVariant &v)
{
    const float r = v.toFloat();
    if (cle == QLatin1String("isVisible")) f.isVisible = v.toBool();
    else if (cle == QLatin1String("posX")) f.position.x = r;
    else if (cle == QLatin1String("posY")) f.position.y = r;
    else if (cle == QLatin1String("posZ")) f.position.z = r;
    else if (cle == QLatin1String("cibleCameraX")) f.cibleCamera.x = r;
    else if (cle == QLatin1String("cibleCameraY")) f.cibleCamera.y = r;
    else if (cle == QLatin1String("cibleCameraZ")) f.cibleCamera.z = r;
    else if (cle == QLatin1String("orientationX")) f.orientation.x = r;
    else if (cle == QLatin1String("orientationY")) f.orientation.y = r;
    else if (cle == QLatin1String("orientationZ")) f.orientation.z = r;
    else if (cle == QLatin1String("possedeCollisionBox")) f.possedeCollisionBox = v.toBool();
    else if (cle == QLatin1String("diagCollisionBoxX")) f.diagCollisionBox.x = r;
    else if (cle == QLatin1String("diagCollisionBoxY")) f.diagCollisionBox.y = r;
    else if (cle == QLatin1String("diagCollisionBoxZ")) f.diagCollisionBox.z = r;
    else if (cle == QLatin1String("rotation90degCollisionBox")) f.rotation90degCollisionBox = v.toBool();
    else if (cle == QLatin1String("vitesseJoueur")) f.vitesseJoueur = r;
    else if (cle == QLatin1String("sensivity")) f.sensivity = r;
    else if (cle == QLatin1String("fichierMesh")) f.fichierMesh = v.toString();
    else if (cle == QLatin1String("fichierTexture")) f.fichierTexture = v.toString();
    else if (cle == QLatin1String("isTextureUVmap")) f.isTextureUVmap = v.toBool();
    else QFAIL(qPrintable(QStringLiteral("cle inconnue ") + cle));
}

// Edits one field: of the object at 'objet', or of the player for -1.
void editer(Monde &monde, int objet, const QString &cle, const QVariant &valeur)
{
    if (objet < 0) {
        FicheJoueur f = monde.joueur->getFicheJoueur();
        poserValeur(f, cle, valeur);
        monde.joueur->poserFicheJoueur(f);
    } else {
        FicheObjet f = monde.objet(objet)->getFiche();
        poserValeur(f, cle, valeur);
        monde.objet(objet)->poserFiche(f);
    }
}

std::unique_ptr<Objet> nouvelObjet(const FicheObjet &f)
{
    return std::make_unique<Objet>(f.isVisible, f.position, f.orientation, f.possedeCollisionBox,
                                   f.diagCollisionBox, f.rotation90degCollisionBox, f.nomObjet, f.fichierMesh,
                                   f.fichierTexture, f.isTextureUVmap, f.repeatTextX, f.repeatTextY);
}

// A number in [0, n) (n counts the items of a list, whatever its type).
template <typename N>
int unParmi(QRandomGenerator &g, N n)
{
    return g.bounded(static_cast<int>(n));
}

// Random values of the kinds a user gives.
float reelAuHasard(QRandomGenerator &g)
{
    switch (g.bounded(7)) {
    case 0: return static_cast<float>(g.bounded(-100, 100));
    case 1: return static_cast<float>(g.bounded(-100000, 100000)) / 100.0f;
    case 2: return -0.0f;
    case 3:
        for (;;) {
            const quint32 bits = g.generate();
            float f;
            std::memcpy(&f, &bits, sizeof f);
            if (std::isfinite(f))
                return f;
        }
    case 4: return std::ldexp(static_cast<float>(g.bounded(1, 1000)), g.bounded(-150, 100));
    case 5: return 1e20f;
    default: return static_cast<float>(g.generateDouble() * 360.0);
    }
}

QString texteAuHasard(QRandomGenerator &g)
{
    static const QStringList morceaux{QStringLiteral("caisse"), QStringLiteral(" "), QStringLiteral("é"),
                                      QStringLiteral("meshes/"), QStringLiteral(".obj"), QStringLiteral("#"),
                                      QStringLiteral("_2"), QStringLiteral("Fût"), QStringLiteral("!")};
    QString t;
    const int n = g.bounded(5);
    for (int i = 0; i < n; ++i)
        t += morceaux[unParmi(g, morceaux.size())];
    return t;
}

int repetitionAuHasard(QRandomGenerator &g)
{
    static const int extremes[] = {std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 16777216,
                                   -4096, 0};
    return g.bounded(4) ? g.bounded(-3, 12) : extremes[g.bounded(5)];
}

QVariant valeurAuHasard(QRandomGenerator &g, const QString &cle)
{
    static const QStringList textes{QStringLiteral("nomObjet"), QStringLiteral("fichierMesh"),
                                    QStringLiteral("fichierTexture")};
    static const QStringList drapeaux{QStringLiteral("isVisible"), QStringLiteral("possedeCollisionBox"),
                                      QStringLiteral("rotation90degCollisionBox"),
                                      QStringLiteral("isTextureUVmap")};
    if (textes.contains(cle))
        return texteAuHasard(g);
    if (drapeaux.contains(cle))
        return bool(g.bounded(2));
    if (cle.startsWith(QLatin1String("repeatText")))
        return repetitionAuHasard(g);
    return reelAuHasard(g);
}

const QStringList clesObjet{
    QStringLiteral("nomObjet"), QStringLiteral("isVisible"), QStringLiteral("posX"), QStringLiteral("posY"),
    QStringLiteral("posZ"), QStringLiteral("orientationX"), QStringLiteral("orientationY"),
    QStringLiteral("orientationZ"), QStringLiteral("possedeCollisionBox"), QStringLiteral("diagCollisionBoxX"),
    QStringLiteral("diagCollisionBoxY"), QStringLiteral("diagCollisionBoxZ"),
    QStringLiteral("rotation90degCollisionBox"), QStringLiteral("fichierMesh"), QStringLiteral("fichierTexture"),
    QStringLiteral("isTextureUVmap"), QStringLiteral("repeatTextX"), QStringLiteral("repeatTextY")};

const QStringList clesJoueur{
    QStringLiteral("isVisible"), QStringLiteral("posX"), QStringLiteral("posY"), QStringLiteral("posZ"),
    QStringLiteral("cibleCameraX"), QStringLiteral("cibleCameraY"), QStringLiteral("cibleCameraZ"),
    QStringLiteral("orientationX"), QStringLiteral("orientationY"), QStringLiteral("orientationZ"),
    QStringLiteral("possedeCollisionBox"), QStringLiteral("diagCollisionBoxX"),
    QStringLiteral("diagCollisionBoxY"), QStringLiteral("diagCollisionBoxZ"),
    QStringLiteral("rotation90degCollisionBox"), QStringLiteral("vitesseJoueur"), QStringLiteral("sensivity"),
    QStringLiteral("fichierMesh"), QStringLiteral("fichierTexture"), QStringLiteral("isTextureUVmap")};

// What a user does to a world between two saves: changes fields of
// objects, deletes objects (never the projectile), adds objects, edits
// the player's block (or gives a player to a world that has none).
void editerAuHasard(Monde &monde, quint32 graine)
{
    QRandomGenerator g(graine);
    const int nbEditions = 1 + g.bounded(12);
    for (int e = 0; e < nbEditions; ++e) {
        const int genre = g.bounded(10);
        if (genre < 5 && monde.nbObjets() > 0) {
            const int n = 1 + g.bounded(4);
            const int objet = g.bounded(monde.nbObjets());
            for (int i = 0; i < n; ++i) {
                const QString &cle = clesObjet[unParmi(g, clesObjet.size())];
                editer(monde, objet, cle, valeurAuHasard(g, cle));
            }
        } else if (genre < 7 && monde.nbObjets() > 1) {
            monde.objets.erase(monde.objets.begin() + 1 + g.bounded(monde.nbObjets() - 1));
        } else if (genre < 8) {
            FicheObjet f = ficheCaisse(QStringLiteral("ajout_%1").arg(e), reelAuHasard(g));
            for (int i = g.bounded(4); i > 0; --i) {
                const QString &cle = clesObjet[unParmi(g, clesObjet.size())];
                poserValeur(f, cle, valeurAuHasard(g, cle));
            }
            monde.objets.push_back(nouvelObjet(f));
        } else if (monde.joueur) {
            const int n = 1 + g.bounded(5);
            for (int i = 0; i < n; ++i) {
                const QString &cle = clesJoueur[unParmi(g, clesJoueur.size())];
                editer(monde, -1, cle, valeurAuHasard(g, cle));
            }
        } else {
            monde.joueur = std::make_unique<Personnage>(true, Vecteur(5, 5, 0), Vecteur(6, 5, 5), Vecteur(),
                                                        true, Vecteur(2, 2, 7), false, 1.0f, 0.2f,
                                                        QStringLiteral("joueur.obj"),
                                                        QStringLiteral("joueur.png"), true);
        }
    }
}

// A map as a person might write one by hand, at random: blocks that omit
// keys and repeat others, keys before "!NouvelObjet", blocks that continue
// the count of the one before, refused blocks, a player between blocks,
// nbParamParObjet changed on the way, comments, CR LF here and there.
QByteArray carteAuHasard(quint32 graine)
{
    QRandomGenerator g(graine);
    const bool crlf = g.bounded(3) == 0;
    QByteArray t;
    auto ligne = [&](const QByteArray &l) { t += l + (crlf && g.bounded(4) ? "\r\n" : "\n"); };
    auto valeur = [&](const QString &cle) -> QByteArray {
        const QVariant v = valeurAuHasard(g, cle);
        switch (g.bounded(8)) {
        case 0: return " 2 ";
        case 1: return "1.50";
        default: break;
        }
        if (v.userType() == QMetaType::Bool)
            return v.toBool() ? "1" : "0";
        if (v.userType() == QMetaType::Int)
            return QByteArray::number(v.toInt());
        if (v.userType() == QMetaType::QString)
            return v.toString().toUtf8();
        return texteReelCarte(v.toFloat());
    };
    auto cleCompteeAuHasard = [&] { return clesObjet[unParmi(g, clesObjet.size())]; };
    static const int nbParams[] = {18, 18, 18, 0, 5, 17, 19, 25};
    int n = nbParams[g.bounded(8)];
    ligne("# carte au hasard " + QByteArray::number(graine));
    ligne("tailleTerrainX=20");
    ligne("tailleTerrainY=20");
    ligne("nbParamParObjet=" + QByteArray::number(n));
    const int nbBlocs = 1 + g.bounded(12);
    for (int b = 0; b < nbBlocs; ++b) {
        if (g.bounded(12) == 0) {
            n = nbParams[g.bounded(8)];
            ligne("nbParamParObjet=" + QByteArray::number(n));
        }
        if (g.bounded(5) == 0)
            for (int i = g.bounded(1, 4); i > 0; --i) {
                const QString cle = cleCompteeAuHasard();
                ligne(cle.toLatin1() + '=' + valeur(cle));
            }
        if (g.bounded(6) == 0)
            ligne("# bloc " + QByteArray::number(b));
        const bool propre = g.bounded(10) != 0;
        if (propre)
            ligne("!NouvelObjet");
        // Its counted lines: the keys in order, some dropped, some repeated.
        const int compte = std::max(0, g.bounded(5) ? n : n + g.bounded(-1, 2));
        QStringList cles;
        for (const QString &cle : clesObjet)
            if (g.bounded(6) != 0)
                cles << cle;
        while (cles.size() > compte)
            cles.removeAt(unParmi(g, cles.size()));
        while (cles.size() < compte)
            cles.insert(unParmi(g, cles.size() + 1), cleCompteeAuHasard());
        for (const QString &cle : cles)
            ligne(cle.toLatin1() + '=' + valeur(cle));
        ligne("!FinObjet");
        if (g.bounded(20) == 0)
            ligne("!FinObjet");
        if (g.bounded(10) == 0) {
            for (int i = g.bounded(6); i > 0; --i) {
                const QString cle = clesJoueur[unParmi(g, clesJoueur.size())];
                ligne(cle.toLatin1() + '=' + valeur(cle));
            }
            ligne("!FinJoueur");
        }
    }
    if (g.bounded(5) != 0) {
        for (const QString &cle : clesJoueur)
            if (g.bounded(4) != 0)
                ligne(cle.toLatin1() + '=' + valeur(cle));
        t += "!FinJoueur";
        if (g.bounded(2))
            t += "\n";
    }
    return t;
}

// The lines of a text starting with '#', in order.
QList<QByteArray> commentaires(const QByteArray &texte)
{
    QList<QByteArray> r;
    for (const QByteArray &ligne : texte.split('\n'))
        if (ligne.startsWith('#'))
            r << ligne;
    return r;
}

bool estSousSuite(const QList<QByteArray> &petite, const QList<QByteArray> &grande)
{
    int j = 0;
    for (const QByteArray &l : grande)
        if (j < petite.size() && l == petite[j])
            ++j;
    return j == petite.size();
}

// A map of n blocks of 18 lines, objet_0 .. objet_<n-1>, and a player.
QByteArray carteDeBlocs(int n)
{
    QByteArray t = "tailleTerrainX=30\ntailleTerrainY=30\nnbParamParObjet=18\n";
    for (int i = 0; i < n; ++i)
        t += "!NouvelObjet\nnomObjet=objet_" + QByteArray::number(i) + "\nisVisible=1\nposX=" +
             QByteArray::number(i) +
             "\nposY=2\nposZ=0\norientationX=0\norientationY=0\norientationZ=0\n"
             "possedeCollisionBox=1\ndiagCollisionBoxX=1\ndiagCollisionBoxY=1\ndiagCollisionBoxZ=1\n"
             "rotation90degCollisionBox=0\nfichierMesh=cube.obj\nfichierTexture=texture.png\n"
             "isTextureUVmap=0\nrepeatTextX=1\nrepeatTextY=1\n!FinObjet\n";
    return t + "isVisible=1\nposX=10\nposY=10\nposZ=0\ncibleCameraX=12\ncibleCameraY=11\ncibleCameraZ=5\n"
               "vitesseJoueur=1\nsensivity=0.2\n!FinJoueur\n";
}

int refusDeCompte(const Carte &c)
{
    int n = 0;
    for (const RefusCarte &r : c.refus)
        n += r.genre == RefusCarte::NombreParametres;
    return n;
}

} // namespace

class TestEcrivainCarte : public QObject
{
    Q_OBJECT

private slots:
    void sansModificationMemesOctets_data();
    void sansModificationMemesOctets();
    void modificationsAuHasard_data();
    void modificationsAuHasard();

    void cartesAuHasard_data();
    void cartesAuHasard();

    void remplacementEnPlace_data();
    void remplacementEnPlace();
    void nouvellesLignesALaFinDeLigneDuFichier_data();
    void nouvellesLignesALaFinDeLigneDuFichier();
    void valeursHeritees_data();
    void valeursHeritees();
    void autresNbParamParObjet_data();
    void autresNbParamParObjet();
    void blocRefuseGarde();
    void origineDUnAutreTexte();
    void marqueOrdreGardee_data();
    void marqueOrdreGardee();
    void blocsAuDelaDeCinquante();
    void carteNeuve();
    void valeurImpossible_data();
    void valeurImpossible();

    void reelLePlusCourt_data();
    void reelLePlusCourt();
    void reelsAuHasardSeRelisent();

    void enregistrementGardeLAncienne();
    void enregistrementSansAncienne();
    void copieDeLaCarte_data();
    void copieDeLaCarte();
    void copieIllisibleJamaisVide();
    void enregistrementImpossible_data();
    void enregistrementImpossible();
};

void TestEcrivainCarte::sansModificationMemesOctets_data()
{
    QTest::addColumn<QString>("carte");
    for (const QString &carte : cartesDeTest())
        QTest::newRow(qPrintable(nomCourt(carte))) << carte;
}

// Each world loaded as the program loads it (from its folder) and written
// without an edit gives its map's bytes back.
void TestEcrivainCarte::sansModificationMemesOctets()
{
    QFETCH(QString, carte);
    const QByteArray octets = outils::lire(carte);
    QVERIFY(!octets.isEmpty());
    const QString dossier = QDir::currentPath();
    QVERIFY(QDir::setCurrent(QFileInfo(carte).absolutePath()));
    Carte lue = [&] {
        CaptureJournal silence;
        return chargerCarte(QFileInfo(carte).fileName());
    }();
    QDir::setCurrent(dossier);
    QVERIFY(lue.monde.nbObjets() > 0);
    const TexteCarte t = ecrireCarte(lue.monde);
    QVERIFY2(t.ok(), qPrintable(t.erreur));
    QCOMPARE(t.texte, octets);
}

void TestEcrivainCarte::modificationsAuHasard_data()
{
    QTest::addColumn<QString>("carte");
    QTest::addColumn<quint32>("graine");
    for (const QString &carte : cartesDeTest())
        for (quint32 graine = 1; graine <= 8; ++graine)
            QTest::addRow("%s, graine %u", qPrintable(nomCourt(carte)), graine) << carte << graine;
}

// Random edits, written and read back: the world as edited, every field;
// the comments of the map stay, in order.
void TestEcrivainCarte::modificationsAuHasard()
{
    QFETCH(QString, carte);
    QFETCH(quint32, graine);
    const QByteArray octets = outils::lire(carte);
    Carte lue = relire(octets);
    editerAuHasard(lue.monde, graine);
    const QByteArray texte = ecrireEtRelire(lue.monde);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(estSousSuite(commentaires(octets), commentaires(texte)));

    // Saved again after more edits, from the text just written.
    Carte suite = relire(texte);
    editerAuHasard(suite.monde, graine + 1000);
    ecrireEtRelire(suite.monde);
}

void TestEcrivainCarte::cartesAuHasard_data()
{
    QTest::addColumn<quint32>("graine");
    for (quint32 graine = 1; graine <= 300; ++graine)
        QTest::addRow("graine %u", graine) << graine;
}

// Maps written by hand in every style the loader accepts, edited at random:
// written without an edit they give their bytes back; edited, they read
// back as the world.
void TestEcrivainCarte::cartesAuHasard()
{
    QFETCH(quint32, graine);
    const QByteArray octets = carteAuHasard(graine);
    Carte lue = relire(octets);
    const TexteCarte t = ecrireCarte(lue.monde);
    QVERIFY2(t.ok(), qPrintable(t.erreur));
    QCOMPARE(t.texte, octets);
    editerAuHasard(lue.monde, graine);
    ecrireEtRelire(lue.monde);
}

void TestEcrivainCarte::remplacementEnPlace_data()
{
    QTest::addColumn<QString>("carte");
    QTest::addColumn<int>("objet");  // -1: the player
    QTest::addColumn<QString>("cle");
    QTest::addColumn<QVariant>("valeur");
    QTest::addColumn<QByteArray>("avant");
    QTest::addColumn<QByteArray>("apres");
    const QString crlf = QStringLiteral("commentaires_crlf.txt");
    QTest::newRow("posX sur une ligne LF d'un fichier CR LF")
        << crlf << 1 << "posX" << QVariant(233.0f) << QByteArray("posX=10\n") << QByteArray("posX=233\n");
    QTest::newRow("nom sur une ligne a trois champs")
        << crlf << 1 << "nomObjet" << QVariant(QStringLiteral("mur du sud"))
        << QByteArray("nomObjet=mur du nord=ancien nom\r\n") << QByteArray("nomObjet=mur du sud=ancien nom\r\n");
    QTest::newRow("diagonale 12.5") << crlf << 1 << "diagCollisionBoxX" << QVariant(12.5f)
                                    << QByteArray("diagCollisionBoxX=20\r\n")
                                    << QByteArray("diagCollisionBoxX=12.5\r\n");
    QTest::newRow("repetition du projectile") << crlf << 0 << "repeatTextX" << QVariant(3)
                                              << QByteArray("repeatTextX=1\r\n") << QByteArray("repeatTextX=3\r\n");
    QTest::newRow("orientation du joueur") << crlf << -1 << "orientationZ" << QVariant(90.0f)
                                           << QByteArray("orientationZ=36.8699\r\n")
                                           << QByteArray("orientationZ=90\r\n");
    QTest::newRow("sensibilite du joueur, ligne LF")
        << crlf << -1 << "sensivity" << QVariant(0.1f) << QByteArray("sensivity=0.2\n")
        << QByteArray("sensivity=0.1\n");
    QTest::newRow("posY a -0") << QStringLiteral("exemple.txt") << 1 << "posY" << QVariant(-0.0f)
                               << QByteArray("posY=12.5\n") << QByteArray("posY=-0\n");
    QTest::newRow("posX a 1e20") << QStringLiteral("exemple.txt") << 1 << "posX" << QVariant(1e20f)
                                 << QByteArray("posX=10\n") << QByteArray("posX=1e+20\n");
    QTest::newRow("posX donne deux fois : le second")
        << QStringLiteral("heritage.txt") << 2 << "posX" << QVariant(9.0f) << QByteArray("posX=8\n")
        << QByteArray("posX=9\n");
    QTest::newRow("isVisible donne deux fois : le second")
        << QStringLiteral("heritage.txt") << 2 << "isVisible" << QVariant(false)
        << QByteArray("isVisible=0\nisVisible=1\n") << QByteArray("isVisible=0\nisVisible=0\n");
    QTest::newRow("nom donne deux fois : le second")
        << QStringLiteral("heritage.txt") << 3 << "nomObjet" << QVariant(QStringLiteral("caisse_d"))
        << QByteArray("nomObjet=caisse_c\n") << QByteArray("nomObjet=caisse_d\n");
    QTest::newRow("drapeau") << QStringLiteral("nbparam_12.txt") << 2 << "rotation90degCollisionBox"
                             << QVariant(false) << QByteArray("rotation90degCollisionBox=1\n")
                             << QByteArray("rotation90degCollisionBox=0\n");
    QTest::newRow("blocs de 12 : cle avant !NouvelObjet")
        << QStringLiteral("nbparam_12.txt") << 2 << "posY" << QVariant(7.0f) << QByteArray("posY=2\n")
        << QByteArray("posY=7\n");
}

// A value whose line only its own block takes changes on that line; every
// other byte of the map stays (comments, blank lines, line ends, the
// fields after the value).
void TestEcrivainCarte::remplacementEnPlace()
{
    QFETCH(QString, carte);
    QFETCH(int, objet);
    QFETCH(QString, cle);
    QFETCH(QVariant, valeur);
    QFETCH(QByteArray, avant);
    QFETCH(QByteArray, apres);
    const QByteArray octets = outils::lire(outils::fixture(QStringLiteral("map/") + carte));
    QCOMPARE(static_cast<int>(octets.count(avant)), 1);
    Carte lue = relire(octets);
    editer(lue.monde, objet, cle, valeur);
    QByteArray attendu = octets;
    attendu.replace(avant, apres);
    QCOMPARE(ecrireEtRelire(lue.monde), attendu);
}

void TestEcrivainCarte::nouvellesLignesALaFinDeLigneDuFichier_data()
{
    QTest::addColumn<QString>("carte");
    QTest::addColumn<QByteArray>("finDeLigne");
    QTest::addColumn<QByteArray>("finAjoutee");  // the end the last line gets
    QTest::newRow("CR LF, derniere ligne sans fin")
        << QStringLiteral("commentaires_crlf.txt") << QByteArray("\r\n") << QByteArray("\r\n");
    QTest::newRow("LF") << QStringLiteral("heritage.txt") << QByteArray("\n") << QByteArray();
}

// A new object comes after the old text, which stays byte for byte (its
// last line gets an end if it had none), in lines ending as most lines of
// the file do.
void TestEcrivainCarte::nouvellesLignesALaFinDeLigneDuFichier()
{
    QFETCH(QString, carte);
    QFETCH(QByteArray, finDeLigne);
    QFETCH(QByteArray, finAjoutee);
    const QByteArray octets = outils::lire(outils::fixture(QStringLiteral("map/") + carte));
    Carte lue = relire(octets);
    lue.monde.objets.push_back(nouvelObjet(ficheCaisse(QStringLiteral("caisse neuve"), 4.5f)));
    const QByteArray texte = ecrireEtRelire(lue.monde);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(texte.startsWith(octets + finAjoutee));
    const QByteArray ajout = texte.mid(octets.size() + finAjoutee.size());
    QVERIFY(ajout.endsWith(finDeLigne));
    QCOMPARE(ajout.count('\n'), ajout.count(finDeLigne));
    QVERIFY(ajout.contains("!NouvelObjet" + finDeLigne + "nomObjet=caisse neuve" + finDeLigne));
    QVERIFY(ajout.contains("rotation90degCollisionBox=1" + finDeLigne));
    QVERIFY(ajout.endsWith("repeatTextY=3" + finDeLigne + "!FinObjet" + finDeLigne));
}

void TestEcrivainCarte::valeursHeritees_data()
{
    QTest::addColumn<int>("objet");     // -1: the player
    QTest::addColumn<QString>("cle");   // empty: the object is deleted
    QTest::addColumn<QVariant>("valeur");
    QTest::newRow("posZ de caisse_a, que caisse_b garde") << 1 << "posZ" << QVariant(5.0f);
    QTest::newRow("fichierTexture de caisse_a, que caisse_b garde")
        << 1 << "fichierTexture" << QVariant(QStringLiteral("fer.png"));
    QTest::newRow("posZ de caisse_b, pris a caisse_a") << 2 << "posZ" << QVariant(6.0f);
    QTest::newRow("orientationZ de caisse_b, que caisse_c garde") << 2 << "orientationZ" << QVariant(45.0f);
    QTest::newRow("orientationZ de caisse_c, pris a caisse_b") << 3 << "orientationZ" << QVariant(-0.0f);
    QTest::newRow("posZ de caisse_c, avant son !NouvelObjet, que le joueur garde")
        << 3 << "posZ" << QVariant(6.5f);
    QTest::newRow("fichierTexture du joueur, pris a caisse_c")
        << -1 << "fichierTexture" << QVariant(QStringLiteral("autre.png"));
    QTest::newRow("posZ du joueur, pris avant le bloc de caisse_c") << -1 << "posZ" << QVariant(1.0f);
    QTest::newRow("caisse_a supprimee") << 1 << QString() << QVariant();
    QTest::newRow("caisse_b supprimee") << 2 << QString() << QVariant();
    QTest::newRow("caisse_c supprimee") << 3 << QString() << QVariant();
}

// Blocks that take values from the blocks before them (keys omitted, keys
// given twice, a key before "!NouvelObjet"): an edit whose line others
// take still reads back right, for the edited object and for the others.
void TestEcrivainCarte::valeursHeritees()
{
    QFETCH(int, objet);
    QFETCH(QString, cle);
    QFETCH(QVariant, valeur);
    Carte lue = relireFixture(QStringLiteral("heritage.txt"));
    QCOMPARE(lue.monde.nbObjets(), 4);
    QCOMPARE(refusDeCompte(lue), 0);
    if (cle.isEmpty())
        lue.monde.objets.erase(lue.monde.objets.begin() + objet);
    else
        editer(lue.monde, objet, cle, valeur);
    const QByteArray texte = ecrireEtRelire(lue.monde);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(refusDeCompte(relire(texte)), 0);
}

void TestEcrivainCarte::autresNbParamParObjet_data()
{
    QTest::addColumn<QString>("carte");
    QTest::addColumn<int>("nbParam");
    QTest::newRow("12 lignes comptees") << QStringLiteral("nbparam_12.txt") << 12;
    QTest::newRow("20 lignes comptees") << QStringLiteral("nbparam_20.txt") << 20;
}

// A map whose blocks count other than 18 lines keeps its nbParamParObjet:
// edited blocks and new ones still build. A new block gives its first
// 18 - N keys before "!NouvelObjet" (N < 18) or repeats keys (N > 18).
void TestEcrivainCarte::autresNbParamParObjet()
{
    QFETCH(QString, carte);
    QFETCH(int, nbParam);
    Carte lue = relireFixture(carte);
    QCOMPARE(lue.monde.nbObjets(), 3);
    editer(lue.monde, 1, QStringLiteral("posX"), 14.25f);
    editer(lue.monde, 2, QStringLiteral("nomObjet"), QStringLiteral("poteau rouge"));
    lue.monde.objets.push_back(nouvelObjet(ficheCaisse(QStringLiteral("caisse neuve"), 9.0f)));
    const QByteArray texte = ecrireEtRelire(lue.monde);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(refusDeCompte(relire(texte)), 0);
    QCOMPARE(static_cast<int>(texte.count("nbParamParObjet=")), 1);

    // The new block, from the end of the player's block.
    const QList<QByteArray> lignes = texte.mid(texte.lastIndexOf("!FinJoueur")).split('\n');
    const int nouvelObjet = static_cast<int>(lignes.indexOf("!NouvelObjet"));
    const int finObjet = static_cast<int>(lignes.indexOf("!FinObjet"));
    QCOMPARE(nouvelObjet - 1, std::max(0, 18 - nbParam));
    QCOMPARE(finObjet - nouvelObjet - 1, nbParam);
}

// A block the loader refuses (its count is wrong) stays as it is, whatever
// is edited around it.
void TestEcrivainCarte::blocRefuseGarde()
{
    const QByteArray octets = outils::lire(outils::fixture(QStringLiteral("mondes/refus/listeObjetsMap.txt")));
    const int debut = octets.lastIndexOf("!NouvelObjet", octets.indexOf("nomObjet=bloc incomplet"));
    const int fin = octets.indexOf("!FinObjet", debut) + int(sizeof "!FinObjet");
    const QByteArray bloc = octets.mid(debut, fin - debut);
    QVERIFY(bloc.startsWith("!NouvelObjet\nnomObjet=bloc incomplet\n"));
    Carte lue = relire(octets);
    QCOMPARE(refusDeCompte(lue), 1);
    const int n = lue.monde.nbObjets();
    lue.monde.objets.erase(lue.monde.objets.begin() + n - 1);   // the block just before it
    editer(lue.monde, n - 2, QStringLiteral("posY"), 3.0f);
    lue.monde.objets.push_back(nouvelObjet(ficheCaisse(QStringLiteral("caisse neuve"), 2.0f)));
    const QByteArray texte = ecrireEtRelire(lue.monde);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(texte.contains(bloc));
    QCOMPARE(refusDeCompte(relire(texte)), 1);
}

// Blocks past the 50th build nothing; once objects are deleted they would
// come in: they stay in the text as they are, and still build nothing.
// An object whose origin is a block of another map's text has no block in
// this one: it comes as a new block at the end, and so does every object
// after it (the text keeps the world's order); its old block goes.
void TestEcrivainCarte::origineDUnAutreTexte()
{
    const QByteArray octets = outils::lire(QStringLiteral(VORLANE_MONDE_DIR "/listeObjetsMap.txt"));
    Carte lue = relire(octets);
    QVERIFY(lue.monde.nbObjets() > 3);
    Objet &objet = *lue.monde.objet(1);
    objet.setOrigineCarte(objet.getOrigineCarte(), lue.monde.numeroTexte + 1);
    const QByteArray texte = ecrireEtRelire(lue.monde);
    if (QTest::currentTestFailed())
        return;
    const QByteArray nom = "\nnomObjet=" + objet.getFiche().nomObjet.toUtf8() + '\n';
    QCOMPARE(texte.count(nom), 1);
    QVERIFY(texte.indexOf(nom) > texte.lastIndexOf("\n!FinJoueur"));
}

void TestEcrivainCarte::marqueOrdreGardee_data()
{
    QTest::addColumn<QString>("edition");
    QTest::addColumn<int>("lignesChangees");  // -1: not counted
    QTest::newRow("sans modification") << "" << 0;
    QTest::newRow("posX du mur") << "posX" << 1;
    QTest::newRow("mur supprime") << "suppression" << -1;
    QTest::newRow("objet ajoute") << "ajout" << -1;
}

// A UTF-8 byte-order mark before the map's first key: the writer reads that
// key and keeps the mark, once, where it was.
void TestEcrivainCarte::marqueOrdreGardee()
{
    QFETCH(QString, edition);
    QFETCH(int, lignesChangees);
    const QByteArray bom = "\xEF\xBB\xBF";
    QByteArray octets = outils::lire(outils::fixture(QStringLiteral("map/exemple.txt")));
    QVERIFY(octets.contains("\nnbParamParObjet=18\n"));
    octets.replace("\nnbParamParObjet=18\n", "\n");
    octets = bom + "nbParamParObjet=18\n" + octets;
    Carte lue = relire(octets);
    QCOMPARE(lue.monde.nbObjets(), 2);
    if (edition == QLatin1String("posX"))
        editer(lue.monde, 1, QStringLiteral("posX"), 11.0f);
    else if (edition == QLatin1String("suppression"))
        lue.monde.objets.erase(lue.monde.objets.begin() + 1);
    else if (edition == QLatin1String("ajout"))
        lue.monde.objets.push_back(nouvelObjet(ficheCaisse(QStringLiteral("caisse neuve"), 4.5f)));
    const QByteArray texte = ecrireEtRelire(lue.monde);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(texte.startsWith(bom + "nbParamParObjet=18\n"));
    QCOMPARE(texte.count(bom), 1);
    if (lignesChangees < 0)
        return;
    const QList<QByteArray> avant = octets.split('\n');
    const QList<QByteArray> apres = texte.split('\n');
    QCOMPARE(apres.size(), avant.size());
    int changees = 0;
    for (int i = 0; i < avant.size(); ++i)
        changees += avant[i] != apres[i];
    QCOMPARE(changees, lignesChangees);
}

// Blocks past the fiftieth are objects like the others: a world of more
// than 50 objects, read from a map or made without one, is written and
// reads back as it is.
void TestEcrivainCarte::blocsAuDelaDeCinquante()
{
    const QByteArray octets = carteDeBlocs(53);
    Carte lue = relire(octets);
    QCOMPARE(lue.monde.nbObjets(), 53);
    lue.monde.objets.erase(lue.monde.objets.begin() + 10);
    lue.monde.objets.erase(lue.monde.objets.begin() + 20);
    QByteArray texte = ecrireEtRelire(lue.monde);
    if (QTest::currentTestFailed())
        return;
    for (int i : {50, 51, 52})
        QVERIFY(texte.contains("!NouvelObjet\nnomObjet=objet_" + QByteArray::number(i) + "\nisVisible=1\nposX=" +
                               QByteArray::number(i) + "\n"));

    // Adding one again: the new block comes last.
    Carte suite = relire(texte);
    QCOMPARE(suite.monde.nbObjets(), 51);
    suite.monde.objets.push_back(nouvelObjet(ficheCaisse(QStringLiteral("caisse neuve"), 2.0f)));
    ecrireEtRelire(suite.monde);

    Monde neuf;
    for (int i = 0; i < 200; ++i)
        neuf.objets.push_back(nouvelObjet(ficheCaisse(QStringLiteral("caisse %1").arg(i), 0.5f * i)));
    ecrireEtRelire(neuf);
}

// A world with no text gets a complete map: terrain, nbParamParObjet=18,
// the blocks, the player.
void TestEcrivainCarte::carteNeuve()
{
    Monde monde;
    monde.tailleTerrainX = 33;
    monde.tailleTerrainY = 44;
    for (int i = 0; i < 3; ++i)
        monde.objets.push_back(nouvelObjet(ficheCaisse(QStringLiteral("caisse %1").arg(i), 1.5f * i)));
    monde.joueur = std::make_unique<Personnage>(true, Vecteur(5, 6, 0), Vecteur(7, 6, 5), Vecteur(0, 0, 30), true,
                                                Vecteur(2, 2, 7), false, 1.5f, 0.25f,
                                                QStringLiteral("joueur.obj"), QStringLiteral("joueur.png"), true);
    const QByteArray texte = ecrireEtRelire(monde);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(texte.startsWith("tailleTerrainX=33\ntailleTerrainY=44\nnbParamParObjet=18\n!NouvelObjet\n"
                             "nomObjet=caisse 0\nisVisible=1\nposX=0\nposY=3\n"));
    QVERIFY(texte.endsWith("vitesseJoueur=1.5\nsensivity=0.25\n!FinJoueur\n"));
    QCOMPARE(refusDeCompte(relire(texte)), 0);
}

void TestEcrivainCarte::valeurImpossible_data()
{
    QTest::addColumn<int>("objet");  // -1: the player
    QTest::addColumn<QString>("cle");
    QTest::addColumn<QVariant>("valeur");
    QTest::addColumn<QString>("dansLeMessage");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    QTest::newRow("nom avec =") << 1 << "nomObjet" << QVariant(QStringLiteral("a=b")) << "nomObjet";
    QTest::newRow("nom sur deux lignes") << 1 << "nomObjet" << QVariant(QStringLiteral("a\nb")) << "nomObjet";
    QTest::newRow("mesh avec retour chariot")
        << 0 << "fichierMesh" << QVariant(QStringLiteral("cube.obj\r")) << "fichierMesh";
    QTest::newRow("texture du joueur avec =")
        << -1 << "fichierTexture" << QVariant(QStringLiteral("a=b.png")) << "fichierTexture du joueur";
    QTest::newRow("posX NaN") << 1 << "posX" << QVariant(nan) << "posX";
    QTest::newRow("orientationZ infinie") << 1 << "orientationZ" << QVariant(inf) << "orientationZ";
    QTest::newRow("vitesse du joueur NaN") << -1 << "vitesseJoueur" << QVariant(nan) << "vitesseJoueur";
    QTest::newRow("repetition hors des reels exacts")
        << 1 << "repeatTextX" << QVariant(16777217) << "repeatTextX";
}

// A world that no map text reads back as is gets no text, and a message
// that names what cannot be written.
void TestEcrivainCarte::valeurImpossible()
{
    QFETCH(int, objet);
    QFETCH(QString, cle);
    QFETCH(QVariant, valeur);
    QFETCH(QString, dansLeMessage);
    Carte lue = relireFixture(QStringLiteral("exemple.txt"));
    editer(lue.monde, objet, cle, valeur);
    const TexteCarte t = ecrireCarte(lue.monde);
    QVERIFY(!t.ok());
    QVERIFY(t.texte.isEmpty());
    QVERIFY2(t.erreur.contains(dansLeMessage), qPrintable(t.erreur));
}

void TestEcrivainCarte::reelLePlusCourt_data()
{
    QTest::addColumn<float>("valeur");
    QTest::addColumn<QByteArray>("texte");
    QTest::newRow("233") << 233.0f << QByteArray("233");
    QTest::newRow("90") << 90.0f << QByteArray("90");
    QTest::newRow("12.5") << 12.5f << QByteArray("12.5");
    QTest::newRow("0.1") << 0.1f << QByteArray("0.1");
    QTest::newRow("0.2") << 0.2f << QByteArray("0.2");
    QTest::newRow("36.8699") << 36.8699f << QByteArray("36.8699");
    QTest::newRow("-0") << -0.0f << QByteArray("-0");
    QTest::newRow("0") << 0.0f << QByteArray("0");
    QTest::newRow("-1.5e-7") << -1.5e-7f << QByteArray("-1.5e-07");
    QTest::newRow("1e20") << 1e20f << QByteArray("1e+20");
    QTest::newRow("16777216") << 16777216.0f << QByteArray("16777216");
    QTest::newRow("plus petit denormal") << std::numeric_limits<float>::denorm_min() << QByteArray("1e-45");
    // Its shortest text is above the largest float once read as a double:
    // the exact value is written.
    QTest::newRow("plus grand float") << std::numeric_limits<float>::max()
                                      << QByteArray("3.4028234663852886e+38");
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << QByteArray();
    QTest::newRow("infini") << -std::numeric_limits<float>::infinity() << QByteArray();
}

// A changed value is written in the shortest decimal that the map reads
// back as the same float (the loader's reader and QString::toFloat alike).
void TestEcrivainCarte::reelLePlusCourt()
{
    QFETCH(float, valeur);
    QFETCH(QByteArray, texte);
    QCOMPARE(texteReelCarte(valeur), texte);
    if (texte.isEmpty())
        return;
    bool ok = false;
    QVERIFY(memeReel(QString::fromLatin1(texte).toFloat(&ok), valeur));
    QVERIFY(ok);
    QVERIFY(memeReel(lireReel(texte.constData(), texte.constData() + texte.size()), valeur));
}

// Every finite float, taken at random, reads back identical from its text.
void TestEcrivainCarte::reelsAuHasardSeRelisent()
{
    QRandomGenerator g(2024);
    for (int i = 0; i < 200000; ++i) {
        const quint32 bits = g.generate();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v))
            continue;
        const QByteArray texte = texteReelCarte(v);
        bool ok = false;
        const float relu = QString::fromLatin1(texte).toFloat(&ok);
        if (!ok || !memeReel(relu, v))
            QFAIL(qPrintable(QStringLiteral("%1 ecrit %2").arg(reel(v), QString::fromLatin1(texte))));
    }
}

// Each save keeps the map it replaces as chemin~.
void TestEcrivainCarte::enregistrementGardeLAncienne()
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("listeObjetsMap.txt"));
    outils::ecrire(chemin, "ancienne\n");
    CaptureJournal capture;
    ResultatEnregistrement r = enregistrerCarte(chemin, "nouvelle\r\n");
    QVERIFY2(r.ok(), qPrintable(r.erreur));
    QCOMPARE(outils::lire(chemin), QByteArray("nouvelle\r\n"));
    QCOMPARE(outils::lire(chemin + QLatin1Char('~')), QByteArray("ancienne\n"));
    QCOMPARE(capture.lignesCommencantPar(QStringLiteral("+ Enregistrement de la carte")),
             QStringList{QStringLiteral("+ Enregistrement de la carte \"%1\" : OK ").arg(chemin)});

    r = enregistrerCarte(chemin, "troisieme\n");
    QVERIFY(r.ok());
    QCOMPARE(outils::lire(chemin), QByteArray("troisieme\n"));
    QCOMPARE(outils::lire(chemin + QLatin1Char('~')), QByteArray("nouvelle\r\n"));
    QCOMPARE(static_cast<int>(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden).size()), 2);
}

// A first save makes no copy.
void TestEcrivainCarte::enregistrementSansAncienne()
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("listeObjetsMap.txt"));
    CaptureJournal capture;
    const ResultatEnregistrement r = enregistrerCarte(chemin, "carte\n");
    QVERIFY(r.ok());
    QCOMPARE(outils::lire(chemin), QByteArray("carte\n"));
    QVERIFY(!QFileInfo::exists(chemin + QLatin1Char('~')));
}

void TestEcrivainCarte::copieDeLaCarte_data()
{
    QTest::addColumn<QString>("cas");
    QTest::addColumn<int>("droitsCarte");      // of the map, octal
    QTest::addColumn<int>("droitsCopie");      // of an old regular copy, 0: none
    QTest::newRow("copie: un lien vers un fichier hors du monde") << "lien" << 0644 << 0;
    QTest::newRow("copie: un lien brisé vers hors du monde") << "lien brise" << 0644 << 0;
    QTest::newRow("carte en 0600, pas de copie") << "" << 0600 << 0;
    QTest::newRow("carte en 0600, ancienne copie en 0644") << "" << 0600 << 0644;
    QTest::newRow("carte en 0640, ancienne copie en 0600") << "" << 0640 << 0600;
}

// The copy of the old map is a regular file of the world's folder with the
// map's rights, whatever was at its name: a link there is replaced, never
// written through, and nothing outside the folder is written or created.
void TestEcrivainCarte::copieDeLaCarte()
{
    QFETCH(QString, cas);
    QFETCH(int, droitsCarte);
    QFETCH(int, droitsCopie);
    QTemporaryDir racine;
    const QString dossier = racine.filePath(QStringLiteral("monde"));
    QVERIFY(QDir().mkpath(dossier));
    const QString chemin = dossier + QStringLiteral("/listeObjetsMap.txt");
    const QString copie = chemin + QLatin1Char('~');
    const QString dehors = racine.filePath(QStringLiteral("dehors.txt"));
    outils::ecrire(chemin, "ancienne\n");
    QVERIFY(changerDroits(chemin, droitsCarte));
    if (cas == QLatin1String("lien")) {
        outils::ecrire(dehors, "a garder\n");
        QVERIFY(QFile::link(dehors, copie));
    } else if (cas == QLatin1String("lien brise")) {
        QVERIFY(QFile::link(dehors, copie));
    } else if (droitsCopie) {
        outils::ecrire(copie, "copie d'avant\n");
        QVERIFY(changerDroits(copie, droitsCopie));
    }

    CaptureJournal capture;
    const ResultatEnregistrement r = enregistrerCarte(chemin, "nouvelle\n");
    QVERIFY2(r.ok(), qPrintable(r.erreur));
    QCOMPARE(outils::lire(chemin), QByteArray("nouvelle\n"));
    const QFileInfo infoCopie(copie);
    QVERIFY(!infoCopie.isSymLink());
    QVERIFY(infoCopie.isFile());
    QCOMPARE(outils::lire(copie), QByteArray("ancienne\n"));
    QCOMPARE(droitsUnix(copie), droitsCarte);
    QCOMPARE(droitsUnix(chemin), droitsCarte);
    if (cas == QLatin1String("lien"))
        QCOMPARE(outils::lire(dehors), QByteArray("a garder\n"));
    else
        QVERIFY(!QFileInfo::exists(dehors));
    QCOMPARE(QDir(racine.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             cas == QLatin1String("lien") ? QStringList({QStringLiteral("dehors.txt"), QStringLiteral("monde")})
                                          : QStringList{QStringLiteral("monde")});
}

// An old copy that cannot be read is not kept; when the map then cannot be
// replaced, no empty file takes the place of either: the map is as it was,
// and the copy holds it.
void TestEcrivainCarte::copieIllisibleJamaisVide()
{
    if (::geteuid() != 0)
        QSKIP("The map must belong to another user than the saver: this needs root.");
    QTemporaryDir racine;
    const QString dossier = racine.filePath(QStringLiteral("monde"));
    QVERIFY(QDir().mkpath(dossier));
    const QString chemin = dossier + QStringLiteral("/listeObjetsMap.txt");
    const QString copie = chemin + QLatin1Char('~');
    outils::ecrire(chemin, "ancienne\n");
    outils::ecrire(copie, "copie d'avant\n");
    // The saver (nobody) owns the copy, which it may write but not read. The folder
    // (root's, sticky, open to all) lets it add files and replace its own
    // copy, but not the map (root's), which it may read and write in place
    // yet not replace.
    QVERIFY(outils::donnerSansPrivileges(racine.path()));
    QVERIFY(::lchown(QFile::encodeName(dossier).constData(), 0, 0) == 0);
    QVERIFY(changerDroits(dossier, 01777));
    QVERIFY(::lchown(QFile::encodeName(chemin).constData(), 0, 0) == 0);
    QVERIFY(changerDroits(chemin, 0666));
    QVERIFY(changerDroits(copie, 0200));

    const Enregistrement e = enregistrerSansPrivileges(chemin, "nouvelle\n");
    QVERIFY(changerDroits(copie, 0600));
    QVERIFY2(e.fait, qPrintable(e.erreur));
    QVERIFY(!e.resultat.ok());
    QCOMPARE(outils::lire(chemin), QByteArray("ancienne\n"));
    QCOMPARE(outils::lire(copie), QByteArray("ancienne\n"));
    QCOMPARE(QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({QStringLiteral("listeObjetsMap.txt"), QStringLiteral("listeObjetsMap.txt~")}));
}

void TestEcrivainCarte::enregistrementImpossible_data()
{
    QTest::addColumn<QString>("cas");
    QTest::newRow("dossier en lecture seule") << QStringLiteral("lecture seule");
    QTest::newRow("le chemin de la carte est un dossier") << QStringLiteral("dossier");
    QTest::newRow("le dossier de la carte est un fichier") << QStringLiteral("parent fichier");
    QTest::newRow("la carte est un lien vers un fichier hors du monde") << QStringLiteral("lien");
    QTest::newRow("la carte est un tube") << QStringLiteral("tube");
}

// A map that cannot be written gives a message naming it and changes
// nothing on disk: neither the old map nor its copy.
void TestEcrivainCarte::enregistrementImpossible()
{
    QFETCH(QString, cas);
    QTemporaryDir racine;
    QString dossier = racine.filePath(QStringLiteral("monde"));
    QVERIFY(QDir().mkpath(dossier));
    QString chemin = dossier + QStringLiteral("/listeObjetsMap.txt");
    outils::ecrire(chemin + QLatin1Char('~'), "copie d'avant\n");
    const bool lectureSeule = cas == QLatin1String("lecture seule");
    if (cas == QLatin1String("dossier")) {
        QVERIFY(QDir().mkpath(chemin));
    } else if (cas == QLatin1String("parent fichier")) {
        outils::ecrire(dossier + QStringLiteral("/sous"), "un fichier\n");
        dossier += QStringLiteral("/sous");
        chemin = dossier + QStringLiteral("/listeObjetsMap.txt");
    } else if (lectureSeule) {
        outils::ecrire(chemin, "ancienne\n");
    } else if (cas == QLatin1String("lien")) {
        QVERIFY(QFile::link(outils::ecrire(racine.filePath(QStringLiteral("dehors.txt")), "a garder\n"), chemin));
    } else if (cas == QLatin1String("tube")) {
        // Opened for reading, a pipe waits for a writer that never comes.
        QCOMPARE(::mkfifo(QFile::encodeName(chemin).constData(), 0644), 0);
    }
    // Rights hold for a user, not for root: the save runs as one.
    QVERIFY(outils::donnerSansPrivileges(racine.path()));
    if (lectureSeule)
        QVERIFY(QFile::setPermissions(dossier, QFile::ReadOwner | QFile::ExeOwner));
    auto etat = [&] {
        QStringList e;
        QDirIterator it(racine.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            const QByteArray octets = QFileInfo(f).isFile() ? outils::lire(f) : QByteArray("(pas un fichier)");
            e << f + QLatin1Char(' ') + QString::fromLatin1(octets.toHex());
        }
        e.sort();
        return e;
    };
    const QStringList avant = etat();

    const Enregistrement e = enregistrerSansPrivileges(chemin, "nouvelle\n");
    if (lectureSeule)
        QFile::setPermissions(dossier, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY2(e.fait, qPrintable(e.erreur));
    QVERIFY(!e.resultat.ok());
    QVERIFY2(e.resultat.erreur.startsWith(QStringLiteral("Impossible d'enregistrer la carte listeObjetsMap.txt : ")),
             qPrintable(e.resultat.erreur));
    QCOMPARE(etat(), avant);
    QCOMPARE(static_cast<int>(e.lignesEchec.size()), 1);
    QCOMPARE(e.lignesOk, QStringList());
}

QTEST_GUILESS_MAIN(TestEcrivainCarte)
#include "test_ecrivaincarte.moc"
