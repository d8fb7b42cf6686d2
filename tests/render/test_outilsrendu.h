#ifndef VORLANE_TEST_OUTILSRENDU_H
#define VORLANE_TEST_OUTILSRENDU_H

// Small worlds for the view tests: a temporary working directory holding the
// views' pictures, box meshes and flat-coloured textures; the objects and the
// player built from them; the views shown in one window; and the camera maths
// (written independently of the views) that says where a world point lands
// on the screen.

#include "mondetest.h"
#include "lectures.h"
#include "objet.h"
#include "openglwidget.h"
#include "personnage.h"

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QMatrix4x4>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QScreen>
#include <QTemporaryDir>
#include <QVector3D>
#include <QWidget>
#include <QWindow>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <vector>

namespace rendu {

// Pure colours: under the views' white lights a textured surface keeps the
// hue of its texture, only darker or brighter.
inline QColor rouge() { return QColor(255, 0, 0); }
inline QColor vert() { return QColor(0, 255, 0); }
inline QColor bleu() { return QColor(0, 0, 255); }
inline QColor jaune() { return QColor(255, 255, 0); }
inline QColor magenta() { return QColor(255, 0, 255); }
inline QColor cyan() { return QColor(0, 255, 255); }
inline QColor blanc() { return QColor(255, 255, 255); }

// The hue of a pixel: "R", "G", "B", "Y" (red+green), "M" (red+blue),
// "C" (green+blue), "W" (all three), "N" (black) or "?" (mixed).
inline QString teinte(QRgb p)
{
    const int c[3] = {qRed(p), qGreen(p), qBlue(p)};
    const int mx = std::max({c[0], c[1], c[2]});
    if (mx < 25)
        return QStringLiteral("N");
    bool allume[3];
    for (int k = 0; k < 3; ++k) {
        if (c[k] >= mx / 2 && c[k] >= 25)
            allume[k] = true;
        else if (c[k] <= mx / 5)
            allume[k] = false;
        else
            return QStringLiteral("?");
    }
    static const char *noms[8] = {"N", "B", "G", "C", "R", "M", "Y", "W"};
    return QString::fromLatin1(noms[(allume[0] ? 4 : 0) + (allume[1] ? 2 : 0) + (allume[2] ? 1 : 0)]);
}

inline QString teinte(const QImage &image, QPoint p)
{
    if (!image.rect().contains(p))
        return QStringLiteral("hors image");
    return teinte(image.pixel(p));
}

// Camera of a view: gluLookAt(oeil, cible, up z) under gluPerspective(70, 4/3, 0.5, 200).
inline QMatrix4x4 camera(const Vecteur &oeil, const Vecteur &cible)
{
    QMatrix4x4 m;
    m.perspective(70.0f, 4.0f / 3.0f, 0.5f, 200.0f);
    m.lookAt(QVector3D(oeil.x, oeil.y, oeil.z), QVector3D(cible.x, cible.y, cible.z),
             QVector3D(0, 0, 1));
    return m;
}

// The main view's camera for the player: from its eye, its position +
// (1, 1, 6), towards its camera target.
inline QMatrix4x4 cameraJoueur(const Personnage &joueur)
{
    return camera(joueur.getPosition() + Vecteur(1.0f, 1.0f, 6.0f), joueur.getCibleCamera());
}

// Pixel (top-down rows, as in a grabbed image) where a world point shows.
inline QPoint projeter(const QMatrix4x4 &m, const QVector3D &point, QSize taille)
{
    const QVector3D ndc = m.map(point);
    return QPoint(int((ndc.x() + 1.0f) * 0.5f * taille.width()),
                  int((1.0f - ndc.y()) * 0.5f * taille.height()));
}

// The same, unrounded: x to the right, y downwards, in pixels.
inline QPointF projeterF(const QMatrix4x4 &m, const QVector3D &point, QSize taille)
{
    const QVector3D ndc = m.map(point);
    return QPointF((ndc.x() + 1.0f) * 0.5f * taille.width(), (1.0f - ndc.y()) * 0.5f * taille.height());
}

// The part of the screen a world box covers, the box lying wholly in front
// of the camera.
inline QRectF boiteAEcran(const QMatrix4x4 &m, const QVector3D &min, const QVector3D &max, QSize taille)
{
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int coin = 0; coin < 8; ++coin) {
        const QVector3D p((coin & 1) ? max.x() : min.x(), (coin & 2) ? max.y() : min.y(),
                          (coin & 4) ? max.z() : min.z());
        const QPointF e = projeterF(m, p, taille);
        x0 = coin ? std::min(x0, e.x()) : e.x();
        y0 = coin ? std::min(y0, e.y()) : e.y();
        x1 = coin ? std::max(x1, e.x()) : e.x();
        y1 = coin ? std::max(y1, e.y()) : e.y();
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

// The smallest rectangle holding every pixel that is not black.
inline QRect silhouette(const QImage &image, int seuil = 30)
{
    int x0 = image.width(), y0 = image.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::max({qRed(p), qGreen(p), qBlue(p)}) <= seuil)
                continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}

// Whether the lit pixels fill the given screen rectangle, to within a
// pixel or two at each edge.
inline bool memeRectangle(const QRect &pixels, const QRectF &attendu, double tolerance = 2.0)
{
    return !pixels.isNull() && qAbs(pixels.left() - attendu.left()) <= tolerance &&
           qAbs(pixels.right() + 1 - attendu.right()) <= tolerance &&
           qAbs(pixels.top() - attendu.top()) <= tolerance &&
           qAbs(pixels.bottom() + 1 - attendu.bottom()) <= tolerance;
}

inline QString decrire(const QRectF &r)
{
    return QStringLiteral("(%1, %2)-(%3, %4)").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
}

// A matrix of the current GL context: GL_MODELVIEW_MATRIX or GL_PROJECTION_MATRIX.
inline QMatrix4x4 matriceGL(GLenum quelle)
{
    GLfloat m[16];
    glGetFloatv(quelle, m);
    return QMatrix4x4(m).transposed();  // GL keeps columns first
}

// Whether two matrices agree entry by entry.
inline bool memeMatrice(const QMatrix4x4 &a, const QMatrix4x4 &b, float tolerance = 1e-4f)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (qAbs(a(i, j) - b(i, j)) > tolerance * std::max(1.0f, qAbs(b(i, j))))
                return false;
    return true;
}

