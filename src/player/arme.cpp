// placeholder: replaced by the weapon
#include "personnage.h"
bool Personnage::gererArme(Objet **, int) { return armeUtilisee; }
