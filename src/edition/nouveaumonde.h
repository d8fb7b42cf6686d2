#ifndef VORLANE_NOUVEAUMONDE_H
#define VORLANE_NOUVEAUMONDE_H

#include <QString>

// A new world made from nothing but a folder and a terrain size: the files
// it takes from the sample world installed with the program, and a map of
// its own with the projectile and the player on an empty floor. No window,
// no OpenGL.

// The terrain's size a new world is offered with, on each axis.
constexpr int tailleNouveauMondeParDefaut = 10;
// The sizes a new world takes, on each axis. The floor of a terrain of 1
// (2 x 2 tiles) is no wider than the player's box, which would start in the
// projectile's corner and stay caught in it; past the largest, the world's
// coordinates lose the precision of a step.
constexpr int tailleNouveauMondeMin = 2;
constexpr int tailleNouveauMondeMax = 10000;

// The sample world installed with the program, whose view pictures, sound
// and starter files a new world copies: the first of these folders that
// holds every file a new world takes, each a regular file (not a link):
//   1. <folder of the executable>/../share/vorlane/monde (the program
//      installed under any prefix),
//   2. the folders "vorlane/monde" of the user's and the system's data
//      (QStandardPaths::GenericDataLocation), in their order,
//   3. the source tree's monde/, for the program run from its build tree.
// Empty when none does.
QString dossierMondeModele();

struct ResultatNouveauMonde
{
    // Why no world was written, in French, for the user ("Impossible de
    // créer le monde dans « ... » : ..."); empty when it was.
    QString erreur;
    bool ok() const { return erreur.isEmpty(); }
};

// Writes a new world into 'dossier', made when missing (an existing one
// must be an empty folder), from the files of 'dossierModele' (same paths):
//   - the views' pictures (regles::imagesVue) and the shot's sound
//     (regles::sonDuTir);
//   - the projectile's and the player's meshes and textures, and a crate's
//     (meshes/caisse.obj, textures/caisse.png), which the map does not
//     place: there for the first object a user adds;
//   - listeObjetsMap.txt, written by the map's writer: a terrain of
//     tailleTerrainX x tailleTerrainY (tailleNouveauMondeMin to
//     tailleNouveauMondeMax each), the projectile as the sample world has
//     it, and the player standing in the floor's corner beside it (at
//     (1, 1, 0)), looking level at the far corner.
// Every file taken must be a regular file of a few megabytes at most, and
// every file is written whole or not at all. Either the whole world is
// written, or nothing is (what was written is taken away again) and
// erreur says why, naming the file at fault. Logs the world written.
ResultatNouveauMonde creerMonde(const QString &dossier, int tailleTerrainX, int tailleTerrainY,
                                const QString &dossierModele = dossierMondeModele());

#endif
