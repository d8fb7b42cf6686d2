// The loading of an object's files: its mesh, shared between the objects of
// a map read, and its picture.
#include "lectures.h"

#include "chargeurmateriaux.h"
#include "chargeurmesh.h"
#include "imagegl.h"
#include "journal.h"
#include "lecturefichier.h"
#include "objet.h"
#include "tempschargement.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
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

// Reads the object's material library and its pictures and gives them to
// it, with what could not be used; logs each fault. The faces of a material
// that cannot be used show white; an opacity below 1 is not drawn (the
// faces are opaque) and is only told.
void chargerMateriaux(Objet &objet)
{
    ChronoChargement chrono(tempsChargement().lectureImages);
    auto m = std::make_shared<MateriauxObjet>();
    m->bibliotheque = lireFichierMateriaux(objet.getFichierTexture());
    const BibliothequeMateriaux &b = m->bibliotheque;
    const QString &nom = objet.getNomObjet();
    const auto inacheve = [&](const QString &fichier) {
        if (m->fichierInacheve.isEmpty())
            m->fichierInacheve = fichier;
    };

    // 1. The library.
    if (!b.lue) {
        m->defauts.push_back(DefautMateriau{DefautMateriau::BibliothequeIllisible, b.fichier, 0, QString(),
                                            !QFileInfo::exists(b.fichier), QString()});
        journal() << "----->ERREUR 02 ; Chargement matériaux " << nom << b.fichier << " = FAILED";
    } else if (!b.lectureStable) {
        inacheve(b.fichier);
    }

    // 2. Each material's picture, or its colour; a picture named by several
    //    materials is read once.
    QHash<QString, ImageLue> lues;
    for (const Materiau &materiau : b.materiaux) {
        ImageLue lue;
        if (materiau.image.isEmpty()) {
            lue.image = imageDeCouleur(materiau.couleur);
        } else if (lues.contains(materiau.image)) {
            lue = lues.value(materiau.image);
        } else {
            lue = lireImage(materiau.image, nullptr);
            m->fichiersImages.push_back(materiau.image);
            if (lue.ouvert && (!lue.stable || (lue.image.isNull() && lue.avant.recent())))
                inacheve(materiau.image);
            lues.insert(materiau.image, lue);
        }
        QImage image = lue.image;
        if (image.isNull()) {
            m->defauts.push_back(DefautMateriau{DefautMateriau::ImageIllisible, materiau.image,
                                                materiau.ligneImage, materiau.nom,
                                                !QFileInfo::exists(materiau.image), lue.raison});
            journal() << "----->ERREUR 02 ; Chargement texture " << nom << materiau.image << "du matériau"
                      << materiau.nom << " = FAILED";
            image = imageDeCouleur({1.0f, 1.0f, 1.0f});
        }
        if (materiau.opacite < 1.0f) {
            m->defauts.push_back(DefautMateriau{DefautMateriau::OpaciteIgnoree, b.fichier, materiau.ligneOpacite,
                                                materiau.nom, false, QString()});
            journal() << "+ Opacité ignorée, faces opaques : matériau" << materiau.nom << "de" << b.fichier;
        }
        m->images.push_back(image);
        m->imagesGL.push_back(imageAuFormatGL(image));
    }

    // 3. The materials the mesh names.
    if (const auto &mesh = objet.getMeshLu()) {
        for (const MateriauMesh &materiau : mesh->materiaux) {
            const int indice = b.indice(materiau.nom);
            m->imageDuMateriau.push_back(indice);
            if (indice < 0 && b.lue) {
                m->defauts.push_back(DefautMateriau{DefautMateriau::MateriauInconnu, objet.getFichierMesh(),
                                                    materiau.ligne, materiau.nom, false, QString()});
                journal() << "----->ERREUR 02 ; Matériau inconnu " << materiau.nom << "de" << objet.getFichierMesh()
                          << "absent de" << b.fichier << " = FAILED";
            }
        }
    }

    // 4. A library written too recently to be known finished, whose faces
    //    some material leaves white, may have been caught in the middle of
    //    a save, like a mesh refused then (Objet::fichierPeutEtreInacheve).
    const bool blanchit = std::any_of(m->defauts.cbegin(), m->defauts.cend(), [](const DefautMateriau &d) {
        return d.genre == DefautMateriau::ImageIllisible || d.genre == DefautMateriau::MateriauInconnu;
    });
    if (b.lue && b.etatLu.recent() && blanchit)
        inacheve(b.fichier);
    objet.poserMateriaux(std::move(m));
    if (b.lue)
        journal() << "+ Chargement texture objet " << nom << " : OK";
}

// The picture of an object's texture, read alone.
ImageLue lireTextureSeule(const QString &fichier)
{
    return lireImage(fichier, "PNG");
}

