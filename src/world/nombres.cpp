#include "nombres.h"

#include <QByteArray>
#include <QString>

// The common forms ("-12", "3.25") are read here directly; every other text
// is handed to QString, so that each result is exactly what QString::toFloat
// and QString::toInt give.

namespace {

const double puissancesDeDix[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

inline bool estChiffre(char c) { return c >= '0' && c <= '9'; }

QString decoder(const char *debut, const char *fin)
{
    return QString::fromUtf8(debut, static_cast<int>(fin - debut));
}

} // namespace

float lireReel(const char *debut, const char *fin, bool *ok)
{
    const char *p = debut;
    bool negatif = false;
    if (p < fin && *p == '-') {
        negatif = true;
        ++p;
    }
    // Fast path: -?digits(.digits)? with at most 15 significant digits, where
    // mantissa / 10^k is exact and correctly rounded in double.
    unsigned long long mantisse = 0;
    int chiffres = 0;
    int decimales = 0;
    const char *q = p;
    while (q < fin && estChiffre(*q)) {
        if (mantisse != 0 || *q != '0')
            ++chiffres;
        mantisse = mantisse * 10 + static_cast<unsigned>(*q - '0');
        ++q;
        if (chiffres > 15)
            break;
    }
    bool rapide = q > p && chiffres <= 15;
    if (rapide && q < fin && *q == '.') {
        const char *r = ++q;
        while (q < fin && estChiffre(*q)) {
            if (mantisse != 0 || *q != '0')
                ++chiffres;
            mantisse = mantisse * 10 + static_cast<unsigned>(*q - '0');
            ++decimales;
            ++q;
            if (chiffres > 15 || decimales > 22)
                break;
        }
        rapide = q > r && chiffres <= 15 && decimales <= 22;
    }
    if (rapide && q == fin) {
        double valeur = static_cast<double>(mantisse) / puissancesDeDix[decimales];
        if (negatif)
            valeur = -valeur;
        if (ok)
            *ok = true;
        // Below 10^15 nothing can overflow or underflow a float.
        return static_cast<float>(valeur);
    }
    return decoder(debut, fin).toFloat(ok);
}

int lireEntier(const char *debut, const char *fin, bool *ok)
{
    const char *p = debut;
    bool negatif = false;
    if (p < fin && *p == '-') {
        negatif = true;
        ++p;
    }
    const long long longueur = fin - p;
    if (longueur >= 1 && longueur <= 9) {
        int valeur = 0;
        const char *q = p;
        for (; q < fin && estChiffre(*q); ++q)
            valeur = valeur * 10 + (*q - '0');
        if (q == fin) {
            if (ok)
                *ok = true;
            return negatif ? -valeur : valeur;
        }
    }
    return decoder(debut, fin).toInt(ok, 10);
}
