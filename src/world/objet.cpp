/*
 * Keeps one world object's state: its place, its collision box, its sinking once hit, and the mesh
 * and texture readings that loaders hand to it. Readings are held through shared pointers to const
 * data, so copies of an object share them, and the getters fall back on one empty mesh while there
 * is none. The record 'fiche' holds the values as given, from which the working fields are set and
 * copies are built. Changes of place, shape or reading draw a number from a counter common to all
 * objects, so a caller can ask what changed since a number it remembers. A material library must
 * be set after the plain texture, because setting a texture drops the library.
 */
#include "objet.h"

#include "imagegl.h"
#include "etatfichier.h"
#include "regles.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace {

// A number for each object, never given twice.
quint64 nouveauNumeroObjet()
{
    // Pre-increment makes 1 the first number given, so 0 never names an object.
    static std::atomic<quint64> dernier{0};
    return ++dernier;
}

// What an object holds before any reading, or when it has none.
const MeshLu &meshVide()
{
    // Left at its defaults: no faces, and a result of NonOuvert, which poserMesh relies on when it
    // is given no reading.
    static const MeshLu vide;
    return vide;
}

} // namespace

namespace {

// The numbers of the objects' changes of place and shape, and the run of
// the last ones drawn by one object: 'dernier' drew every number from
// 'debutSerie' on. Objects are read on several threads.
struct Placements
{
    std::mutex garde;
    quint64 compteur = 0;
    const Objet *dernier = nullptr;
    quint64 debutSerie = 0;
};

Placements &placements()
{
    static Placements p;
    return p;
}

} // namespace

// The number and the run must change under the same lock: an atomic counter alone would let
// another object draw a number between the two steps and leave the run wrong. The run's start
// moves only when a different object draws.
void Objet::noterPlacement()
{
    Placements &p = placements();
    const std::lock_guard<std::mutex> verrou(p.garde);
    versionPlacement = ++p.compteur;
    if (p.dernier != this) {
        p.dernier = this;
        p.debutSerie = versionPlacement;
    }
}

// Returns the last number drawn, and in 'seul' the one object behind every change after 'depuis',
// or null when nothing changed or several objects did. If A drew 5 and B drew 6 and 7, the run
// starts at 6: asking from 5 gives B (6 <= 6), asking from 4 gives null (6 > 5), since A's change
// is included.
quint64 Objet::dernierePlacement(quint64 depuis, const Objet *&seul)
{
    Placements &p = placements();
    const std::lock_guard<std::mutex> verrou(p.garde);
    seul = p.compteur > depuis && p.debutSerie <= depuis + 1 ? p.dernier : nullptr;
    return p.compteur;
}

quint64 Objet::nouveauNumeroLecture()
{
    static std::atomic<quint64> dernier{0};
    return ++dernier;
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
    // A quarter turn exchanges the box's x and y extents: (2, 3, 1) becomes (3, 2, 1).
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
    // Filled from the members, as the string parameters have been moved from by now. The box is
    // the exception: the record takes the unturned parameter, so that building or resetting an
    // object from the record turns it exactly once.
    fiche.nomObjet = nomObjet;
    fiche.isVisible = isVisible;
    fiche.position = position;
    fiche.orientation = orientation;
    fiche.possedeCollisionBox = possedeCollisionBox;
    fiche.diagCollisionBox = diagCollisionBox_;
    fiche.rotation90degCollisionBox = rotation90degCollisionBox;
    fiche.fichierMesh = fichierMesh;
    fiche.fichierTexture = fichierTexture;
    fiche.isTextureUVmap = isTextureUVmap;
    fiche.repeatTextX = repeatTextX;
    fiche.repeatTextY = repeatTextY;
    noterPlacement();
}

