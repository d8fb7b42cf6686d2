// placeholder: replaced by movement
#include "personnage.h"
void Personnage::deplacer(Objet **, int, int, int) {}
void Personnage::demanderMouvement(int, bool) {}
bool Personnage::collisionBoites(Vecteur, Vecteur, Vecteur, Vecteur) { return false; }
void Personnage::preparerSaut(float, float) {}
// The array is not read, so a null pointer or zero count also gives false.
bool Personnage::scanCollision(Objet **, int) { return false; }
