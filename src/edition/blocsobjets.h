#ifndef VORLANE_BLOCSOBJETS_H
#define VORLANE_BLOCSOBJETS_H

#include "fiche.h"

#include <QByteArray>
#include <QString>

#include <vector>

// Objects copied, cut and pasted as map text: the blocks the map itself
// holds, so that a copy goes into another world, a text editor or a map
// file and back. Pure functions: no window, no clipboard, no file.

// The objects of a copy, as map text.
struct TexteObjets
{
    QByteArray texte;
    // Why the objects cannot be written, in French; empty when texte reads
    // back to them.
    QString erreur;
    bool ok() const { return erreur.isEmpty(); }
};

// The map text of these records: first a comment line naming the world
// they come from, "# Vorlane : objets du monde « <dossierSource> »" (in
// UTF-8), so that a paste in another world can take the files they name
// from there; then, for each record, the block the map writer writes for a
// new object: "!NouvelObjet", its 18 counted keys in the order of the key
// table, "!FinObjet", one line each ending in "\n", numbers in the shortest
// text that reads back the same float. The text is read back (lireObjets)
// before it is returned: it gives exactly these records and this folder,
// or texte is empty and erreur says why: no record, a value the writer
// refuses (a text holding "=" or a line break, a number that is not
// finite), a folder holding a line break, a text larger than a map can be.
TexteObjets ecrireObjets(const std::vector<FicheObjet> &fiches, const QString &dossierSource);

// Objects read from text pasted from anywhere (this program, a map, a text
// editor).
struct ObjetsLus
{
    std::vector<FicheObjet> fiches;  // in the text's order
    // The folder named by the comment line ecrireObjets writes (the first
    // such line), empty when there is none.
    QString dossierSource;
    // Why the text gives no object, in French, naming the line (from 1)
    // where the refused block starts or the fault is ("Bloc de la ligne 12
    // refusé : 17 clés au lieu de 18"); 0 when no line is at fault (an
    // empty text, a text too large, a text with no block). One refusal
    // refuses the whole paste: fiches is then empty.
    QString erreur;
    int ligneErreur = 0;
    bool ok() const { return erreur.isEmpty(); }
};

// Every complete block "!NouvelObjet" … "!FinObjet" of the text, read by
// the map's own rules: the key table, "key=value" lines, '#' comments,
// "\r\n" line ends, a byte-order mark, values that do not read as numbers
// taken as 0, and values carried from one line to the blocks after it as
// the map loader carries them. A block must count nbParamParObjet keys, 18
// unless the text sets it. Keys outside blocks (tailleTerrainX, the
// player's cibleCameraX…, "!FinJoueur", a "!FinObjet" no "!NouvelObjet"
// opened) build nothing. Refused: a text over Carte::tailleMax bytes, a
// block with the wrong number of keys, a "!NouvelObjet" no "!FinObjet"
// closes before the next one or the end, a value of a key the objects take
// that is longer than a map value can be, a text with no block.
ObjetsLus lireObjets(const QByteArray &texte);

#endif
