// The OpenGL views: set-up of a view's context, the frame of the first-person
// view and of the minimap, and the inactive screen.
#include "openglwidget.h"

#include "dessinedition.h"
#include "regles.h"
#include "imagegl.h"
#include "journal.h"
#include "lectures.h"
#include "tempschargement.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QImage>
#include <algorithm>
#include <cmath>

#include <GL/glu.h>

namespace {

constexpr double pi = 3.141592653589793;

// Both views' projection: a vertical field of 70 degrees on a 4:3 picture
// whatever the view's size, near and far planes at 0.5 and 200.
constexpr double champVertical = 70.0;
constexpr double rapportImage = 4.0f / 3.0f;
constexpr double planProche = 0.5;
constexpr double planLointain = 200.0;

// Nothing farther than this from the eye, measured in the ground plane, can
// reach the screen: the far plane is at 200 and the frustum's corner rays
// leave the view axis at about 49 degrees (200 / cos 49° ≈ 305).
constexpr double porteeVisible = 320.0;

// Floors up to this many tiles are compiled into a display list.
constexpr long long nbTuilesEnListeMax = 1 << 18;

// A quadric, released when it goes out of scope.
class Quadrique
{
public:
    explicit Quadrique(GLenum style) : q(gluNewQuadric())
    {
        if (q)
            gluQuadricDrawStyle(q, style);
    }
    ~Quadrique()
    {
        if (q)
            gluDeleteQuadric(q);
    }
    Quadrique(const Quadrique &) = delete;
    Quadrique &operator=(const Quadrique &) = delete;
    GLUquadric *get() const { return q; }

private:
    GLUquadric *q;
};

// The pixels of the frame buffer bound for reading, as a picture.
QImage lirePixels(const QSize &taille)
{
    QImage image(taille, QImage::Format_RGBA8888);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, taille.width(), taille.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    // GL rows go bottom-up.
    return image.mirrored().convertToFormat(QImage::Format_RGB32);
}

} // namespace

OpenGLWidget::OpenGLWidget(QWidget *parent, int largeur, int hauteur, Personnage *joueur_,
                           Vecteur positionVue_, Vecteur cibleVue_, int tailleTerrainX_,
                           int tailleTerrainY_, Objet **objets_, int nbObjets_, int typeVue_,
                           QString nom_, const OpenGLWidget *partage)
    : VueGL(parent, partage)
{
    vueActive = true;
    typeVue = typeVue_;
    nom = std::move(nom_);
    joueur = joueur_;
    tailleTerrainX = tailleTerrainX_;
    tailleTerrainY = tailleTerrainY_;
    nbObjets = objets_ ? std::max(nbObjets_, 0) : 0;
    objets.assign(objets_, objets_ + nbObjets);
    positionVue = positionVue_;
    cibleVue = cibleVue_;

    // The base gave the view a double-buffered context with a depth buffer.
    setFixedSize(largeur, hauteur);
    compteurImages = 0;

    journal() << "+ Creation du GLwidget : " << nom << " : OK";
}

OpenGLWidget::OpenGLWidget(QWidget *parent, int largeur, int hauteur, const Monde &monde, Vecteur positionVue_,
                           Vecteur cibleVue_, int typeVue_, QString nom_, const OpenGLWidget *partage)
    : OpenGLWidget(parent, largeur, hauteur, monde.joueur.get(), positionVue_, cibleVue_, monde.tailleTerrainX,
                   monde.tailleTerrainY, monde.liste().data(), monde.nbObjets(), typeVue_, std::move(nom_), partage)
{
    mondeDonne = &monde;
}

OpenGLWidget::~OpenGLWidget() = default;

void OpenGLWidget::setVueActive(bool valeur)
{
    vueActive = valeur;
    updateGL();
}

// ---------------------------------------------------------------------------
// Set-up of the context

