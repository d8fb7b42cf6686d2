// The reading of a large mesh file on several threads.
//
// A large file (see tailleMinParallele) is cut at line starts into parts of
// a few megabytes, which the threads take one after the other as they are
// free. The counting pass counts each part; the sums of the parts above one
// tell where its entries go in the lists, and how many of each list are read
// above its first line. The lists are then sized once, and each part fills
// its own ranges of them: first the data lines of every part, then, once
// all of them are in place, the face lines, whose indices name the data read
// above them exactly as in one pass. A part that meets an ill-formed line
// makes the whole filling pass start again on one thread, which finds the
// first fault in file order and tells why; so the result is the same, bit
// for bit, whatever the number of parts.
#include "lectureparallele.h"

#include "lecturemesh.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace lecturemesh {

namespace {

// How a file of `taille` bytes is read: on one thread below a few
// megabytes or on a single core, else in parts of about 2 MiB on up to four
// threads (more parts than threads, so that the threads stay busy when the
// data lines and the face lines lie in different regions of the file).
constexpr std::size_t tailleMinParallele = std::size_t(8) << 20;
constexpr std::size_t taillePartie = std::size_t(2) << 20;
constexpr std::size_t maxParties = 4096;

// Cuts [debut, fin) into nbParties pieces of about the same size, each cut
// moved forward to the next line start (the byte after a '\n'); a piece
// inside one long line is empty.
std::vector<Partie> couperEnParties(const char *debut, const char *fin, int nbParties)
{
    const auto taille = static_cast<std::size_t>(fin - debut);
    const auto n = static_cast<std::size_t>(nbParties);
    std::vector<Partie> parties(n, Partie{debut, fin, {}, {}});
    for (std::size_t i = 1; i < n; ++i) {
        const char *coupe = std::max(debut + taille / n * i + taille % n * i / n, parties[i - 1].debut);
        if (coupe != debut && coupe[-1] != '\n') {
            const void *nl = std::memchr(coupe, '\n', static_cast<std::size_t>(fin - coupe));
            coupe = nl ? static_cast<const char *>(nl) + 1 : fin;
        }
        parties[i - 1].fin = coupe;
        parties[i].debut = coupe;
    }
    return parties;
}

// The counting pass over the lines of a part.
struct Comptage : VisiteurLignes
{
    Comptes nb;

    bool sommet(LigneLue &)
    {
        ++nb.sommets;
        return true;
    }
    bool coordTexture(LigneLue &)
    {
        ++nb.coordTexture;
        return true;
    }
    bool normale(LigneLue &)
    {
        ++nb.normales;
        return true;
    }
    bool face(const char *ligne, LigneLue &champs)
    {
        nb.faces += nbMorceaux(nbCoinsLigne(ligne, champs));
        return true;
    }
    bool autre(const char *ligne)
    {
        nb.usemtl += *ligne == 'u' && estUsemtl(ligne, finDonnees);
        return true;
    }
    const char *finDonnees = nullptr;
};

// The data lines of a part, each written at its place in the lists; the
// lines after the last data line of the part are not read.
struct DonneesDePartie : VisiteurLignes
{
    Position *positions;
    Paire *paires;
    NormaleFace *normales;
    std::int64_t iV, finV, iT, finT, iN, finN;

    DonneesDePartie(const Partie &q, Position *pos, Paire *pai, NormaleFace *nor)
        : positions(pos), paires(pai), normales(nor), iV(q.avant.sommets), finV(iV + q.nb.sommets),
          iT(q.avant.coordTexture), finT(iT + q.nb.coordTexture), iN(q.avant.normales),
          finN(iN + q.nb.normales)
    {
    }

    bool continuer() const { return iV != finV || iT != finT || iN != finN; }
    bool sommet(LigneLue &champs) { return iV != finV && lireReels(champs, positions[iV++]) == 3; }
    bool coordTexture(LigneLue &champs) { return iT != finT && lireReels(champs, paires[iT++]) == 2; }
    bool normale(LigneLue &champs) { return iN != finN && lireReels(champs, normales[iN++]) == 3; }
};

// Where the faces of the parts go: at their own index in lists already at
// their full size.
struct SortieEnPlace
{
    int *nbSommetsFace;
    CoinsFace *sommetsFaces;
    CoordsFace *coordTextureFaces;
    NormaleFace *normalesFaces;

    void nbCoins(std::size_t face, int n) { nbSommetsFace[face] = n; }
    void ecrire(std::size_t face, const CoinsFace &coins, const CoordsFace &coords, const NormaleFace &normale)
    {
        sommetsFaces[face] = coins;
        coordTextureFaces[face] = coords;
        normalesFaces[face] = normale;
    }
};

// The face lines of a part, once every data line of the file is in the
// lists. A face names the data above it: that of the parts above, and the
// data lines of its own part met so far. The lines after the last face line
// of the part are not read.
struct FacesDePartie : VisiteurLignes
{
    ListesLues listes;
    bool lireNormales;
    CopieDesFaces<SortieEnPlace> copie;
    std::size_t numero;
    std::size_t finFaces;
    DefautLigne defaut;  // (the reading on one thread tells it)

