// Objects as map text for copy, cut and paste: written as the map writer
// writes a new object's block, read by the map's line rules (reglescarte.h).
#include "blocsobjets.h"

#include "chargeurcarte.h"
#include "ecrivaincarte.h"
#include "marqueordre.h"
#include "reglescarte.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

namespace {

using namespace reglescarte;

// The comment line that names the world the objects come from.
const char *const debutSource = "# Vorlane : objets du monde « ";
const char *const finSource = " »";

// The keys an object block counts: the counted keys of the table.
int nbClesComptees()
{
    return static_cast<int>(
        std::count_if(std::begin(tableCles), std::end(tableCles), [](const EntreeCle &e) { return e.comptee; }));
}

// Keys whose value goes into objects: the counted keys, in their block or
// carried into the next, and the count itself.
bool donneAuxObjets(const EntreeCle &e)
{
    return e.comptee || e.cle == Cle::NbParamParObjet;
}

QString nomDe(const EntreeCle &e)
{
    return QString::fromLatin1(e.nom.data(), static_cast<int>(e.nom.size()));
}

// The folder of the line [debut, fin) when it is the source's comment line.
bool lireSource(const char *debut, const char *fin, QString &dossier)
{
    if (fin > debut && fin[-1] == '\r')
        --fin;
    const auto longueurDebut = static_cast<std::ptrdiff_t>(std::strlen(debutSource));
    const auto longueurFin = static_cast<std::ptrdiff_t>(std::strlen(finSource));
    if (fin - debut < longueurDebut + longueurFin || std::memcmp(debut, debutSource, longueurDebut) != 0 ||
        std::memcmp(fin - longueurFin, finSource, longueurFin) != 0)
        return false;
    dossier = QString::fromUtf8(debut + longueurDebut, static_cast<int>(fin - debut - longueurDebut - longueurFin));
    return true;
}

// What a refused text gives: no object, why and where.
ObjetsLus refuser(ObjetsLus &lus, int ligne, const QString &raison)
{
    lus.fiches.clear();
    lus.ligneErreur = ligne;
    lus.erreur = raison;
    return std::move(lus);
}

QString blocRefuse(int ligne, const QString &raison)
{
    return QString::fromUtf8("Bloc de la ligne %1 refusé : %2").arg(ligne).arg(raison);
}

QString cles(int n)
{
    return QString::fromUtf8(n <= 1 ? "%1 clé" : "%1 clés").arg(n);
}

} // namespace

TexteObjets ecrireObjets(const std::vector<FicheObjet> &fiches, const QString &dossierSource)
{
    TexteObjets resultat;
    // 1. Something to write, and a folder that holds on one line.
    if (fiches.empty()) {
        resultat.erreur = QString::fromUtf8("Aucun objet à copier.");
        return resultat;
    }
    if (dossierSource.contains(QLatin1Char('\n')) || dossierSource.contains(QLatin1Char('\r'))) {
        resultat.erreur = QString::fromUtf8("Le dossier du monde « %1 » contient un saut de ligne ou un retour "
                                            "chariot : une ligne de texte ne peut pas le nommer.")
                              .arg(dossierSource);
        return resultat;
    }

    // 2. The comment line, then each record's block as the map writer
    // writes a new object's.
    QByteArray texte = QByteArray(debutSource) + dossierSource.toUtf8() + finSource + '\n';
    for (std::size_t i = 0; i < fiches.size(); ++i) {
        const BlocObjet bloc = ecrireBlocObjet(fiches[i], static_cast<int>(i), nbClesComptees());
        if (!bloc.ok()) {
            resultat.erreur = bloc.erreur;
            return resultat;
        }
        for (const QByteArray &ligne : bloc.lignes)
            texte += ligne + '\n';
        // Past what lireObjets takes: no use writing on.
        if (texte.size() > Carte::tailleMax)
            break;
    }

    // 3. Read back: the very records and folder, or no text.
    const ObjetsLus relus = lireObjets(texte);
    if (!relus.ok() || relus.fiches != fiches || relus.dossierSource != dossierSource) {
        resultat.erreur = QString::fromUtf8("Les objets écrits ne se relisent pas tels quels%1")
                              .arg(relus.ok() ? QStringLiteral(".") : QStringLiteral(" : ") + relus.erreur);
        return resultat;
    }
    resultat.texte = texte;
    return resultat;
}

ObjetsLus lireObjets(const QByteArray &texte)
{
    ObjetsLus lus;
    // 1. A text no larger than a map.
    if (texte.size() > Carte::tailleMax)
        return refuser(lus, 0,
                       QString::fromUtf8("Le texte fait %1 octets : plus que les %2 qu'une carte peut tenir.")
                           .arg(texte.size())
                           .arg(Carte::tailleMax));

    // 2. Its lines, cut and read as the map loader reads them (the same
    // current values, counts and conversions), a block kept when its
    // "!FinObjet" closes the "!NouvelObjet" that opened it.
    ValeursCourantes valeurs;
    valeurs.nbParamParObjet = nbClesComptees();
    int ligneOuverte = 0;  // the open block's "!NouvelObjet", 0 for none
    bool sourceLue = false;
    const char *debut = texte.constData();
    const char *const finTexte = debut + texte.size();
    for (int numero = 1; debut < finTexte; ++numero) {
        const char *nl = static_cast<const char *>(
            std::memchr(debut, '\n', static_cast<std::size_t>(finTexte - debut)));
        const char *fin = nl ? nl : finTexte;
        if (numero == 1)
            debut = sauterMarqueOrdre(debut, fin);
        const LigneCarte ligne = couperLigne(debut, fin);
        if (!sourceLue)
            sourceLue = !ligne.entree && lireSource(debut, fin, lus.dossierSource);
        debut = nl ? nl + 1 : finTexte;
        if (!ligne.entree)
            continue;
        if (ligne.coupee && donneAuxObjets(*ligne.entree))
            return refuser(lus, numero,
                           QString::fromUtf8("Ligne %1 refusée : la valeur de %2 dépasse %3 octets")
                               .arg(numero)
                               .arg(nomDe(*ligne.entree))
                               .arg(longueurValeurMax));
        valeurs.lire(ligne);
        if (ligne.entree->cle == Cle::NouvelObjet) {
            if (ligneOuverte)
                return refuser(lus, ligneOuverte,
                               blocRefuse(ligneOuverte, QString::fromUtf8("aucun !FinObjet ne le ferme avant "
                                                                          "le !NouvelObjet de la ligne %1")
                                                            .arg(numero)));
            ligneOuverte = numero;
        } else if (ligne.entree->cle == Cle::FinObjet && ligneOuverte) {
            if (!valeurs.compteJuste())
                return refuser(lus, ligneOuverte,
                               blocRefuse(ligneOuverte, QString::fromUtf8("%1 au lieu de %2")
                                                            .arg(cles(valeurs.compteurParam))
                                                            .arg(valeurs.nbParamParObjet)));
            lus.fiches.push_back(valeurs.ficheObjet());
            ligneOuverte = 0;
        }
    }

    // 3. A block left open, or none at all.
    if (ligneOuverte)
        return refuser(lus, ligneOuverte, blocRefuse(ligneOuverte, QString::fromUtf8("aucun !FinObjet ne le ferme")));
    if (lus.fiches.empty())
        return refuser(lus, 0,
                       QString::fromUtf8("Le texte ne contient aucun bloc d'objet (!NouvelObjet … !FinObjet)."));
    return lus;
}
