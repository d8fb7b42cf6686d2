// placeholder: replaced by the object drawing
#include "objet.h"
unsigned int Objet::creerTextureGL(bool) { return 0; }
unsigned int Objet::textureDuContexte() const { return idTexture; }
void Objet::afficher() {}
void Objet::envoyerFaces() const {}
