#ifndef VORLANE_VUEGL_H
#define VORLANE_VUEGL_H

// The widget an OpenGL view is built on, and the few calls whose form depends
// on it. Everything else of a view is the same on every build.
//
// VORLANE_VUE_QGLWIDGET (set by the build): 1 for QGLWidget (QtOpenGL, Qt 5
// only), 0 for QOpenGLWidget (Qt 5 and Qt 6). Either way a view offers:
//   - a context with a depth buffer in which the fixed-function pipeline and
//     GLU work (a compatibility context on QOpenGLWidget);
//   - updateGL(): draws a frame at once (paintGL) and puts it on screen
//     (QOpenGLWidget: with the window's next composition);
//   - grabFrameBuffer(): the picture the view drew last, read back from its
//     buffer without drawing again.

#include <QImage>

#if VORLANE_VUE_QGLWIDGET

#include <QGLWidget>

class VueGL : public QGLWidget
{
public:
    // A view made with 'partage' shares its buffers, textures and lists
    // with that view's context.
    explicit VueGL(QWidget *parent, const VueGL *partage = nullptr)
        : QGLWidget(QGLFormat(QGL::DoubleBuffer | QGL::DepthBuffer), parent, partage)
    {
    }
};

#else

#include <QOpenGLWidget>
#include <QSurfaceFormat>

class VueGL : public QOpenGLWidget
{
public:
    // The views of one window share their buffers, textures and lists
    // whatever 'partage' says: Qt makes every QOpenGLWidget of a window
    // share with the window's context.
    explicit VueGL(QWidget *parent, const VueGL *partage = nullptr) : QOpenGLWidget(parent)
    {
        Q_UNUSED(partage);
        // OpenGL 2.1 with everything before it: glBegin, lights, display lists.
        QSurfaceFormat format;
        format.setRenderableType(QSurfaceFormat::OpenGL);
        format.setVersion(2, 1);
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setDepthBufferSize(24);
        format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
        setFormat(format);
    }

    void updateGL()
    {
        // The frame is drawn here, into the view's buffer, whether the view
        // is shown or not (once its context exists). A shown view is then
        // put on screen by the window's next composition, which draws
        // nothing again (paintEvent below). repaint() would not do: Qt
        // skips it at times while an earlier composition is pending.
        if (!context())
            return;
        makeCurrent();
        paintGL();
        // Done before the window composes it from another context, as a
        // swap would have it (and what the frame used is released).
        glFinish();
        if (isVisible()) {
            imageDessinee = true;
            update();
        }
    }

    QImage grabFrameBuffer()
    {
        if (!context())
            return QImage();
        makeCurrent();  // binds the view's frame buffer
        const QSize taille = size() * devicePixelRatio();
        QImage image(taille, QImage::Format_RGBA8888);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, taille.width(), taille.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
        // GL rows go bottom-up.
        return image.mirrored().convertToFormat(QImage::Format_RGB32);
    }

protected:
    void paintEvent(QPaintEvent *evenement) override
    {
        // A frame updateGL drew is already in the buffer.
        if (imageDessinee) {
            imageDessinee = false;
            return;
        }
        QOpenGLWidget::paintEvent(evenement);
    }

    void resizeEvent(QResizeEvent *evenement) override
    {
        // A new size gets a new buffer, drawn afresh.
        imageDessinee = false;
        QOpenGLWidget::resizeEvent(evenement);
    }

private:
    bool imageDessinee = false;
};

#endif

#endif
