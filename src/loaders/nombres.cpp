#include "nombres.h"

#include <QByteArray>
#include <QString>

#include <climits>

// The plain forms met in mesh and map files ("-12", "3.25", "+.5", "1e-3")
// are read here directly, without any allocation. Every other text is handed
// to QString, so that each result (value and ok flag) is exactly what
// QString::toFloat and QString::toInt give for it.
//
// A real read directly is exact: a decimal mantissa of at most 15 significant
// digits is exact in a double, and so is 10^k for k <= 22; one multiplication
// or division of the two is then the correctly rounded double of the text,
// which QString::toDouble gives too. QString::toFloat rounds that double to
// float, and so do we. Within these bounds the magnitude stays between 1e-22
// and 1e37, so the float can neither overflow nor underflow.

namespace {

const double puissancesDeDix[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A text longer than this cannot be turned into a QString safely; no number
// of a world file comes near it, and it reads as "not a number".
const std::ptrdiff_t longueurMaximale = std::ptrdiff_t(1) << 26;

inline bool estChiffre(char c) { return c >= '0' && c <= '9'; }

template <typename T>
T pasUnNombre(bool *ok)
{
    if (ok)
        *ok = false;
    return T(0);
}

QString decoder(const char *debut, const char *fin)
{
    return QString::fromUtf8(debut, static_cast<int>(fin - debut));
}

// Reads [+-]?digits*(.digits*)?([eE][+-]?digits+)? when the result is exact
// (see above); false when the text has another form or is out of bounds.
bool lireReelSimple(const char *p, const char *fin, float &resultat)
{
    bool negatif = false;
    if (p < fin && (*p == '-' || *p == '+')) {
        negatif = *p == '-';
        ++p;
    }
    unsigned long long mantisse = 0;
    int significatifs = 0;  // digits from the first non-zero one on
    int chiffres = 0;       // every digit of the mantissa
    int exposant = 0;       // the power of ten that scales the mantissa
    for (; p < fin && estChiffre(*p); ++p) {
        if (mantisse != 0 || *p != '0')
            ++significatifs;
        if (significatifs > 15)
            return false;
        mantisse = mantisse * 10 + static_cast<unsigned>(*p - '0');
        ++chiffres;
    }
    if (p < fin && *p == '.') {
        for (++p; p < fin && estChiffre(*p); ++p) {
            if (mantisse != 0 || *p != '0')
                ++significatifs;
            if (significatifs > 15 || exposant < -400)
                return false;
            mantisse = mantisse * 10 + static_cast<unsigned>(*p - '0');
            ++chiffres;
            --exposant;
        }
    }
    if (chiffres == 0)
        return false;
    if (p < fin && (*p == 'e' || *p == 'E')) {
        ++p;
        bool exposantNegatif = false;
        if (p < fin && (*p == '-' || *p == '+')) {
            exposantNegatif = *p == '-';
            ++p;
        }
        int e = 0;
        int chiffresExposant = 0;
        for (; p < fin && estChiffre(*p); ++p) {
            e = e * 10 + (*p - '0');
            if (++chiffresExposant > 4)
                return false;
        }
        if (chiffresExposant == 0)
            return false;
        exposant += exposantNegatif ? -e : e;
    }
    if (p != fin)
        return false;
    double valeur;
    if (mantisse == 0)
        valeur = 0.0;
    else if (exposant >= 0 && exposant <= 22)
        valeur = static_cast<double>(mantisse) * puissancesDeDix[exposant];
    else if (exposant < 0 && exposant >= -22)
        valeur = static_cast<double>(mantisse) / puissancesDeDix[-exposant];
    else
        return false;
    resultat = static_cast<float>(negatif ? -valeur : valeur);
    return true;
}

// Reads [+-]?digits with at most 18 digits.
bool lireEntierSimple(const char *p, const char *fin, int &resultat, bool &dansLesBornes)
{
    bool negatif = false;
    if (p < fin && (*p == '-' || *p == '+')) {
        negatif = *p == '-';
        ++p;
    }
    if (p == fin || fin - p > 18)
        return false;
    long long valeur = 0;
    for (; p < fin; ++p) {
        if (!estChiffre(*p))
            return false;
        valeur = valeur * 10 + (*p - '0');
    }
    if (negatif)
        valeur = -valeur;
    dansLesBornes = valeur >= INT_MIN && valeur <= INT_MAX;
    resultat = dansLesBornes ? static_cast<int>(valeur) : 0;
    return true;
}

} // namespace

float lireReel(const char *debut, const char *fin, bool *ok)
{
    float valeur;
    if (lireReelSimple(debut, fin, valeur)) {
        if (ok)
            *ok = true;
        return valeur;
    }
    if (fin - debut > longueurMaximale)
        return pasUnNombre<float>(ok);
    return decoder(debut, fin).toFloat(ok);
}

int lireEntier(const char *debut, const char *fin, bool *ok)
{
    int valeur;
    bool dansLesBornes;
    if (lireEntierSimple(debut, fin, valeur, dansLesBornes)) {
        if (ok)
            *ok = dansLesBornes;
        return valeur;
    }
    if (fin - debut > longueurMaximale)
        return pasUnNombre<int>(ok);
    return decoder(debut, fin).toInt(ok, 10);
}