inline QString decrire(const QMatrix4x4 &m)
{
    QString s;
    for (int i = 0; i < 4; ++i)
        s += QStringLiteral("[%1 %2 %3 %4]").arg(m(i, 0)).arg(m(i, 1)).arg(m(i, 2)).arg(m(i, 3));
    return s;
}

// The point of the ground z = 0 seen at the centre of a pixel.
inline QVector3D versSol(const QMatrix4x4 &m, QPoint pixel, QSize taille)
{
    const QMatrix4x4 inverse = m.inverted();
    const float x = (pixel.x() + 0.5f) / taille.width() * 2.0f - 1.0f;
    const float y = 1.0f - (pixel.y() + 0.5f) / taille.height() * 2.0f;
    const QVector3D a = inverse.map(QVector3D(x, y, -1.0f));
    const QVector3D b = inverse.map(QVector3D(x, y, 1.0f));
    const float t = a.z() / (a.z() - b.z());
    return a + (b - a) * t;
}

// A view whose context hands out other texture names than a fresh one: it
// takes a few names before its set-up, so that a texture name made by the
// other view means another picture, or nothing, here.
class VueDecalee : public OpenGLWidget
{
public:
    using OpenGLWidget::OpenGLWidget;

protected:
    void initializeGL() override
    {
        GLuint pris[7];
        glGenTextures(7, pris);
        OpenGLWidget::initializeGL();
    }
};