void OpenGLWidget::initializeGL()
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);  // black
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);

    const GLfloat ambiantLumiere0[] = {0.35f, 0.35f, 0.35f, 1.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambiantLumiere0);
    glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 0.1f);

    // Two spot lights, one above the other (placed at each frame).
    const GLfloat blanc[] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (GLenum spot : {GLenum(GL_LIGHT1), GLenum(GL_LIGHT2)}) {
        glEnable(spot);
        glLightfv(spot, GL_DIFFUSE, blanc);
        glLightfv(spot, GL_SPECULAR, blanc);
        glLightf(spot, GL_SPOT_CUTOFF, 90.0f);
        glLightf(spot, GL_SPOT_EXPONENT, 3.0f);
    }

    // The light carried by the shot, switched on while it flies.
    glEnable(GL_LIGHT3);
    glLightfv(GL_LIGHT3, GL_DIFFUSE, blanc);
    glLightfv(GL_LIGHT3, GL_SPECULAR, blanc);
    glLightf(GL_LIGHT3, GL_LINEAR_ATTENUATION, 0.1f);
    glDisable(GL_LIGHT3);

    // Integer colour components map 1 to almost nothing: no highlight.
    const GLint speculaireMateriau[] = {1, 1, 1, 1};
    glMaterialiv(GL_FRONT_AND_BACK, GL_SPECULAR, speculaireMateriau);
    const GLfloat ambiantMateriau[] = {0.55f, 0.55f, 0.55f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambiantMateriau);
    glMateriali(GL_FRONT_AND_BACK, GL_SHININESS, 100);

    cache = CacheGL::duGroupeCourant();
    chargerTextures();
    contexteInitialise = true;

    journal() << "+ Initialisation OpenGL de" << nom << ": OK";
}

void OpenGLWidget::chargerTextures()
{
    textureMetalGun1 = creerTexture(QLatin1String(regles::imagesVue[regles::ImageCanon1]), true);
    textureMetalGun2 = creerTexture(QLatin1String(regles::imagesVue[regles::ImageCanon2]), true);
    textureFloor = creerTexture(QLatin1String(regles::imagesVue[regles::ImageSol]), true);
    textureWhisp = creerTexture(QLatin1String(regles::imagesVue[regles::ImageFeu]), true);
    textureVueInactive = creerTexture(QLatin1String(regles::imagesVue[regles::ImageVueInactive]), true);

    for (int i = 0; i < nbObjets; ++i)
        envoyerTextureObjet(objets[i]);
    envoyerTextureObjet(joueur);
}

void OpenGLWidget::envoyerTextureObjet(const Objet *o)
{
    if (!o)
        return;
    std::vector<GLuint> textures = creerTexturesObjet(*o, true);
    if (!textures.empty()) {
        texturesObjets.insert(o->getNumero(), std::move(textures));
        imagesTextures.insert(o->getNumero(), o->getImageTextureGL().cacheKey());
    }
}

// 1. A texture goes when no object of the view has its number any more, or
//    when that object's picture is another one now (or none).
// 2. Every object of the view without a texture gets one, if it has a
//    picture.
void OpenGLWidget::synchroniserTextures()
{
    QHash<quint64, const Objet *> presents;
    for (int i = 0; i < nbObjets; ++i)
        if (objets[i])
            presents.insert(objets[i]->getNumero(), objets[i]);
    if (joueur)
        presents.insert(joueur->getNumero(), joueur);
    // 1.
    for (auto it = texturesObjets.begin(); it != texturesObjets.end();) {
        const Objet *o = presents.value(it.key(), nullptr);
        if (o && o->getTextureChargee() && o->getImageTextureGL().cacheKey() == imagesTextures.value(it.key())) {
            ++it;
            continue;
        }
        glDeleteTextures(GLsizei(it->size()), it->data());
        imagesTextures.remove(it.key());
        it = texturesObjets.erase(it);
    }
    // 2.
    for (const Objet *o : std::as_const(presents))
        if (!texturesObjets.contains(o->getNumero()))
            envoyerTextureObjet(o);
}

void OpenGLWidget::libererMonde()
{
    derniereImage.valide = false;  // its objects are going
    mondeDonne = nullptr;
    if (!contexteInitialise)
        return;
    makeCurrent();
    for (const std::vector<GLuint> &textures : std::as_const(texturesObjets))
        glDeleteTextures(GLsizei(textures.size()), textures.data());
    texturesObjets.clear();
    imagesTextures.clear();

    const GLuint propres[] = {textureMetalGun1, textureMetalGun2, textureFloor, textureWhisp,
                              textureVueInactive};
    for (GLuint texture : propres)
        if (texture != 0)
            glDeleteTextures(1, &texture);
    textureMetalGun1 = textureMetalGun2 = textureFloor = textureWhisp = textureVueInactive = 0;
    // The floor's list goes with a change of the terrain's size (changerMonde);
    // the light markers' lists hold nothing of the world.
}

