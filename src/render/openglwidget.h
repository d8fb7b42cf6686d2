#ifndef VORLANE_OPENGLWIDGET_H
#define VORLANE_OPENGLWIDGET_H

#include "dessinedition.h"
#include "dessinobjet.h"
#include "dessinscene.h"
#include "listedessin.h"
#include "camerasvues.h"
#include "monde.h"
#include "objet.h"
#include "personnage.h"
#include "regles.h"
#include "vecteur.h"
#include "visee.h"

#include "vuegl.h"

#include <QHash>
#include <QPoint>
#include <QString>
#include <array>
#include <vector>
#include <functional>
#include <memory>

// An OpenGL view of the world: the first-person main view
// (TypeVue::Principale) or the overview minimap (TypeVue::Minicarte). Each view has its own GL context.
class OpenGLWidget : public VueGL
{
    Q_OBJECT

public:
    OpenGLWidget(QWidget *parent, int largeur, int hauteur, Personnage *joueur,
                 Vecteur positionVue, Vecteur cibleVue, int tailleTerrainX, int tailleTerrainY,
                 Objet **objets, int nbObjets, TypeVue typeVue, QString nom,
                 const OpenGLWidget *partage = nullptr);
    // A view of the world: its objects, its player and its terrain.
    OpenGLWidget(QWidget *parent, int largeur, int hauteur, const Monde &monde, Vecteur positionVue,
                 Vecteur cibleVue, TypeVue typeVue, QString nom, const OpenGLWidget *partage = nullptr);
    ~OpenGLWidget() override;

    // Switches between the scene and the inactive screen; redraws at once.
    void setVueActive(bool valeur);
    bool isVueActive() const { return vueActive; }

    // Makes a texture of a picture in the current context (a null picture
    // gives an empty texture: what uses it is drawn untextured).
    GLuint creerTexture(const QImage &image, bool mipmap);

    // A world read again: libererMonde deletes in this view's context every
    // texture name made for the objects and the player, and its own
    // pictures; then changerMonde takes the new world (making the floor
    // again for a new terrain size): its objects take hold of the vertex
    // buffers that the old ones drew from the same readings (files that did
    // not change), the others are deleted, and once the context is set up
    // its pictures and textures are uploaded as the set-up does.
    void libererMonde();
    void changerMonde(Personnage *joueur, int tailleTerrainX, int tailleTerrainY, Objet **objets,
                      int nbObjets);
    void changerMonde(const Monde &monde);
    // This view's own pictures (gun body, barrels, floor, whisp, inactive
    // screen) and its floor's display list, as names of its context.
    std::array<GLuint, 5> getTexturesPropres() const;
    // The display lists of the floor's blocks made so far (see dessinerSol).
    std::vector<GLuint> getListesSol() const;
    // What this view's context made of an object: its texture's name, the
    // name of the vertex buffer it draws from (0 before its first draw, or
    // when it draws from memory) and its array of triangles (null before
    // its first draw).
    GLuint textureDe(const Objet &o) const
    {
        const auto t = texturesObjets.constFind(o.getNumero());
        return t != texturesObjets.constEnd() && !t->empty() ? t->front() : 0;
    }
    // All its texture names: its picture's, then its materials' (see
    // Objet::getImageGL); empty when it has none in this context.
    std::vector<GLuint> texturesDe(const Objet &o) const { return texturesObjets.value(o.getNumero()); }
    GLuint tamponDe(const Objet &o, int niveau = 0) const { return cache ? cache->nomTampon(o, niveau) : 0; }
    const SommetsDessin *sommetsDe(const Objet &o, int niveau = 0) const
    {
        return cache ? cache->sommetsDe(o, niveau) : nullptr;
    }
    // What the view's last frame drew of the world's objects.
    const ListeDessin &getListeDessin() const { return derniereImage.liste; }
    // Draws one object as it stands into this view's context, made current
    // (the camera transform as the caller left it).
    void dessinerObjet(const Objet &o);

    // The picture of the view's last frame, drawn again for the purpose and
    // read back at once, before any swap: it never rests on what the view's
    // buffer holds once a frame is on screen (undefined after a swap on most
    // drivers). Drawing it moves nothing on (light 0's turn, a hit object's
    // sinking) and runs no frame hook.
    QImage capturerImage();

    void calculerAngleArme();

