#ifndef VORLANE_DEPOT_H
#define VORLANE_DEPOT_H

#include <QString>
#include <QStringList>

// Files dropped on the window from a file manager: which are worlds, which
// are an object's files, and their copies into the world's folder (the
// working directory). No window, no OpenGL.

// The files of a drop, by what they are (absolute paths, in the drop's
// order).
struct Depot
{
    QStringList mondes;         // a folder, or a map file (listeObjetsMap.txt)
    QStringList meshes;         // .obj
    QStringList images;         // .png
    QStringList bibliotheques;  // .mtl
    QStringList autres;         // anything else: not taken
};
Depot trierDepot(const QStringList &fichiers);

// A file of the world a dropped file became.
struct Copie
{
    QString relatif;  // its path in the world's folder
    QString erreur;   // why it could not be copied, in French; empty when it was
    bool ok() const { return erreur.isEmpty(); }
};

// The largest file a drop copies.
inline constexpr qint64 tailleDeposeeMax = qint64(1) << 29;

// 'source' into the world's folder 'sousDossier' ("meshes", "textures"),
// made when missing: under its own name, or, when a different file has that
// name, under the first free numbered one (arbre-2.obj, arbre-3.obj...). A
// file with the same bytes already there is the copy; a file of the world's
// folder is taken where it is. Only a regular file of at most
// tailleDeposeeMax bytes is copied, written whole or not at all, never
// through a link.
Copie copierDansLeMonde(const QString &source, const QString &sousDossier);

// The file 'relatif' of the world (a path a pasted object names) taken from
// the same place in the world 'dossierSource' when the world lacks it:
// copied whole, a regular file of at most tailleDeposeeMax bytes. A path
// that leads out of the world's folder is never copied. ok() when the
// world has the file (already, or now).
Copie copierDepuisLeMonde(const QString &dossierSource, const QString &relatif);

// A material library and the pictures it names (those in its folder or
// below it) into a folder of their own, materiaux/<name of the library>
// (numbered as above when one with other files is there), keeping their
// places relative to the library, so that its text names them unchanged.
Copie copierBibliotheque(const QString &source);

#endif