void OpenGLWidget::changerMonde(Personnage *joueur_, int tailleTerrainX_, int tailleTerrainY_,
                                Objet **objets_, int nbObjets_)
{
    const bool memeSol = tailleTerrainX_ == tailleTerrainX && tailleTerrainY_ == tailleTerrainY;
    derniereImage.valide = false;
    mondeDonne = nullptr;
    joueur = joueur_;
    tailleTerrainX = tailleTerrainX_;
    tailleTerrainY = tailleTerrainY_;
    nbObjets = objets_ ? std::max(nbObjets_, 0) : 0;
    objets.assign(objets_, objets_ + nbObjets);
    if (!contexteInitialise)
        return;  // initializeGL will upload them
    suivreObjets(memeSol);
    chargerTextures();
}

// In the view's context: the objects now listed draw the buffers the old
// ones made from the same readings, the others go; the floor's tiles follow
// the terrain's size, which is all they depend on.
void OpenGLWidget::suivreObjets(bool memeSol)
{
    makeCurrent();
    std::vector<const Objet *> tenus(objets.begin(), objets.begin() + nbObjets);
    tenus.push_back(joueur);
    QOpenGLContext *contexte = QOpenGLContext::currentContext();
    cache->garder(tenus, contexte ? contexte->functions() : nullptr);
    if (!memeSol && listeSol != 0) {
        glDeleteLists(listeSol, 1);
        listeSol = 0;
    }
}

void OpenGLWidget::changerMonde(const Monde &monde)
{
    std::vector<Objet *> liste = monde.liste();
    changerMonde(monde.joueur.get(), monde.tailleTerrainX, monde.tailleTerrainY, liste.data(),
                 static_cast<int>(liste.size()));
    mondeDonne = &monde;
}

// 1. The list, the player and the terrain as the world has them now.
// 2. In the context: the buffers follow the objects, the floor the
//    terrain's size, the textures the objects and their pictures.
// 3. A frame of what the world is now.
void OpenGLWidget::objetsModifies()
{
    if (!mondeDonne)
        return;
    // 1.
    const Monde &monde = *mondeDonne;
    const bool memeSol = monde.tailleTerrainX == tailleTerrainX && monde.tailleTerrainY == tailleTerrainY;
    derniereImage.valide = false;
    joueur = monde.joueur.get();
    tailleTerrainX = monde.tailleTerrainX;
    tailleTerrainY = monde.tailleTerrainY;
    monde.liste(objets);
    nbObjets = static_cast<int>(objets.size());
    if (!contexteInitialise)
        return;  // initializeGL will upload them
    // 2.
    suivreObjets(memeSol);
    synchroniserTextures();
    // 3.
    updateGL();
}

std::array<GLuint, 5> OpenGLWidget::getTexturesPropres() const
{
    return {textureMetalGun1, textureMetalGun2, textureFloor, textureWhisp, textureVueInactive};
}

void OpenGLWidget::resizeGL(int largeur, int hauteur)
{
    glViewport(0, 0, largeur, hauteur);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Both views are 4:3; the ratio does not follow the size.
    gluPerspective(champVertical, rapportImage, planProche, planLointain);
    journal() << "+ Resize OpenGL de" << nom << ": OK";
}

GLuint OpenGLWidget::creerTexture(const QString &fichier, bool mipmap)
{
    ChronoChargement chrono(tempsChargement().envoiImages);
    const QImage image = lireImage(fichier, "PNG").image;
    if (image.isNull())
        journal() << "----->ERREUR 02 ; Chargement textureGun = FAILED";
    const QImage imageGL = imageAuFormatGL(image);

    GLuint nomTexture = 0;
    glGenTextures(1, &nomTexture);
    glBindTexture(GL_TEXTURE_2D, nomTexture);
    // Without a picture the name stays empty: what uses it is drawn untextured.
    const bool avecImage = !imageGL.isNull() && imageGL.width() > 0 && imageGL.height() > 0;
    if (mipmap) {
        if (avecImage)
            gluBuild2DMipmaps(GL_TEXTURE_2D, 3, imageGL.width(), imageGL.height(), GL_RGBA,
                              GL_UNSIGNED_BYTE, imageGL.constBits());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        if (avecImage)
            glTexImage2D(GL_TEXTURE_2D, 0, 3, imageGL.width(), imageGL.height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, imageGL.constBits());
    }
    return nomTexture;
}

