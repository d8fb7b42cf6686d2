#ifndef VORLANE_OBJET_H
#define VORLANE_OBJET_H

#include "vecteur.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <array>
#include <vector>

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
// The box ignores the orientation, which only turns the drawn mesh.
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
    const std::vector<int> &getNbSommetsFace() const { return nbSommetsFace; }
    const std::vector<CoinsFace> &getSommetsFaces() const { return sommetsFaces; }
    const std::vector<CoordsFace> &getCoordTextureFaces() const { return coordTextureFaces; }
    const std::vector<NormaleFace> &getNormalesFaces() const { return normalesFaces; }
    const DiagnosticMesh &getDiagnosticMesh() const { return diagnosticMesh; }

    // Texture.
    bool getTextureChargee() const { return textureChargee; }
    const QImage &getImageTexture() const { return imageTexture; }
    const QImage &getImageTextureGL() const { return imageTextureGL; }
    unsigned int getIdTexture() const { return idTexture; }

    // Reads fichierMesh into the per-face arrays; logs the outcome.
    void chargerMesh();
    // Reads fichierTexture and keeps a GL-ordered copy; logs the outcome.
    void chargerTexture();
    // Uploads the kept image into the current GL context; returns the name
    // (0 when no image was loaded, in which case nothing is created).
    unsigned int creerTextureGL(bool mipmap);
    // The texture name made for the current GL context (idTexture when this
    // context made none).
    unsigned int textureDuContexte() const;
    // The display list of the faces made for the current GL context (0 when
    // this context has drawn none).
    unsigned int listeDuContexte() const;
    // Deletes the texture name and the display list made for the current GL
    // context, so that the context keeps nothing of the object once it goes.
    void libererGL();
    // Draws the object into the current GL context (camera transform loaded).
    void afficher();

    // Trades mesh and picture with another object (files, faces, images and
    // what the GL contexts made of them); placement and state stay. A player
    // kept over a reload takes the look its files give now this way.
    void echangerApparence(Objet &autre);

    // Draws every face, vertex by vertex, in the object's own frame: the
    // body of afficher between the bind and the end.
    void envoyerFaces() const;

    // afficher sends the faces through a display list of the current
    // context, compiled at the object's first draw there; with the direct
    // drawing set (for comparisons), it sends them vertex by vertex each time.
    static void setDessinDirect(bool valeur);
    static bool getDessinDirect();

protected:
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
    std::vector<CoinsFace> sommetsFaces;
    std::vector<CoordsFace> coordTextureFaces;
    std::vector<int> nbSommetsFace;
    std::vector<NormaleFace> normalesFaces;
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
    unsigned int idTexture = 0;
    bool textureChargee = false;
    // One texture name per GL context that uploaded the image, so that each
    // view binds a name of its own context, shared or not.
    QHash<const void *, unsigned int> texturesParContexte;
    // The display list of the faces in each GL context that drew the object,
    // keyed by a number given to the context for its whole life.
    QHash<quint64, unsigned int> listesParContexte;
};

#endif
