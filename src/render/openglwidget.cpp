// The OpenGL views: set-up of a view's context, the frame of the first-person
// view and of the minimap, and the inactive screen.
#include "openglwidget.h"

#include "dessinedition.h"
#include "dessinscene.h"
#include "regles.h"
#include "imagegl.h"
#include "journal.h"
#include "imagesvue.h"
#include "lectures.h"
#include "tempschargement.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QImage>
#include <algorithm>
#include <cmath>

#include <GL/glu.h>

namespace {

using regles::pi;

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
                           int tailleTerrainY_, Objet **objets_, int nbObjets_, TypeVue typeVue_,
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
                           Vecteur cibleVue_, TypeVue typeVue_, QString nom_, const OpenGLWidget *partage)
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

// 1. The view's pictures: the world's, as the loaders read them into it; a
//    view given no world read by the game reads them itself, the same way.
// 2. The objects' and the player's.
void OpenGLWidget::chargerTextures()
{
    // 1.
    std::array<QImage, regles::nbImagesVue> lues;
    if (mondeDonne && mondeDonne->imagesVueLues) {
        lues = mondeDonne->imagesVue;
    } else {
        const ImagesVueLues lecture = lireImagesVue();
        for (std::size_t i = 0; i < lues.size(); ++i)
            lues[i] = lecture[i].image;
    }
    textureMetalGun1 = creerTexture(lues[regles::ImageCanon1], true);
    textureMetalGun2 = creerTexture(lues[regles::ImageCanon2], true);
    textureFloor = creerTexture(lues[regles::ImageSol], true);
    textureWhisp = creerTexture(lues[regles::ImageFeu], true);
    textureVueInactive = creerTexture(lues[regles::ImageVueInactive], true);

    // 2.

    for (int i = 0; i < nbObjets; ++i)
        envoyerTextureObjet(objets[i]);
    envoyerTextureObjet(joueur);
}

// Each of the object's pictures (see Objet::getImageGL) takes the texture
// made for it already, or a new one.
void OpenGLWidget::envoyerTextureObjet(const Objet *o)
{
    if (!o || !o->getTextureChargee())
        return;
    lacherTexturesObjet(o->getNumero());
    ChronoChargement chrono(tempsChargement().envoiImages);
    std::vector<GLuint> noms;
    std::vector<qint64> cles;
    for (int i = 0; i < o->getNbImagesGL(); ++i) {
        const QImage &image = o->getImageGL(i);
        TexturePartagee &texture = texturesImages[image.cacheKey()];
        if (texture.utilisateurs++ == 0)
            texture.nom = creerTextureImage(image, true);
        noms.push_back(texture.nom);
        cles.push_back(image.cacheKey());
    }
    texturesObjets.insert(o->getNumero(), std::move(noms));
    clesTexturesObjets.insert(o->getNumero(), std::move(cles));
}

void OpenGLWidget::lacherTexturesObjet(quint64 numero)
{
    for (qint64 cle : clesTexturesObjets.value(numero)) {
        const auto texture = texturesImages.find(cle);
        if (texture == texturesImages.end() || --texture->utilisateurs > 0)
            continue;
        glDeleteTextures(1, &texture->nom);
        texturesImages.erase(texture);
    }
    clesTexturesObjets.remove(numero);
    texturesObjets.remove(numero);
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
    std::vector<quint64> partants;
    for (auto it = clesTexturesObjets.cbegin(); it != clesTexturesObjets.cend(); ++it) {
        const Objet *o = presents.value(it.key(), nullptr);
        const bool memeImage = o && o->getTextureChargee() && !it->empty() &&
                               o->getImageTextureGL().cacheKey() == it->front();
        if (!memeImage)
            partants.push_back(it.key());
    }
    for (quint64 numero : partants)
        lacherTexturesObjet(numero);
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
    for (const TexturePartagee &texture : std::as_const(texturesImages))
        glDeleteTextures(1, &texture.nom);
    texturesImages.clear();
    clesTexturesObjets.clear();
    texturesObjets.clear();

    const GLuint propres[] = {textureMetalGun1, textureMetalGun2, textureFloor, textureWhisp,
                              textureVueInactive};
    for (GLuint texture : propres)
        if (texture != 0)
            glDeleteTextures(1, &texture);
    textureMetalGun1 = textureMetalGun2 = textureFloor = textureWhisp = textureVueInactive = 0;
    // The floor's lists follow the terrain's size at each frame; the light
    // markers' lists hold nothing of the world.
}

