#include "objet.h"

#include "chargeurmesh.h"
#include "journal.h"
#include "tempschargement.h"

#include <utility>

Objet::Objet(bool isVisible_, Vecteur position_, Vecteur orientation_, bool possedeCollisionBox_,
             Vecteur diagCollisionBox_, bool rotation90degCollisionBox_, QString nomObjet_,
             QString fichierMesh_, QString fichierTexture_, bool isTextureUVmap_,
             int repeatTextX_, int repeatTextY_)
{
    isVisible = isVisible_;
    estTouche = false;
    enfoncement = 0.0f;
    position = position_;
    orientation = orientation_;
    possedeCollisionBox = possedeCollisionBox_;
    diagCollisionBox = diagCollisionBox_;
    rotation90degCollisionBox = rotation90degCollisionBox_;
    if (rotation90degCollisionBox)
        std::swap(diagCollisionBox.x, diagCollisionBox.y);
    nomObjet = std::move(nomObjet_);
    fichierMesh = std::move(fichierMesh_);
    nbFaces = nbSommets = nbCoordTexture = nbNormales = 0;
    possedeNormales = false;
    isTextureUVmap = isTextureUVmap_;
    repeatTextX = repeatTextX_;
    repeatTextY = repeatTextY_;
    fichierTexture = std::move(fichierTexture_);
    meshCharge = false;
    textureChargee = false;

    chargerMesh();
    chargerTexture();
}

Objet::~Objet() = default;

void Objet::chargerMesh()
{
    MeshLu lu;
    {
        ChronoChargement chrono(tempsChargement().lectureMeshes);
        lu = lireFichierMesh(fichierMesh, isTextureUVmap);
    }
    nbFaces = lu.nbFaces;
    nbSommets = lu.nbSommets;
    nbCoordTexture = lu.nbCoordTexture;
    nbNormales = lu.nbNormales;
    possedeNormales = lu.possedeNormales;
    nbSommetsFace = std::move(lu.nbSommetsFace);
    sommetsFaces = std::move(lu.sommetsFaces);
    coordTextureFaces = std::move(lu.coordTextureFaces);
    normalesFaces = std::move(lu.normalesFaces);
    diagnosticMesh = std::move(lu.diagnostic);

    switch (lu.resultat) {
    case MeshLu::Ok:
        journal() << "+ Chargement fichier" << fichierMesh << " : OK";
        meshCharge = true;
        break;
    case MeshLu::NonOuvert:
        journal() << "----->ERREUR 03 ; Chargement du fichier mesh" << fichierMesh << " : FAILED";
        diagnosticMesh.numeroErreur = 3;
        meshCharge = false;
        break;
    case MeshLu::FormatIncorrect:
        journal() << "----->ERREUR 04 ; Format incorrect du fichier mesh (pas assez de vectrices ou de faces) "
                  << fichierMesh << " : FAILED";
        diagnosticMesh.numeroErreur = 4;
        meshCharge = false;
        break;
    case MeshLu::SansCoordTexture:
        journal() << "----->ERREUR 05 ; Mauvaise description du fichier : pas de coord texture pour l'UV map";
        diagnosticMesh.numeroErreur = 5;
        meshCharge = false;
        break;
    }
}

void Objet::echangerApparence(Objet &autre)
{
    std::swap(fichierMesh, autre.fichierMesh);
    std::swap(sommetsFaces, autre.sommetsFaces);
    std::swap(coordTextureFaces, autre.coordTextureFaces);
    std::swap(nbSommetsFace, autre.nbSommetsFace);
    std::swap(normalesFaces, autre.normalesFaces);
    std::swap(nbFaces, autre.nbFaces);
    std::swap(nbSommets, autre.nbSommets);
    std::swap(nbCoordTexture, autre.nbCoordTexture);
    std::swap(nbNormales, autre.nbNormales);
    std::swap(possedeNormales, autre.possedeNormales);
    std::swap(isTextureUVmap, autre.isTextureUVmap);
    std::swap(repeatTextX, autre.repeatTextX);
    std::swap(repeatTextY, autre.repeatTextY);
    std::swap(meshCharge, autre.meshCharge);
    std::swap(diagnosticMesh, autre.diagnosticMesh);
    std::swap(fichierTexture, autre.fichierTexture);
    std::swap(imageTexture, autre.imageTexture);
    std::swap(imageTextureGL, autre.imageTextureGL);
    std::swap(idTexture, autre.idTexture);
    std::swap(textureChargee, autre.textureChargee);
    std::swap(texturesParContexte, autre.texturesParContexte);
    std::swap(listesParContexte, autre.listesParContexte);
}
