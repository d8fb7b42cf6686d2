#ifndef VORLANE_CHARGEURCARTE_H
#define VORLANE_CHARGEURCARTE_H

#include "lectures.h"
#include "monde.h"
#include "regles.h"

#include <QList>
#include <QString>
#include <array>

class QIODevice;

// Something of the map the loader did not take, kept as it writes its log
// line: a block that builds no object, a value whose end is not read, a file
// whose rest or whole is not read.
struct RefusCarte
{
    enum Genre {
        NombreParametres,   // a block's counted lines differ from nbParamParObjet
        ValeurCoupee,       // cle: a value longer than longueurValeurMax, read up to it
        LectureInterrompue, // ligne: the first line not read, the rest is lost
        FichierIllisible,   // the file could not be opened or read at all
        FichierRefuse       // the file is there and is not read: it is not a regular
                            // file, or it is larger than Carte::tailleMax
    };
    Genre genre = NombreParametres;
    int numeroErreur = 1;  // the number of its log line
    QString fichier;       // the map's file, as the loader was given it (empty
                           // for a map read from a device or from memory)
    int ligne = 0;         // the line of the map it concerns, from 1; 0 for none
    QString cle;           // the key concerned, if any
    QString texte;         // why, in French, as the log line says it after its
                           // number (for a block: after "Erreur chargement Objet,";
                           // for FichierRefuse: after "Chargement du fichier map :
                           // FAILED,")
};

// What the map loader gives: the world the map file describes, which the
// receiver owns, and what the loader did not take.
struct Carte
{
    // Terrain size used when the map gives none.
    static constexpr int tailleTerrainParDefaut = Monde::tailleTerrainParDefaut;
    // Longest value a map line can give, in bytes; the rest of a longer one
    // is not read, and the cut is logged (no name, path or number of the
    // world comes near it).
    static constexpr int longueurValeurMax = 1 << 24;
    // Largest map read, in bytes (128 MiB, room for eight values of the
    // longest length): the map's text is kept whole for the writer, so a
    // larger file is refused, unread, and a source that gives more is
    // refused as a whole.
    static constexpr qint64 tailleMax = qint64(1) << 27;

    Monde monde;
    bool fichierOuvert = false;
    // Every refusal of the reading, in the order of the log lines.
    QList<RefusCarte> refus;
};

// Reads a map file (listeObjetsMap.txt in the working directory for the
// program; only a regular file of at most tailleMax bytes), building the objects and the player as their blocks end and
// reading their files through 'lectures' (objects of the map that use the
// same mesh file share its reading; see Lectures). Without 'lectures', the
// readings are the read's own.
Carte chargerCarte(const QString &fichier, Lectures &lectures);
Carte chargerCarte(const QString &fichier);
// The same from a device already open for reading, which it does not close.
// A read that fails before any byte is read fails like a file that cannot be
// opened; one that fails later keeps what was read and logs the loss. A
// source that gives more than tailleMax bytes is refused as a whole: the
// Carte then holds no world, only that refusal.
Carte lireCarte(QIODevice &source, Lectures &lectures);
Carte lireCarte(QIODevice &source);
// The same over text already in memory (what the fuzzer drives).
Carte analyserCarte(const QByteArray &contenu);

#endif
