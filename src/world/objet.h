#ifndef VORLANE_OBJET_H
#define VORLANE_OBJET_H

#include "fiche.h"
#include "materiaux.h"
#include "meshlu.h"
#include "vecteur.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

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
    // An object as a record has it (its files not read yet).
    explicit Objet(const FicheObjet &fiche);
    Objet(const Objet &) = delete;
    Objet &operator=(const Objet &) = delete;
    ~Objet();

    // The object's number, never given to another object of the run: what
    // the views know it by.
    quint64 getNumero() const { return numero; }

    // The map's record of the object (see FicheObjet).
    const FicheObjet &getFiche() const { return fiche; }
    // Takes another record and puts the object as that record has it: its
    // name, place, turn, box, visibility, texture mode and repeats, neither
    // hit nor sinking. The file names change with it; reading them again
    // is the caller's (Lectures::charger).
    void poserFiche(const FicheObjet &nouvelle);
    // The object as its record has it (what a shot changed is undone).
    void remettreSelonFiche() { poserFiche(fiche); }
    // Which object of the map's text the object was built from: the place
    // of its "!FinObjet" among the blocks that built one, from 0; -1 for an
    // object the map's text does not have (added or copied in the
    // program). An object built again from its record (other files) takes
    // the origin of the one it replaces.
    // The origin holds for the map's text numbered 'texte' (Monde::numeroTexte)
    // only: in a world read from another text, the object has none.
    int getOrigineCarte() const { return origineCarte; }
    quint64 getTexteOrigine() const { return texteOrigine; }
    void setOrigineCarte(int origine, quint64 texte = 0)
    {
        origineCarte = origine;
        texteOrigine = texte;
    }
    // A new object with this one's record under another name, sharing its
    // mesh's reading and its picture; never hit, with a number of its own.
    std::unique_ptr<Objet> copier(const QString &nouveauNom) const;

    // Placement and state used by the game.
    Vecteur getPosition() const { return position; }
    void setPosition(const Vecteur &p)
    {
        position = p;
        noterPlacement();
    }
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

    // Mesh (given by the loader, see Lectures).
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
    // that reads the same file the same way (see Lectures); its number is
    // never given to another reading.
    const std::shared_ptr<const MeshLu> &getMeshLu() const { return meshLu; }
    quint64 getNumeroLecture() const { return numeroLecture; }
    const DiagnosticMesh &getDiagnosticMesh() const { return diagnosticMesh; }

    // Texture. An object whose texture is a material library (see
    // materiaux.h) has for its picture a white one of one pixel, which the
    // faces of no material take.
    bool getTextureChargee() const { return textureChargee; }
    // Its mesh and its picture loaded: the views can draw it (they report
    // it at every frame otherwise), and picking can meet it.
    bool estDessinable() const { return meshCharge && textureChargee; }
    const QImage &getImageTexture() const { return imageTexture; }
    const QImage &getImageTextureGL() const { return imageTextureGL; }
    // Why the picture was refused, beyond "not a picture that can be read"
    // (see poserTexture); empty when loaded.
    const QString &getRaisonTexture() const { return raisonTexture; }

    // Materials: what a library gave (null when the texture is a picture).
    const std::shared_ptr<const MateriauxObjet> &getMateriaux() const { return materiaux; }
    bool getParMateriaux() const { return materiaux != nullptr; }
    // The pictures the views upload for the object: 0 is its picture, then
    // one for each material of its library.
    int getNbImagesGL() const { return 1 + (materiaux ? static_cast<int>(materiaux->imagesGL.size()) : 0); }
    const QImage &getImageGL(int i) const;
    // The picture (as getImageGL numbers them) that the faces of the mesh's
    // material 'materiau' (MeshLu::materiaux; -1: none) take.
    int imageDuMateriau(int materiau) const;
    // The runs of faces of each material (empty: the faces name none).
    const std::vector<PlageMateriau> &getPlagesMateriaux() const;
    // Every file the object was read from: its mesh, its texture, and its
    // library's pictures.
    QStringList fichiersLus() const;

    // A file of the object that may have been caught in the middle of a
    // save: it changed while it was read, or it was refused while it had
    // been written too recently for its date to say it was finished (within
    // margeDatesMs of the read). Empty when neither: what was read is what
    // the file holds.
    QString fichierPeutEtreInacheve() const;

    // What the loader read of fichierMesh (null: nothing) and the reading's
    // number; the error's number goes into the diagnostic.
    void poserMesh(std::shared_ptr<const MeshLu> lu, quint64 numero);
    // What the loader read of fichierTexture: the picture (null when it
    // could not be read), whether it did not change while it was read,
    // whether its date was within margeDatesMs of the read, and why it was
    // refused when that is more than "not a picture that can be read" (a
    // file or a picture too large).
    // imageGL, when given, is the picture already in GL byte order (see
    // imageAuFormatGL), shared by the objects of a map that name the same
    // file; otherwise it is made from 'image'.
    void poserTexture(const QImage &image, bool stable, bool recente, const QString &raison = QString(),
                      const QImage &imageGL = QImage());
    // What the loader made of fichierTexture when it names a material library.
    void poserMateriaux(std::shared_ptr<const MateriauxObjet> lus);
    // Where the object stands and what it is shaped like (its position,
    // box, turn and faces) changed last: a number drawn from one count that
    // every object shares, taken at construction and again at every such
    // change. What the spatial index (grille.h) keeps up with; the flags it
    // tests at each scan (box, visibility, hit, sinking) do not take one.
    quint64 getVersionPlacement() const { return versionPlacement; }
    // The last number drawn, by any object: unchanged, no object anywhere
    // has moved or changed shape. 'seul' is the object (by its address)
    // that drew every number after 'depuis', when one did (the projectile
    // in flight, an object dragged); null when several did or none.
    static quint64 dernierePlacement(quint64 depuis, const Objet *&seul);
    static quint64 dernierePlacement()
    {
        const Objet *seul = nullptr;
        return dernierePlacement(0, seul);
    }

    // Trades mesh and picture with another object (files, faces and
    // images); placement and state stay. A player
    // kept over a reload takes the look its files give now this way.
    void echangerApparence(Objet &autre);

protected:
    void noterPlacement();

    // Puts other faces in place of the ones read (a reading of their own,
    // with a new number).
    void remplacerMeshLu(std::shared_ptr<const MeshLu> lu);

public:
    // A number for a reading, never given twice.
    static quint64 nouveauNumeroLecture();

protected:

    quint64 numero = 0;
    quint64 versionPlacement = 0;
    FicheObjet fiche;
    int origineCarte = -1;
    quint64 texteOrigine = 0;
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
    QString raisonTexture;         // why the picture was refused (see poserTexture)
    std::shared_ptr<const MateriauxObjet> materiaux;
};

#endif
