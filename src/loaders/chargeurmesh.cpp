#include "chargeurmesh.h"

#include "lecturefichier.h"
#include "lecturemesh.h"
#include "lectureparallele.h"
#include "marqueordre.h"
#include "niveauxmesh.h"

#include <QHash>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

// The mesh file is read once into memory and walked twice: a counting pass
// that only classifies the lines and sizes every list, then a filling pass
// that copies the corner data of each face, and counts its corners, while it
// reads the face line. How lines, fields and corners read is told in
// lecturemesh.h; a large file is read in parts on several threads
// (lectureparallele.cpp), with the same result bit for bit.
//
// nbFaces and nbSommetsFace count and describe the faces stored, so the
// drawing only ever meets faces of 3 or 4 corners, apart from the faces of
// 0, 1 or 2 corners, which are stored as they are and not drawn. The
// counting pass counts the corners of every face line to make room for the
// pieces of its fan.
//
// A refusal records the line at fault and the reason (MeshLu::diagnostic),
// written from the fault the filling pass met.

using namespace lecturemesh;

namespace {

// Where the faces read on one thread go: appended to the lists of a MeshLu.
struct SortieAjoutee
{
    MeshLu &lu;

    void nbCoins(std::size_t, int n) { lu.nbSommetsFace.push_back(n); }
    void ecrire(std::size_t, const CoinsFace &coins, const CoordsFace &coords, const NormaleFace &normale)
    {
        lu.sommetsFaces.push_back(coins);
        lu.coordTextureFaces.push_back(coords);
        lu.normalesFaces.push_back(normale);
    }
};

// Appends to a list sized by the counting pass. The list never grows beyond
// its reserved room, so the addresses held by the waiting faces stay valid.
template <typename T>
bool ajouterDonnee(std::vector<T> &liste, const T &valeur)
{
    if (liste.size() == liste.capacity())
        return false;
    liste.push_back(valeur);
    return true;
}

inline int borne(std::int64_t n) { return n > INT_MAX ? INT_MAX : static_cast<int>(n); }

// The filling pass on one thread. A data line goes at the end of its list;
// a face line names the data above it.
struct Remplissage : VisiteurLignes
{
    Donnees &donnees;
    ListesLues listes;
    bool lireNormales;
    CopieDesFaces<SortieAjoutee> copie;
    std::size_t numero = 0;  // of the next face
    std::size_t nbFaces;
    DefautLigne defaut;

    Remplissage(Donnees &d, MeshLu &lu, bool isTextureUVmap)
        : donnees(d),
          // The lists never grow beyond their reserved room, so where they
          // start stays the same.
          listes{d.positions.data(), 0, d.paires.data(), 0, d.normales.data(), 0, isTextureUVmap},
          lireNormales(lu.possedeNormales), copie(SortieAjoutee{lu}, 0),
          nbFaces(static_cast<std::size_t>(lu.nbFaces))
    {
    }

    // Reads a data line of `mot` into its list, of which `lus` counts the
    // entries read.
    template <typename T>
    bool donnee(LigneLue &champs, MotCle mot, std::vector<T> &liste, std::size_t &lus)
    {
        T valeur;
        const std::size_t trouves = lireReels(champs, valeur);
        if (trouves < valeur.size()) {
            defaut.mot = mot;
            defaut.trouves = trouves;
            return false;
        }
        if (!ajouterDonnee(liste, valeur))
            return false;
        lus = liste.size();
        return true;
    }

    bool sommet(LigneLue &champs) { return donnee(champs, MotCle::Sommet, donnees.positions, listes.nbPositions); }
    bool coordTexture(LigneLue &champs)
    {
        return donnee(champs, MotCle::CoordTexture, donnees.paires, listes.nbPaires);
    }
    bool normale(LigneLue &champs) { return donnee(champs, MotCle::Normale, donnees.normales, listes.nbNormales); }
    bool face(const char *, LigneLue &champs)
    {
        return lireFace(champs, listes, lireNormales, copie, &numero, nbFaces, &defaut);
    }
};

// Where the filling pass stopped on an ill-formed line: the line, its
// number (from 1), and why.
struct Refus
{
    std::int64_t numero = 0;
    DefautLigne defaut;
};

// The filling pass on one thread; false when the file is ill-formed (see
// lecturemesh.h), with *refus telling where and why.
bool remplir(const char *debut, const char *fin, bool isTextureUVmap, MeshLu &lu, Refus *refus)
{
    Donnees donnees(lu);
    Remplissage remplissage(donnees, lu, isTextureUVmap);
    if (const char *ligne = parcourirLignes(debut, fin, fin, remplissage)) {
        refus->numero = 1 + std::count(debut, ligne, '\n');
        refus->defaut = remplissage.defaut;
        return false;
    }
    remplissage.copie.terminer();
    return true;
}

// The corner count of every face stored, as the filling pass gives it: a
// face line of more than four corners gives faces of 4 corners and, when
// its count is odd, a last one of 3.
struct NombresDeCoins : VisiteurLignes
{
    std::vector<int> nombres;

