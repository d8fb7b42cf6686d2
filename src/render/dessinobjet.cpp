// Object drawing: the upload of an object's picture into a GL context, the
// arrays and buffers of its faces, and the drawing of its mesh.
#include "dessinobjet.h"

#include "objet.h"
#include "elagage.h"
#include "listedessin.h"
#include "sommets.h"

#include "journal.h"
#include "regles.h"
#include "tempschargement.h"

#include <QByteArray>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSet>
#include <QVariant>
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <map>
#include <system_error>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include <GL/gl.h>
#include <GL/glu.h>

static_assert(sizeof(GLuint) == sizeof(unsigned int) && sizeof(GLfloat) == sizeof(float),
              "les tableaux se donnent tels quels à OpenGL");

namespace {

// The buffer functions of the current context, or null when it has none.
QOpenGLFunctions *fonctionsTampons()
{
    QOpenGLContext *contexte = QOpenGLContext::currentContext();
    if (!contexte)
        return nullptr;
    QOpenGLFunctions *f = contexte->functions();
    return f->hasOpenGLFeature(QOpenGLFunctions::Buffers) ? f : nullptr;
}

bool dessinDirect = false;
bool tamponsForcesDessin = false;
bool elagageDessin = true;
bool niveauxDessin = true;

// Whether the current context renders in software (Mesa's llvmpipe,
// softpipe, swrast; Microsoft's GDI renderer): a vertex buffer is then one
// more copy of the array in the same memory, and drawing the array itself
// costs the same. Asked once per context.
bool contexteLogiciel()
{
    QOpenGLContext *contexte = QOpenGLContext::currentContext();
    if (!contexte)
        return false;
    static const char *const propriete = "vorlaneRenduLogiciel";
    const QVariant connu = contexte->property(propriete);
    if (connu.isValid())
        return connu.toBool();
    const char *rendu = reinterpret_cast<const char *>(glGetString(GL_RENDERER));
    const QByteArray nom = rendu ? QByteArray(rendu) : QByteArray();
    bool logiciel = false;
    for (const char *motif : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "GDI Generic"})
        logiciel = logiciel || nom.contains(motif);
    contexte->setProperty(propriete, logiciel);
    return logiciel;
}

// Whether the current context draws the arrays from vertex buffers.
bool dessinParTampons()
{
    return tamponsForcesDessin || !contexteLogiciel();
}

} // namespace

namespace {

// The texture the faces of the mesh's material 'materiau' are bound to.
GLuint textureDuMateriau(const Objet &o, int materiau, const unsigned int *textures, int nbTextures)
{
    if (nbTextures <= 0)
        return 0;
    const int i = o.imageDuMateriau(materiau);
    return i < nbTextures ? textures[i] : textures[0];
}

// Multiplies the current matrix by the object's placement, step by step.
void appliquerPlacement(const PlacementDessin &placement)
{
    if (placement.enfonce)
        glTranslated(0.0, 0.0, -placement.enfoncement);
    const Vecteur &position = placement.position;
    glTranslated(position.x, position.y, position.z);
    for (int t = 0; t < placement.nbTours; ++t) {
        const TourPlacement &tour = placement.tours[t];
        glRotated(tour.degres, tour.axe == 0 ? 1.0 : 0.0, tour.axe == 1 ? 1.0 : 0.0, tour.axe == 2 ? 1.0 : 0.0);
    }
}

} // namespace

