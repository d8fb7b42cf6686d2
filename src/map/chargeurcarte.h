#ifndef VORLANE_CHARGEURCARTE_H
#define VORLANE_CHARGEURCARTE_H

#include "objet.h"
#include "personnage.h"

#include <QString>
#include <array>

class QIODevice;

// The world as the map file describes it. The objects and the player are
// owned by whoever receives the Carte (the main window, for the whole run).
struct Carte
{
    static constexpr int nbObjetsMax = 50;
    // Terrain size used when the map gives none.
    static constexpr int tailleTerrainParDefaut = 20;
    // Longest value a map line can give, in bytes; the rest of a longer one
    // is not read, and the cut is logged (no name, path or number of the
    // world comes near it).
    static constexpr int longueurValeurMax = 1 << 24;

    std::array<Objet *, nbObjetsMax> objets{};
    int nbObjets = 0;
    Personnage *joueur = nullptr;
    int tailleTerrainX = tailleTerrainParDefaut;
    int tailleTerrainY = tailleTerrainParDefaut;
    bool fichierOuvert = false;

    // Deletes the objects and the player.
    void liberer();
};

// Reads a map file (listeObjetsMap.txt in the working directory for the
// program), building the objects and the player as their blocks end.
Carte chargerCarte(const QString &fichier);
// The same from a device already open for reading, which it does not close.
// A read that fails before any byte is read fails like a file that cannot be
// opened; one that fails later keeps what was read and logs the loss.
Carte lireCarte(QIODevice &source);
// The same over text already in memory (what the fuzzer drives).
Carte analyserCarte(const QByteArray &contenu);

#endif