    bool face(const char *ligne, LigneLue &champs)
    {
        const std::int64_t n = nbCoinsLigne(ligne, champs);
        if (n <= 4) {
            nombres.push_back(static_cast<int>(n));
            return true;
        }
        for (std::int64_t m = nbMorceaux(n); m > 1; --m)
            nombres.push_back(4);
        nombres.push_back(n % 2 ? 3 : 4);
        return true;
    }
};

std::vector<int> nombresDeCoins(const char *debut, const char *fin)
{
    NombresDeCoins visiteur;
    parcourirLignes(debut, fin, fin, visiteur);
    return std::move(visiteur.nombres);
}

// The materials the faces name: the faces are counted as the filling pass
// stores them, and each "usemtl" line starts a run of faces of its material.
// Walked only over files the counting pass found "usemtl" lines in.
struct LectureMateriaux : VisiteurLignes
{
    LectureMateriaux(const char *d, const char *f, MeshLu &m) : debut(d), fin(f), lu(m) {}

    bool face(const char *ligne, LigneLue &champs)
    {
        faces += nbMorceaux(nbCoinsLigne(ligne, champs));
        return true;
    }
    bool autre(const char *ligne)
    {
        if (*ligne == 'u' && estUsemtl(ligne, fin))
            usemtl(ligne);
        return true;
    }

    // The name is the rest of the line, without the blanks around it.
    void usemtl(const char *ligne)
    {
        numeroLigne += std::count(debut, ligne, '\n');
        debut = ligne;
        const char *d = ligne + 6;
        while (d != fin && (*d == ' ' || *d == '\t'))
            ++d;
        const void *nl = std::memchr(d, '\n', static_cast<std::size_t>(fin - d));
        const char *f = nl ? static_cast<const char *>(nl) : fin;
        while (f != d && (f[-1] == ' ' || f[-1] == '\t' || f[-1] == '\r'))
            --f;
        const QString nom = QString::fromUtf8(d, static_cast<int>(std::min<std::ptrdiff_t>(f - d, INT_MAX)));
        auto trouve = numeros.constFind(nom);
        if (trouve == numeros.constEnd()) {
            trouve = numeros.insert(nom, static_cast<int>(lu.materiaux.size()));
            lu.materiaux.push_back(MateriauMesh{nom, borne(numeroLigne)});
        }
        commencer(borne(faces), *trouve);
    }

    // A run of 'materiau' from face 'premiere' on: it replaces a run that
    // got no face, and the faces before the first run have none.
    void commencer(int premiere, int materiau)
    {
        std::vector<PlageMateriau> &plages = lu.plagesMateriaux;
        if (!plages.empty() && plages.back().premiereFace == premiere)
            plages.pop_back();
        if (plages.empty() && premiere > 0)
            plages.push_back(PlageMateriau{0, -1});
        if (plages.empty() || plages.back().materiau != materiau)
            plages.push_back(PlageMateriau{premiere, materiau});
    }