// ---------------------------------------------------------------------------
// The frame

// 1. The frame draws the world as it stands, light 0 where this view's last
//    frame left it; drawing changes nothing.
// 2. Once drawn, the state it drew is kept for a capture, and what a frame
//    moves on moves: light 0's turn and the sinking of hit objects.
void OpenGLWidget::paintGL()
{
    // 1.
    noterEtatDessin(derniereImage);
    dessinerImage(derniereImage);
    // 2.
    if (vueActive)
        avancerImage();
    if (suiviImages)
        suiviImages();
}

void OpenGLWidget::dessinerImage(const EtatDessin &etat)
{
    if (vueActive)
        dessinerScene(etat);
    else
        dessinerVueInactive();
}

void OpenGLWidget::avancerImage()
{
    // 1. Light 0 turns one degree.
    compteurImages += 1;
    // 2. Every hit object drawn sinks a step: the objects, and the player
    //    where the minimap draws it.
    for (int i = 0; i < nbObjets; ++i)
        if (objets[i])
            objets[i]->avancerEnfoncement();
    if (typeVue == 1 && joueur)
        joueur->avancerEnfoncement();
}

// ---------------------------------------------------------------------------
// The capture

// 1. The frame is drawn again from the state the last frame for the screen
//    drew (or the state as it stands, when the world changed since), into
//    the buffer the view draws its frames into: with QGLWidget the back
//    buffer, which is not swapped; with QOpenGLWidget its frame buffer
//    object, which holds the same picture for the window's next
//    composition. Either way the pixels are those of the screen's frames,
//    rasterised the same way; nothing moves on.
// 2. Its pixels are read back at once, before anything else draws.
QImage OpenGLWidget::capturerImage()
{
    // Before the set-up no frame can be drawn: the buffer is all there is.
    if (!contexteInitialise)
        return grabFrameBuffer();
    makeCurrent();

    // 1.
    if (derniereImage.valide) {
        dessinerImage(derniereImage);
    } else {
        EtatDessin etat;
        noterEtatDessin(etat);
        dessinerImage(etat);
    }
    // 2.
#if VORLANE_VUE_QGLWIDGET
    if (format().doubleBuffer())
        glReadBuffer(GL_BACK);
#endif
    return lirePixels(size() * devicePixelRatio());
}

void OpenGLWidget::noterEtatDessin(EtatDessin &etat) const
{
    etat.valide = true;
    etat.compteurImages = compteurImages;
    etat.objets.clear();
    const auto noter = [&etat](const Objet *objet) {
        etat.objets.push_back(objet ? EtatObjetDessin{objet->getNumero(), objet->getEnfoncement(),
                                                      objet->getIsVisible()}
                                    : EtatObjetDessin{});
    };
    for (int i = 0; i < nbObjets; ++i)
        noter(objets[std::size_t(i)]);
    noter(joueur);
    etat.nbObjets = static_cast<int>(etat.objets.size());
}

void OpenGLWidget::dessinerObjetNote(const Objet &o, const EtatDessin &etat, int place)
{
    // The state noted for the object at its place, if it is still the one
    // there; otherwise the object as it stands.
    float enfoncement = o.getEnfoncement();
    bool visible = o.getIsVisible();
    if (place >= 0 && place < etat.nbObjets && etat.objets[std::size_t(place)].numero == o.getNumero()) {
        enfoncement = etat.objets[std::size_t(place)].enfoncement;
        visible = etat.objets[std::size_t(place)].isVisible;
    }
    const auto textures = texturesObjets.constFind(o.getNumero());
    const bool avecTextures = textures != texturesObjets.constEnd();
    ::dessinerObjet(o, enfoncement, visible, avecTextures ? textures->data() : nullptr,
                    avecTextures ? int(textures->size()) : 0, *cache);
}

