// The summary of a world check, as --verifier prints it.
#include "resume.h"

#include "chargeurcarte.h"
#include "demarrage.h"
#include "journal.h"
#include "verification.h"

#include <QStringList>

// Every text that carries a name from the world is filled in by a single
// arg() call: a name holding "%1" is then not filled in again.

namespace {

QString u(const char *texte) { return QString::fromUtf8(texte); }

// A real as the log writes it (%g, 6 significant digits).
QString reel(float v) { return Journal::formaterReel(double(v)); }

QString point(const Vecteur &v)
{
    return QStringLiteral("(%1, %2, %3)").arg(reel(v.x), reel(v.y), reel(v.z));
}

QString cite(const QString &texte) { return QLatin1Char('"') + texte + QLatin1Char('"'); }

QString pluriel(int n, const char *mot)
{
    return QString::number(n) + QLatin1Char(' ') + u(mot) + (n > 1 ? QStringLiteral("s") : QString());
}

// "objet "caisse"" or "joueur "Personnage"".
QString quiEst(const QString &objet, bool estJoueur)
{
    return (estJoueur ? u("joueur ") : u("objet ")) + cite(objet);
}

QString causeMesh(const Refus &r)
{
    switch (r.numeroErreur) {
    case 3:
        return r.fichierAbsent ? u("ERREUR 03 : fichier introuvable") : u("ERREUR 03 : fichier illisible");
    case 4:
        // The line at fault and why, as the loader found them.
        if (r.raison.isEmpty())
            return u("ERREUR 04 : format incorrect, pas assez de sommets ou de faces, "
                     "ou une référence hors de ses listes");
        if (r.ligne == 0)
            return u("ERREUR 04 : format incorrect : %1").arg(r.raison);
        return u("ERREUR 04 : format incorrect, ligne %1 : %2").arg(QString::number(r.ligne), r.raison);
    case 5:
        return u("ERREUR 05 : pas de coordonnées de texture (vt) pour l'UV map");
    default:
        return u("non chargé");
    }
}

QString causeImage(const Refus &r)
{
    return r.fichierAbsent ? u("ERREUR 02 : fichier introuvable")
                           : u("ERREUR 02 : pas une image PNG lisible");
}

QString ligneRefus(const Refus &r)
{
    switch (r.genre) {
    case Refus::Mesh:
        return u("Refusé : %1, mesh %2 non chargé (%3)")
            .arg(quiEst(r.objet, r.estJoueur), cite(r.fichier), causeMesh(r));
    case Refus::Texture:
        return u("Refusé : %1, texture %2 non chargée (%3)")
            .arg(quiEst(r.objet, r.estJoueur), cite(r.fichier), causeImage(r));
    case Refus::BlocCarte:
        return u("Refusé : un bloc d'objet de la carte ne construit aucun objet (Erreur 01 : %1)")
            .arg(r.raison);
    case Refus::ImageVue:
        return u("Refusé : image de la vue %1 non chargée (%2)").arg(cite(r.fichier), causeImage(r));
    case Refus::ValeurCoupee:
        return u("Refusé : ligne %1 de la carte, la valeur de %2 est coupée à %3 octets et la fin de "
                 "la ligne n'est pas lue (ERREUR 01 : valeur trop longue)")
            .arg(QString::number(r.ligne), cite(r.cle), QString::number(Carte::longueurValeurMax));
    case Refus::LectureInterrompue:
        return u("Refusé : la lecture de la carte s'est interrompue à la ligne %1, la suite de la "
                 "carte est perdue (ERREUR 01 : lecture du fichier map interrompue)")
            .arg(r.ligne);
    }
    return QString();
}

QString ligneAvertissement(const Avertissement &a, const RapportMonde &rapport)
{
    const QString debut = u("Avertissement : ");
    switch (a.genre) {
    case Avertissement::JoueurDansUneBoite:
        return debut + u("le joueur démarre dans la boîte de collision de l'objet %1 (de %2 à %3) : "
                         "il ne peut ni avancer ni aller de côté, seule la marche arrière n'est pas bloquée")
                           .arg(cite(a.objet), point(a.coinMin), point(a.coinMax));
    case Avertissement::HorsDeLaZone: {
        const QString zone = u("(x de 0 à %1, y de 0 à %2)")
                                 .arg(reel(regles::limiteTerrain(rapport.tailleTerrainX)),
                                      reel(regles::limiteTerrain(rapport.tailleTerrainY)));
        const bool ponctuel = a.coinMin.x == a.coinMax.x && a.coinMin.y == a.coinMax.y
            && a.coinMin.z == a.coinMax.z;
        const QString etendue = ponctuel ? u("sa position %1 (il n'a pas de boîte de collision)").arg(point(a.coinMin))
                                         : u("sa boîte va de %1 à %2").arg(point(a.coinMin), point(a.coinMax));
        return debut + u("l'objet %1 sort de la zone où le joueur peut aller %2 : %3")
                           .arg(cite(a.objet), zone, etendue);
    }
    case Avertissement::VueVerticale: {
        const QString ou = a.surOeil ? u("est le point de l'œil du joueur (sa position + (1, 1, 6))")
                                     : u("est à la verticale du joueur");
        return debut + u("la cible de la caméra %1 %2 : la vue part à la verticale, et le joueur "
                         "ne peut ni avancer ni aller de côté avant de tourner la vue à la souris")
                           .arg(point(rapport.cibleCamera), ou);
    }
    case Avertissement::BoiteDegeneree: {
        const QString de = a.estJoueur ? u("du joueur") : u("de l'objet %1").arg(cite(a.objet));
        return debut + u("la boîte de collision %1 a une taille nulle ou négative %2 : ce n'est pas "
                         "une boîte, la collision n'y suit pas l'objet")
                           .arg(de, point(a.coinMax));
    }
    case Avertissement::ImageRedimensionnee: {
        QString usage = u("image de la vue");
        if (!a.objet.isEmpty())
            usage = a.estJoueur ? u("texture du joueur") : u("texture de l'objet %1").arg(cite(a.objet));
        return debut + u("l'image %1 (%2 x %3, %4) n'a pas des côtés en puissances de deux : "
                         "OpenGL la recevra mise à l'échelle")
                           .arg(cite(a.fichier), QString::number(a.largeur),
                                QString::number(a.hauteur), usage);
    }
    case Avertissement::SonAbsent:
        return debut + u("le son du tir %1 est introuvable ou illisible : les tirs seront muets")
                           .arg(cite(a.fichier));
    }
    return QString();
}

QString ligneResultat(const RapportMonde &rapport)
{
    const int code = codeSortieVerification(rapport);
    if (code == codeSortieSansJoueur)
        return u("Résultat : monde injouable (statut %1)").arg(code);
    const QString avertissements = pluriel(rapport.avertissements.size(), "avertissement");
    if (code == codeSortieRefus)
        return u("Résultat : %1 refus, %2 (statut %3)")
            .arg(QString::number(rapport.refus.size()), avertissements, QString::number(code));
    return u("Résultat : rien de refusé, %1 (statut %2)").arg(avertissements, QString::number(code));
}

QString joindre(const QStringList &lignes) { return lignes.join(QLatin1Char('\n')) + QLatin1Char('\n'); }

} // namespace

