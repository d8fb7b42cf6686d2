#ifndef VORLANE_IMAGEGL_H
#define VORLANE_IMAGEGL_H

#include <QImage>

// A picture as glTexImage2D and gluBuild2DMipmaps read it with GL_RGBA and
// GL_UNSIGNED_BYTE: four bytes a pixel, R, G, B, A (not premultiplied), the
// picture's bottom row first. A null picture stays null.
inline QImage imageAuFormatGL(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGBA8888).mirrored();
}

#endif