void OpenGLWidget::dessinerObjet(const Objet &o)
{
    makeCurrent();
    if (!cache)
        cache = CacheGL::duGroupeCourant();
    const std::vector<GLuint> textures = texturesDe(o);
    ::dessinerObjet(o, o.getEnfoncement(), o.getIsVisible(), textures.data(), int(textures.size()), *cache);
}

void OpenGLWidget::dessinerScene(const EtatDessin &etat)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    if (joueur) {
        positionJoueur = joueur->getPosition();
        cibleJoueur = joueur->getCibleCamera();
    }

    if (typeVue == 0) {
        positionVue = regles::pointOeil(positionJoueur);
        cibleVue = cibleJoueur;
    }
    derniereCamera = cameraPour(positionVue, cibleVue);
    cameraNotee = true;
    gluLookAt(positionVue.x, positionVue.y, positionVue.z, cibleVue.x, cibleVue.y, cibleVue.z, 0.0,
              0.0, 1.0);

    dessinerLumieres(etat.compteurImages);
    dessinerRepere();
    dessinerSol();
    dessinerObjets(etat);
    if (modeEdition)
        dessinerBoitesEdition(objets.data(), nbObjets, typeVue == 1 ? joueur : nullptr, selection, positionVue,
                              traitsEdition);
    if (typeVue == 1)
        dessinerMarqueurJoueur(etat);
    if (typeVue == 0)
        dessinerArme();
}

CameraVue OpenGLWidget::cameraPour(const Vecteur &oeil, const Vecteur &cible) const
{
    CameraVue camera;
    camera.oeil = oeil;
    camera.cible = cible;
    camera.haut = Vecteur(0.0f, 0.0f, 1.0f);
    camera.champVertical = champVertical;
    camera.rapport = rapportImage;
    camera.proche = planProche;
    camera.loin = planLointain;
    // The viewport is the whole view; the mouse's positions are in the
    // same units.
    camera.largeur = width();
    camera.hauteur = height();
    return camera;
}

CameraVue OpenGLWidget::cameraSuivante() const
{
    // As dessinerScene places it: the main view at the player's eye.
    if (typeVue == 0)
        return cameraPour(regles::pointOeil(joueur ? joueur->getPosition() : positionJoueur),
                          joueur ? joueur->getCibleCamera() : cibleJoueur);
    return cameraPour(positionVue, cibleVue);
}

CameraVue OpenGLWidget::getCamera() const
{
    return cameraNotee ? derniereCamera : cameraSuivante();
}

Rayon OpenGLWidget::rayonPixel(QPoint pixel) const
{
    return ::rayonPixel(getCamera(), pixel.x() + 0.5, pixel.y() + 0.5);
}

int OpenGLWidget::objetSousPixel(QPoint pixel) const
{
    if (!vueActive)
        return -1;
    return objetSousRayon(objets.data(), nbObjets, rayonPixel(pixel),
                          modeEdition ? ModeVisee::Edition : ModeVisee::Dessine,
                          mondeDonne ? &mondeDonne->grille() : nullptr);
}

void OpenGLWidget::setEdition(bool valeur)
{
    if (valeur == modeEdition)
        return;
    terminerGlissement();
    modeEdition = valeur;
    updateGL();
}

void OpenGLWidget::setSelection(int indice)
{
    if (indice < 0)
        indice = -1;
    if (indice == selection)
        return;
    terminerGlissement();
    selection = indice;
    if (modeEdition)
        updateGL();
}

