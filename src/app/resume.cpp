// The summary of a world check, as --verifier prints it.
#include "resume.h"

#include "chargeurcarte.h"
#include "demarrage.h"
#include "journal.h"
#include "lecturefichier.h"
#include "verification.h"

#include <QStringList>

// Every text that carries a name from the world is filled in by a single
// arg() call: a name holding "%1" is then not filled in again.

namespace {

// Decodes the literals of this file explicitly as UTF-8, since they hold accents and French
// quotation marks.
QString u(const char *texte) { return QString::fromUtf8(texte); }

// Reals, points and names are written as the warnings write them (verification.h).

QString pluriel(int n, const char *mot)
{
    // Zero and one stay singular, as French wants: 0 gives "0 avertissement", 2 gives "2
    // avertissements". Only fits words whose plural just adds an s.
    return QString::number(n) + QLatin1Char(' ') + u(mot) + (n > 1 ? QStringLiteral("s") : QString());
}

// "objet "caisse"" or "joueur "Personnage"".
QString quiEst(const QString &objet, bool estJoueur)
{
    return (estJoueur ? u("joueur ") : u("objet ")) + texteCite(objet);
}

// Why a file was not loaded, after its error's number: missing, not a
// regular file, the loader's reason when it gives one, or 'sinon'.
QString cause(int numero, const Refus &r, const QString &raison, const char *sinon)
{
    // The order decides which reason wins: a missing file is reported as such even when raison is
    // filled in, and sinon serves only when nothing more precise is known.
    const QString pourquoi = r.fichierAbsent  ? u("fichier introuvable")
                             : r.pasOrdinaire ? texteEmpechement(Empechement::PasOrdinaire)
                             : !raison.isEmpty() ? raison
                                                 : u(sinon);
    // The number is padded to two digits, so 2 gives "ERREUR 02 : ...". Both values go through one
    // arg() call because pourquoi can be free text from a loader.
    return u("ERREUR %1 : %2").arg(QString::number(numero).rightJustified(2, QLatin1Char('0')), pourquoi);
}

QString causeMesh(const Refus &r)
{
    switch (r.numeroErreur) {
    // The empty reason means r.raison is not shown for this number: the text is the missing file,
    // the irregular file or "fichier illisible".
    case 3:
        return cause(3, r, QString(), "fichier illisible");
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
    // The number is fixed at 2 here; r.numeroErreur is not consulted, unlike in causeMesh.
    return cause(2, r, r.raison, "pas une image PNG lisible");
}

QString ligneRefus(const Refus &r)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a genre without a text. Such a genre would reach the return after the switch and give an
    // empty line in the summary.
    switch (r.genre) {
    case Refus::Mesh:
        return u("Refusé : %1, mesh %2 non chargé (%3)")
            .arg(quiEst(r.objet, r.estJoueur), texteCite(r.fichier), causeMesh(r));
    case Refus::Texture:
        return u("Refusé : %1, texture %2 non chargée (%3)")
            .arg(quiEst(r.objet, r.estJoueur), texteCite(r.fichier), causeImage(r));
    case Refus::BlocCarte:
        return u("Refusé : un bloc d'objet de la carte ne construit aucun objet (Erreur 01 : %1)")
            .arg(r.raison);
    case Refus::Materiaux:
        return u("Refusé : %1, matériaux %2 non chargés (%3) : ses faces sont blanches")
            .arg(quiEst(r.objet, r.estJoueur), texteCite(r.fichier), cause(2, r, QString(), "fichier illisible"));
    // Here fichier is the file holding the line at fault and autreFichier the image; for
    // MateriauInconnu below, autreFichier is instead the file in which the material was not found.
    case Refus::ImageMateriau:
        return u("Refusé : %1, ligne %2 de %3 : image %4 du matériau %5 non chargée (%6) : ses faces sont blanches")
            .arg(quiEst(r.objet, r.estJoueur), QString::number(r.ligne), texteCite(r.fichier),
                 texteCite(r.autreFichier), texteCite(r.materiau), cause(2, r, r.raison, "pas une image lisible"));
    case Refus::MateriauInconnu:
        return u("Refusé : %1, ligne %2 de %3 : matériau %4 absent de %5 (ERREUR 02) : ses faces sont blanches")
            .arg(quiEst(r.objet, r.estJoueur), QString::number(r.ligne), texteCite(r.fichier),
                 texteCite(r.materiau), texteCite(r.autreFichier));
    case Refus::ImageVue:
        return u("Refusé : image de la vue %1 non chargée (%2)").arg(texteCite(r.fichier), causeImage(r));
    case Refus::ValeurCoupee:
        return u("Refusé : ligne %1 de la carte, la valeur de %2 est coupée à %3 octets et la fin de "
                 "la ligne n'est pas lue (ERREUR 01 : valeur trop longue)")
            .arg(QString::number(r.ligne), texteCite(r.cle), QString::number(Carte::longueurValeurMax));
    case Refus::Carte:
        return u("Refusé : carte %1 non lue (ERREUR 01 : %2)").arg(texteCite(r.fichier), r.raison);
    case Refus::LectureInterrompue:
        return u("Refusé : la lecture de la carte s'est interrompue à la ligne %1, la suite de la "
                 "carte est perdue (ERREUR 01 : lecture du fichier map interrompue)")
            .arg(r.ligne);
    }
    return QString();
}

QString ligneAvertissement(const Avertissement &a, const RapportMonde &rapport)
{
    return u("Avertissement : ") + texteAvertissement(a, rapport.tailleTerrainX, rapport.tailleTerrainY);
}

QString ligneResultat(const RapportMonde &rapport)
{
    // The wording follows the code from codeSortieVerification instead of testing the report
    // again, so the sentence and the status it quotes cannot disagree.
    const int code = codeSortieVerification(rapport);
    if (code == codeSortieSansJoueur)
        return u("Résultat : monde injouable (statut %1)").arg(code);
    const QString avertissements = pluriel(rapport.avertissements.size(), "avertissement");
    if (code == codeSortieRefus)
        return u("Résultat : %1 refus, %2 (statut %3)")
            .arg(QString::number(rapport.refus.size()), avertissements, QString::number(code));
    // Warnings are counted but leave the status at 0: four warnings and no refusal give "Résultat
    // : rien de refusé, 4 avertissements (statut 0)".
    return u("Résultat : rien de refusé, %1 (statut %2)").arg(avertissements, QString::number(code));
}

QString joindre(const QStringList &lignes) { return lignes.join(QLatin1Char('\n')) + QLatin1Char('\n'); }

} // namespace