int codeSortieVerification(const RapportMonde &rapport)
{
    if (!rapport.jouable())
        return codeSortieSansJoueur;
    return rapport.refus.isEmpty() ? 0 : codeSortieRefus;
}

QString formaterResume(const RapportMonde &rapport, const QString &dossier)
{
    QStringList l;
    // 1. Where, and the map.
    l << u("Monde : %1").arg(dossier);
    if (!rapport.carteLue) {
        l << u("Carte : %1 introuvable ou illisible dans ce dossier").arg(cite(rapport.fichierCarte));
        l << ligneResultat(rapport);
        return joindre(l);
    }
    l << u("Carte : %1, terrain %2 x %3 (le joueur va de 0 à %4 en x et de 0 à %5 en y)")
             .arg(cite(rapport.fichierCarte), QString::number(rapport.tailleTerrainX),
                  QString::number(rapport.tailleTerrainY), reel(regles::limiteTerrain(rapport.tailleTerrainX)),
                  reel(regles::limiteTerrain(rapport.tailleTerrainY)));

    // 2. Objects, refusals, faces.
    l << u("Objets lus : %1").arg(rapport.nbObjets);
    l << u("Objets refusés : %1").arg(rapport.nbObjetsRefuses());
    for (const Refus &r : rapport.refus)
        l << ligneRefus(r);
    l << u("Faces : %1").arg(rapport.nbFaces);

    // 3. The player.
    if (rapport.joueurPresent)
        l << u("Joueur : position %1, cible de la caméra %2")
                 .arg(point(rapport.positionJoueur), point(rapport.cibleCamera));
    else
        l << u("Joueur : absent, la carte n'a aucune ligne « !FinJoueur »");

    // 4. Warnings, then the result.
    for (const Avertissement &a : rapport.avertissements)
        l << ligneAvertissement(a, rapport);
    l << ligneResultat(rapport);
    return joindre(l);
}

QString formaterResumeDossierIntrouvable(const QString &dossier)
{
    QStringList l;
    l << u("Monde : %1").arg(dossier);
    l << u("Dossier introuvable, ou qui n'est pas un dossier");
    l << u("Résultat : monde injouable (statut %1)").arg(codeSortieSansJoueur);
    return joindre(l);
}