// Puts the object back to the state of a record, no longer hit nor sunk. The mesh and texture
// readings stay as they are, even when the record names other files: loading those is left to the
// caller.
void Objet::poserFiche(const FicheObjet &nouvelle)
{
    fiche = nouvelle;
    nomObjet = fiche.nomObjet;
    isVisible = fiche.isVisible;
    estTouche = false;
    enfoncement = 0.0f;
    position = fiche.position;
    orientation = fiche.orientation;
    possedeCollisionBox = fiche.possedeCollisionBox;
    diagCollisionBox = fiche.diagCollisionBox;
    rotation90degCollisionBox = fiche.rotation90degCollisionBox;
    if (rotation90degCollisionBox)
        std::swap(diagCollisionBox.x, diagCollisionBox.y);
    fichierMesh = fiche.fichierMesh;
    fichierTexture = fiche.fichierTexture;
    isTextureUVmap = fiche.isTextureUVmap;
    repeatTextX = fiche.repeatTextX;
    repeatTextY = fiche.repeatTextY;
    noterPlacement();
}

// Starts from the record, so the copy of an object that was hit or has vanished stands untouched
// and as visible as the record says. It shares the mesh reading and keeps its number, since equal
// numbers mean the same reading. The texture fields are copied directly, which spares a new GL
// conversion.
std::unique_ptr<Objet> Objet::copier(const QString &nouveauNom) const
{
    FicheObjet f = fiche;
    f.nomObjet = nouveauNom;
    auto copie = std::make_unique<Objet>(f);
    copie->poserMesh(meshLu, numeroLecture);
    copie->textureStable = textureStable;
    copie->textureRecente = textureRecente;
    copie->raisonTexture = raisonTexture;
    copie->textureChargee = textureChargee;
    copie->imageTexture = imageTexture;
    copie->imageTextureGL = imageTextureGL;
    copie->materiaux = materiaux;
    return copie;
}

Objet::Objet(const FicheObjet &f)
    : Objet(f.isVisible, f.position, f.orientation, f.possedeCollisionBox, f.diagCollisionBox,
            f.rotation90degCollisionBox, f.nomObjet, f.fichierMesh, f.fichierTexture, f.isTextureUVmap,
            f.repeatTextX, f.repeatTextY)
{
}

Objet::~Objet() = default;

void Objet::avancerEnfoncement()
{
    if (!meshCharge || !textureChargee || !isVisible || !estTouche)
        return;
    enfoncement = regles::enfoncementSuivant(enfoncement);
    // Past this depth the object disappears, and the test above then ends the sinking. The record
    // keeps its own visibility, so poserFiche can bring the object back.
    if (enfoncement > regles::profondeurDisparition)
        isVisible = false;
}

// The reference belongs to the current reading: do not keep it across a call that replaces the
// mesh, which may free it.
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

// Changes the reading alone, under a fresh number; the counts, the loaded flag and the diagnostic
// keep what poserMesh last set.
void Objet::remplacerMeshLu(std::shared_ptr<const MeshLu> lu)
{
    meshLu = std::move(lu);
    numeroLecture = nouveauNumeroLecture();
    noterPlacement();
}

void Objet::poserMesh(std::shared_ptr<const MeshLu> lu, quint64 numeroLu)
{
    meshLu = std::move(lu);
    numeroLecture = numeroLu;
    // With no reading, the empty mesh supplies zero counts and NonOuvert, so the object ends up
    // not loaded, with error number 3.
    const MeshLu &m = meshLu ? *meshLu : meshVide();
    nbFaces = m.nbFaces;
    nbSommets = m.nbSommets;
    nbCoordTexture = m.nbCoordTexture;
    nbNormales = m.nbNormales;
    possedeNormales = m.possedeNormales;
    diagnosticMesh = m.diagnostic;
    meshCharge = meshLu && m.resultat == MeshLu::Ok;
    switch (m.resultat) {
    case MeshLu::Ok: diagnosticMesh.numeroErreur = 0; break;
    case MeshLu::NonOuvert: diagnosticMesh.numeroErreur = 3; break;
    case MeshLu::FormatIncorrect: diagnosticMesh.numeroErreur = 4; break;
    case MeshLu::SansCoordTexture: diagnosticMesh.numeroErreur = 5; break;
    }
    noterPlacement();
}

