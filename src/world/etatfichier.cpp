// What a file's state tells of its content.
#include "etatfichier.h"

bool EtatFichier::douteux() const
{
    // With the 3000 ms margin, a date exactly 3000 ms before prise is no longer doubtful; 2999 ms
    // is.
    return existe && dateContenu > prise - margeDatesMs;
}

bool EtatFichier::recent() const
{
    return douteux() && dateContenu <= prise + margeDatesMs;
}

bool EtatFichier::memeEtat(const EtatFichier &autre) const
{
    if (existe != autre.existe)
        return false;
    // Two absent files match whatever their other fields hold.
    if (!existe)
        return true;
    // prise is left out, so states taken at different moments can still match.
    if (identite != autre.identite || taille != autre.taille || dateContenu != autre.dateContenu ||
        dateEntree != autre.dateEntree)
        return false;
    return condense.isEmpty() || autre.condense.isEmpty() || condense == autre.condense;
}