// A view that draws only the frames a test asks for: until then, the paints
// the window system asks for when it is shown clear the screen and draw
// nothing, so the frame counter and the light it turns have not moved.
class VueRetenue : public OpenGLWidget
{
public:
    using OpenGLWidget::OpenGLWidget;

    // Draws n real frames, one after the other.
    void dessiner(int n = 1)
    {
        permis = true;
        for (int i = 0; i < n; ++i)
            updateGL();
    }

protected:
    void paintGL() override
    {
        if (permis)
            OpenGLWidget::paintGL();
        else
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

private:
    bool permis = false;
};

// A temporary world: the working directory is moved into it for its life.
class MondeRendu
{
public:
    MondeRendu()
    {
        ancien = QDir::currentPath();
        QDir::setCurrent(dossier.path());
        // The views' own pictures: cyan gun body, magenta gun barrels,
        // white floor, and the inactive screen.
        image(QStringLiteral("pics/metalGun1.png"), cyan());
        image(QStringLiteral("pics/metalGun2.png"), magenta());
        image(QStringLiteral("pics/floor.png"), blanc());
        image(QStringLiteral("pics/whisp.png"), blanc());
        image(QStringLiteral("pics/vueInactive.png"), blanc());
        mondetest::ecrireBoite(QStringLiteral("boite.obj"), 1, 1, 1);
    }
    ~MondeRendu()
    {
        // The views go first: they point to the objects and the player.
        vues.clear();
        fenetre.reset();
        QDir::setCurrent(ancien);
    }
    MondeRendu(const MondeRendu &) = delete;
    MondeRendu &operator=(const MondeRendu &) = delete;

    QString chemin(const QString &relatif) const { return dossier.filePath(relatif); }

    // A flat-coloured picture (relative path).
    QString image(const QString &fichier, const QColor &couleur)
    {
        mondetest::ecrireTexture(chemin(fichier), couleur);
        return fichier;
    }

    // A picture in four blocks: top-left, top-right, bottom-left, bottom-right.
    QString imageQuatreCoins(const QString &fichier, const QColor &hg, const QColor &hd,
                             const QColor &bg, const QColor &bd)
    {
        QDir().mkpath(QFileInfo(chemin(fichier)).absolutePath());
        QImage img(64, 64, QImage::Format_RGB32);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                img.setPixelColor(x, y, y < 32 ? (x < 32 ? hg : hd) : (x < 32 ? bg : bd));
        img.save(chemin(fichier), "PNG");
        return fichier;
    }

    // A box mesh [0,dx]x[0,dy]x[0,dz] (relative path).
    QString boite(const QString &fichier, float dx, float dy, float dz)
    {
        mondetest::ecrireBoite(chemin(fichier), dx, dy, dz);
        return fichier;
    }

    // An object of the world, kept for the life of the world.
    Objet *objet(const QString &nom, Vecteur position, const QString &mesh, const QString &texture,
                 bool visible = true)
    {
        objets.push_back(std::make_unique<Objet>(visible, position, Vecteur(), false, Vecteur(1, 1, 1),
                                                 false, nom, mesh, texture, true, 1, 1));
        chargerFichiers(*objets.back());
        liste.push_back(objets.back().get());
        return objets.back().get();
    }

    // An object with every drawing setting given: orientation, UV map or
    // picture repeated over each face.
    Objet *objetDessine(const QString &nom, Vecteur position, Vecteur orientation, const QString &mesh,
                        const QString &texture, bool uvMap, int repeatX = 1, int repeatY = 1)
    {
        objets.push_back(std::make_unique<Objet>(true, position, orientation, false, Vecteur(1, 1, 1),
                                                 false, nom, mesh, texture, uvMap, repeatX, repeatY));
        chargerFichiers(*objets.back());
        liste.push_back(objets.back().get());
        return objets.back().get();
    }

