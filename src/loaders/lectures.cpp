// The loading of an object's files: its mesh, shared between the objects of
// a map read, and its picture.
#include "lectures.h"

#include "chargeurmesh.h"
#include "journal.h"
#include "lecturefichier.h"
#include "objet.h"
#include "tempschargement.h"

#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <climits>
#include <utility>

namespace {

std::shared_ptr<const MeshLu> lireSeul(const QString &fichier, bool isTextureUVmap, quint64 *numero)
{
    auto lu = std::make_shared<MeshLu>(lireFichierMesh(fichier, isTextureUVmap));
    *numero = Objet::nouveauNumeroLecture();
    return lu;
}

// The log line of a mesh's outcome.
void journaliserMesh(const Objet &objet, const MeshLu &lu)
{
    const QString fichier = objet.getFichierMesh();
    switch (lu.resultat) {
    case MeshLu::Ok:
        journal() << "+ Chargement fichier" << fichier << " : OK";
        break;
    case MeshLu::NonOuvert:
        journal() << "----->ERREUR 03 ; Chargement du fichier mesh" << fichier << " : FAILED";
        break;
    case MeshLu::FormatIncorrect:
        journal() << "----->ERREUR 04 ; Format incorrect du fichier mesh (pas assez de vectrices ou de faces) "
                  << fichier << " : FAILED";
        break;
    case MeshLu::SansCoordTexture:
        journal() << "----->ERREUR 05 ; Mauvaise description du fichier : pas de coord texture pour l'UV map";
        break;
    }
}

// Reads the object's picture and gives it to it; logs the outcome.
void chargerTexture(Objet &objet)
{
    ChronoChargement chrono(tempsChargement().lectureImages);
    // Read whole first, so that a picture being saved is known to have
    // changed while it was read. A folder or an unreadable path fails like
    // a missing file.
    const FichierLu lu = lireFichier(objet.getFichierTexture());
    QImage image;
    const bool chargee = lu.ouvert &&
                         image.loadFromData(reinterpret_cast<const uchar *>(lu.donnees()),
                                            int(std::min<std::size_t>(lu.taille, INT_MAX)), "PNG");
    objet.poserTexture(chargee ? image : QImage(), !lu.ouvert || lu.stable, lu.ouvert && lu.avant.recent());
    if (chargee)
        journal() << "+ Chargement texture objet " << objet.getNomObjet() << " : OK";
    else
        journal() << "----->ERREUR 02 ; Chargement texture " << objet.getNomObjet() << " = FAILED";
}

// Reads the object's mesh through 'lire' and its picture.
template <typename Lire> void chargerAvec(Objet &objet, Lire lire)
{
    quint64 numero = 0;
    std::shared_ptr<const MeshLu> lu;
    {
        ChronoChargement chrono(tempsChargement().lectureMeshes);
        lu = lire(objet.getFichierMesh(), objet.getIsTextureUVmap(), &numero);
    }
    objet.poserMesh(lu, numero);
    journaliserMesh(objet, *lu);
    chargerTexture(objet);
}

} // namespace

void Lectures::nouvelleCarte()
{
    dansUneCarte = true;
    lecturesDeLaCarte.clear();
}

void Lectures::charger(Objet &objet)
{
    chargerAvec(objet, [this](const QString &f, bool uv, quint64 *n) { return lireMesh(f, uv, n); });
}

void chargerFichiers(Objet &objet)
{
    chargerAvec(objet, lireSeul);
}

std::shared_ptr<const MeshLu> Lectures::lireMesh(const QString &fichier, bool isTextureUVmap, quint64 *numero)
{
    if (!dansUneCarte || fichier.isEmpty())
        return lireSeul(fichier, isTextureUVmap, numero);

    // 1. Read already during this map read.
    const QString cle = (isTextureUVmap ? QStringLiteral("uv:") : QStringLiteral("xy:")) +
                        QFileInfo(fichier).absoluteFilePath();
    const auto trouvee = lecturesDeLaCarte.constFind(cle);
    if (trouvee != lecturesDeLaCarte.constEnd()) {
        *numero = trouvee->numero;
        return trouvee->lu;
    }

    // 2. Read by an earlier map read, still held, complete, and the file
    //    unchanged since (a reading made while the file's dates could not
    //    tell a later write apart is never taken again); otherwise read now.
    Lecture lecture;
    const LectureGardee gardee = gardees.value(cle);
    lecture.lu = gardee.lu.lock();
    if (lecture.lu && !(lecture.lu->lectureStable && fichierInchange(lecture.lu->etatLu, fichier)))
        lecture.lu = nullptr;
    if (lecture.lu) {
        *numero = gardee.numero;
    } else {
        lecture.lu = lireSeul(fichier, isTextureUVmap, numero);
        gardees.insert(cle, LectureGardee{lecture.lu, *numero});
    }
    lecture.numero = *numero;
    lecturesDeLaCarte.insert(cle, lecture);

    // 3. Readings no object holds any more are forgotten.
    for (auto it = gardees.begin(); it != gardees.end();)
        it = it->lu.expired() ? gardees.erase(it) : std::next(it);
    return lecture.lu;
}
