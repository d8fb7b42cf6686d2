// placeholder: replaced by the player
#include "personnage.h"
// The camera target c stays in this class, while Objet receives the placement, box, mesh and
// texture values with a fixed name and two trailing 1s. The up vector starts as unit z.
Personnage::Personnage(bool v, Vecteur p, Vecteur c, Vecteur o, bool b, Vecteur d, bool r, float vit,
                       float sens, QString m, QString t, bool uv)
    : Objet(v, p, o, b, d, r, QStringLiteral("Personnage"), m, t, uv, 1, 1), vitesseJoueur(vit),
      sensivity(sens), cibleCamera(c), vecteurHaut(0, 0, 1) {}
void Personnage::calculerAngles() {}
void Personnage::calculerDirection() {}
void Personnage::tournerVue(int, int) {}
int Personnage::getChargePourcent() const { return 0; }
bool Personnage::getMouvement(int) const { return false; }
void Personnage::setLecteurSon(LecteurSon) {}
void Personnage::jouerSon(const QString &) {}
