#ifndef VORLANE_TEMPSCHARGEMENT_H
#define VORLANE_TEMPSCHARGEMENT_H

// Where the time of bringing a world to the screen goes, added up over the
// life of the process (wall seconds, main thread): the benchmarks read it.
struct TempsChargement
{
    double lectureMeshes = 0;      // mesh files read into the objects' faces
    double lectureImages = 0;      // texture pictures read and put in GL order
    double envoiImages = 0;        // pictures uploaded into GL contexts
    double preparationDessin = 0;  // faces made ready for drawing in a context
};

TempsChargement &tempsChargement();

// Adds the time from its construction to its end to one of the sums above.
class ChronoChargement
{
public:
    explicit ChronoChargement(double &somme);
    ~ChronoChargement();
    ChronoChargement(const ChronoChargement &) = delete;
    ChronoChargement &operator=(const ChronoChargement &) = delete;

private:
    double &somme;
    long long debutNs;
};

#endif