void OpenGLWidget::dessinerLumieres(int angleLumiere)
{
    // Light 0 circles the vertical axis through (24, 26), one degree per
    // frame of this view; a unit sphere marks the centre and a sphere of
    // points the light.
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_COLOR_MATERIAL);
    glColor3ub(255, 255, 255);

    glPushMatrix();
    glTranslated(24.0, 26.0, 3.0);
    glPushMatrix();
    glRotated(angleLumiere, 0.0, 0.0, 1.0);
    glPushMatrix();
    glTranslated(0.0, 10.2, 1.0);
    appelerListe(listeSpherePoints, [] {
        Quadrique points(GLU_POINT);
        if (points.get())
            gluSphere(points.get(), 0.1, 50, 50);
    });
    glPopMatrix();
    const GLint positionLumiere0[] = {0, 10, 1, 1};
    glLightiv(GL_LIGHT0, GL_POSITION, positionLumiere0);
    glPopMatrix();
    appelerListe(listeSpherePleine, [] {
        Quadrique plein(GLU_FILL);
        if (plein.get())
            gluSphere(plein.get(), 1.0, 50, 50);
    });
    glPopMatrix();

    // Spot lights: light 1 at (48, 30, 8) shining down, light 2 two units
    // lower shining up.
    const GLfloat origine[] = {0.0f, 0.0f, 0.0f, 1.0f};
    const GLfloat versLeBas[] = {0.0f, 0.0f, -1.0f};
    const GLfloat versLeHaut[] = {0.0f, 0.0f, 10.0f};
    glPushMatrix();
    glTranslated(48.0, 30.0, 8.0);
    glLightfv(GL_LIGHT1, GL_POSITION, origine);
    glLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, versLeBas);
    glTranslated(0.0, 0.0, -2.0);
    glLightfv(GL_LIGHT2, GL_POSITION, origine);
    glLightfv(GL_LIGHT2, GL_SPOT_DIRECTION, versLeHaut);
    glPopMatrix();
    glDisable(GL_COLOR_MATERIAL);

    // Light 3 travels with the shot (the first object) while it flies.
    if (nbObjets > regles::indiceProjectile && objets[regles::indiceProjectile] &&
        objets[regles::indiceProjectile]->getIsVisible()) {
        glEnable(GL_LIGHT3);
        const Vecteur p = objets[regles::indiceProjectile]->getPosition();
        const GLfloat positionLumiere3[] = {p.x, p.y, p.z, 1.0f};
        glLightfv(GL_LIGHT3, GL_POSITION, positionLumiere3);
    } else {
        glDisable(GL_LIGHT3);
    }
}

void OpenGLWidget::dessinerRepere()
{
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_COLOR_MATERIAL);
    glLineWidth(8.0f);
    glPushMatrix();
    glBegin(GL_LINES);

    // X axis and a letter X, blue.
    glColor3ub(0, 0, 255);
    glVertex3d(0.0, 0.0, 0.0);
    glVertex3d(2.0, 0.0, 0.0);
    glVertex3d(1.5, 0.0, 0.5);
    glVertex3d(2.0, 0.0, 1.3);
    glVertex3d(1.5, 0.0, 1.3);
    glVertex3d(2.0, 0.0, 0.5);

    // Y axis and a letter Y, green.
    glColor3ub(0, 255, 0);
    glVertex3d(0.0, 0.0, 0.0);
    glVertex3d(0.0, 2.0, 0.0);
    glVertex3d(0.0, 1.5, 1.0);
    glVertex3d(0.0, 1.2, 2.0);
    glVertex3d(0.0, 1.6, 2.0);
    glVertex3d(0.0, 1.4, 1.5);

    // Z axis and a letter Z, red.
    glColor3ub(255, 0, 0);
    glVertex3d(0.0, 0.0, 0.0);
    glVertex3d(0.0, 0.0, 2.0);
    glVertex3d(0.2, 0.0, 2.0);
    glVertex3d(0.7, 0.0, 2.0);
    glVertex3d(0.7, 0.0, 2.0);
    glVertex3d(0.2, 0.0, 1.5);
    glVertex3d(0.2, 0.0, 1.5);
    glVertex3d(0.7, 0.0, 1.5);

    glColor3ub(255, 255, 255);
    glEnd();
    glPopMatrix();
    glDisable(GL_COLOR_MATERIAL);
    glEnable(GL_TEXTURE_2D);
}

