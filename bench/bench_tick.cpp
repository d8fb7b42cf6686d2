// The game step of a tick on the town of 5,000 objects, scanning every
// object (before the spatial index) and through the world's grid (after);
// and the cost of picking the object under the view's centre, both ways.
//
//   bench_tick [--dossier D] [--tours N] [--ticks N] [--echauffement N]
//
// No window, no display: the world is read by the loaders (the town is
// written to D first when D has no map; default monde_ville in the
// benchmarks' build folder), then the step the game's tick runs before the
// views draw (Jeu::cycle: the list of objects, the player's movement, the
// weapon) is run back to back, each tick timed alone. The player walks down
// the streets holding forward and the right button (a shot every 51 ticks),
// turns every 60 ticks and jumps every 90. Each round reads the world again
// and plays the same ticks both ways, one after the other, in alternating
// order (default 5 rounds of 1,000 ticks after 20 unmeasured ones); the two
// ways must end with the player at the same place and the same objects hit.
#include "chargeurcarte.h"
#include "grille.h"
#include "lectures.h"
#include "mondestress.h"
#include "outilsbench.h"
#include "visee.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace outilsbench;

namespace {

struct Resultat
{
    std::vector<double> cpu;  // a tick, seconds
    std::vector<double> mur;
    std::vector<double> cpuEnVol;  // the ticks that end with a shot in flight
    double construction = 0;  // the grid sorted for the first time, seconds (wall)
    std::vector<double> visee;  // a pick, seconds (wall)
    Vecteur position;
    int touches = 0;
    int munitions = 0;
};

// The inputs of tick i, the same both ways.
void entrees(Personnage &j, int i)
{
    if (i % 60 == 59)
        j.tournerVue((i / 60) % 2 ? 45 : -40, 0);
    j.demanderMouvement(MouvSaut, i % 90 == 89);
}

Resultat jouer(Lectures &lectures, bool indexe, int echauffement, int ticks)
{
    Resultat r;
    Carte carte = chargerCarte(QStringLiteral("listeObjetsMap.txt"), lectures);
    Monde &monde = carte.monde;
    Personnage &joueur = *monde.joueur;
    std::vector<Objet *> liste;
    GrilleObjets *grille = nullptr;
    if (indexe) {
        monde.liste(liste);
        const double m0 = mur();
        monde.grille().suivre(liste.data(), static_cast<int>(liste.size()));
        r.construction = mur() - m0;
        grille = &monde.grille();
    }
    joueur.demanderMouvement(MouvAvant, true);
    joueur.setBoutonDroit(true);
    for (int i = 0; i < echauffement + ticks; ++i) {
        entrees(joueur, i);
        const double c0 = cpu();
        const double m0 = mur();
        // What Jeu::cycle runs before the views draw.
        monde.liste(liste);
        const int n = static_cast<int>(liste.size());
        joueur.deplacer(liste.data(), n, monde.tailleTerrainX, monde.tailleTerrainY, grille);
        joueur.gererArme(liste.data(), n, grille);
        const double c1 = cpu();
        const double m1 = mur();
        if (i >= echauffement) {
            r.cpu.push_back(c1 - c0);
            r.mur.push_back(m1 - m0);
            if (joueur.isTirEnCours())
                r.cpuEnVol.push_back(c1 - c0);
        }
    }
    // Picking: the ray of each of 21 x 21 points of the main view's
    // middle, from the player's eye.
    CameraVue camera;
    camera.oeil = regles::pointOeil(joueur.getPosition());
    camera.cible = joueur.getCibleCamera();
    camera.largeur = 800;
    camera.hauteur = 600;
    for (int a = 0; a < 21; ++a)
        for (int b = 0; b < 21; ++b) {
            const Rayon rayon = rayonPixel(camera, 300 + 10 * a + 0.5, 200 + 10 * b + 0.5);
            const double m0 = mur();
            objetSousRayon(liste.data(), static_cast<int>(liste.size()), rayon, ModeVisee::Dessine, grille);
            r.visee.push_back(mur() - m0);
        }
    r.position = joueur.getPosition();
    r.munitions = joueur.getMunitions();
    for (const auto &o : monde.objets)
        r.touches += o->getEstTouche() ? 1 : 0;
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString dossier = QStringLiteral(VORLANE_BENCH_DIR "/monde_ville");
    int tours = 5, ticks = 1000, echauffement = 20;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--dossier"))
            dossier = QString::fromLocal8Bit(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--tours"))
            tours = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--ticks"))
            ticks = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--echauffement"))
            echauffement = std::atoi(argv[i + 1]);
    }
    if (!QFileInfo::exists(dossier + QStringLiteral("/listeObjetsMap.txt")) && !mondestress::creerVille(dossier)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(dossier));
        return 1;
    }
    QDir::setCurrent(dossier);
    taireJournal();
    Lectures lectures;

    std::printf("bench_tick: %s, %d rounds of %d ticks (+%d), load %s\n", qPrintable(dossier), tours, ticks,
                echauffement, chargeMachine().constData());
    std::vector<double> medianes[2], p90[2], visees[2], constructions;
    for (int t = 0; t < tours; ++t) {
        Resultat r[2];
        for (int k = 0; k < 2; ++k) {
            const bool indexe = (t + k) % 2 == 1;
            r[indexe] = jouer(lectures, indexe, echauffement, ticks);
        }
        if (!memeVecteur(r[0].position, r[1].position) || r[0].touches != r[1].touches ||
            r[0].munitions != r[1].munitions) {
            std::fprintf(stderr, "the two ways differ\n");
            return 1;
        }
        for (int k = 0; k < 2; ++k) {
            medianes[k].push_back(mediane(r[k].cpu));
            p90[k].push_back(quantile(r[k].cpu, 0.9));
            visees[k].push_back(mediane(r[k].visee));
            std::printf("  round %d %-8s tick CPU median %8.1f us (p10 %.1f, p90 %.1f, max %.1f); wall median "
                        "%8.1f us; shot in flight (%zu ticks) %.1f us; a pick %8.1f us\n",
                        t + 1, k ? "grille" : "lineaire", 1e6 * mediane(r[k].cpu), 1e6 * quantile(r[k].cpu, 0.1),
                        1e6 * quantile(r[k].cpu, 0.9), 1e6 * quantile(r[k].cpu, 1.0), 1e6 * mediane(r[k].mur),
                        r[k].cpuEnVol.size(), 1e6 * mediane(r[k].cpuEnVol), 1e6 * mediane(r[k].visee));
        }
        constructions.push_back(r[1].construction);
        std::printf("  round %d: player at (%.2f, %.2f, %.2f), %d objects hit, %d ammunition left; grid sorted "
                    "in %.1f ms\n",
                    t + 1, double(r[0].position.x), double(r[0].position.y), double(r[0].position.z),
                    r[0].touches, r[0].munitions, 1e3 * r[1].construction);
    }
    std::printf("median of the rounds: tick CPU linear %.1f us (p90 %.1f), grid %.1f us (p90 %.1f); "
                "a pick linear %.1f us, grid %.1f us; grid sorted in %.1f ms; load %s\n",
                1e6 * mediane(medianes[0]), 1e6 * mediane(p90[0]), 1e6 * mediane(medianes[1]),
                1e6 * mediane(p90[1]), 1e6 * mediane(visees[0]), 1e6 * mediane(visees[1]),
                1e3 * mediane(constructions), chargeMachine().constData());
    return 0;
}
