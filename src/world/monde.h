#ifndef VORLANE_MONDE_H
#define VORLANE_MONDE_H

#include "grille.h"
#include "objet.h"
#include "personnage.h"
#include "regles.h"

#include <QByteArray>
#include <QImage>
#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

// The world as the game plays it: its objects in the map's order (the
// projectile first), the player, and the terrain's size. It owns them; it
// knows no window and no OpenGL.
struct Monde
{
    // Terrain size used when the map gives none.
    static constexpr int tailleTerrainParDefaut = 20;

    std::vector<std::unique_ptr<Objet>> objets;
    std::unique_ptr<Personnage> joueur;
    int tailleTerrainX = tailleTerrainParDefaut;
    int tailleTerrainY = tailleTerrainParDefaut;
    // The bytes of the map this world was read from: every save writes the
    // edits into them and keeps the rest as it is, so that edits undone
    // give back the lines they changed (a save does not change them).
    QByteArray texteCarte;
    // A number for that text, never given to another one: an object's
    // origin (Objet::getOrigineCarte) is a place in the text of this number.
    quint64 numeroTexte = 0;
    // What the last save wrote to the map's file; none before the first.
    std::optional<QByteArray> texteEnregistre;
    // The views' own pictures of pics/, in the order of regles::ImageVue
    // (null: refused), once the loaders have read them (imagesVueLues).
    std::array<QImage, regles::nbImagesVue> imagesVue;
    bool imagesVueLues = false;
    // What the map's file holds as far as the world knows.
    const QByteArray &texteSurDisque() const { return texteEnregistre ? *texteEnregistre : texteCarte; }
    static quint64 nouveauNumeroTexte()
    {
        static std::atomic<quint64> dernier{0};
        return ++dernier;
    }

    int nbObjets() const { return static_cast<int>(objets.size()); }
    // The object at place i, null out of range.
    Objet *objet(int i) const
    {
        return i >= 0 && i < nbObjets() ? objets[static_cast<std::size_t>(i)].get() : nullptr;
    }
    Objet *projectile() const { return objet(regles::indiceProjectile); }
    // The objects as the movement, the weapon and the views go through
    // them, all nbObjets() of them in order, written over 'l': a list kept
    // from one tick to the next keeps its room, so that a tick allocates
    // nothing once the world has stopped growing.
    void liste(std::vector<Objet *> &l) const
    {
        l.clear();
        for (const std::unique_ptr<Objet> &o : objets)
            l.push_back(o.get());
    }
    std::vector<Objet *> liste() const
    {
        std::vector<Objet *> l;
        l.reserve(objets.size());
        liste(l);
        return l;
    }
    // The spatial index of the objects that the tick's scans and picking go
    // through (see grille.h). Each scan brings it up to the list it is
    // given, so it follows the world through loads, edits and reloads; the
    // world only keeps it from one scan to the next.
    GrilleObjets &grille() const
    {
        if (!grille_)
            grille_ = std::make_unique<GrilleObjets>();
        return *grille_;
    }

private:
    mutable std::unique_ptr<GrilleObjets> grille_;
};

#endif
