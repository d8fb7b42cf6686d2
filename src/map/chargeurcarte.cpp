// placeholder: replaced by the map loader
#include "chargeurcarte.h"
void Carte::liberer() { for (int i = 0; i < nbObjets; ++i) delete objets[i]; delete joueur; nbObjets = 0; joueur = nullptr; }
Carte chargerCarte(const QString &) { return Carte(); }
Carte analyserCarte(const QByteArray &) { return Carte(); }