    // The player: its eye is position + (1, 1, 6).
    Personnage *creerJoueur(Vecteur position, Vecteur cible, const QString &mesh = QStringLiteral("boite.obj"),
                            const QString &texture = QString())
    {
        const QString tex = texture.isEmpty() ? image(QStringLiteral("joueur.png"), blanc()) : texture;
        joueur = std::make_unique<Personnage>(true, position, cible, Vecteur(), true, Vecteur(2, 2, 7),
                                              false, 1.0f, 0.2f, mesh, tex, true);
        chargerFichiers(*joueur);
        return joueur.get();
    }

    // A view over the objects made so far; shown later with montrer().
    template <class Vue = OpenGLWidget>
    OpenGLWidget *vue(int typeVue, QSize taille, Vecteur oeil, Vecteur cible, int tailleX, int tailleY,
                      const QString &nom)
    {
        if (!joueur)
            creerJoueur(Vecteur(500, 500, 0), Vecteur(501, 500, 5));
        if (!fenetre) {
            fenetre = std::make_unique<QWidget>();
            new QHBoxLayout(fenetre.get());
        }
        auto *v = new Vue(fenetre.get(), taille.width(), taille.height(), joueur.get(), oeil, cible,
                          tailleX, tailleY, liste.data(), int(liste.size()), static_cast<TypeVue>(typeVue), nom);
        fenetre->layout()->addWidget(v);
        vues.push_back(v);
        return v;
    }

    // Shows the window; every view has set up its context once this returns.
    bool montrer()
    {
        fenetre->show();
        if (!QTest::qWaitForWindowExposed(fenetre.get()))
            return false;
        QCoreApplication::processEvents();
        return true;
    }

    std::unique_ptr<Personnage> joueur;
    std::vector<Objet *> liste;

private:
    QTemporaryDir dossier;
    QString ancien;
    std::vector<std::unique_ptr<Objet>> objets;
    std::unique_ptr<QWidget> fenetre;
    std::vector<OpenGLWidget *> vues;  // owned by the window
};

inline Vecteur versVecteur(const QVector3D &v) { return Vecteur(v.x(), v.y(), v.z()); }

// The picture of the six-coloured cube (render/cube_six_couleurs.obj and
// render/cube_materiaux.obj): 4 x 2 blocks of 64 x 64, the top row red,
// green, blue, grey, the bottom row cyan, magenta, yellow, grey. Written at
// 'fichier' in the world (its folders made).
inline QString imageSixCouleurs(MondeRendu &monde, const QString &fichier)
{
    const QColor blocs[2][4] = {{rouge(), vert(), bleu(), Qt::gray}, {cyan(), magenta(), jaune(), Qt::gray}};
    QDir().mkpath(QFileInfo(monde.chemin(fichier)).absolutePath());
    QImage img(256, 128, QImage::Format_RGB32);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x)
            img.setPixelColor(x, y, blocs[y / 64][x / 64]);
    img.save(monde.chemin(fichier), "PNG");
    return fichier;
}

// Waits until every ask for a picture that the window system made so far
// (the Expose events of windows mapped or uncovered) has reached the views,
// and the frames those asks put off to the next pass are drawn. The X
// server sends its events in order: a small window mapped now, in a corner
// of the screen away from the others, is exposed after all of them.
inline bool attendreLesDemandes()
{
    QWindow temoin;
    temoin.setFlags(Qt::ToolTip | Qt::WindowDoesNotAcceptFocus);
    const QRect ecran = QGuiApplication::primaryScreen()->geometry();
    temoin.setGeometry(QRect(ecran.bottomRight() - QPoint(1, 1), QSize(2, 2)));
    temoin.show();
    const bool expose = QTest::qWaitForWindowExposed(&temoin);
    QCoreApplication::sendPostedEvents();
    return expose;
}

// Draws one frame of a view and reads it back.
inline QImage image(OpenGLWidget *vue)
{
    vue->updateGL();
    return vue->grabFrameBuffer();
}

} // namespace rendu

#endif