namespace {

// The arrays made so far, while objects hold them: objects drawn from the
// same reading of a file, the same way (the repeats matter only without
// texture coordinates), share one. Key: (reading, repeat X, repeat Y,
// grouped by material, version).
using CleSommets = std::tuple<quint64, int, int, bool, int>;
std::map<CleSommets, std::weak_ptr<const SommetsDessin>> &sommetsPartages()
{
    static std::map<CleSommets, std::weak_ptr<const SommetsDessin>> sommets;
    return sommets;
}

// Makes the vertex and index buffers of the arrays in the current context's
// share group. False (and nothing left behind) when they cannot be made; the
// arrays are then drawn from memory.
bool creerTampon(QOpenGLFunctions *f, const SommetsDessin &sommets, TamponFaces &tampon)
{
    tampon = TamponFaces();
    tampon.nbSommets = sommets.nbIndices;
    if (sommets.nbIndices == 0)
        return true;  // nothing to draw, nothing to make
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint noms[2] = {0, 0};
    f->glGenBuffers(2, noms);
    if (noms[0] == 0 || noms[1] == 0) {
        f->glDeleteBuffers(2, noms);
        return false;
    }
    f->glBindBuffer(GL_ARRAY_BUFFER, noms[0]);
    f->glBufferData(GL_ARRAY_BUFFER, static_cast<qopengl_GLsizeiptr>(sommets.nbSommets * sizeof(SommetGL)),
                    sommets.sommets.get(), GL_STATIC_DRAW);
    f->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, noms[1]);
    f->glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<qopengl_GLsizeiptr>(sommets.nbIndices * sizeof(GLuint)),
                    sommets.indices.get(), GL_STATIC_DRAW);
    const bool ok = glGetError() == GL_NO_ERROR;
    f->glBindBuffer(GL_ARRAY_BUFFER, 0);
    f->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    if (!ok) {
        f->glDeleteBuffers(2, noms);
        return false;
    }
    tampon.nom = noms[0];
    tampon.nomIndices = noms[1];
    return true;
}

// Draws the arrays' triangles, from their buffers when 'tampon' has them (f
// then gives the buffer calls), otherwise from memory, each group of a
// material bound to its texture (one bind a group), a heavy mesh piece by
// piece, those versClip (when given) shows out of view left out; and
// leaves the current normal and texture coordinates where drawing the faces
// one by one leaves them.
void dessinerSommets(const Objet &o, const SommetsDessin &sommets, QOpenGLFunctions *f, const TamponFaces *tampon,
                     const unsigned int *textures, int nbTextures, const Matrice4 *versClip)
{
    if (sommets.nbIndices == 0)
        return;
    const bool avecTampons = tampon && tampon->nom != 0;
    if (avecTampons) {
        f->glBindBuffer(GL_ARRAY_BUFFER, tampon->nom);
        f->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, tampon->nomIndices);
    }
    // Where a field of the first vertex is: an offset into the bound buffer,
    // or an address in memory.
    const auto champ = [&](std::size_t decalage) -> const void * {
        if (avecTampons)
            return reinterpret_cast<const void *>(decalage);
        return reinterpret_cast<const char *>(sommets.sommets.get()) + decalage;
    };
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, sizeof(SommetGL), champ(offsetof(SommetGL, s)));
    glNormalPointer(GL_FLOAT, sizeof(SommetGL), champ(offsetof(SommetGL, nx)));
    glVertexPointer(3, GL_FLOAT, sizeof(SommetGL), champ(offsetof(SommetGL, x)));
    const auto indices = [&](int premier) -> const void * {
        if (avecTampons)
            return reinterpret_cast<const void *>(static_cast<std::size_t>(premier) * sizeof(GLuint));
        return sommets.indices.get() + premier;
    };
    if (!sommets.amas.empty()) {
        const bool parGroupes = !sommets.groupes.empty();
        int lie = -2;  // the material whose texture is bound
        for (const SommetsDessin::Amas &a : sommets.amas) {
            if (versClip && horsVue(*versClip, a.boite))
                continue;
            if (parGroupes && a.materiau != lie) {
                glBindTexture(GL_TEXTURE_2D, textureDuMateriau(o, a.materiau, textures, nbTextures));
                lie = a.materiau;
            }
            glDrawElements(GL_TRIANGLES, a.nb, GL_UNSIGNED_INT, indices(a.premier));
        }
    } else if (sommets.groupes.empty()) {
        glDrawElements(GL_TRIANGLES, sommets.nbIndices, GL_UNSIGNED_INT, indices(0));
    } else {
        for (const SommetsDessin::Groupe &g : sommets.groupes) {
            glBindTexture(GL_TEXTURE_2D, textureDuMateriau(o, g.materiau, textures, nbTextures));
            glDrawElements(GL_TRIANGLES, g.nb, GL_UNSIGNED_INT, indices(g.premier));
        }
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    if (avecTampons) {
        f->glBindBuffer(GL_ARRAY_BUFFER, 0);
        f->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    const SommetGL &dernier = sommets.dernier;
    glNormal3f(dernier.nx, dernier.ny, dernier.nz);
    glTexCoord2f(dernier.s, dernier.t);
}

} // namespace

