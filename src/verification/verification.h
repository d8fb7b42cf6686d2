#ifndef VORLANE_VERIFICATION_H
#define VORLANE_VERIFICATION_H

#include "regles.h"
#include "vecteur.h"

#include <QList>
#include <QString>
#include <QStringList>

class Objet;
class QIODevice;
class Personnage;
struct Carte;
struct FicheJoueur;
struct FicheObjet;
struct Monde;

// Something of the world the program reads and will not use: an object it
// will not draw, a map block it does not build, a part of the map it does not
// read, a view picture it cannot load.
struct Refus
{
    enum Genre {
        Mesh,               // the object's mesh file was not loaded
        Texture,            // the object's texture picture was not loaded
        BlocCarte,          // a block of the map built no object
        ImageVue,           // one of the views' own pictures was not loaded
        ValeurCoupee,       // a value of the map was read only up to the longest value read
        LectureInterrompue, // reading the map failed: the rest of the file is lost
        Materiaux,          // the object's material library was not loaded (its faces are white)
        ImageMateriau,      // a picture of its library was not loaded (that material's faces are white)
        MateriauInconnu,    // its mesh names a material its library lacks (those faces are white)
        Carte               // the map file itself is refused, unread: not a regular file, or too large
    };
    Genre genre = Mesh;
    QString objet;         // Mesh, Texture: the object's name ("Personnage" for the player)
    bool estJoueur = false;
    QString fichier;       // Mesh, Texture, ImageVue, Materiaux, Carte: the file as the world names it;
                           // ImageMateriau: the library; MateriauInconnu: the mesh
    int numeroErreur = 0;  // the number of its log line: 1 to 5
    QString raison;        // BlocCarte: the end of the map's "Erreur 01 :" line;
                           // Mesh: why the loader refused the file;
                           // ValeurCoupee, LectureInterrompue: the map loader's text;
                           // Carte: why the map is refused;
                           // Texture, ImageVue, ImageMateriau: why the picture is refused when
                           // that is more than "not a picture that can be read" (a file or a
                           // picture too large), else empty
    int ligne = 0;         // Mesh: the line at fault, from 1 (0: the file as a whole);
                           // ImageMateriau: the library's map_Kd line; MateriauInconnu:
                           // the mesh's first usemtl line naming the material;
                           // BlocCarte: the map's "!FinObjet" line; ValeurCoupee: the
                           // map's line; LectureInterrompue: the first line not read
    QString cle;           // ValeurCoupee: the key whose value was cut
    bool fichierAbsent = false;  // Mesh (03), Texture, ImageVue, Materiaux, ImageMateriau: no such file
    bool pasOrdinaire = false;   // the same: the file is there but is not a regular file (a pipe, a
                                 // device, a socket), which no reader opens
    QString materiau;      // ImageMateriau, MateriauInconnu: the material's name
    QString autreFichier;  // ImageMateriau: the picture; MateriauInconnu: the library
};

// Something the program accepts that a world maker most likely did not mean.
struct Avertissement
{
    enum Genre {
        JoueurDansUneBoite,    // objet: the box the player starts in; coinMin, coinMax: that box
        HorsDeLaZone,          // objet: an object reaching outside the area the player can
                               // stand in; coinMin, coinMax: its box (its position when it has none)
        VueVerticale,          // the camera target lies straight above or below the player:
                               // sur l'oeil when it is the eye point itself; coinMin: the eye,
                               // coinMax: the camera target
        BoiteDegeneree,        // objet: a collision box with a size <= 0 on an axis; coinMax: the size
        ImageRedimensionnee,   // fichier: a picture whose sides are not powers of two;
                               // largeur, hauteur: its size; objet: the first object using it
                               // (empty for a view picture)
        SonAbsent,             // fichier: the shot's sound cannot be played
        OpaciteIgnoree,        // objet: an object whose library gives a material (materiau) an
                               // opacity below 1, drawn opaque; fichier, ligne: the library's line
        ImageHorsDuMonde       // objet: an object whose library gives a material (materiau) a picture
                               // (autreFichier) by an absolute path or one leaving the world's folder:
                               // the world copied elsewhere loses it; fichier, ligne: its map_Kd line
    };
    Genre genre = JoueurDansUneBoite;
    QString objet;
    bool estJoueur = false;
    QString fichier;
    Vecteur coinMin;
    Vecteur coinMax;
    bool surOeil = false;
    int largeur = 0;
    int hauteur = 0;
    QString materiau;
    int ligne = 0;
    QString autreFichier;
};

