#ifndef VORLANE_DESSINOBJET_H
#define VORLANE_DESSINOBJET_H

// What the views make in OpenGL of the world's objects, and how they draw
// one. The objects know nothing of it: a view keeps the texture names of its
// context, and a CacheGL, one per share group of contexts, keeps the arrays
// of the objects' triangles and the vertex buffers made from them.

#include <QHash>
#include <QtGlobal>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

class Objet;
class QImage;
class QOpenGLContextGroup;
class QOpenGLFunctions;
struct SommetsDessin;
struct ObjetDessine;
struct ListeDessin;

// The buffers made from an array of triangles in a share group: the
// vertices' and the indices' names (0 when there is nothing to draw) and the
// number of indices (-1 when the buffers could not be made and the array is
// drawn from memory).
struct TamponFaces
{
    unsigned int nom = 0;
    unsigned int nomIndices = 0;
    int nbSommets = 0;
};

// The arrays and buffers of the objects drawn in one share group of GL
// contexts (both views of a window share one). Objects drawn from the same
// reading of a mesh file, the same way (the repeats matter only without
// texture coordinates), share one array and one buffer for each version of
// the mesh (0: the mesh itself, k: its simplified version k); an object
// holds a version's from its first draw of it.
class CacheGL
{
public:
    CacheGL() = default;
    CacheGL(const CacheGL &) = delete;
    CacheGL &operator=(const CacheGL &) = delete;

    // The cache of the current context's share group, made at the first ask
    // and kept while a view holds it.
    static std::shared_ptr<CacheGL> duGroupeCourant();

    // The array of the triangles of the object's version 'niveau', made (or
    // taken from an object of the same reading) at the first ask; null when
    // it cannot be made.
    const SommetsDessin *sommets(const Objet &o, int niveau = 0);
    // The array of that version the object holds, null before its first
    // draw of it.
    const SommetsDessin *sommetsDe(const Objet &o, int niveau = 0) const;
    // The buffer the object draws that version from: the one it holds, or
    // the one objects of the same reading made, or (given the array) a new
    // one made with f; null when there is none.
    const TamponFaces *tampon(const Objet &o, int niveau, QOpenGLFunctions *f, const SommetsDessin *sommets);
    // The vertex buffer's name of that version the object holds (0 when it
    // holds none).
    unsigned int nomTampon(const Objet &o, int niveau = 0) const;

    // A world put in place of another: the objects given take hold of the
    // arrays and buffers that objects of the same readings held; the holds
    // of every other object go, and a buffer no object holds any more is
    // deleted with f (a context of the group current; null: only forgotten,
    // the group's contexts being gone).
    void garder(const std::vector<const Objet *> &objets, QOpenGLFunctions *f);

private:
    // (reading, repeat X, repeat Y, grouped by material, version)
    using Cle = std::tuple<quint64, int, int, bool, int>;
    static Cle cle(const Objet &o, int niveau);
    // What an object holds of one version.
    struct Version
    {
        std::shared_ptr<const SommetsDessin> sommets;
        bool tampon = false;
    };
    struct Tenue
    {
        Cle cle;  // its mesh itself's
        std::vector<Version> versions;
    };
    struct TamponPartage
    {
        TamponFaces tampon;
        int utilisateurs = 0;
    };
    // The hold of the object, emptied if it was made for other faces than
    // the object's now; and its hold of one version.
    Tenue &tenue(const Objet &o);
    Version &version(const Objet &o, int niveau);
    const Version *versionDe(const Objet &o, int niveau) const;
    void lacherTampon(const Cle &cle, QOpenGLFunctions *f);
    void lacher(Tenue &t, QOpenGLFunctions *f);

    QHash<quint64, Tenue> tenues;
    std::map<Cle, TamponPartage> tampons;
};

// How objects are drawn, for every view: with the direct drawing set (for
// comparisons) the faces are sent vertex by vertex each time; with the
// buffers forced (for tests and benchmarks) they are drawn from a vertex
// buffer on every renderer. By default an array of vertices made at the
// object's first draw, from memory on a software renderer and otherwise
// from a vertex buffer of the share group.
namespace reglagesDessin {
void setDirect(bool valeur);
bool direct();
void setTamponsForces(bool valeur);
bool tamponsForces();
// What the views' lists leave out (see ChoixDessin): for comparisons, every
// object and the meshes themselves.
void setElagage(bool valeur);
bool elagage();
void setNiveaux(bool valeur);
bool niveaux();
} // namespace reglagesDessin

// Uploads a picture in GL byte order (see imageAuFormatGL) into the current
// GL context; returns the texture's name (a texture without a picture for
// a null one).
unsigned int creerTextureImage(const QImage &image, bool mipmap);
// Uploads the object's picture into the current GL context; returns the
// texture's name (0 when the object has no picture: nothing is made).
unsigned int creerTextureObjet(const Objet &o, bool mipmap);
// Uploads all the object's pictures (its picture, then its materials', see
// Objet::getImageGL); empty when it has no picture.
std::vector<unsigned int> creerTexturesObjet(const Objet &o, bool mipmap);

// Draws the object into the current GL context (camera transform loaded)
// with its textures (as creerTexturesObjet made them: the faces of each
// material bound to their picture's, the others to the first), at the depth
// 'enfoncement' when it is hit and shown when 'visible'. Logs the object
// that cannot be drawn.
void dessinerObjet(const Objet &o, float enfoncement, bool visible, const unsigned int *textures, int nbTextures,
                   CacheGL &cache);
// The same for an object of a frame's list: drawn at the list's placement,
// the version of its mesh the list chose, or reported when broken. Given
// the list (drawn 'leve' above its place, see versClip), a heavy mesh's
// pieces the list's camera cannot see are left out.
void dessinerObjet(const ObjetDessine &dessin, const unsigned int *textures, int nbTextures, CacheGL &cache,
                   const ListeDessin *liste = nullptr, double leve = 0.0);
// The same with one texture for every face.
inline void dessinerObjet(const Objet &o, float enfoncement, bool visible, unsigned int texture, CacheGL &cache)
{
    dessinerObjet(o, enfoncement, visible, &texture, 1, cache);
}

// Sends every face, vertex by vertex, in the object's own frame, each bound
// to its material's texture.
void envoyerFaces(const Objet &o, const unsigned int *textures, int nbTextures);

#endif