void OpenGLWidget::changerMonde(Personnage *joueur_, int tailleTerrainX_, int tailleTerrainY_,
                                Objet **objets_, int nbObjets_)
{
    changerMonde(joueur_, tailleTerrainX_, tailleTerrainY_, objets_, nbObjets_, nullptr);
}

void OpenGLWidget::changerMonde(Personnage *joueur_, int tailleTerrainX_, int tailleTerrainY_,
                                Objet **objets_, int nbObjets_, const Monde *monde)
{
    derniereImage.valide = false;
    mondeDonne = monde;
    joueur = joueur_;
    tailleTerrainX = tailleTerrainX_;
    tailleTerrainY = tailleTerrainY_;
    nbObjets = objets_ ? std::max(nbObjets_, 0) : 0;
    objets.assign(objets_, objets_ + nbObjets);
    if (!contexteInitialise)
        return;  // initializeGL will upload them
    suivreObjets();
    chargerTextures();
}

// In the view's context: the objects now listed draw the buffers the old
// ones made from the same readings, the others go.
void OpenGLWidget::suivreObjets()
{
    makeCurrent();
    std::vector<const Objet *> tenus(objets.begin(), objets.begin() + nbObjets);
    tenus.push_back(joueur);
    QOpenGLContext *contexte = QOpenGLContext::currentContext();
    cache->garder(tenus, contexte ? contexte->functions() : nullptr);
}

std::vector<GLuint> OpenGLWidget::getListesSol() const
{
    std::vector<GLuint> faites;
    for (GLuint liste : listes.blocsSol)
        if (liste != 0)
            faites.push_back(liste);
    return faites;
}

void OpenGLWidget::changerMonde(const Monde &monde)
{
    std::vector<Objet *> liste = monde.liste();
    changerMonde(monde.joueur.get(), monde.tailleTerrainX, monde.tailleTerrainY, liste.data(),
                 static_cast<int>(liste.size()), &monde);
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
    derniereImage.valide = false;
    joueur = monde.joueur.get();
    tailleTerrainX = monde.tailleTerrainX;
    tailleTerrainY = monde.tailleTerrainY;
    monde.liste(objets);
    nbObjets = static_cast<int>(objets.size());
    if (!contexteInitialise)
        return;  // initializeGL will upload them
    // 2.
    suivreObjets();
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
    const CameraVue camera;
    gluPerspective(camera.champVertical, camera.rapport, camera.proche, camera.loin);
    journal() << "+ Resize OpenGL de" << nom << ": OK";
}