GLuint creerTextureImage(const QImage &image, bool mipmap)
{
    GLuint nom = 0;
    glGenTextures(1, &nom);
    glBindTexture(GL_TEXTURE_2D, nom);
    if (!image.isNull()) {
        if (mipmap) {
            // Three components: the picture's alpha is dropped.
            gluBuild2DMipmaps(GL_TEXTURE_2D, 3, image.width(), image.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                              image.constBits());
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, 4, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         image.constBits());
        }
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmap ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return nom;
}

unsigned int creerTextureObjet(const Objet &o, bool mipmap)
{
    if (!o.getTextureChargee())
        return 0;
    ChronoChargement chrono(tempsChargement().envoiImages);
    return creerTextureImage(o.getImageTextureGL(), mipmap);
}

std::vector<unsigned int> creerTexturesObjet(const Objet &o, bool mipmap)
{
    std::vector<unsigned int> noms;
    if (!o.getTextureChargee())
        return noms;
    ChronoChargement chrono(tempsChargement().envoiImages);
    for (int i = 0; i < o.getNbImagesGL(); ++i)
        noms.push_back(creerTextureImage(o.getImageGL(i), mipmap));
    return noms;
}

std::shared_ptr<CacheGL> CacheGL::duGroupeCourant()
{
    QOpenGLContext *contexte = QOpenGLContext::currentContext();
    QOpenGLContextGroup *groupe = contexte ? contexte->shareGroup() : nullptr;
    // A group outlives its caches' holders (the views of its contexts): once
    // they are all gone, a group made later at the same address gets a new one.
    static QHash<const QOpenGLContextGroup *, std::weak_ptr<CacheGL>> caches;
    for (auto it = caches.begin(); it != caches.end();)
        it = it->expired() ? caches.erase(it) : std::next(it);
    std::shared_ptr<CacheGL> cache = caches.value(groupe).lock();
    if (!cache) {
        cache = std::make_shared<CacheGL>();
        if (groupe)
            caches.insert(groupe, cache);
    }
    return cache;
}

CacheGL::Cle CacheGL::cle(const Objet &o, int niveau)
{
    const bool uv = o.getIsTextureUVmap();
    return Cle(o.getNumeroLecture(), uv ? 0 : o.getRepeatTextX(), uv ? 0 : o.getRepeatTextY(), parMateriaux(o), niveau);
}

CacheGL::Tenue &CacheGL::tenue(const Objet &o)
{
    Tenue &t = tenues[o.getNumero()];
    const Cle c = cle(o, 0);
    if (t.cle != c) {
        // The object now shows other faces (a kept player takes the look of
        // its files read again): what it held for the old ones goes.
        lacher(t, fonctionsTampons());
        t = Tenue();
        t.cle = c;
    }
    return t;
}

CacheGL::Version &CacheGL::version(const Objet &o, int niveau)
{
    Tenue &t = tenue(o);
    const std::size_t k = static_cast<std::size_t>(std::max(niveau, 0));
    if (t.versions.size() <= k)
        t.versions.resize(k + 1);
    return t.versions[k];
}

const CacheGL::Version *CacheGL::versionDe(const Objet &o, int niveau) const
{
    const auto t = tenues.constFind(o.getNumero());
    if (t == tenues.constEnd() || t->cle != cle(o, 0) || niveau < 0 ||
        static_cast<std::size_t>(niveau) >= t->versions.size())
        return nullptr;
    return &t->versions[static_cast<std::size_t>(niveau)];
}

void CacheGL::lacher(Tenue &t, QOpenGLFunctions *f)
{
    for (std::size_t k = 0; k < t.versions.size(); ++k)
        if (t.versions[k].tampon) {
            Cle c = t.cle;
            std::get<4>(c) = static_cast<int>(k);
            lacherTampon(c, f);
        }
    t.versions.clear();
}

const SommetsDessin *CacheGL::sommets(const Objet &o, int niveau)
{
    Version &v = version(o, niveau);
    if (!v.sommets) {
        auto &partages = sommetsPartages();
        const Cle c = cle(o, niveau);
        v.sommets = partages[c].lock();
        if (!v.sommets) {
            ChronoChargement chrono(tempsChargement().preparationDessin);
            v.sommets = creerSommets(o, niveau);
            if (!v.sommets)
                return nullptr;
            partages[c] = v.sommets;
        }
        // Arrays no object holds any more are forgotten.
        for (auto it = partages.begin(); it != partages.end();)
            it = it->second.expired() ? partages.erase(it) : std::next(it);
    }
    return v.sommets.get();
}

