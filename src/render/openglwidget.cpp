// placeholder: replaced by the views
#include "openglwidget.h"
#include "journal.h"
OpenGLWidget::OpenGLWidget(QWidget *parent, int largeur, int hauteur, Personnage *j, Vecteur pv,
                           Vecteur cv, int tx, int ty, Objet **o, int n, int type, QString nom_)
    : QGLWidget(parent), typeVue(type), positionVue(pv), cibleVue(cv), joueur(j), tailleTerrainX(tx),
      tailleTerrainY(ty), nbObjets(n), nom(nom_)
{
    for (int i = 0; i < n && i < nbObjetsMax; ++i) objets[i] = o[i];
    setFixedSize(largeur, hauteur);
    journal() << "+ Creation du GLwidget : " << nom << " : OK";
}
OpenGLWidget::~OpenGLWidget() = default;
void OpenGLWidget::setVueActive(bool v) { vueActive = v; updateGL(); }
GLuint OpenGLWidget::creerTexture(const QString &, bool) { return 0; }
void OpenGLWidget::calculerAngleArme() {}
void OpenGLWidget::dessinerRepere() {}
void OpenGLWidget::initializeGL() {}
void OpenGLWidget::resizeGL(int, int) {}
void OpenGLWidget::paintGL() {}
