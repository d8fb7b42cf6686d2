#ifndef VORLANE_OBJET_H
#define VORLANE_OBJET_H

#include "vecteur.h"

#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>
#include <array>
#include <memory>
#include <vector>

struct MeshLu;

// Corner data of one face, as the drawing sends it: up to four corners.
using CoinsFace = std::array<std::array<float, 3>, 4>;   // positions
using CoordsFace = std::array<std::array<float, 2>, 4>;  // texture coordinates
using NormaleFace = std::array<float, 3>;

// Why a mesh file was refused: the line at fault (1-based; 0 when the fault
// is the file as a whole: it cannot be opened, or it lacks faces, vertices
// or, for a UV map, texture coordinates) and the reason, in French. Empty
// after a successful load. numeroErreur is the number of the ERREUR line
// the loader wrote (3, 4 or 5; 0 after a successful load).
struct DiagnosticMesh
{
    int ligne = 0;
    QString raison;
    int numeroErreur = 0;
};

// One object of the world: a named, placed, textured mesh with an optional
// axis-aligned collision box spanning position .. position + diagCollisionBox.
// The box ignores the orientation, which only turns the drawn mesh. It holds
// the map's record of the object, its game state (hit, sinking) and what its
// files gave; what the views make of it in OpenGL is theirs.
class Objet
{
public:
    Objet(bool isVisible, Vecteur position, Vecteur orientation, bool possedeCollisionBox,
          Vecteur diagCollisionBox, bool rotation90degCollisionBox, QString nomObjet,
          QString fichierMesh, QString fichierTexture, bool isTextureUVmap, int repeatTextX,
          int repeatTextY);
    Objet(const Objet &) = delete;
    Objet &operator=(const Objet &) = delete;
    ~Objet();

    // The object's number, never given to another object of the run: what
    // the views know it by.
    quint64 getNumero() const { return numero; }

    // Placement and state used by the game.
    Vecteur getPosition() const { return position; }
    void setPosition(const Vecteur &p) { position = p; }
    Vecteur getOrientation() const { return orientation; }
    Vecteur getDiagCollisionBox() const { return diagCollisionBox; }
    bool getPossedeCollisionBox() const { return possedeCollisionBox; }
    void setPossedeCollisionBox(bool b) { possedeCollisionBox = b; }
    bool getIsVisible() const { return isVisible; }
    void setIsVisible(bool b) { isVisible = b; }
    bool getEstTouche() const { return estTouche; }
    void setEstTouche(bool b) { estTouche = b; }
    float getEnfoncement() const { return enfoncement; }
    void setEnfoncement(float valeur) { enfoncement = valeur; }
    // A hit object sinks one step each time a view has drawn it (see
    // regles::enfoncementSuivant), and is hidden once deep enough; an object
    // that is not drawn (hidden, or its mesh or picture not loaded) stays.
    void avancerEnfoncement();
    bool getRotation90degCollisionBox() const { return rotation90degCollisionBox; }
    QString getNomObjet() const { return nomObjet; }
    QString getFichierMesh() const { return fichierMesh; }
    QString getFichierTexture() const { return fichierTexture; }

    // Mesh (read by the mesh loader at construction).
    int getNbFaces() const { return nbFaces; }
    int getNbSommets() const { return nbSommets; }
    int getNbCoordTexture() const { return nbCoordTexture; }
    int getNbNormales() const { return nbNormales; }
    bool getPossedeNormales() const { return possedeNormales; }
    bool getMeshCharge() const { return meshCharge; }
    bool getIsTextureUVmap() const { return isTextureUVmap; }
    int getRepeatTextX() const { return repeatTextX; }
    int getRepeatTextY() const { return repeatTextY; }
    const std::vector<int> &getNbSommetsFace() const;
    const std::vector<CoinsFace> &getSommetsFaces() const;
    const std::vector<CoordsFace> &getCoordTextureFaces() const;
    const std::vector<NormaleFace> &getNormalesFaces() const;
    // The reading the faces come from, shared by every object of one map
    // that reads the same file the same way (see LectureCommune); its
    // number is never given to another reading.
    const std::shared_ptr<const MeshLu> &getMeshLu() const { return meshLu; }
    quint64 getNumeroLecture() const { return numeroLecture; }
    const DiagnosticMesh &getDiagnosticMesh() const { return diagnosticMesh; }

    // Texture.
    bool getTextureChargee() const { return textureChargee; }
    const QImage &getImageTexture() const { return imageTexture; }
    const QImage &getImageTextureGL() const { return imageTextureGL; }

    // A file of the object that may have been caught in the middle of a
    // save: it changed while it was read, or it was refused while it had
    // been written too recently for its date to say it was finished (within
    // margeDatesMs of the read). Empty when neither: what was read is what
    // the file holds.
    QString fichierPeutEtreInacheve() const;

    // Reads fichierMesh into the per-face arrays; logs the outcome.
    void chargerMesh();
    // Reads fichierTexture and keeps a GL-ordered copy; logs the outcome.
    void chargerTexture();
    // Trades mesh and picture with another object (files, faces and
    // images); placement and state stay. A player
    // kept over a reload takes the look its files give now this way.
    void echangerApparence(Objet &autre);

protected:
    // Puts other faces in place of the ones read (a reading of their own,
    // with a new number).
    void remplacerMeshLu(std::shared_ptr<const MeshLu> lu);

    quint64 numero = 0;
    QString nomObjet;
    Vecteur position;
    Vecteur orientation;
    bool possedeCollisionBox = false;
    Vecteur diagCollisionBox;
    bool rotation90degCollisionBox = false;
    bool isVisible = false;
    bool estTouche = false;
    float enfoncement = 0.0f;
    QString fichierMesh;
    std::shared_ptr<const MeshLu> meshLu;
    quint64 numeroLecture = 0;
    int nbFaces = 0;
    int nbSommets = 0;
    int nbCoordTexture = 0;
    int nbNormales = 0;
    bool possedeNormales = false;
    bool isTextureUVmap = false;
    int repeatTextX = 1;
    int repeatTextY = 1;
    bool meshCharge = false;
    DiagnosticMesh diagnosticMesh;
    QString fichierTexture;
    QImage imageTexture;
    QImage imageTextureGL;
    bool textureChargee = false;
    bool textureStable = true;     // the picture did not change while it was read
    bool textureRecente = false;   // its date was within margeDatesMs of the read
};

// While one lives (on the thread that made it), objects that read the same
// mesh file (the same absolute path) the same way (with or without texture
// coordinates) share one reading of it: a world whose objects use one large
// mesh reads it once and holds its faces once. A map read makes one. A file
// that an earlier map read of the thread read, whose reading objects still
// hold, and that has not changed since (same size, same dates of content
// and entry, to the millisecond, and a reading made when those dates were
// already old enough to be trusted: see EtatFichier) is not read again: a reload after a change
// of one file reads that file only. Each object still logs its own loading
// line.
class LectureCommune
{
public:
    LectureCommune();
    ~LectureCommune();
    LectureCommune(const LectureCommune &) = delete;
    LectureCommune &operator=(const LectureCommune &) = delete;

    // The reading of 'fichier' made during this one's life, or a new one.
    static std::shared_ptr<const MeshLu> lire(const QString &fichier, bool isTextureUVmap, quint64 *numero);

private:
    struct Lecture
    {
        std::shared_ptr<const MeshLu> lu;
        quint64 numero = 0;
    };
    QHash<QString, Lecture> lectures;
    LectureCommune *precedente = nullptr;
};

#endif
