#ifndef VORLANE_MATERIAUX_H
#define VORLANE_MATERIAUX_H

// What a material library (a .mtl file named as an object's texture) gives
// the object's faces: a picture or a colour for each material its mesh names.

#include "etatfichier.h"

#include <QImage>
#include <QString>
#include <array>
#include <vector>

// Whether an object's texture file is a material library rather than a
// picture: its name ends in ".mtl", in any case.
bool estBibliothequeMateriaux(const QString &fichierTexture);

// One material of a library, as read.
struct Materiau
{
    QString nom;
    int ligne = 0;                       // its "newmtl" line, from 1
    std::array<float, 3> couleur{{1.0f, 1.0f, 1.0f}};  // Kd, each in 0..1
    QString image;                       // map_Kd: the picture, relative to the world (empty: none)
    int ligneImage = 0;
    float opacite = 1.0f;                // d, or 1 - Tr, in 0..1
    int ligneOpacite = 0;                // the line that set it (0: none)
};

// A material library as read.
struct BibliothequeMateriaux
{
    QString fichier;                     // as the object names it
    bool lue = false;                    // the file could be read
    std::vector<Materiau> materiaux;     // in file order, one of each name
    EtatFichier etatLu;                  // the file's state just before it was read
    bool lectureStable = true;           // false: it changed while it was read

    // The material of that name, or -1.
    int indice(const QString &nom) const;
};

// Something of a library an object could not use: its faces then show white.
struct DefautMateriau
{
    enum Genre {
        BibliothequeIllisible,  // the .mtl cannot be read (fichier: it)
        ImageIllisible,         // a map_Kd picture cannot be read (fichier: it; ligne: its map_Kd)
        MateriauInconnu,        // a "usemtl" names no material of the library (fichier: the mesh;
                                // ligne: its first usemtl of that name)
        OpaciteIgnoree          // not a refusal: a material's opacity below 1, drawn opaque
                                // (fichier: the .mtl; ligne: its d or Tr line)
    };
    Genre genre = BibliothequeIllisible;
    QString fichier;
    int ligne = 0;
    QString materiau;           // the material's name (empty for BibliothequeIllisible)
    bool fichierAbsent = false; // BibliothequeIllisible, ImageIllisible: no such file
    QString raison;             // ImageIllisible: why, when it is more than "not a picture
                                // that can be read" (a file or a picture too large); else empty
};

// What an object's faces show when its texture is a library: one picture
// for each material of the library (its map_Kd picture, or a one-pixel
// picture of its colour; white when its picture cannot be read), in GL byte
// order, and for each material the mesh names, the picture its faces take.
struct MateriauxObjet
{
    BibliothequeMateriaux bibliotheque;
    std::vector<QImage> imagesGL;        // one per material of the library
    std::vector<QImage> images;          // the same as read (their sizes are checked)
    // For each material of the mesh (MeshLu::materiaux): the index of its
    // picture in imagesGL, or -1 (white) when the library has no such material.
    std::vector<int> imageDuMateriau;
    std::vector<DefautMateriau> defauts;
    // A file among the library and its pictures that changed while it was
    // read, or was refused while written too recently, or the library when
    // it was written too recently and leaves faces white (see
    // Objet::fichierPeutEtreInacheve); empty when none.
    QString fichierInacheve;
    // The pictures read (relative to the world), to watch with the library.
    std::vector<QString> fichiersImages;
};

// A picture of one pixel of the colour (r, g, b), each in 0..1.
QImage imageDeCouleur(const std::array<float, 3> &couleur);

#endif