// Reads the object's picture through 'lire' and gives it to it; logs the
// outcome.
template <typename LireTexture> void chargerTexture(Objet &objet, LireTexture lire)
{
    if (estBibliothequeMateriaux(objet.getFichierTexture())) {
        chargerMateriaux(objet);
        return;
    }
    ChronoChargement chrono(tempsChargement().lectureImages);
    const ImageLue lue = lire(objet.getFichierTexture());
    objet.poserTexture(lue.image, lue.stable, lue.ouvert && lue.avant.recent(), lue.raison, lue.imageGL);
    if (!lue.image.isNull())
        journal() << "+ Chargement texture objet " << objet.getNomObjet() << " : OK";
    else
        journal() << "----->ERREUR 02 ; Chargement texture " << objet.getNomObjet() << " = FAILED";
}

// Reads the object's mesh through 'lire' and its picture through
// 'lireTexture'.
template <typename Lire, typename LireTexture> void chargerAvec(Objet &objet, Lire lire, LireTexture lireTexture)
{
    quint64 numero = 0;
    std::shared_ptr<const MeshLu> lu;
    {
        ChronoChargement chrono(tempsChargement().lectureMeshes);
        lu = lire(objet.getFichierMesh(), objet.getIsTextureUVmap(), &numero);
    }
    objet.poserMesh(lu, numero);
    journaliserMesh(objet, *lu);
    chargerTexture(objet, lireTexture);
}

} // namespace

void Lectures::nouvelleCarte()
{
    dansUneCarte = true;
    lecturesDeLaCarte.clear();
    texturesDeLaCarte.clear();
    imagesPartagees = true;
}

void Lectures::finCarte()
{
    texturesDeLaCarte.clear();
    imagesPartagees = false;
}

void Lectures::charger(Objet &objet)
{
    chargerAvec(
        objet, [this](const QString &f, bool uv, quint64 *n) { return lireMesh(f, uv, n); },
        [this](const QString &f) { return lireTexture(f); });
}

void chargerFichiers(Objet &objet)
{
    chargerAvec(objet, lireSeul, lireTextureSeule);
}

ImageLue Lectures::lireTexture(const QString &fichier)
{
    // Outside a map read, or a name that is no file, the picture is read
    // for the object alone; during one, once.
    const QString cle = fichier.isEmpty() ? QString() : QFileInfo(fichier).absoluteFilePath();
    if (!imagesPartagees || cle.isEmpty())
        return lireTextureSeule(fichier);
    const auto trouvee = texturesDeLaCarte.constFind(cle);
    if (trouvee != texturesDeLaCarte.constEnd())
        return *trouvee;
    ImageLue lue = lireTextureSeule(fichier);
    if (!lue.image.isNull())
        lue.imageGL = imageAuFormatGL(lue.image);
    return *texturesDeLaCarte.insert(cle, lue);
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

// 1. The file whole (so that one being saved is known to have changed
//    while it was read), when it is a regular file of at most octetsMax
//    bytes.
// 2. The picture's size from its header: a picture wider or taller than
//    coteMax, or one whose size cannot be told before it is decoded, is not
//    decoded.
// 3. Decoded. Qt 6's readers also refuse a picture that would take more
//    memory than their own limit: that limit is set to what a picture of
//    coteMax x coteMax takes at 8 bytes a pixel, so that both versions take
//    the same pictures.
ImageLue lireImage(const QString &fichier, const char *format)
{
    ImageLue lue;
    // 1.
    const FichierLu lu = lireFichier(fichier, {}, ImageLue::octetsMax);
    lue.ouvert = lu.ouvert;
    lue.stable = !lu.ouvert || lu.stable;
    lue.avant = lu.avant;
    if (!lu.ouvert) {
        lue.raison = texteEmpechement(lu.empechement, ImageLue::octetsMax);
        return lue;
    }

    // 2.
    QByteArray octets = QByteArray::fromRawData(lu.donnees(), int(std::min<std::size_t>(lu.taille, INT_MAX)));
    QBuffer tampon(&octets);
    tampon.open(QIODevice::ReadOnly);
    QImageReader lecteur(&tampon, format ? QByteArray(format) : QByteArray());
    const QSize taille = lecteur.size();
    if (!taille.isValid())
        return lue;
    if (taille.width() > ImageLue::coteMax || taille.height() > ImageLue::coteMax) {
        lue.raison = QString::fromUtf8("image de %1 x %2 pixels, plus de %3 de côté")
                         .arg(taille.width())
                         .arg(taille.height())
                         .arg(ImageLue::coteMax);
        return lue;
    }

    // 3.
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    constexpr qint64 octetsDecodesMax = qint64(8) * ImageLue::coteMax * ImageLue::coteMax;
    lecteur.setAllocationLimit(int(octetsDecodesMax >> 20));
#endif
    lue.image = lecteur.read();
    return lue;
}