GLuint OpenGLWidget::creerTexture(const QImage &image, bool mipmap)
{
    ChronoChargement chrono(tempsChargement().envoiImages);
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
        dessinerVueInactive(textureVueInactive);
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
    if (typeVue == TypeVue::Minicarte && joueur)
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

// 1. Where the player stands and looks, and the camera.
// 2. What of the objects and the floor the camera can see.
void OpenGLWidget::noterEtatDessin(EtatDessin &etat) const
{
    // 1.
    etat.valide = true;
    etat.compteurImages = compteurImages;
    etat.positionJoueur = joueur ? joueur->getPosition() : positionJoueur;
    etat.cibleJoueur = joueur ? joueur->getCibleCamera() : cibleJoueur;
    etat.camera = cameraSuivante();
    // 2.
    const ChoixDessin choix{reglagesDessin::elagage(), reglagesDessin::niveaux()};
    listerDessins(typeVue, etat.camera, objets.data(), nbObjets, joueur, etat.liste, choix);
    blocsSolVisibles(tailleTerrainX, tailleTerrainY, etat.camera, choix.elaguer, etat.blocsSol);
}

void OpenGLWidget::dessinerObjetListe(const ListeDessin &liste, const ObjetDessine &dessin, double leve)
{
    const auto textures = texturesObjets.constFind(dessin.objet->getNumero());
    const bool avecTextures = textures != texturesObjets.constEnd();
    ::dessinerObjet(dessin, avecTextures ? textures->data() : nullptr, avecTextures ? int(textures->size()) : 0,
                    *cache, &liste, leve);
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

    positionJoueur = etat.positionJoueur;
    cibleJoueur = etat.cibleJoueur;
    if (typeVue == TypeVue::Principale) {
        positionVue = etat.camera.oeil;
        cibleVue = etat.camera.cible;
    }
    derniereCamera = etat.camera;
    cameraNotee = true;
    const CameraVue &c = derniereCamera;
    gluLookAt(c.oeil.x, c.oeil.y, c.oeil.z, c.cible.x, c.cible.y, c.cible.z, c.haut.x, c.haut.y, c.haut.z);

    const Objet *projectile = nbObjets > regles::indiceProjectile ? objets[regles::indiceProjectile] : nullptr;
    dessinerLumieres(etat.compteurImages, projectile, listes);
    dessinerRepere();
    dessinerSol(tailleTerrainX, tailleTerrainY, textureFloor, etat.blocsSol, listes);
    dessinerObjets(etat);
    if (modeEdition)
        dessinerBoitesEdition(objets.data(), nbObjets, typeVue == TypeVue::Minicarte ? joueur : nullptr, selection, positionVue,
                              traitsEdition);
    if (typeVue == TypeVue::Minicarte)
        dessinerMarqueurJoueur(etat);
    // The gun in play only: in edit mode nothing stands in front of what is
    // edited.
    if (typeVue == TypeVue::Principale && !modeEdition) {
        calculerAngleArme();
        dessinerArme(regles::pointOeil(positionJoueur), angleArmeZ, angleArmeX, joueur ? joueur->getAngleCanon() : 0,
                     textureMetalGun1, textureMetalGun2);
    }
}

CameraVue OpenGLWidget::cameraSuivante() const
{
    // As dessinerScene places it: the main view at the player's eye.
    // The viewport is the whole view; the mouse's positions are in the
    // same units.
    if (typeVue == TypeVue::Principale)
        return cameraJoueur(joueur ? joueur->getPosition() : positionJoueur,
                            joueur ? joueur->getCibleCamera() : cibleJoueur, width(), height());
    return cameraVue(positionVue, cibleVue, width(), height());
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

void OpenGLWidget::dessinerObjets(const EtatDessin &etat)
{
    // The hit objects after the others, leaving the depth buffer alone.
    const std::vector<ObjetDessine> &liste = etat.liste.objets;
    for (int i = 0; i < etat.liste.nbOpaques; ++i)
        dessinerObjetListe(etat.liste, liste[std::size_t(i)]);
    glDepthMask(GL_FALSE);
    for (std::size_t i = std::size_t(etat.liste.nbOpaques); i < liste.size(); ++i)
        dessinerObjetListe(etat.liste, liste[i]);
    glDepthMask(GL_TRUE);
}

void OpenGLWidget::dessinerMarqueurJoueur(const EtatDessin &etat)
{
    // The player's own mesh, translucent, floating above it.
    glPushMatrix();
    glTranslated(0.0, 0.0, ListeDessin::hauteurMarqueur);
    glEnable(GL_ALPHA_TEST);
    glEnable(GL_BLEND);
    glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    if (etat.liste.avecMarqueur)
        dessinerObjetListe(etat.liste, etat.liste.marqueur, ListeDessin::hauteurMarqueur);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glColor3ub(255, 255, 255);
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