    const char *debut;  // where the line count stands
    const char *fin;
    MeshLu &lu;
    QHash<QString, int> numeros;
    std::int64_t faces = 0;
    std::int64_t numeroLigne = 1;
};

void lireMateriaux(const char *debut, const char *fin, MeshLu &lu)
{
    LectureMateriaux lecture(debut, fin, lu);
    parcourirLignes(debut, fin, fin, lecture);
}

// --- Why a file is refused -----------------------------------------------

QString u(const char *texte) { return QString::fromUtf8(texte); }

// A list of the file, as the reasons name it.
struct NomsListe
{
    const char *indice;  // "indice de sommet"
    const char *aucun;   // "aucun sommet lu"
    const char *un;      // "1 sommet lu"
    const char *plus;    // "%1 sommets lus"
};
const NomsListe nomsSommets{"indice de sommet", "aucun sommet lu", "1 sommet lu", "%1 sommets lus"};
const NomsListe nomsPaires{"indice de coordonnée de texture", "aucune coordonnée de texture lue",
                           "1 coordonnée de texture lue", "%1 coordonnées de texture lues"};
const NomsListe nomsNormales{"indice de normale", "aucune normale lue", "1 normale lue", "%1 normales lues"};

const NomsListe &noms(ListeNommee liste)
{
    switch (liste) {
    case ListeNommee::CoordTexture:
        return nomsPaires;
    case ListeNommee::Normales:
        return nomsNormales;
    case ListeNommee::Sommets:
        break;
    }
    return nomsSommets;
}

QString entreesLues(const NomsListe &l, std::size_t n)
{
    if (n == 0)
        return u(l.aucun);
    return n == 1 ? u(l.un) : u(l.plus).arg(static_cast<qulonglong>(n));
}

// A piece of the file quoted in a reason, cut when long.
QString cite(const char *d, const char *f)
{
    const std::ptrdiff_t max = 24;
    const bool coupe = f - d > max;
    return QLatin1Char('"') + QString::fromUtf8(d, static_cast<int>(coupe ? max : f - d))
        + (coupe ? u("…\"") : QStringLiteral("\""));
}

// What is wrong with a corner of a face line.
QString raisonDuCoin(const DefautLigne &d)
{
    const auto coin = static_cast<qulonglong>(d.numeroCoin);
    const NomsListe &l = noms(d.liste);
    const QString indice = u("coin %1 : %2 ").arg(coin).arg(u(l.indice));
    switch (d.coin) {
    case DefautCoin::Aucun:
        return u("face sans coin alors que le fichier a des normales (lignes vn) : "
                 "le premier coin doit en désigner une");
    case DefautCoin::CoinVide:
        return u("coin %1 vide : deux espaces de suite").arg(coin);
    case DefautCoin::IndiceVide:
        return indice + u("vide");
    case DefautCoin::IndiceIllisible:
        return indice + u("illisible ") + cite(d.texte, d.finTexte);
    case DefautCoin::IndiceZero:
        return indice + u("0 : les indices partent de 1, ou de -1 pour le dernier lu");
    case DefautCoin::IndiceHorsListe:
        return indice
            + u("%1 hors de la liste (%2 au-dessus de cette ligne)").arg(d.valeur).arg(entreesLues(l, d.lus));
    case DefautCoin::CoordTextureAbsente:
        return u("coin %1 : pas d'indice de coordonnée de texture, que l'UV map demande").arg(coin);
    case DefautCoin::NormaleAbsente:
        return u("coin 1 : pas d'indice de normale, que le premier coin doit donner "
                 "quand le fichier a des normales (lignes vn)");
    }
    return u("ligne mal formée");
}

// A data line with fewer numbers than it needs.
QString incomplete(const char *motCle, int attendus, std::size_t trouves)
{
    return u("ligne %1 incomplète : %2 nombres attendus, %3 trouvé%4")
        .arg(u(motCle))
        .arg(attendus)
        .arg(static_cast<qulonglong>(trouves))
        .arg(trouves > 1 ? u("s") : QString());
}

QString raison(const DefautLigne &d)
{
    switch (d.mot) {
    case MotCle::Sommet:
        return incomplete("v", 3, d.trouves);
    case MotCle::CoordTexture:
        return incomplete("vt", 2, d.trouves);
    case MotCle::Normale:
        return incomplete("vn", 3, d.trouves);
    case MotCle::Face:
        return raisonDuCoin(d);
    case MotCle::Autre:
        break;
    }
    return u("ligne mal formée");
}

// The reading in nbParties parts on up to nbFils threads (1 part: the plain
// reading on the calling thread), with a heavy mesh's versions or without.
MeshLu lireMesh(const char *donnees, std::size_t taille, bool isTextureUVmap, int nbParties, int nbFils,
                bool niveaux)
{
    MeshLu lu;
    const char *debut = donnees;
    const char *fin = donnees + taille;
    // A byte-order mark before the first line is not part of it.
    debut = sauterMarqueOrdre(debut, fin);

    // 1. Counting pass, part by part; the sums of the parts above one place it.
    const std::vector<Partie> parties = compterEnParties(debut, fin, nbParties, nbFils);
    const Comptes total = parties.back().avant;
    const Comptes &dernier = parties.back().nb;
    const std::int64_t nbFaces = total.faces + dernier.faces, nbSommets = total.sommets + dernier.sommets,
                       nbCoordTexture = total.coordTexture + dernier.coordTexture,
                       nbNormales = total.normales + dernier.normales;
    lu.nbFaces = borne(nbFaces);
    lu.nbSommets = borne(nbSommets);
    lu.nbCoordTexture = borne(nbCoordTexture);
    lu.nbNormales = borne(nbNormales);
    lu.possedeNormales = nbNormales > 0;

    // A failure keeps the counts, the corner count of every face, no face
    // data, and tells why.
    auto echec = [&](MeshLu::Resultat resultat, std::int64_t ligne, const QString &raison) {
        viderFaces(lu);
        lu.nbSommetsFace = nombresDeCoins(debut, fin);
        lu.resultat = resultat;
        lu.diagnostic.ligne = borne(ligne);
        lu.diagnostic.raison = raison;
        return lu;
    };
    // 2. The lines the file must have.
    if (lu.nbFaces == 0 && lu.nbSommets == 0)
        return echec(MeshLu::FormatIncorrect, 0, u("ni face (ligne f) ni sommet (ligne v)"));
    if (lu.nbFaces == 0)
        return echec(MeshLu::FormatIncorrect, 0, u("aucune face (ligne f)"));
    if (lu.nbSommets == 0)
        return echec(MeshLu::FormatIncorrect, 0, u("aucun sommet (ligne v)"));
    if (isTextureUVmap && lu.nbCoordTexture == 0)
        return echec(MeshLu::SansCoordTexture, 0,
                     u("aucune coordonnée de texture (ligne vt) pour l'UV map"));
    // Counts beyond the range of the object's fields cannot be stored.
    if (nbFaces > INT_MAX || nbSommets > INT_MAX || nbCoordTexture > INT_MAX || nbNormales > INT_MAX)
        return echec(MeshLu::FormatIncorrect, 0, u("plus de 2147483647 faces, sommets, "
                                                   "coordonnées de texture ou normales"));

    // 3. The filling pass counts the corners of the faces as it reads them.
    // Cut into parts, it gives up at any fault, which the pass on one
    // thread below then finds and tells.
    if (!(parties.size() > 1 && remplirEnParties(parties, fin, isTextureUVmap, lu, nbFils))) {
        Refus refus;
        if (!remplir(debut, fin, isTextureUVmap, lu, &refus))
            return echec(MeshLu::FormatIncorrect, refus.numero, raison(refus.defaut));
    }
    // 4. The materials the faces name, in files that name any.
    if (total.usemtl + dernier.usemtl > 0)
        lireMateriaux(debut, fin, lu);
    lu.resultat = MeshLu::Ok;
    // 5. A heavy mesh's simplified versions, on the same threads.
    if (niveaux)
        lu.niveaux = niveauxmesh::construireNiveaux(lu, nbFils);
    return lu;
}

} // namespace

