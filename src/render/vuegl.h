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
//     buffer without drawing again (QGLWidget: from the back buffer after
//     the swap, whose content most drivers leave undefined; a picture that
//     must be right is OpenGLWidget::capturerImage);
//   - a frame drawn when the window system asks for the picture again (an
//     Expose), however many times it asks in one pass of the event loop.

#include <QImage>

#if VORLANE_VUE_QGLWIDGET

#include <QGLWidget>
#include <QWindow>

class VueGL : public QGLWidget
{
public:
    // A view made with 'partage' shares its buffers, textures and lists
    // with that view's context.
    explicit VueGL(QWidget *parent, const VueGL *partage = nullptr)
        : QGLWidget(QGLFormat(QGL::DoubleBuffer | QGL::DepthBuffer), parent, partage)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The window system asks for the picture again (an Expose); Qt asks
        // at once for each. A window being mapped is asked twice before
        // anything else (once when Qt sees it mapped, once by the X server's
        // Expose), and a frame of a large world costs a second: the asks that
        // reach the view in one pass of the event loop get one frame, drawn
        // right after that pass.
        if (imageDemandee)
            return;
        imageDemandee = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                imageDemandee = false;
                if (isVisible() && updatesEnabled())
                    updateGL();
            },
            Qt::QueuedConnection);
    }

    void resizeEvent(QResizeEvent *evenement) override
    {
        // The native window takes the view's size before QGLWidget makes the
        // context current in it for the first time (here, when the view is
        // shown). Qt would size it only later, and Mesa's software renderer,
        // which reads the window's size when the context is made current and
        // again only after a buffer swap, would draw the first frame at the
        // size the window was created with (100 x 30).
        QWindow *fenetre = windowHandle();
        if (fenetre && fenetre->size() != size())
            fenetre->resize(size());
        QGLWidget::resizeEvent(evenement);
    }

private:
    bool imageDemandee = false;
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
        imageEnTampon = true;
        if (isVisible())
            update();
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
        // The window composes the frame the buffer holds; a frame is drawn
        // here only when the buffer holds none at the view's size yet. The
        // window system asks for the picture again at times (an Expose; a
        // window being mapped is asked twice), and the frame of a large
        // world costs a second.
        if (imageEnTampon)
            return;
        QOpenGLWidget::paintEvent(evenement);
        imageEnTampon = context() && updatesEnabled();
    }

    void resizeEvent(QResizeEvent *evenement) override
    {
        // A new size gets a new buffer, drawn afresh.
        imageEnTampon = false;
        QOpenGLWidget::resizeEvent(evenement);
    }

private:
    bool imageEnTampon = false;
};

#endif

#endif
