// What a view draws besides the objects: lights, axes, floor, gun, and the
// inactive screen.
#include "dessinscene.h"

#include "camerasvues.h"
#include "dessinobjet.h"
#include "objet.h"
#include "tempschargement.h"

#include <algorithm>
#include <cmath>

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

// Floors up to this many tiles are compiled into display lists, block by
// block.
constexpr long long nbTuilesEnListeMax = 1 << 18;
constexpr long long nbBlocsEnListesMax = nbTuilesEnListeMax / (tuilesParBloc * tuilesParBloc);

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

template <typename Dessin> void appelerListe(GLuint &liste, Dessin dessin)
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

void envoyerTuiles(long long iMin, long long iMax, long long jMin, long long jMax)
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

} // namespace

void dessinerLumieres(int angleLumiere, const Objet *projectile, ListesScene &listes)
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
    appelerListe(listes.spherePoints, [] {
        Quadrique points(GLU_POINT);
        if (points.get())
            gluSphere(points.get(), 0.1, 50, 50);
    });
    glPopMatrix();
    const GLint positionLumiere0[] = {0, 10, 1, 1};
    glLightiv(GL_LIGHT0, GL_POSITION, positionLumiere0);
    glPopMatrix();
    appelerListe(listes.spherePleine, [] {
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
    if (projectile && projectile->getIsVisible()) {
        glEnable(GL_LIGHT3);
        const Vecteur p = projectile->getPosition();
        const GLfloat positionLumiere3[] = {p.x, p.y, p.z, 1.0f};
        glLightfv(GL_LIGHT3, GL_POSITION, positionLumiere3);
    } else {
        glDisable(GL_LIGHT3);
    }
}

void dessinerRepere()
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

// 1. The lists follow the floor's size: those of another size go.
// 2. Each block given, from its list or tile by tile.
void dessinerSol(int tailleX, int tailleY, unsigned int texture, const std::vector<BlocSol> &blocs,
                 ListesScene &listes)
{
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    // 1.
    const long long nbX = tailleX >= 0 ? tailleX / tuilesParBloc + 1 : 0;
    const long long nbY = tailleY >= 0 ? tailleY / tuilesParBloc + 1 : 0;
    if (nbX != listes.nbBlocsX || nbY != listes.nbBlocsY) {
        for (unsigned int liste : listes.blocsSol)
            if (liste != 0)
                glDeleteLists(liste, 1);
        listes.blocsSol.assign(nbX * nbY <= nbBlocsEnListesMax ? std::size_t(nbX * nbY) : 0, 0);
        listes.nbBlocsX = nbX;
        listes.nbBlocsY = nbY;
    }
    // 2.
    for (const BlocSol &b : blocs) {
        const auto tuiles = [&b] { envoyerTuiles(b.iMin, b.iMax, b.jMin, b.jMax); };
        const std::size_t place = std::size_t(b.by * nbX + b.bx);
        if (place < listes.blocsSol.size())
            appelerListe(listes.blocsSol[place], tuiles);
        else
            tuiles();
    }
}

void dessinerArme(const Vecteur &oeil, float angleArmeZ, float angleArmeX, int angleCanon, unsigned int textureCorps,
                  unsigned int textureCanons)
{
    // Over everything already drawn, even when the eye is inside an object.
    glClear(GL_DEPTH_BUFFER_BIT);

    glPushMatrix();
    glTranslated(oeil.x, oeil.y, oeil.z);
    // Local +Z now points from the eye to the target; the gun hangs 1 below.
    glRotated(90.0 + static_cast<double>(angleArmeZ), 0.0, 0.0, 1.0);
    glRotated(angleArmeX, 1.0, 0.0, 0.0);
    glTranslated(0.0, -1.0, 0.0);

    {
        Quadrique quadrique(GLU_FILL);
        GLUquadric *q = quadrique.get();
        // Body.
        glBindTexture(GL_TEXTURE_2D, textureCorps);
        if (q) {
            gluQuadricTexture(q, GL_TRUE);
            gluCylinder(q, 0.3, 0.3, 3.5, 20, 1);
        }
        // Four barrels, turned by the barrel angle.
        glPushMatrix();
        glRotated(angleCanon, 0.0, 0.0, 1.0);
        glBindTexture(GL_TEXTURE_2D, textureCanons);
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

void dessinerVueInactive(unsigned int texture)
{
    const GLfloat blanc[] = {1.0f, 1.0f, 1.0f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, blanc);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Looking along +Y at the unit square of the plane y = 0, X to the right.
    gluLookAt(0.4, -0.8, 0.5, 0.4, 0.0, 0.5, 0.0, 0.0, 1.0);

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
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
