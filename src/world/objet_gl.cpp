// Object drawing: the upload of an object's texture into a GL context and the
// drawing of its mesh, with the sinking of a destroyed object.
#include "objet.h"

#include "journal.h"
#include "tempschargement.h"

#include <QOpenGLContext>
#include <QVariant>
#include <algorithm>
#include <cstddef>

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

// The context the calls below go to. Each view has its own context, so a
// texture name only means something together with the context that made it.
const void *contexteCourant()
{
    return QOpenGLContext::currentContext();
}

// A number for the current context, given at its first use here and never
// given again: a context made later at the same address gets another one,
// so a display list is never looked for in a context that did not make it.
// 0 when no context is current.
quint64 numeroContexte()
{
    QOpenGLContext *contexte = QOpenGLContext::currentContext();
    if (!contexte)
        return 0;
    static const char *const propriete = "vorlaneNumeroContexte";
    const QVariant numero = contexte->property(propriete);
    if (numero.isValid())
        return numero.toULongLong();
    static quint64 dernier = 0;
    contexte->setProperty(propriete, QVariant::fromValue(++dernier));
    return dernier;
}

bool dessinDirect = false;

// The corners of the triangles of a face: (c0, c1, c2), then (c0, c2, c3) for a quad.
const int coinsTriangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
// Texture coordinates of those corners when the picture is repeated over the
// face, in units of (repeatTextX, repeatTextY).
const int repetitionTriangles[2][3][2] = {{{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 1}, {0, 1}}};

} // namespace

unsigned int Objet::creerTextureGL(bool mipmap)
{
    if (!textureChargee)
        return 0;
    ChronoChargement chrono(tempsChargement().envoiImages);

    GLuint nom = 0;
    glGenTextures(1, &nom);
    glBindTexture(GL_TEXTURE_2D, nom);
    if (!imageTextureGL.isNull()) {
        if (mipmap) {
            // Three components: the picture's alpha is dropped.
            gluBuild2DMipmaps(GL_TEXTURE_2D, 3, imageTextureGL.width(), imageTextureGL.height(),
                              GL_RGBA, GL_UNSIGNED_BYTE, imageTextureGL.constBits());
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, 4, imageTextureGL.width(), imageTextureGL.height(), 0,
                         GL_RGBA, GL_UNSIGNED_BYTE, imageTextureGL.constBits());
        }
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmap ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    idTexture = nom;
    texturesParContexte.insert(contexteCourant(), nom);
    return nom;
}

unsigned int Objet::textureDuContexte() const
{
    return texturesParContexte.value(contexteCourant(), idTexture);
}

unsigned int Objet::listeDuContexte() const
{
    const quint64 contexte = numeroContexte();
    return contexte ? listesParContexte.value(contexte, 0) : 0;
}

void Objet::libererGL()
{
    if (!contexteCourant())
        return;
    const GLuint nom = texturesParContexte.take(contexteCourant());
    if (nom != 0) {
        glDeleteTextures(1, &nom);
        // The name other contexts fall back on must not be the one just freed.
        if (idTexture == nom)
            idTexture = texturesParContexte.isEmpty() ? 0 : texturesParContexte.cbegin().value();
    }
    const quint64 contexte = numeroContexte();
    const GLuint liste = contexte ? listesParContexte.take(contexte) : 0;
    if (liste != 0)
        glDeleteLists(liste, 1);
}

void Objet::afficher()
{
    if (!meshCharge || !textureChargee) {
        journal() << "Erreur du mesh ou de texture, l'objet " << nomObjet << " ne sera pas affichee";
        return;
    }
    if (!isVisible)
        return;

    glPushMatrix();
    const bool touche = estTouche;
    if (touche) {
        glEnable(GL_BLEND);
        glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        // Drawn at the depth reached so far, then sunk a little deeper for
        // the next frame; about 5 % more each time.
        glTranslated(0.0, 0.0, -static_cast<double>(enfoncement));
        const float somme = static_cast<float>(static_cast<double>(enfoncement) + 0.01);
        enfoncement = static_cast<float>(static_cast<double>(somme) * 1.05);
        if (enfoncement > 30.0f)
            isVisible = false;  // this frame still shows it
    }

    glTranslated(position.x, position.y, position.z);
    if (orientation.x != 0.0f)
        glRotated(orientation.x, 1.0, 0.0, 0.0);
    if (orientation.y != 0.0f)
        glRotated(orientation.y, 0.0, 1.0, 0.0);
    if (orientation.z != 0.0f)
        glRotated(orientation.z, 0.0, 0.0, 1.0);

    glBindTexture(GL_TEXTURE_2D, textureDuContexte());
    // The faces never change once loaded: each context compiles them once
    // into a display list (drawing them as it compiles) and then calls it.
    const quint64 contexte = dessinDirect ? 0 : numeroContexte();
    const GLuint liste = contexte ? listesParContexte.value(contexte, 0) : 0;
    if (liste != 0) {
        glCallList(liste);
    } else if (contexte != 0) {
        const GLuint nouvelle = glGenLists(1);
        if (nouvelle != 0) {
            {
                ChronoChargement chrono(tempsChargement().preparationDessin);
                glNewList(nouvelle, GL_COMPILE);
                envoyerFaces();
                glEndList();
            }
            glCallList(nouvelle);
            listesParContexte.insert(contexte, nouvelle);
        } else {
            envoyerFaces();
        }
    } else {
        envoyerFaces();
    }
    glPopMatrix();

    if (touche) {
        glDisable(GL_BLEND);
        glColor3ub(255, 255, 255);
    }
}

void Objet::setDessinDirect(bool valeur)
{
    dessinDirect = valeur;
}

bool Objet::getDessinDirect()
{
    return dessinDirect;
}

void Objet::envoyerFaces() const
{
    // Never trust the counts beyond the arrays actually filled.
    std::size_t n = std::min({static_cast<std::size_t>(std::max(nbFaces, 0)), nbSommetsFace.size(),
                              sommetsFaces.size(), normalesFaces.size()});
    if (isTextureUVmap)
        n = std::min(n, coordTextureFaces.size());

    const double rx = repeatTextX;
    const double ry = repeatTextY;

    glBegin(GL_TRIANGLES);
    for (std::size_t i = 0; i < n; ++i) {
        const int nbCoins = nbSommetsFace[i];
        if (nbCoins != 3 && nbCoins != 4)
            continue;
        const CoinsFace &coins = sommetsFaces[i];
        const NormaleFace &normale = normalesFaces[i];

        const int nbTriangles = nbCoins == 4 ? 2 : 1;
        for (int t = 0; t < nbTriangles; ++t) {
            glNormal3f(normale[0], normale[1], normale[2]);
            for (int k = 0; k < 3; ++k) {
                const int c = coinsTriangles[t][k];
                if (isTextureUVmap)
                    glTexCoord2f(coordTextureFaces[i][c][0], coordTextureFaces[i][c][1]);
                else
                    glTexCoord2d(repetitionTriangles[t][k][0] * rx, repetitionTriangles[t][k][1] * ry);
                glVertex3f(coins[c][0], coins[c][1], coins[c][2]);
            }
        }
    }
    glEnd();
}