    TypeVue getTypeVue() const { return typeVue; }
    int getCompteurImages() const { return compteurImages; }
    // Called at the end of every frame the view draws for the screen, its
    // context current (the benchmarks time the frames with it); not for the
    // frame of a capture.
    void setSuiviImages(std::function<void()> suivi) { suiviImages = std::move(suivi); }
    float getAngleArmeZ() const { return angleArmeZ; }
    float getAngleArmeX() const { return angleArmeX; }
    Vecteur getPositionVue() const { return positionVue; }
    Vecteur getCibleVue() const { return cibleVue; }
    QString getNom() const { return nom; }
    // Lets a test place the eye and target used by the gun angles.
    void setPositionsJoueur(const Vecteur &position, const Vecteur &cible)
    {
        positionJoueur = position;
        cibleJoueur = cible;
    }

    // Mouse look (the main view only): lets go of every button held in the
    // view, as its release would (used when the window stops hearing the
    // mouse); in edit mode, also ends a click or a drag under way (a drag
    // with its finGlissement).
    void relacherBoutons();

    // Edit mode. In it, each frame draws the collision boxes over the scene
    // (see dessinerBoitesEdition; in the minimap the player's too, not in
    // the main view, whose eye is inside it), the object at place
    // 'selection' of the view's list (the world's order; -1: none) in a
    // colour of its own, and the mouse also clicks and drags (see clic,
    // glissement). Out of it the view is as in play. Either setter draws a
    // frame when it changes something; a drag under way ends (with its
    // finGlissement).
    void setEdition(bool valeur);
    bool isEdition() const { return modeEdition; }
    void setSelection(int indice);
    int getSelection() const { return selection; }

    // Picking with the view's camera as its last frame of the scene drew it
    // (before any frame, as the next one will draw it). The ray through the
    // centre of a pixel of the view (widget coordinates, y downwards), from
    // the near plane, of unit direction; and the place in the view's list
    // of the object it meets first (see objetSousRayon: in edit mode an
    // object not drawn counts by its collision box; the projectile only
    // while visible), -1 for none, or when the view shows the inactive
    // screen.
    CameraVue getCamera() const;
    Rayon rayonPixel(QPoint pixel) const;
    int objetSousPixel(QPoint pixel) const;
    // The ground point under the press that started the drag under way (or
    // the last one), in the plane its glissement points lie in.
    Vecteur getDepartGlissement() const { return departGlissement; }

    // The world the view was given (the constructor or changerMonde taking
    // a Monde) changed in place: objects added, removed, moved in the list,
    // or their files read again. The view takes its list, player and
    // terrain from it again; in its context, the textures of the objects
    // gone or whose picture changed are deleted, those of the new or
    // changed ones uploaded, the vertex buffers follow the objects (see
    // CacheGL::garder); then a frame is drawn. Call it before any frame
    // after such a change: until then the view points to the objects it
    // had. Without a Monde (the other constructor) it does nothing.
    void objetsModifies();

signals:
    // A drag in the main view: the turn asked, press point minus current
    // point, in pixels.
    void regard(int dx, int dy);
    // The right button pressed in the main view (true), then released.
    void charge(bool enCharge);
    // Edit mode only, in either view while it shows the scene: the left
    // button pressed and released in the view without the view being
    // turned in between (the main view: no non-zero regard; the minimap: no
    // move farther than the platform's drag distance from the press), at
    // the press point (widget coordinates).
    void clic(QPoint positionDansLaVue);
    // Edit mode only, in the minimap: a left press on the selected object
    // (objetSousPixel gives it) starts a drag once the cursor goes farther
    // than the drag distance; each move from then on gives the point under
    // the cursor in the horizontal plane of the object's position (z = its
    // z; where the line of sight does not meet that plane in front of the
    // eye, z = 0; where neither, no signal), and the release finGlissement.
    // A press on the selected object released before that is a clic.
    void glissement(Vecteur pointAuSol);
    void finGlissement();

protected:
    void initializeGL() override;
    void resizeGL(int largeur, int hauteur) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct EtatDessin;
    void chargerTextures();
    void dessinerScene(const EtatDessin &etat);
    void dessinerObjets(const EtatDessin &etat);
    void dessinerMarqueurJoueur(const EtatDessin &etat);
    // The camera the next frame will draw with.
    CameraVue cameraSuivante() const;
    // Uploads an object's texture, keyed by its number, with its picture's
    // key; and brings the textures of this context in line with the view's
    // objects.
    void envoyerTextureObjet(const Objet *o);
    void synchroniserTextures();
    void suivreObjets();
    void changerMonde(Personnage *joueur, int tailleTerrainX, int tailleTerrainY, Objet **objets, int nbObjets,
                      const Monde *monde);
    // What a frame for the screen moves on once it is drawn: light 0 turns
    // one degree and every hit object the view drew sinks one step.
    void avancerImage();

