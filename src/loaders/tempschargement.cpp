// Sums of the time spent reading, uploading and preparing a world.
#include "tempschargement.h"

#include <QElapsedTimer>

namespace {

long long maintenantNs()
{
    static QElapsedTimer horloge;
    if (!horloge.isValid())
        horloge.start();
    return horloge.nsecsElapsed();
}

} // namespace

TempsChargement &tempsChargement()
{
    static TempsChargement temps;
    return temps;
}

ChronoChargement::ChronoChargement(double &somme_) : somme(somme_), debutNs(maintenantNs()) {}

ChronoChargement::~ChronoChargement()
{
    somme += double(maintenantNs() - debutNs) * 1e-9;
}
