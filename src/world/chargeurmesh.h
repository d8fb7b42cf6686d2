#ifndef VORLANE_CHARGEURMESH_H
#define VORLANE_CHARGEURMESH_H

#include "lecturefichier.h"
#include "objet.h"

#include <QByteArray>
#include <QString>
#include <cstddef>

// What the mesh loader reads from one file (the OBJ subset of the world files).
struct MeshLu
{
    enum Resultat {
        Ok,               // the file was read completely
        NonOuvert,        // the file cannot be opened (ERREUR 03)
        FormatIncorrect,  // no face, no vertex, or an ill-formed line (ERREUR 04)
        SansCoordTexture  // UV map asked for and no texture coordinates (ERREUR 05)
    };

    Resultat resultat = NonOuvert;
    // The faces stored: a face line of more than four corners is stored as
    // several faces of three or four corners (see chargeurmesh.cpp), so
    // nbFaces and nbSommetsFace count those.
    int nbFaces = 0;
    int nbSommets = 0;
    int nbCoordTexture = 0;
    int nbNormales = 0;
    bool possedeNormales = false;
    std::vector<int> nbSommetsFace;
    // Filled only when resultat is Ok.
    std::vector<CoinsFace> sommetsFaces;
    std::vector<CoordsFace> coordTextureFaces;
    std::vector<NormaleFace> normalesFaces;
    // Set when resultat is not Ok: the line at fault and why.
    DiagnosticMesh diagnostic;
    // The file's state just before it was read, and whether the reading is
    // its whole content (false: the file changed while it was read).
    EtatFichier etatLu;
    bool lectureStable = true;
};

// Reads a mesh file.
MeshLu lireFichierMesh(const QString &fichier, bool isTextureUVmap);
// Reads a mesh held in memory (the loader's core; also what the fuzzer drives).
// A large mesh is read on several threads (see chargeurmesh.cpp).
MeshLu analyserMesh(const char *donnees, std::size_t taille, bool isTextureUVmap);
// The same reading cut into nbParties parts (1: no cut) on min(nbParties, nbFils, 4) threads, whatever the size.
MeshLu analyserMeshEnParties(const char *donnees, std::size_t taille, bool isTextureUVmap, int nbParties,
                             int nbFils = 4);

#endif