void Objet::poserTexture(const QImage &image, bool stable, bool recente, const QString &raison,
                         const QImage &imageGL)
{
    // An object shows either a plain texture or a library, so the library goes first.
    materiaux = nullptr;
    textureStable = stable;
    textureRecente = recente;
    raisonTexture = image.isNull() ? raison : QString();
    textureChargee = !image.isNull();
    imageTexture = image;
    // A GL image passed in is used as it is, otherwise one is converted here; a null picture
    // leaves both images null.
    imageTextureGL = !textureChargee ? QImage() : !imageGL.isNull() ? imageGL : imageAuFormatGL(image);
}

void Objet::poserMateriaux(std::shared_ptr<const MateriauxObjet> lus)
{
    // The white pixel becomes image 0, shown by faces without a usable material, and marks the
    // texture as loaded even when the library could not be read. This call has to come first, as
    // it clears 'materiaux'.
    poserTexture(imageDeCouleur({1.0f, 1.0f, 1.0f}), true, false);
    materiaux = std::move(lus);
}

// Image 0 is the object's own texture and image i the library's picture i - 1; an index out of
// range falls back to image 0.
const QImage &Objet::getImageGL(int i) const
{
    if (i > 0 && materiaux && static_cast<std::size_t>(i) <= materiaux->imagesGL.size())
        return materiaux->imagesGL[static_cast<std::size_t>(i - 1)];
    return imageTextureGL;
}

// Turns a mesh material into an index for getImageGL, hence the shift by one. With pictures {2,
// -1} in a library of three, material 0 gives 3, which is imagesGL[2], and material 1 gives 0, the
// white pixel. Material -1, for faces before any "usemtl", gives 0 too.
int Objet::imageDuMateriau(int materiau) const
{
    if (!materiaux || materiau < 0 || static_cast<std::size_t>(materiau) >= materiaux->imageDuMateriau.size())
        return 0;
    const int image = materiaux->imageDuMateriau[static_cast<std::size_t>(materiau)];
    return image >= 0 && static_cast<std::size_t>(image) < materiaux->imagesGL.size() ? image + 1 : 0;
}

const std::vector<PlageMateriau> &Objet::getPlagesMateriaux() const
{
    return (meshLu ? *meshLu : meshVide()).plagesMateriaux;
}

QStringList Objet::fichiersLus() const
{
    QStringList fichiers{fichierMesh, fichierTexture};
    if (materiaux)
        for (const QString &f : materiaux->fichiersImages)
            fichiers << f;
    return fichiers;
}

QString Objet::fichierPeutEtreInacheve() const
{
    if (meshLu) {
        const MeshLu &lu = *meshLu;
        // A file that could not be opened is left out: only content that was read and refused can
        // be a half-written file.
        const bool refuseRecent = lu.resultat != MeshLu::Ok && lu.resultat != MeshLu::NonOuvert &&
                                  lu.etatLu.recent();
        if (!lu.lectureStable || refuseRecent)
            return fichierMesh;
    }
    if (materiaux && !materiaux->fichierInacheve.isEmpty())
        return materiaux->fichierInacheve;
    // Cannot hold for an object with a library, as poserMateriaux sets a stable, loaded texture.
    if (!textureStable || (!textureChargee && textureRecente))
        return fichierTexture;
    return QString();
}

// Exchanges everything that comes from the mesh and texture files, with the settings for applying
// the texture. Name, place, collision box, sinking and record stay with each object. The reading
// numbers travel with their readings.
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
    std::swap(raisonTexture, autre.raisonTexture);
    std::swap(materiaux, autre.materiaux);
    // Both objects draw a number, so a query from before the swap finds no single author: from 10,
    // they draw 11 and 12, the run starts at 12, and 'seul' is null.
    noterPlacement();
    autre.noterPlacement();
}
