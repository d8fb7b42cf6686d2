#ifndef VORLANE_VECTEURTEST_H
#define VORLANE_VECTEURTEST_H

#include "vecteur.h"

#include <QString>
#include <QtTest>
#include <cmath>

Q_DECLARE_METATYPE(Vecteur)

// Whole vectors in the tests: a point, a direction or a camera target is
// compared on its three components at once, and a failure prints both.
namespace vecteurtest {

// Each component within `tolerance` of the expected one (0: exactly equal);
// a NaN never matches.
inline bool proches(const Vecteur &reel, const Vecteur &attendu, double tolerance)
{
    const auto proche = [tolerance](float a, float b) { return std::fabs(double(a) - double(b)) <= tolerance; };
    return proche(reel.x, attendu.x) && proche(reel.y, attendu.y) && proche(reel.z, attendu.z);
}

inline QString texte(const Vecteur &v)
{
    return QStringLiteral("(%1, %2, %3)")
        .arg(double(v.x), 0, 'g', 9)
        .arg(double(v.y), 0, 'g', 9)
        .arg(double(v.z), 0, 'g', 9);
}

inline QString ecart(const Vecteur &reel, const Vecteur &attendu)
{
    return QStringLiteral("got %1, expected %2").arg(texte(reel), texte(attendu));
}

} // namespace vecteurtest

// QVERIFY of two whole vectors, within a tolerance (0 for an exact match).
#define COMPARER_VECTEURS(reel, attendu, tolerance)                                                   \
    do {                                                                                              \
        const Vecteur reel_ = (reel);                                                                 \
        const Vecteur attendu_ = (attendu);                                                           \
        QVERIFY2(vecteurtest::proches(reel_, attendu_, (tolerance)),                                  \
                 qPrintable(vecteurtest::ecart(reel_, attendu_)));                                    \
    } while (false)

#endif
