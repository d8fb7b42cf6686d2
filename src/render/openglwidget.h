#ifndef VORLANE_OPENGLWIDGET_H
#define VORLANE_OPENGLWIDGET_H

#include "objet.h"
#include "personnage.h"
#include "vecteur.h"

#include "vuegl.h"

#include <QPoint>
#include <QString>
#include <array>
#include <functional>

// An OpenGL view of the world: the first-person main view (typeVue 0) or the
// overview minimap (typeVue 1). Each view has its own GL context.
class OpenGLWidget : public VueGL
{
    Q_OBJECT

public:
    static constexpr int nbObjetsMax = 50;

    OpenGLWidget(QWidget *parent, int largeur, int hauteur, Personnage *joueur,
                 Vecteur positionVue, Vecteur cibleVue, int tailleTerrainX, int tailleTerrainY,
                 Objet **objets, int nbObjets, int typeVue, QString nom,
                 const OpenGLWidget *partage = nullptr);
    ~OpenGLWidget() override;

    // Switches between the scene and the inactive screen; redraws at once.
    void setVueActive(bool valeur);
    bool isVueActive() const { return vueActive; }

    // Loads a PNG and makes a texture of it in the current context.
    GLuint creerTexture(const QString &fichier, bool mipmap);

    // A world read again: reprendreMonde, first, has the new objects and
    // player take hold of the vertex buffers made for the old ones from the
    // same readings (files that did not change); libererMonde, while the old
    // objects and player still exist, deletes in this view's context every
    // texture name made for them, lets go of their buffers (deleting those no
    // one holds any more) and deletes its own pictures; then changerMonde
    // takes the new world (making the floor again for a new terrain size)
    // and, once the context is set up, uploads its pictures and textures as
    // the set-up does.
    void reprendreMonde(Personnage *joueur, Objet *const *objets, int nbObjets);
    void libererMonde();
    void changerMonde(Personnage *joueur, int tailleTerrainX, int tailleTerrainY, Objet **objets,
                      int nbObjets);
    // This view's own pictures (gun body, barrels, floor, whisp, inactive
    // screen) and its floor's display list, as names of its context.
    std::array<GLuint, 5> getTexturesPropres() const;
    GLuint getListeSol() const { return listeSol; }

    // The picture of the view's last frame, drawn again for the purpose and
    // read back at once, before any swap: it never rests on what the view's
    // buffer holds once a frame is on screen (undefined after a swap on most
    // drivers). Drawing it moves nothing on (light 0's turn, a hit object's
    // sinking) and runs no frame hook.
    QImage capturerImage();

    void calculerAngleArme();
    void dessinerRepere();

    int getTypeVue() const { return typeVue; }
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
    // mouse).
    void relacherBoutons();

signals:
    // A drag in the main view: the turn asked, press point minus current
    // point, in pixels.
    void regard(int dx, int dy);
    // The right button pressed in the main view (true), then released.
    void charge(bool enCharge);

protected:
    void initializeGL() override;
    void resizeGL(int largeur, int hauteur) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void chargerTextures();
    void dessinerScene();
    void dessinerVueInactive();
    void dessinerLumieres();
    void dessinerSol();
    void dessinerObjets();
    void dessinerMarqueurJoueur();
    void dessinerArme();
    void envoyerTuiles(long long iMin, long long iMax, long long jMin, long long jMax) const;
    template <typename Dessin> void appelerListe(GLuint &liste, Dessin dessin);

    // What drawing a frame moves on: light 0's turn, and each hit object's
    // sinking (which ends with the object hidden).
    struct EtatObjetDessin
    {
        Objet *objet = nullptr;
        float enfoncement = 0.0f;
        bool isVisible = false;
    };
    struct EtatDessin
    {
        bool valide = false;
        int compteurImages = 0;
        // The objects of the list in order, then the player.
        std::array<EtatObjetDessin, nbObjetsMax + 1> objets{};
        int nbObjets = 0;
    };
    EtatDessin noterEtatDessin() const;
    void remettreEtatDessin(const EtatDessin &etat);

    bool vueActive = true;
    int typeVue;
    Vecteur positionVue;
    Vecteur cibleVue;
    float angleArmeZ = 0.0f;
    float angleArmeX = 0.0f;
    Personnage *joueur;
    Vecteur positionJoueur;
    Vecteur cibleJoueur;
    int tailleTerrainX;
    int tailleTerrainY;
    std::array<Objet *, nbObjetsMax> objets{};
    int nbObjets = 0;
    GLuint textureMetalGun1 = 0;
    GLuint textureMetalGun2 = 0;
    GLuint textureFloor = 0;
    GLuint textureWhisp = 0;
    GLuint textureVueInactive = 0;
    QString nom;
    int compteurImages = 0;
    std::function<void()> suiviImages;
    // Display lists of this view's context: the floor and the light markers.
    GLuint listeSol = 0;
    GLuint listeSpherePoints = 0;
    GLuint listeSpherePleine = 0;
    // Set once initializeGL has run: before, the context holds nothing.
    bool contexteInitialise = false;
    // The state the last frame for the screen started from, which a capture
    // draws again; and whether the frame being drawn is a capture's.
    EtatDessin avantDerniereImage;
    bool imageDeCapture = false;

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
