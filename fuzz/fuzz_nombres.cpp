// Differential check of the number readers against Qt: lireReel must give
// exactly what QString::toFloat gives for the same bytes decoded as UTF-8
// (the same bits, any NaN matching any NaN, the same ok flag), and lireEntier
// what QString::toInt gives in base 10. The input is read whole, then line by
// line ('\n'), then cut the ways the loaders cut it (at ' ', '/' and '=').
#include "nombres.h"

#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

[[noreturn]] void ecart(const char *fonction, const char *d, const char *f)
{
    std::fprintf(stderr, "fuzz_nombres: %s differs from Qt for the %zu bytes:", fonction,
                 static_cast<std::size_t>(f - d));
    for (const char *p = d; p != f; ++p)
        std::fprintf(stderr, " %02x", static_cast<unsigned char>(*p));
    std::fprintf(stderr, "\n");
    std::abort();
}

bool memesBits(float a, float b)
{
    if (std::isnan(a) && std::isnan(b))
        return true;
    std::uint32_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

void comparer(const char *d, const char *f)
{
    const QString s = QString::fromUtf8(d, static_cast<int>(f - d));

    bool okQt = false;
    const float attendu = s.toFloat(&okQt);
    bool ok = !okQt;
    const float lu = lireReel(d, f, &ok);
    if (ok != okQt || !memesBits(lu, attendu) || !memesBits(lireReel(d, f), attendu))
        ecart("lireReel", d, f);

    bool okQtEntier = false;
    const int attenduEntier = s.toInt(&okQtEntier, 10);
    bool okEntier = !okQtEntier;
    const int luEntier = lireEntier(d, f, &okEntier);
    if (okEntier != okQtEntier || luEntier != attenduEntier || lireEntier(d, f) != attenduEntier)
        ecart("lireEntier", d, f);
}

// Compares every piece of [d, f) cut at `sep`, and each piece cut further at
// the separators that follow in `suite`.
void decouper(const char *d, const char *f, const char *seps)
{
    if (*seps == '\0')
        return;
    const char sep = *seps;
    for (const char *p = d;;) {
        const char *q = static_cast<const char *>(std::memchr(p, sep, static_cast<std::size_t>(f - p)));
        const char *e = q ? q : f;
        comparer(p, e);
        decouper(p, e, seps + 1);
        if (!q)
            break;
        p = q + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const char *d = reinterpret_cast<const char *>(data);
    comparer(d, d + size);
    // Lines, then the fields of a mesh line, then corner subfields; and map
    // values (after '=') on their own.
    decouper(d, d + size, "\n /");
    decouper(d, d + size, "\n=");
    return 0;
}