void OpenGLWidget::dessinerSol()
{
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textureFloor);

    // Tiles [i, i+1] x [j, j+1] for i = 0..tailleTerrainX and j = 0..tailleTerrainY.
    // A floor of ordinary size is compiled once into a display list; a huge
    // one is drawn each frame without the tiles too far from the eye to reach
    // the screen, so that it costs no more than the part that can be seen.
    const long long tuiles = (static_cast<long long>(tailleTerrainX) + 1) *
                             (static_cast<long long>(tailleTerrainY) + 1);
    if (tailleTerrainX >= 0 && tailleTerrainY >= 0 && tuiles <= nbTuilesEnListeMax) {
        appelerListe(listeSol, [this] { envoyerTuiles(0, tailleTerrainX, 0, tailleTerrainY); });
        return;
    }

    const auto premiere = [](double oeil, int taille) {
        const double debut = std::floor(oeil - porteeVisible);
        return static_cast<long long>(std::min(std::max(debut, 0.0), std::max(taille + 1.0, 0.0)));
    };
    const auto derniere = [](double oeil, int taille) {
        const double fin = std::ceil(oeil + porteeVisible);
        return static_cast<long long>(std::max(std::min(fin, static_cast<double>(taille)), -1.0));
    };
    const double ox = positionVue.x;
    const double oy = positionVue.y;
    // An eye that is not a point (never in play) sees nothing at all.
    if (std::isfinite(ox) && std::isfinite(oy))
        envoyerTuiles(premiere(ox, tailleTerrainX), derniere(ox, tailleTerrainX),
                      premiere(oy, tailleTerrainY), derniere(oy, tailleTerrainY));
}

void OpenGLWidget::envoyerTuiles(long long iMin, long long iMax, long long jMin, long long jMax) const
{
    glBegin(GL_TRIANGLES);
    for (long long j = jMin; j <= jMax; ++j) {
        const double y0 = static_cast<double>(j);
        const double y1 = y0 + 1.0;
        for (long long i = iMin; i <= iMax; ++i) {
            const double x0 = static_cast<double>(i);
            const double x1 = x0 + 1.0;
            glNormal3d(0.0, 0.0, 1.0);
            glTexCoord2d(0.0, 0.0);
            glVertex3d(x0, y0, 0.0);
            glTexCoord2d(1.0, 0.0);
            glVertex3d(x1, y0, 0.0);
            glTexCoord2d(1.0, 1.0);
            glVertex3d(x1, y1, 0.0);

            glNormal3d(0.0, 0.0, 1.0);
            glTexCoord2d(1.0, 1.0);
            glVertex3d(x1, y1, 0.0);
            glTexCoord2d(0.0, 1.0);
            glVertex3d(x0, y1, 0.0);
            glTexCoord2d(0.0, 0.0);
            glVertex3d(x0, y0, 0.0);
        }
    }
    glEnd();
}

template <typename Dessin> void OpenGLWidget::appelerListe(GLuint &liste, Dessin dessin)
{
    // The same calls either way; the list is made in this view's context at
    // its first use and lives as long as the context.
    if (reglagesDessin::direct()) {
        dessin();
        return;
    }
    if (liste == 0) {
        liste = glGenLists(1);
        if (liste == 0) {
            dessin();
            return;
        }
        ChronoChargement chrono(tempsChargement().preparationDessin);
        glNewList(liste, GL_COMPILE);
        dessin();
        glEndList();
    }
    glCallList(liste);
}

void OpenGLWidget::dessinerObjets(const EtatDessin &etat)
{
    // Destroyed objects are translucent: they come after all the others, in
    // the list's order too, and leave the depth buffer alone, so what lies
    // behind them stays visible. Drawing changes no object's estTouche.
    for (const bool touches : {false, true}) {
        if (touches)
            glDepthMask(GL_FALSE);
        for (int i = 0; i < nbObjets; ++i) {
            const Objet *objet = objets[std::size_t(i)];
            if (objet && objet->getEstTouche() == touches)
                dessinerObjetNote(*objet, etat, i);
        }
    }
    glDepthMask(GL_TRUE);
}

void OpenGLWidget::dessinerMarqueurJoueur(const EtatDessin &etat)
{
    // The player's own mesh, translucent, floating 5 units above it.
    glPushMatrix();
    glTranslated(0.0, 0.0, 5.0);
    glEnable(GL_ALPHA_TEST);
    glEnable(GL_BLEND);
    glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    if (joueur)
        dessinerObjetNote(*joueur, etat, nbObjets);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glColor3ub(255, 255, 255);
    glPopMatrix();
}

