// The French sentences of the checker's warnings, as --verifier prints them
// after "Avertissement : " and as the edit panel lists them.
#include "verification.h"

#include "journal.h"

// Every text that carries a name from the world is filled in by a single
// arg() call: a name holding "%1" is then not filled in again.

namespace {

// Turns each warning record into one French sentence. The list function calls the single-warning
// function for each record, which picks a sentence by genre and fills it through the small helpers
// for numbers, points and quoted names. The record's fields are shared between genres, so the same
// corner or file field means something different from one case to the next. Nothing is kept
// between calls.
QString u(const char *texte) { return QString::fromUtf8(texte); }

} // namespace

QString texteReel(float v) { return Journal::formaterReel(double(v)); }

// The three coordinates go in as strings because the arg() overload that fills several markers in
// one pass takes only strings.
QString textePoint(const Vecteur &v)
{
    return QStringLiteral("(%1, %2, %3)").arg(texteReel(v.x), texteReel(v.y), texteReel(v.z));
}

QString texteCite(const QString &texte) { return QLatin1Char('"') + texte + QLatin1Char('"'); }

// The terrain sizes matter only to HorsDeLaZone. A genre that matches no case gives an empty
// string.
QString texteAvertissement(const Avertissement &a, int tailleTerrainX, int tailleTerrainY)
{
    switch (a.genre) {
    case Avertissement::JoueurDansUneBoite:
        return u("le joueur démarre dans la boîte de collision de l'objet %1 (de %2 à %3) : "
                 "il ne peut ni avancer ni aller de côté, seule la marche arrière n'est pas bloquée")
            .arg(texteCite(a.objet), textePoint(a.coinMin), textePoint(a.coinMax));
    case Avertissement::HorsDeLaZone: {
        const QString zone = u("(x de 0 à %1, y de 0 à %2)")
                                 .arg(texteReel(regles::limiteTerrain(tailleTerrainX)),
                                      texteReel(regles::limiteTerrain(tailleTerrainY)));
        // Exact equality on all three axes marks an object without a box: corners both at (5, 5,
        // 0) give the position sentence, while a difference on one axis alone gives the box
        // sentence.
        const bool ponctuel = a.coinMin.x == a.coinMax.x && a.coinMin.y == a.coinMax.y
            && a.coinMin.z == a.coinMax.z;
        const QString etendue = ponctuel
            ? u("sa position %1 (il n'a pas de boîte de collision)").arg(textePoint(a.coinMin))
            : u("sa boîte va de %1 à %2").arg(textePoint(a.coinMin), textePoint(a.coinMax));
        return u("l'objet %1 sort de la zone où le joueur peut aller %2 : %3")
            .arg(texteCite(a.objet), zone, etendue);
    }
    // Here coinMax holds the camera's target, not a corner of a box.
    case Avertissement::VueVerticale: {
        const QString ou = a.surOeil ? u("est le point de l'œil du joueur (sa position + (1, 1, 6))")
                                     : u("est à la verticale du joueur");
        return u("la cible de la caméra %1 %2 : la vue part à la verticale, et le joueur "
                 "ne peut ni avancer ni aller de côté avant de tourner la vue à la souris")
            .arg(textePoint(a.coinMax), ou);
    }
    case Avertissement::BoiteDegeneree: {
        const QString de = a.estJoueur ? u("du joueur") : u("de l'objet %1").arg(texteCite(a.objet));
        // For this genre coinMax carries the box's size, printed as a point: a size of (2, 0, 3)
        // reads "(2, 0, 3)" in whatever format texteReel gives.
        return u("la boîte de collision %1 a une taille nulle ou négative %2 : ce n'est pas "
                 "une boîte, la collision n'y suit pas l'objet")
            .arg(de, textePoint(a.coinMax));
    }
    case Avertissement::ImageRedimensionnee: {
        QString usage = u("image de la vue");
        // An empty objet means the view's picture and is tested before estJoueur, so a warning
        // about the player's texture needs a non-empty objet even though its name is not printed.
        if (!a.objet.isEmpty())
            usage = a.estJoueur ? u("texture du joueur") : u("texture de l'objet %1").arg(texteCite(a.objet));
        return u("l'image %1 (%2 x %3, %4) n'a pas des côtés en puissances de deux : "
                 "OpenGL la recevra mise à l'échelle")
            .arg(texteCite(a.fichier), QString::number(a.largeur), QString::number(a.hauteur), usage);
    }
    case Avertissement::OpaciteIgnoree: {
        const QString de = a.estJoueur ? u("du joueur") : u("de l'objet %1").arg(texteCite(a.objet));
        return u("le matériau %1 (ligne %2 de %3, texture %4) est transparent : l'opacité est ignorée, "
                 "ses faces sont dessinées opaques")
            .arg(texteCite(a.materiau), QString::number(a.ligne), texteCite(a.fichier), de);
    }
    case Avertissement::ImageHorsDuMonde: {
        const QString de = a.estJoueur ? u("du joueur") : u("de l'objet %1").arg(texteCite(a.objet));
        // Two files are named: autreFichier is the picture, fichier the one whose line names the
        // material. The arguments must keep the order of the markers %1 to %5.
        return u("l'image %1 du matériau %2 (ligne %3 de %4, texture %5) est hors du dossier du monde "
                 "(chemin absolu ou qui en sort) : le monde copié ailleurs ne la trouvera plus")
            .arg(texteCite(a.autreFichier), texteCite(a.materiau), QString::number(a.ligne), texteCite(a.fichier),
                 de);
    }
    case Avertissement::SonAbsent:
        return u("le son du tir %1 est introuvable ou illisible : les tirs seront muets").arg(texteCite(a.fichier));
    }
    return QString();
}

// Keeps the order of the warnings, one text for each, duplicates included; an empty list gives an
// empty list.
QStringList textesAvertissements(const QList<Avertissement> &avertissements, int tailleTerrainX,
                                 int tailleTerrainY)
{
    QStringList textes;
    for (const Avertissement &a : avertissements)
        textes << texteAvertissement(a, tailleTerrainX, tailleTerrainY);
    return textes;
}
