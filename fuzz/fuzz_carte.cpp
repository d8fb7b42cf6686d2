// Drives the map loader over arbitrary text. The objects and the player it
// builds load the mesh and image files the text names, so the fuzzer runs in
// a scratch working directory holding a few small ones (LLVMFuzzerInitialize).
// Checks the built world holds only finite placements and consistent meshes,
// then frees it (LeakSanitizer reports anything left behind).
#include "chargeurcarte.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QtGlobal>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

char dossierTravail[] = "/tmp/vorlane_fuzz_carte_XXXXXX";

void nettoyer() { QDir(QString::fromLocal8Bit(dossierTravail)).removeRecursively(); }

void silence(QtMsgType, const QMessageLogContext &, const QString &) {}

[[noreturn]] void echec(const char *quoi)
{
    std::fprintf(stderr, "fuzz_carte: %s\n", quoi);
    std::abort();
}

void ecrire(const QString &chemin, const QByteArray &contenu)
{
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write(contenu) != contenu.size())
        echec("cannot prepare the working directory");
}

bool fini(const Vecteur &v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void verifierObjet(const Objet &o)
{
    if (!fini(o.getPosition()) || !fini(o.getOrientation()) || !fini(o.getDiagCollisionBox()))
        echec("an object's placement is not finite");
    if (o.getMeshCharge()) {
        const auto n = static_cast<std::size_t>(o.getNbFaces());
        if (o.getNbFaces() <= 0 || o.getSommetsFaces().size() != n || o.getCoordTextureFaces().size() != n
            || o.getNormalesFaces().size() != n || o.getNbSommetsFace().size() != n)
            echec("a loaded mesh's arrays are not nbFaces long");
    } else if (!o.getSommetsFaces().empty() || !o.getCoordTextureFaces().empty()
               || !o.getNormalesFaces().empty()) {
        echec("a mesh that failed keeps face arrays");
    }
    if (o.getTextureChargee() == o.getImageTexture().isNull())
        echec("textureChargee does not match the image");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qInstallMessageHandler(silence);
    // With -jobs, -workers, -fork or -merge this process only supervises the
    // ones that run inputs: it stays where it was started, where their logs
    // go and its relative paths lead.
    for (int i = 1; i < *argc; ++i)
        for (const char *option : {"-jobs=", "-workers=", "-fork=", "-merge="})
            if (std::strncmp((*argv)[i], option, std::strlen(option)) == 0)
                return 0;
    if (!mkdtemp(dossierTravail) || chdir(dossierTravail) != 0)
        echec("cannot create the working directory");
    std::atexit(nettoyer);
    QDir().mkpath(QStringLiteral("meshes"));
    QDir().mkpath(QStringLiteral("textures"));
    QDir().mkpath(QStringLiteral("dossier"));
    // A cube with texture pairs and normals, a triangle with neither, a file
    // without faces, and a face naming a missing vertex.
    ecrire(QStringLiteral("meshes/cube.obj"),
           "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
           "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
           "vn 0 0 -1\nvn 0 0 1\nvn 0 -1 0\nvn 1 0 0\nvn 0 1 0\nvn -1 0 0\n"
           "f 1/1/1 4/4/1 3/3/1 2/2/1\nf 5/1/2 6/2/2 7/3/2 8/4/2\nf 1/1/3 2/2/3 6/3/3 5/4/3\n"
           "f 2/1/4 3/2/4 7/3/4 6/4/4\nf 3/1/5 4/2/5 8/3/5 7/4/5\nf 4/1/6 1/2/6 5/3/6 8/4/6\n");
    ecrire(QStringLiteral("meshes/tri.obj"), "v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nf 1 2 3\r\n");
    ecrire(QStringLiteral("meshes/vide.obj"), "# rien\n");
    ecrire(QStringLiteral("meshes/faux.obj"), "v 0 0 0\nvt 0 0\nf 1/1 2/1 3/1\n");
    QImage petite(2, 2, QImage::Format_ARGB32);
    petite.fill(qRgba(200, 100, 50, 255));
    QImage impaire(3, 5, QImage::Format_RGB32);
    impaire.fill(qRgb(10, 20, 30));
    if (!petite.save(QStringLiteral("textures/t.png"), "PNG")
        || !impaire.save(QStringLiteral("textures/u.png"), "PNG"))
        echec("cannot write the test images");
    ecrire(QStringLiteral("textures/casse.png"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > (std::size_t(1) << 20))
        return -1;
    const QByteArray texte = QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<int>(size));
    Carte carte = analyserCarte(texte);
    if (!carte.fichierOuvert)
        echec("text in memory reported as not opened");
    if (carte.monde.nbObjets() < 0)
        echec("nbObjets out of its range");
    for (int i = 0; i <= carte.monde.nbObjets(); ++i) {
        const Objet *o = carte.monde.objet(i);
        if ((i < carte.monde.nbObjets()) != (o != nullptr))
            echec("objets does not hold exactly nbObjets entries");
        if (o)
            verifierObjet(*o);
    }
    if (const Personnage *j = carte.monde.joueur.get()) {
        verifierObjet(*j);
        if (!std::isfinite(j->getVitesse()) || !std::isfinite(j->getSensivity()) || !fini(j->getCibleCamera()))
            echec("the player's values are not finite");
        if (!fini(j->getDirection()) || !std::isfinite(j->getAngleHorizontal())
            || !std::isfinite(j->getAngleVertical()))
            echec("the player's view is not finite");
    }
    return 0;
}