const SommetsDessin *CacheGL::sommetsDe(const Objet &o, int niveau) const
{
    const Version *v = versionDe(o, niveau);
    return v ? v->sommets.get() : nullptr;
}

const TamponFaces *CacheGL::tampon(const Objet &o, int niveau, QOpenGLFunctions *f, const SommetsDessin *sommets)
{
    Version &v = version(o, niveau);
    const Cle c = cle(o, niveau);
    auto partage = tampons.find(c);
    if (partage != tampons.end() && v.tampon)
        return &partage->second.tampon;
    if (partage == tampons.end()) {
        if (!sommets)
            return nullptr;
        partage = tampons.emplace(c, TamponPartage()).first;
        ChronoChargement chrono(tempsChargement().preparationDessin);
        if (!creerTampon(f, *sommets, partage->second.tampon))
            partage->second.tampon.nbSommets = -1;  // drawn from memory, not tried again
    }
    ++partage->second.utilisateurs;
    v.tampon = true;
    return &partage->second.tampon;
}

unsigned int CacheGL::nomTampon(const Objet &o, int niveau) const
{
    const Version *v = versionDe(o, niveau);
    if (!v || !v->tampon)
        return 0;
    const auto partage = tampons.find(cle(o, niveau));
    return partage != tampons.end() ? partage->second.tampon.nom : 0;
}

void CacheGL::lacherTampon(const Cle &c, QOpenGLFunctions *f)
{
    const auto partage = tampons.find(c);
    if (partage == tampons.end() || --partage->second.utilisateurs > 0)
        return;
    // The last object lets it go: the buffer goes with it.
    const GLuint noms[2] = {partage->second.tampon.nom, partage->second.tampon.nomIndices};
    tampons.erase(partage);
    if (noms[0] != 0 && f)
        f->glDeleteBuffers(2, noms);
}

void CacheGL::garder(const std::vector<const Objet *> &objets, QOpenGLFunctions *f)
{
    // 1. The new objects take hold of the buffers of their readings (files
    //    that did not change draw the buffers they had), and of their
    //    arrays, version by version.
    QSet<quint64> gardes;
    for (const Objet *o : objets) {
        if (!o)
            continue;
        gardes.insert(o->getNumero());
        tenue(*o);
        const std::shared_ptr<const MeshLu> &lu = o->getMeshLu();
        const int nbVersions = 1 + (lu ? static_cast<int>(lu->niveaux.size()) : 0);
        for (int k = 0; k < nbVersions; ++k) {
            const Cle c = cle(*o, k);
            const auto partage = tampons.find(c);
            const auto partages = sommetsPartages().find(c);
            const bool aPrendre = partage != tampons.end() || partages != sommetsPartages().end();
            if (!aPrendre)
                continue;
            Version &v = version(*o, k);
            if (!v.tampon && partage != tampons.end()) {
                ++partage->second.utilisateurs;
                v.tampon = true;
            }
            if (!v.sommets && partages != sommetsPartages().end())
                v.sommets = partages->second.lock();
        }
    }
    // 2. Every other object lets go; a buffer no one holds is deleted.
    for (auto it = tenues.begin(); it != tenues.end();) {
        if (gardes.contains(it.key())) {
            ++it;
            continue;
        }
        lacher(*it, f);
        it = tenues.erase(it);
    }
}

