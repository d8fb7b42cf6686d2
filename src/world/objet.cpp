#include "objet.h"

#include "chargeurmesh.h"
#include "journal.h"
#include "lecturefichier.h"
#include "regles.h"
#include "tempschargement.h"

#include <QDateTime>
#include <QFileInfo>
#include <atomic>
#include <utility>

namespace {

// The shared reading in force on this thread, if any.
thread_local LectureCommune *lectureActive = nullptr;

// A number for each reading of a mesh file, never given twice.
quint64 nouveauNumeroLecture()
{
    static std::atomic<quint64> dernier{0};
    return ++dernier;
}

// The readings made by every map read of this thread that objects still
// hold: a map read again (a reload) takes the reading of a file unchanged
// since it was read (its state then is in the reading) instead of reading
// it once more.
struct LectureGardee
{
    std::weak_ptr<const MeshLu> lu;
    quint64 numero = 0;
};
QHash<QString, LectureGardee> &lecturesGardees()
{
    thread_local QHash<QString, LectureGardee> lectures;
    return lectures;
}

// A number for each object, never given twice.
quint64 nouveauNumeroObjet()
{
    static std::atomic<quint64> dernier{0};
    return ++dernier;
}

// What an object holds before any reading, or when it has none.
const MeshLu &meshVide()
{
    static const MeshLu vide;
    return vide;
}

} // namespace

LectureCommune::LectureCommune() : precedente(lectureActive)
{
    lectureActive = this;
}

LectureCommune::~LectureCommune()
{
    lectureActive = precedente;
}

std::shared_ptr<const MeshLu> LectureCommune::lire(const QString &fichier, bool isTextureUVmap, quint64 *numero)
{
    const auto lireSeul = [&] {
        auto lu = std::make_shared<MeshLu>(lireFichierMesh(fichier, isTextureUVmap));
        *numero = nouveauNumeroLecture();
        return std::shared_ptr<const MeshLu>(std::move(lu));
    };
    if (!lectureActive || fichier.isEmpty())
        return lireSeul();

    // 1. Read already during this map read.
    const QString cle = (isTextureUVmap ? QStringLiteral("uv:") : QStringLiteral("xy:")) +
                        QFileInfo(fichier).absoluteFilePath();
    const auto trouvee = lectureActive->lectures.constFind(cle);
    if (trouvee != lectureActive->lectures.constEnd()) {
        *numero = trouvee->numero;
        return trouvee->lu;
    }

    // 2. Read by an earlier map read, still held, complete, and the file
    //    unchanged since (a reading made while the file's dates could not
    //    tell a later write apart is never taken again); otherwise read now.
    QHash<QString, LectureGardee> &gardees = lecturesGardees();
    Lecture lecture;
    const LectureGardee gardee = gardees.value(cle);
    lecture.lu = gardee.lu.lock();
    if (lecture.lu && !(lecture.lu->lectureStable && fichierInchange(lecture.lu->etatLu, fichier)))
        lecture.lu = nullptr;
    if (lecture.lu) {
        *numero = gardee.numero;
    } else {
        lecture.lu = lireSeul();
        gardees.insert(cle, LectureGardee{lecture.lu, *numero});
    }
    lecture.numero = *numero;
    lectureActive->lectures.insert(cle, lecture);

    // 3. Readings no object holds any more are forgotten.
    for (auto it = gardees.begin(); it != gardees.end();)
        it = it->lu.expired() ? gardees.erase(it) : std::next(it);
    return lecture.lu;
}

Objet::Objet(bool isVisible_, Vecteur position_, Vecteur orientation_, bool possedeCollisionBox_,
             Vecteur diagCollisionBox_, bool rotation90degCollisionBox_, QString nomObjet_,
             QString fichierMesh_, QString fichierTexture_, bool isTextureUVmap_,
             int repeatTextX_, int repeatTextY_)
    : numero(nouveauNumeroObjet())
{
    isVisible = isVisible_;
    estTouche = false;
    enfoncement = 0.0f;
    position = position_;
    orientation = orientation_;
    possedeCollisionBox = possedeCollisionBox_;
    diagCollisionBox = diagCollisionBox_;
    rotation90degCollisionBox = rotation90degCollisionBox_;
    if (rotation90degCollisionBox)
        std::swap(diagCollisionBox.x, diagCollisionBox.y);
    nomObjet = std::move(nomObjet_);
    fichierMesh = std::move(fichierMesh_);
    nbFaces = nbSommets = nbCoordTexture = nbNormales = 0;
    possedeNormales = false;
    isTextureUVmap = isTextureUVmap_;
    repeatTextX = repeatTextX_;
    repeatTextY = repeatTextY_;
    fichierTexture = std::move(fichierTexture_);
    meshCharge = false;
    textureChargee = false;

    chargerMesh();
    chargerTexture();
}