// What a check of a world found.
struct RapportMonde
{
    QString fichierCarte;
    bool carteLue = false;       // the map file could be opened and read
    int tailleTerrainX = 0;
    int tailleTerrainY = 0;
    int nbObjets = 0;            // objects built from the map, the projectile included
    int nbFaces = 0;             // faces of every loaded mesh, the player's included
    int nbMateriaux = 0;         // materials of the libraries the world's objects use (each library once)
    bool joueurPresent = false;
    Vecteur positionJoueur;      // where the player starts and looks, as the map says
    Vecteur cibleCamera;
    QList<Refus> refus;
    QList<Avertissement> avertissements;

    // The program can start on this world (it has a map and a player).
    bool jouable() const { return carteLue && joueurPresent; }
    // The map file is there but refused, unread (a Refus of genre Carte).
    bool carteRefusee() const;
    // The number of objects (the player included) the program will not draw.
    int nbObjetsRefuses() const;
};

// The pictures the views load from the world folder, the shot's sound, the
// terrain's limit and the eye point are the game's rules (regles.h).

// --- The single checks, as the program's own rules define them -------------

// True for 1, 2, 4, 8, ...: the sides OpenGL takes without rescaling.
bool estPuissanceDeDeux(int n);
// The player's box overlaps the object's box, with the movement code's test;
// false for an object without a collision box (the movement scan skips it).
bool joueurDansLaBoite(const Personnage &joueur, const Objet &objet);
// Part of the span [coinMin, coinMax] lies outside the terrain's limits on x
// or y (the player's position is clamped to them every tick).
bool sortDeLaZone(Vecteur coinMin, Vecteur coinMax, int tailleTerrainX, int tailleTerrainY);
// A size that is zero or negative (or not a number) on at least one axis.
bool boiteDegeneree(Vecteur taille);
// A path, relative to the world's folder, that does not stay inside it: an
// absolute one, or one that climbs above the folder ("../x.png").
bool horsDuMonde(const QString &chemin);
// The player's view starts straight up or down: no step forward or sideways
// moves it until the mouse turns the view.
bool vueVerticale(const Personnage &joueur);

// The same rules read from the map's records (FicheObjet, FicheJoueur): the
// place and box the map gives, the player where it starts, whatever the game
// did since. A box's x and y sizes are swapped by its quarter turn, as the
// game swaps them.
Vecteur boiteSelonFiche(Vecteur diagCollisionBox, bool rotation90degCollisionBox);
bool joueurDansLaBoite(const FicheJoueur &joueur, const FicheObjet &objet);
bool vueVerticale(const FicheJoueur &joueur);

// --- The warnings of one object or of the player -----------------------------
// What the checker warns about an object or the player of a world, from
// their records; what a world maker editing the world sees, and what a whole
// check reports (verifierCarte goes through these).

// The object at place indice (none out of range): a box that is not a box,
// its picture rescaled (even when an object before it uses the same file: a
// whole check tells a file once, under its first user), reaching out of the
// area, the player starting in its box.
QList<Avertissement> avertissementsObjet(const Monde &monde, int indice);
// The player (none without one): a box that is not a box, its picture
// rescaled, starting in an object's box (one warning for each, in the
// world's order, naming it), a view that starts vertical.
QList<Avertissement> avertissementsJoueur(const Monde &monde);

// --- Texts -----------------------------------------------------------------

// A real as the log writes it (%g, 6 significant digits), a point "(x, y, z)",
// a name between double quotes.
QString texteReel(float v);
QString textePoint(const Vecteur &v);
QString texteCite(const QString &texte);
// The French sentence of a warning, without the "Avertissement : " that the
// summary puts before it; the terrain's size gives the area of HorsDeLaZone.
// Every name from the world is filled in by a single arg() call: a name
// holding "%1" is not filled in again.
QString texteAvertissement(const Avertissement &a, int tailleTerrainX, int tailleTerrainY);
// The sentences of several warnings, in their order.
QStringList textesAvertissements(const QList<Avertissement> &avertissements, int tailleTerrainX,
                                 int tailleTerrainY);

// --- Whole checks ----------------------------------------------------------

// Checks a world already loaded: refusals of its objects and player, and the
// warnings about them. Fills every field but fichierCarte and carteLue.
RapportMonde verifierCarte(const Carte &carte);
// Adds what the views and the weapon read from the working directory: the
// pictures of pics/ and the shot's sound. Logs a picture that cannot be
// loaded with the views' own line.
void verifierFichiersVue(RapportMonde &rapport);
// Reads the map file of the working directory with the program's loaders
// (which write their usual log lines) and checks the whole world; what the
// map loader refused is read from its records.
RapportMonde verifierMonde(const QString &fichierCarte);
// The same with the map read from a device already open, which it does not
// close; fichierCarte is the name the report gives it.
RapportMonde verifierMonde(QIODevice &carte, const QString &fichierCarte);

#endif