void OpenGLWidget::dessinerArme()
{
    // Over everything already drawn, even when the eye is inside an object.
    glClear(GL_DEPTH_BUFFER_BIT);

    glPushMatrix();
    const Vecteur oeil = regles::pointOeil(positionJoueur);
    glTranslated(oeil.x, oeil.y, oeil.z);
    calculerAngleArme();
    // Local +Z now points from the eye to the target; the gun hangs 1 below.
    glRotated(90.0 + static_cast<double>(angleArmeZ), 0.0, 0.0, 1.0);
    glRotated(angleArmeX, 1.0, 0.0, 0.0);
    glTranslated(0.0, -1.0, 0.0);

    {
        Quadrique quadrique(GLU_FILL);
        GLUquadric *q = quadrique.get();
        // Body.
        glBindTexture(GL_TEXTURE_2D, textureMetalGun1);
        if (q) {
            gluQuadricTexture(q, GL_TRUE);
            gluCylinder(q, 0.3, 0.3, 3.5, 20, 1);
        }
        // Four barrels, turned by the barrel angle.
        glPushMatrix();
        glRotated(joueur ? joueur->getAngleCanon() : 0, 0.0, 0.0, 1.0);
        glBindTexture(GL_TEXTURE_2D, textureMetalGun2);
        if (q)
            gluQuadricTexture(q, GL_TRUE);
        const double canons[4][2] = {{0.0, 0.3}, {0.3, 0.0}, {-0.3, 0.0}, {0.0, -0.3}};
        for (const auto &decalage : canons) {
            glPushMatrix();
            glTranslated(decalage[0], decalage[1], 0.0);
            if (q)
                gluCylinder(q, 0.1, 0.1, 3.0, 20, 1);
            glPopMatrix();
        }
        glPopMatrix();
    }

    // Sight: a small cross 15 units along the barrels.
    glDisable(GL_TEXTURE_2D);
    glLineWidth(2.0f);
    glBegin(GL_LINES);
    glColor3ub(50, 50, 50);
    glVertex3d(-0.3, 0.0, 15.0);
    glVertex3d(0.3, 0.0, 15.0);
    glVertex3d(0.0, -0.3, 15.0);
    glVertex3d(0.0, 0.3, 15.0);
    glEnd();
    glPopMatrix();
}

void OpenGLWidget::calculerAngleArme()
{
    const Vecteur oeil = regles::pointOeil(positionJoueur);
    const Vecteur d = cibleJoueur - oeil;
    const double dx = d.x;
    const double dy = d.y;
    const double dz = d.z;

    // Tilt from +Z. A target on the eye itself keeps the previous tilt.
    const double l = static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
    if (l > 0.0 && std::isfinite(l)) {
        const double x = std::acos(std::clamp(dz / l, -1.0, 1.0)) * 180.0 / pi;
        if (std::isfinite(x))
            angleArmeX = static_cast<float>(x);
    }

    // Heading in the ground plane from +X. Straight above or below the eye
    // there is none: the previous heading is kept.
    const double h = static_cast<float>(std::sqrt(dx * dx + dy * dy));
    if (h > 0.0 && std::isfinite(h)) {
        const double a = std::acos(std::clamp(dx / h, -1.0, 1.0)) * 180.0 / pi;
        if (std::isfinite(a))
            angleArmeZ = static_cast<float>(dy >= 0.0 ? a : -a);
    }
}

// ---------------------------------------------------------------------------
// The inactive screen

void OpenGLWidget::dessinerVueInactive()
{
    const GLfloat blanc[] = {1.0f, 1.0f, 1.0f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, blanc);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Looking along +Y at the unit square of the plane y = 0, X to the right.
    gluLookAt(0.4, -0.8, 0.5, 0.4, 0.0, 0.5, 0.0, 0.0, 1.0);

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textureVueInactive);
    glBegin(GL_QUADS);
    glNormal3d(-1.0, 0.0, 1.0);
    glTexCoord2d(0.0, 0.0);
    glVertex3d(0.0, 0.0, 0.0);
    glTexCoord2d(1.0, 0.0);
    glVertex3d(1.0, 0.0, 0.0);
    glTexCoord2d(1.0, 1.0);
    glVertex3d(1.0, 0.0, 1.0);
    glTexCoord2d(0.0, 1.0);
    glVertex3d(0.0, 0.0, 1.0);
    glEnd();
}