    FacesDePartie(const Partie &q, const ListesLues &l, bool normales, const SortieEnPlace &sortie)
        : listes(l), lireNormales(normales), copie(sortie, static_cast<std::size_t>(q.avant.faces)),
          numero(static_cast<std::size_t>(q.avant.faces)), finFaces(numero + static_cast<std::size_t>(q.nb.faces))
    {
        listes.nbPositions = static_cast<std::size_t>(q.avant.sommets);
        listes.nbPaires = static_cast<std::size_t>(q.avant.coordTexture);
        listes.nbNormales = static_cast<std::size_t>(q.avant.normales);
    }

    bool continuer() const { return numero != finFaces; }
    bool sommet(LigneLue &)
    {
        ++listes.nbPositions;
        return true;
    }
    bool coordTexture(LigneLue &)
    {
        ++listes.nbPaires;
        return true;
    }
    bool normale(LigneLue &)
    {
        ++listes.nbNormales;
        return true;
    }
    bool face(const char *, LigneLue &champs)
    {
        return lireFace(champs, listes, lireNormales, copie, &numero, finFaces, &defaut);
    }
};

} // namespace

int filsPourTaille(std::size_t taille)
{
    const unsigned coeurs = std::thread::hardware_concurrency();
    if (taille < tailleMinParallele || coeurs < 2)
        return 1;
    return static_cast<int>(std::min<unsigned>(coeurs, maxFils));
}

int partiesPourTaille(std::size_t taille, int nbFils)
{
    if (nbFils < 2)
        return 1;
    return static_cast<int>(std::min<std::size_t>(std::max<std::size_t>(taille / taillePartie, nbFils), maxParties));
}

std::vector<Partie> compterEnParties(const char *debut, const char *fin, int nbParties, int nbFils)
{
    std::vector<Partie> parties = couperEnParties(debut, fin, std::max(nbParties, 1));
    // (Counting allocates nothing and cannot fail.)
    executer(nbFils, parties.size(), [&](std::size_t i) {
        Comptage comptage;
        comptage.finDonnees = fin;
        parcourirLignes(parties[i].debut, parties[i].fin, fin, comptage);
        parties[i].nb = comptage.nb;
    });
    Comptes total;
    for (Partie &q : parties) {
        q.avant = total;
        total.sommets += q.nb.sommets;
        total.coordTexture += q.nb.coordTexture;
        total.normales += q.nb.normales;
        total.faces += q.nb.faces;
        total.usemtl += q.nb.usemtl;
    }
    return parties;
}

bool remplirEnParties(const std::vector<Partie> &parties, const char *fin, bool isTextureUVmap, MeshLu &lu,
                      int nbFils)
{
    const auto nbFaces = static_cast<std::size_t>(lu.nbFaces);
    // The lists take their room here, then are sized at once: the first
    // writes of hundreds of megabytes are shared among the threads, and no
    // list moves afterwards.
    Donnees donnees(lu);
    bool ok = executer(nbFils, 4, [&](std::size_t i) {
        switch (i) {
        case 0:
            lu.sommetsFaces.resize(nbFaces);
            break;
        case 1:
            lu.coordTextureFaces.resize(nbFaces);
            break;
        case 2:
            lu.normalesFaces.resize(nbFaces);
            lu.nbSommetsFace.resize(nbFaces);
            break;
        default:
            donnees.positions.resize(static_cast<std::size_t>(lu.nbSommets));
            donnees.paires.resize(static_cast<std::size_t>(lu.nbCoordTexture));
            donnees.normales.resize(static_cast<std::size_t>(lu.nbNormales));
            break;
        }
    });

    // 1. The data lines of every part.
    std::atomic<bool> defaut{false};
    ok = ok && executer(nbFils, parties.size(), [&](std::size_t i) {
        if (defaut)
            return;
        DonneesDePartie lecture(parties[i], donnees.positions.data(), donnees.paires.data(),
                                donnees.normales.data());
        if (parcourirLignes(parties[i].debut, parties[i].fin, fin, lecture) || lecture.continuer())
            defaut = true;
    });
    // 2. Then their face lines.
    const ListesLues listes{donnees.positions.data(), 0, donnees.paires.data(), 0, donnees.normales.data(), 0,
                            isTextureUVmap};
    const SortieEnPlace sortie{lu.nbSommetsFace.data(), lu.sommetsFaces.data(), lu.coordTextureFaces.data(),
                               lu.normalesFaces.data()};
    ok = ok && !defaut && executer(nbFils, parties.size(), [&](std::size_t i) {
        if (defaut || parties[i].nb.faces == 0)
            return;
        FacesDePartie lecture(parties[i], listes, lu.possedeNormales, sortie);
        if (parcourirLignes(parties[i].debut, parties[i].fin, fin, lecture)) {
            defaut = true;
            return;
        }
        lecture.copie.terminer();
        if (lecture.continuer())
            defaut = true;
    });
    if (ok && !defaut)
        return true;
    viderFaces(lu);
    std::vector<int>().swap(lu.nbSommetsFace);
    return false;
}

} // namespace lecturemesh