// The refus list is looked at only for a playable world: an unplayable one whose map was not
// refused gives codeSortieSansJoueur even if the list has entries. Warnings play no part.
int codeSortieVerification(const RapportMonde &rapport)
{
    // A map refused unread is a refusal, though no world can be played.
    if (!rapport.jouable())
        return rapport.carteRefusee() ? codeSortieRefus : codeSortieSansJoueur;
    return rapport.refus.isEmpty() ? 0 : codeSortieRefus;
}

QString formaterResume(const RapportMonde &rapport, const QString &dossier)
{
    QStringList l;
    // 1. Where, and the map.
    l << u("Monde : %1").arg(dossier);
    // Tested before carteLue, so that a refused map is reported with its refusals rather than as
    // missing or unreadable. Both early returns still end with the result line and leave out the
    // counts, the player and the warnings.
    if (rapport.carteRefusee()) {
        l << u("Carte : %1 refusée").arg(texteCite(rapport.fichierCarte));
        for (const Refus &r : rapport.refus)
            l << ligneRefus(r);
        l << ligneResultat(rapport);
        return joindre(l);
    }
    if (!rapport.carteLue) {
        l << u("Carte : %1 introuvable ou illisible dans ce dossier").arg(texteCite(rapport.fichierCarte));
        l << ligneResultat(rapport);
        return joindre(l);
    }
    // The two limits come from regles::limiteTerrain, applied to each dimension separately, and
    // are reals, unlike the sizes printed before them.
    l << u("Carte : %1, terrain %2 x %3 (le joueur va de 0 à %4 en x et de 0 à %5 en y)")
             .arg(texteCite(rapport.fichierCarte), QString::number(rapport.tailleTerrainX),
                  QString::number(rapport.tailleTerrainY), texteReel(regles::limiteTerrain(rapport.tailleTerrainX)),
                  texteReel(regles::limiteTerrain(rapport.tailleTerrainY)));

    // 2. Objects, refusals, faces.
    l << u("Objets lus : %1").arg(rapport.nbObjets);
    // This number can differ from the refusals counted in the result line, which is the size of
    // the whole refus list, where lines of the map and pictures of materials also have entries.
    l << u("Objets refusés : %1").arg(rapport.nbObjetsRefuses());
    for (const Refus &r : rapport.refus)
        l << ligneRefus(r);
    l << u("Faces : %1").arg(rapport.nbFaces);
    if (rapport.nbMateriaux > 0)
        l << u("Matériaux : %1").arg(rapport.nbMateriaux);

    // 3. The player.
    if (rapport.joueurPresent)
        l << u("Joueur : position %1, cible de la caméra %2")
                 .arg(textePoint(rapport.positionJoueur), textePoint(rapport.cibleCamera));
    else
        l << u("Joueur : absent, la carte n'a aucune ligne « !FinJoueur »");

    // 4. Warnings, then the result.
    for (const Avertissement &a : rapport.avertissements)
        l << ligneAvertissement(a, rapport);
    l << ligneResultat(rapport);
    return joindre(l);
}

// With no folder there is no report to pass to ligneResultat, so its sentence for an unplayable
// world is repeated here; the two wordings must be changed together.
QString formaterResumeDossierIntrouvable(const QString &dossier)
{
    QStringList l;
    l << u("Monde : %1").arg(dossier);
    l << u("Dossier introuvable, ou qui n'est pas un dossier");
    l << u("Résultat : monde injouable (statut %1)").arg(codeSortieSansJoueur);
    return joindre(l);
}