MeshLu analyserMesh(const char *donnees, std::size_t taille, bool isTextureUVmap, bool niveaux)
{
    const int nbFils = filsPourTaille(taille);
    return lireMesh(donnees, taille, isTextureUVmap, partiesPourTaille(taille, nbFils), nbFils, niveaux);
}

MeshLu analyserMeshEnParties(const char *donnees, std::size_t taille, bool isTextureUVmap, int nbParties,
                             int nbFils)
{
    nbParties = std::max(nbParties, 1);
    return lireMesh(donnees, taille, isTextureUVmap, nbParties, std::min({nbParties, nbFils, maxFils}), true);
}

MeshLu lireFichierMesh(const QString &fichier, bool isTextureUVmap, bool niveaux)
{
    // Read into memory of our own rather than mapped: a file another program
    // truncates or rewrites while it is read cannot pull pages from under the
    // loader.
    const FichierLu contenu = lireFichier(fichier);
    if (!contenu.ouvert) {
        MeshLu lu;
        lu.etatLu = contenu.avant;
        lu.diagnostic.raison = QString::fromUtf8("le fichier ne peut pas être ouvert");
        return lu;
    }
    MeshLu lu = analyserMesh(contenu.donnees(), contenu.taille, isTextureUVmap, niveaux);
    lu.etatLu = contenu.avant;
    lu.lectureStable = contenu.stable;
    return lu;
}
