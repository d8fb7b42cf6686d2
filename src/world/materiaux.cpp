#include "materiaux.h"

#include <QColor>
#include <algorithm>
#include <cmath>

bool estBibliothequeMateriaux(const QString &fichierTexture)
{
    return fichierTexture.endsWith(QLatin1String(".mtl"), Qt::CaseInsensitive);
}

int BibliothequeMateriaux::indice(const QString &nom) const
{
    for (std::size_t i = 0; i < materiaux.size(); ++i)
        if (materiaux[i].nom == nom)
            return static_cast<int>(i);
    return -1;
}

QImage imageDeCouleur(const std::array<float, 3> &couleur)
{
    // A component in 0..1 to a byte, rounded (a value that is not a number
    // reads as 0).
    const auto octet = [](float c) {
        return std::isnan(c) ? 0 : static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
    };
    QImage image(1, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(octet(couleur[0]), octet(couleur[1]), octet(couleur[2])));
    return image;
}