namespace {

void signalerCasse(const Objet &o)
{
    journal() << "Erreur du mesh ou de texture, l'objet " << o.getNomObjet() << " ne sera pas affichee";
}

// Where a heavy mesh's pieces are tested: the list the object is drawn
// from, and its lift.
struct ElagageAmas
{
    const ListeDessin &liste;
    const ObjetDessine &dessin;
    double leve;
};

// Draws the object, which can be drawn, at its placement: the version
// 'niveau' of its mesh, a heavy one's pieces tested as 'elagage' says (null:
// all drawn).
void dessinerPlace(const Objet &o, const PlacementDessin &placement, int niveau, const unsigned int *textures,
                   int nbTextures, CacheGL &cache, const ElagageAmas *elagage)
{
    glPushMatrix();
    const bool touche = placement.enfonce;
    if (touche) {
        glEnable(GL_BLEND);
        glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    }
    appliquerPlacement(placement);

    glBindTexture(GL_TEXTURE_2D, nbTextures > 0 ? textures[0] : 0);
    // The faces never change once loaded: at the object's first draw they
    // become an array of vertices (shared by the objects drawn from the same
    // reading), drawn from memory on a software renderer, and otherwise from
    // a vertex buffer made from it in the context's share group.
    // A version that cannot be made gives way to the mesh itself.
    const SommetsDessin *sommets = nullptr;
    if (!dessinDirect && niveau != 0)
        sommets = cache.sommets(o, niveau);
    if (!sommets)
        niveau = 0;
    if (!dessinDirect && !sommets)
        sommets = cache.sommets(o, 0);
    if (!sommets) {
        envoyerFaces(o, textures, nbTextures);
    } else {
        QOpenGLFunctions *f = dessinParTampons() ? fonctionsTampons() : nullptr;
        const TamponFaces *tampon = f ? cache.tampon(o, niveau, f, sommets) : nullptr;
        Matrice4 matrice;
        const bool tester = elagage && !sommets->amas.empty() && elagage->liste.vueValide;
        if (tester)
            matrice = versClip(elagage->liste, elagage->dessin, elagage->leve);
        dessinerSommets(o, *sommets, f, tampon && tampon->nbSommets >= 0 ? tampon : nullptr, textures, nbTextures,
                        tester ? &matrice : nullptr);
    }
    glPopMatrix();

    if (touche) {
        glDisable(GL_BLEND);
        glColor3ub(255, 255, 255);
    }
}

} // namespace

void dessinerObjet(const Objet &o, float enfoncement, bool visible, const unsigned int *textures, int nbTextures,
                   CacheGL &cache)
{
    if (!o.estDessinable()) {
        signalerCasse(o);
        return;
    }
    if (visible)
        dessinerPlace(o, placementObjet(o, enfoncement), 0, textures, nbTextures, cache, nullptr);
}

void dessinerObjet(const ObjetDessine &dessin, const unsigned int *textures, int nbTextures, CacheGL &cache,
                   const ListeDessin *liste, double leve)
{
    if (dessin.casse) {
        signalerCasse(*dessin.objet);
        return;
    }
    if (!liste) {
        dessinerPlace(*dessin.objet, dessin.placement, dessin.niveau, textures, nbTextures, cache, nullptr);
        return;
    }
    const ElagageAmas elagage{*liste, dessin, leve};
    dessinerPlace(*dessin.objet, dessin.placement, dessin.niveau, textures, nbTextures, cache, &elagage);
}

namespace reglagesDessin {

void setTamponsForces(bool valeur)
{
    tamponsForcesDessin = valeur;
}

bool tamponsForces()
{
    return tamponsForcesDessin;
}

void setElagage(bool valeur)
{
    elagageDessin = valeur;
}

bool elagage()
{
    return elagageDessin;
}

void setNiveaux(bool valeur)
{
    niveauxDessin = valeur;
}

bool niveaux()
{
    return niveauxDessin;
}

void setDirect(bool valeur)
{
    dessinDirect = valeur;
}

bool direct()
{
    return dessinDirect;
}

} // namespace reglagesDessin

void envoyerFaces(const Objet &o, const unsigned int *textures, int nbTextures)
{
    const auto envoyer = [&](std::size_t debut, std::size_t fin) {
        glBegin(GL_TRIANGLES);
        parcourirTriangles(o, debut, fin, [](const SommetGL (&tri)[3]) {
            glNormal3f(tri[0].nx, tri[0].ny, tri[0].nz);
            for (const SommetGL &v : tri) {
                glTexCoord2f(v.s, v.t);
                glVertex3f(v.x, v.y, v.z);
            }
        });
        glEnd();
    };
    // Without materials, every face with the texture bound already.
    const std::vector<PlageFaces> plages = plagesParMateriau(o);
    if (plages.empty())
        envoyer(0, nbFacesDessinees(o));
    for (const PlageFaces &p : plages) {
        glBindTexture(GL_TEXTURE_2D, textureDuMateriau(o, p.materiau, textures, nbTextures));
        envoyer(p.debut, p.fin);
    }
}
