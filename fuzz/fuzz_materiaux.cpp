// Drives the material library reader over arbitrary bytes and checks what it
// hands back: one material of each name, lines within the file, colours and
// opacities in 0..1. The sanitizers catch any read or write outside the
// bytes.
#include "chargeurmateriaux.h"

#include <QSet>
#include <QString>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void echec(const char *quoi)
{
    std::fprintf(stderr, "fuzz_materiaux: %s\n", quoi);
    std::abort();
}

bool dansZeroUn(float v) { return v >= 0.0f && v <= 1.0f; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *donnees, std::size_t taille)
{
    const char *texte = reinterpret_cast<const char *>(donnees);
    const BibliothequeMateriaux b = analyserMateriaux(texte, taille, QStringLiteral("dossier"));
    long long nbLignes = 1;
    for (std::size_t i = 0; i < taille; ++i)
        nbLignes += texte[i] == '\n';
    QSet<QString> noms;
    for (const Materiau &m : b.materiaux) {
        if (noms.contains(m.nom))
            echec("two materials of one name");
        noms.insert(m.nom);
        if (m.ligne < 1 || m.ligne > nbLignes || m.ligneImage < 0 || m.ligneImage > nbLignes ||
            m.ligneOpacite < 0 || m.ligneOpacite > nbLignes)
            echec("a line outside the file");
        for (float c : m.couleur)
            if (!dansZeroUn(c))
                echec("a colour outside 0..1");
        if (!dansZeroUn(m.opacite))
            echec("an opacity outside 0..1");
        if (m.image.isEmpty() != (m.ligneImage == 0))
            echec("a picture without its line");
        if (b.indice(m.nom) < 0)
            echec("a material not found by its name");
    }
    return 0;
}
