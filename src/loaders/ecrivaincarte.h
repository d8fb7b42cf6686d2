#ifndef VORLANE_ECRIVAINCARTE_H
#define VORLANE_ECRIVAINCARTE_H

#include "monde.h"

#include <QByteArray>
#include <QString>

#include <vector>

// The map's text of a world, as ecrireCarte composes it.
struct TexteCarte
{
    QByteArray texte;
    // Why no text could be composed, in French; empty when texte reads back
    // to the world.
    QString erreur;
    bool ok() const { return erreur.isEmpty(); }
};

// The map text of the world: the world's records (every object's FicheObjet
// in order, and the player's FicheJoueur) written into the text it was read
// from (monde.texteCarte). The lines of the values that changed change and
// every other byte stays: comments, blank lines, key order, line ends,
// refused blocks. A value line that other blocks (or the player) take too
// does not change for one of them alone: that block is written in full,
// its 18 keys in force from lines of its own, and so is every block that
// would read differently. The player's changed values go on their lines
// where only the player takes them, else on lines just before its
// "!FinJoueur". Deleted objects' blocks go; objects added in the program
// come as new blocks at the end. A world without text gets a complete map. The text is read back (values
// only, no file) before it is returned: it gives exactly the world's
// records, or erreur says why it cannot be written (a name holding "=",
// a number that is not finite). No file is touched.
TexteCarte ecrireCarte(const Monde &monde);

// The shortest decimal text that the map reads back as this very float (its
// sign of zero included), as a changed value is written: "233", "12.5",
// "-0", "1e+20". Empty for NaN and infinities, which the map cannot hold.
QByteArray texteReelCarte(float valeur);

// The lines of a new object's block, as the writer puts them at the end of
// a map, without line ends.
struct BlocObjet
{
    std::vector<QByteArray> lignes;
    // Why the record cannot be written, in French (lignes is then empty).
    QString erreur;
    bool ok() const { return erreur.isEmpty(); }
};

// The block of a new object for a map whose nbParamParObjet is nbParam
// (taken within 0 … 100): "!NouvelObjet", the record's 18 counted keys in
// the order of the key table, "!FinObjet"; below 18, the first 18 - nbParam
// keys come before "!NouvelObjet", above 18, keys are repeated after the
// 18, so that the block counts nbParam. Numbers as texteReelCarte writes
// them. Its erreur names the value that cannot be written (a text holding
// "=" or a line break, or that the local encoding cannot write; a number
// that is not finite) and the object by its place 'indice' and its name.
BlocObjet ecrireBlocObjet(const FicheObjet &fiche, int indice, int nbParam);

struct ResultatEnregistrement
{
    // Why the map was not written, in French ("Impossible d'enregistrer la
    // carte listeObjetsMap.txt : ..."); empty when it was.
    QString erreur;
    bool ok() const { return erreur.isEmpty(); }
};

// Writes the map's text to chemin at once or not at all: the new text goes
// to a temporary file beside it that replaces the old one only when
// complete. The old file's bytes are kept first as chemin + "~", a regular
// file with the map's rights written the same way (no copy when there was
// no old file). Nothing is written through a link: a link at the copy's
// name is replaced, and a map that is a link is not saved. When the map
// cannot be written, the map is as it was and the caller keeps its edits.
// Logs the outcome.
ResultatEnregistrement enregistrerCarte(const QString &chemin, const QByteArray &texte);

#endif