Objet::~Objet() = default;

void Objet::avancerEnfoncement()
{
    if (!meshCharge || !textureChargee || !isVisible || !estTouche)
        return;
    enfoncement = regles::enfoncementSuivant(enfoncement);
    if (enfoncement > regles::profondeurDisparition)
        isVisible = false;
}

const std::vector<int> &Objet::getNbSommetsFace() const
{
    return (meshLu ? *meshLu : meshVide()).nbSommetsFace;
}

const std::vector<CoinsFace> &Objet::getSommetsFaces() const
{
    return (meshLu ? *meshLu : meshVide()).sommetsFaces;
}

const std::vector<CoordsFace> &Objet::getCoordTextureFaces() const
{
    return (meshLu ? *meshLu : meshVide()).coordTextureFaces;
}

const std::vector<NormaleFace> &Objet::getNormalesFaces() const
{
    return (meshLu ? *meshLu : meshVide()).normalesFaces;
}

void Objet::remplacerMeshLu(std::shared_ptr<const MeshLu> lu)
{
    meshLu = std::move(lu);
    numeroLecture = nouveauNumeroLecture();
}

void Objet::chargerMesh()
{
    {
        ChronoChargement chrono(tempsChargement().lectureMeshes);
        meshLu = LectureCommune::lire(fichierMesh, isTextureUVmap, &numeroLecture);
    }
    const MeshLu &lu = *meshLu;
    nbFaces = lu.nbFaces;
    nbSommets = lu.nbSommets;
    nbCoordTexture = lu.nbCoordTexture;
    nbNormales = lu.nbNormales;
    possedeNormales = lu.possedeNormales;
    diagnosticMesh = lu.diagnostic;

    switch (lu.resultat) {
    case MeshLu::Ok:
        journal() << "+ Chargement fichier" << fichierMesh << " : OK";
        meshCharge = true;
        break;
    case MeshLu::NonOuvert:
        journal() << "----->ERREUR 03 ; Chargement du fichier mesh" << fichierMesh << " : FAILED";
        diagnosticMesh.numeroErreur = 3;
        meshCharge = false;
        break;
    case MeshLu::FormatIncorrect:
        journal() << "----->ERREUR 04 ; Format incorrect du fichier mesh (pas assez de vectrices ou de faces) "
                  << fichierMesh << " : FAILED";
        diagnosticMesh.numeroErreur = 4;
        meshCharge = false;
        break;
    case MeshLu::SansCoordTexture:
        journal() << "----->ERREUR 05 ; Mauvaise description du fichier : pas de coord texture pour l'UV map";
        diagnosticMesh.numeroErreur = 5;
        meshCharge = false;
        break;
    }
}

QString Objet::fichierPeutEtreInacheve() const
{
    if (meshLu) {
        const MeshLu &lu = *meshLu;
        const bool refuseRecent = lu.resultat != MeshLu::Ok && lu.resultat != MeshLu::NonOuvert &&
                                  lu.etatLu.recent();
        if (!lu.lectureStable || refuseRecent)
            return fichierMesh;
    }
    if (!textureStable || (!textureChargee && textureRecente))
        return fichierTexture;
    return QString();
}

void Objet::echangerApparence(Objet &autre)
{
    std::swap(fichierMesh, autre.fichierMesh);
    std::swap(meshLu, autre.meshLu);
    std::swap(numeroLecture, autre.numeroLecture);
    std::swap(nbFaces, autre.nbFaces);
    std::swap(nbSommets, autre.nbSommets);
    std::swap(nbCoordTexture, autre.nbCoordTexture);
    std::swap(nbNormales, autre.nbNormales);
    std::swap(possedeNormales, autre.possedeNormales);
    std::swap(isTextureUVmap, autre.isTextureUVmap);
    std::swap(repeatTextX, autre.repeatTextX);
    std::swap(repeatTextY, autre.repeatTextY);
    std::swap(meshCharge, autre.meshCharge);
    std::swap(diagnosticMesh, autre.diagnosticMesh);
    std::swap(fichierTexture, autre.fichierTexture);
    std::swap(imageTexture, autre.imageTexture);
    std::swap(imageTextureGL, autre.imageTextureGL);
    std::swap(textureChargee, autre.textureChargee);
    std::swap(textureStable, autre.textureStable);
    std::swap(textureRecente, autre.textureRecente);
}