    // What a frame draws of what frames move on: light 0's turn, and each
    // hit object's sinking (which ends with the object hidden), with the
    // objects' list of the frame. A frame draws the state as it stands; a
    // capture, the one the last frame drew.
    struct EtatDessin
    {
        bool valide = false;
        int compteurImages = 0;
        // Where the player stood and looked, and the camera.
        Vecteur positionJoueur;
        Vecteur cibleJoueur;
        CameraVue camera;
        ListeDessin liste;
        std::vector<BlocSol> blocsSol;
    };
    // Notes the state as it stands over 'etat', keeping its room.
    void noterEtatDessin(EtatDessin &etat) const;
    void dessinerImage(const EtatDessin &etat);
    // Draws an object of the frame's list.
    void dessinerObjetListe(const ListeDessin &liste, const ObjetDessine &dessin, double leve = 0.0);

    bool vueActive = true;
    TypeVue typeVue;
    Vecteur positionVue;
    Vecteur cibleVue;
    float angleArmeZ = 0.0f;
    float angleArmeX = 0.0f;
    Personnage *joueur;
    Vecteur positionJoueur;
    Vecteur cibleJoueur;
    int tailleTerrainX;
    int tailleTerrainY;
    std::vector<Objet *> objets;
    int nbObjets = 0;  // objets.size()
    GLuint textureMetalGun1 = 0;
    GLuint textureMetalGun2 = 0;
    GLuint textureFloor = 0;
    GLuint textureWhisp = 0;
    GLuint textureVueInactive = 0;
    QString nom;
    int compteurImages = 0;
    std::function<void()> suiviImages;
    // Display lists of this view's context: the floor and the light markers.
    ListesScene listes;
    // Set once initializeGL has run: before, the context holds nothing.
    bool contexteInitialise = false;
    // The state the last frame for the screen drew, which a capture draws
    // again; each frame notes its state over it, in the room the last one
    // left.
    EtatDessin derniereImage;
    // The arrays and buffers of the objects, shared with the views of the
    // same share group; and the objects' texture names in this context, by
    // object number.
    std::shared_ptr<CacheGL> cache;
    QHash<quint64, std::vector<GLuint>> texturesObjets;
    // The textures of the objects' pictures, one a picture (by its cache
    // key: objects of a map that name the same file share its picture),
    // and how many objects use each; and the keys of each object's pictures,
    // in the order of its texture names (the first: its picture's).
    struct TexturePartagee
    {
        GLuint nom = 0;
        int utilisateurs = 0;
    };
    QHash<qint64, TexturePartagee> texturesImages;
    QHash<quint64, std::vector<qint64>> clesTexturesObjets;
    // Lets the object numbered 'numero' go of its textures; a texture no
    // object uses any more is deleted.
    void lacherTexturesObjet(quint64 numero);
    // The world the view was made from or given, for objetsModifies.
    const Monde *mondeDonne = nullptr;

    // Edit mode: the selection, the camera the last frame of the scene drew
    // with, a left press that is still a click, and the drag of the selected
    // object in the minimap.
    void commencerClic(const QPoint &position);
    bool pointAuSol(const QPoint &pixel, Vecteur &point) const;
    void terminerGlissement();
    bool modeEdition = false;
    int selection = -1;
    TraitsEdition traitsEdition;  // the wireframes' arrays, kept between frames
    CameraVue derniereCamera;
    bool cameraNotee = false;
    bool clicEnCours = false;
    QPoint pointClic;
    bool surSelection = false;      // the press fell on the selected object (minimap)
    bool glissementEnCours = false; // ... and the cursor went past the drag distance
    float planGlissement = 0.0f;
    Vecteur departGlissement;

    // Mouse look: whether the last press fell inside the view, where (in the
    // view's coordinates), whether the next move is the echo of the cursor
    // put back there, the buttons held and the cursors this view hid.
    void relacherBouton(Qt::MouseButton bouton);
    bool modeVisee = false;
    QPoint positionClic;
    bool ignorerMouvement = false;
    Qt::MouseButtons boutonsTenus;
    int curseursCaches = 0;
};

#endif
