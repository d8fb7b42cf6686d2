// The reading of a material library (.mtl), the subset modelling tools
// write: the materials' names, colours (Kd), pictures (map_Kd) and opacity
// (d, Tr). Any other statement is passed over.
//
// A line ends at '\n' (a '\r' before it is dropped); the blanks (spaces and
// tabs) at both ends of a line are not part of it; fields are cut at runs of
// blanks. A line whose first field is "#" or starts with '#' is a comment.
// A name (of a material or a picture) is the rest of the line, blanks
// inside included.
#include "chargeurmateriaux.h"

#include "lecturefichier.h"
#include "marqueordre.h"
#include "nombres.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

bool estBlanc(char c) { return c == ' ' || c == '\t'; }

// A field of a line: [debut, fin).
struct Champ
{
    const char *debut;
    const char *fin;

    bool est(const char *mot) const
    {
        const std::size_t n = std::strlen(mot);
        return static_cast<std::size_t>(fin - debut) == n && std::memcmp(debut, mot, n) == 0;
    }
};

// The fields of the line [d, f), blanks at both ends already dropped.
std::vector<Champ> couper(const char *d, const char *f)
{
    std::vector<Champ> champs;
    while (d != f) {
        const char *e = d;
        while (e != f && !estBlanc(*e))
            ++e;
        champs.push_back(Champ{d, e});
        while (e != f && estBlanc(*e))
            ++e;
        d = e;
    }
    return champs;
}

QString texte(const char *d, const char *f)
{
    return QString::fromUtf8(d, static_cast<int>(std::min<std::ptrdiff_t>(f - d, INT_MAX)));
}

// A number field, or nothing (*ok false) when it is not a finite number.
float reel(const Champ &c, bool *ok)
{
    const float v = lireReel(c.debut, c.fin, ok);
    if (*ok && !std::isfinite(v))
        *ok = false;
    return *ok ? v : 0.0f;
}

float dansZeroUn(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The options a picture statement may give before the file's name, and how
// many values each takes: a fixed count, or up to three numbers (-o, -s, -t).
struct OptionImage
{
    const char *nom;
    int valeurs;        // values that always follow
    bool jusquaTrois;   // 1 to 3 numbers
};
const OptionImage optionsImage[] = {
    {"-blendu", 1, false}, {"-blendv", 1, false}, {"-boost", 1, false}, {"-mm", 2, false},
    {"-o", 1, true},       {"-s", 1, true},       {"-t", 1, true},      {"-texres", 1, false},
    {"-clamp", 1, false},  {"-bm", 1, false},     {"-imfchan", 1, false}, {"-type", 1, false},
    {"-cc", 1, false},     {"-colorspace", 1, false},
};

// The field where the picture's name starts, after the options (from field 1).
std::size_t apresOptions(const std::vector<Champ> &champs)
{
    std::size_t i = 1;
    while (i + 1 < champs.size()) {
        const OptionImage *option = nullptr;
        for (const OptionImage &o : optionsImage)
            if (champs[i].est(o.nom))
                option = &o;
        if (!option)
            break;
        i += 1 + static_cast<std::size_t>(option->valeurs);
        if (option->jusquaTrois) {
            bool ok = true;
            for (int n = 1; n < 3 && i + 1 < champs.size(); ++n, ++i) {
                reel(champs[i], &ok);
                if (!ok)
                    break;
            }
        }
    }
    return i;
}

// The picture's name as the world names it: relative to the library's
// folder, backslashes read as slashes.
QString cheminImage(QString nom, const QString &dossier)
{
    nom.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isAbsolutePath(nom) || dossier.isEmpty() || dossier == QLatin1String("."))
        return nom;
    return QDir::cleanPath(dossier + QLatin1Char('/') + nom);
}

} // namespace

BibliothequeMateriaux analyserMateriaux(const char *donnees, std::size_t taille, const QString &dossier)
{
    BibliothequeMateriaux b;
    b.lue = true;
    const char *p = donnees;
    const char *fin = donnees + taille;
    p = sauterMarqueOrdre(p, fin);
    Materiau *courant = nullptr;  // null before the first newmtl, and for a name already given
    Materiau ignore;
    int numero = 0;
    while (p < fin) {
        // 1. The line, without its end and the blanks around it.
        ++numero;
        const void *nl = std::memchr(p, '\n', static_cast<std::size_t>(fin - p));
        const char *finLigne = nl ? static_cast<const char *>(nl) : fin;
        const char *d = p;
        const char *f = finLigne;
        p = nl ? finLigne + 1 : fin;
        if (f != d && f[-1] == '\r')
            --f;
        while (d != f && estBlanc(*d))
            ++d;
        while (f != d && estBlanc(f[-1]))
            --f;
        if (d == f || *d == '#')
            continue;
        const std::vector<Champ> champs = couper(d, f);
        const Champ &mot = champs[0];

        // 2. The statement.
        if (mot.est("newmtl")) {
            const QString nom = champs.size() > 1 ? texte(champs[1].debut, f) : QString();
            if (b.indice(nom) >= 0) {
                ignore = Materiau();
                courant = &ignore;
                continue;
            }
            b.materiaux.push_back(Materiau());
            courant = &b.materiaux.back();
            courant->nom = nom;
            courant->ligne = numero;
            continue;
        }
        if (!courant)
            continue;
        if (mot.est("Kd") && champs.size() > 1) {
            // "Kd r g b", or "Kd r" for a grey; "Kd spectral ..." and "Kd xyz ..." are passed over.
            bool ok = true;
            std::array<float, 3> c{};
            c[0] = reel(champs[1], &ok);
            for (std::size_t k = 1; k < 3 && ok; ++k)
                c[k] = champs.size() > 3 ? reel(champs[k + 1], &ok) : c[0];
            if (ok)
                courant->couleur = {dansZeroUn(c[0]), dansZeroUn(c[1]), dansZeroUn(c[2])};
        } else if (mot.est("map_Kd")) {
            const std::size_t i = apresOptions(champs);
            if (i < champs.size()) {
                courant->image = cheminImage(texte(champs[i].debut, f), dossier);
                courant->ligneImage = numero;
            }
        } else if ((mot.est("d") || mot.est("Tr")) && champs.size() > 1) {
            // "d -halo x" reads x.
            const Champ &valeur = champs.size() > 2 && champs[1].est("-halo") ? champs[2] : champs[1];
            bool ok = true;
            const float v = reel(valeur, &ok);
            if (ok) {
                courant->opacite = dansZeroUn(mot.est("d") ? v : 1.0f - v);
                courant->ligneOpacite = numero;
            }
        }
    }
    return b;
}

BibliothequeMateriaux lireFichierMateriaux(const QString &fichier)
{
    const FichierLu contenu = lireFichier(fichier);
    BibliothequeMateriaux b;
    if (contenu.ouvert)
        b = analyserMateriaux(contenu.donnees(), contenu.taille, QFileInfo(fichier).path());
    b.fichier = fichier;
    b.etatLu = contenu.avant;
    b.lectureStable = !contenu.ouvert || contenu.stable;
    return b;
}
