// The usage and the controls rendered as parts of the manual page (roff with
// the man macros), so that what --aide prints, what the "Commandes du jeu"
// dialog shows and what the page says are one text each.
#include "pagemanuel.h"

#include "commandesjeu.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// The controls' list: the indent of an effect, in characters.
const int largeurTouches = 12;

// The usage's layout (texteUsage, lignecommande.cpp).
const QLatin1String prefixeSynopsis("Usage : ");
const QLatin1String finTitre(" :");
// An entry: two spaces, its term (words separated by single spaces), two
// spaces or more and its text; a line indented by three spaces or more goes
// on with the text of the entry above it.
const QRegularExpression ligneEntree(QStringLiteral("^  (\\S+(?: \\S+)*)(?: {2,}(\\S.*))?$"));
const QRegularExpression ligneSuite(QStringLiteral("^ {3,}(\\S.*)$"));
// An option named in the text: one or two dashes and a name, at the start
// or after a blank, a parenthesis or an opening quotation mark.
const QRegularExpression optionDansTexte(QStringLiteral("(^|[\\s(«])(--?[A-Za-z][A-Za-z0-9-]*)"));
// A lone dash or double dash, between blanks.
const QRegularExpression tiretSeul(QStringLiteral("(^|\\s)(--?)(?=\\s|$)"));
// A metavariable of the synopsis: a word in capitals (DOSSIER).
const QRegularExpression motMajuscule(QStringLiteral("\\b[A-Z][A-Z_]+\\b"));
// A name of the page's template.
const QRegularExpression nomModele(QStringLiteral("@([A-Z_]+)@"));

QString tiretsRoff(QString texte)
{
    return texte.replace(QLatin1Char('-'), QLatin1String("\\-"));
}

QString gras(const QString &roff)
{
    return QStringLiteral("\\fB") + roff + QStringLiteral("\\fR");
}

QString italique(const QString &roff)
{
    return QStringLiteral("\\fI") + roff + QStringLiteral("\\fR");
}

// Replaces every match of 'motif' in 'texte' by what 'rendu' makes of it.
template <typename Rendu>
QString remplacer(const QString &texte, const QRegularExpression &motif, Rendu rendu)
{
    QString resultat;
    int fin = 0;
    for (auto it = motif.globalMatch(texte); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        resultat += texte.mid(fin, m.capturedStart() - fin) + rendu(m);
        fin = m.capturedEnd();
    }
    return resultat + texte.mid(fin);
}

// One line of the usage's text in roff: options in bold, the synopsis's
// metavariables in italics, dashes standing alone as minus signs.
QString ligneMarquee(const QString &ligne, const QStringList &metavariables)
{
    QString roff = echapperRoff(ligne.trimmed());
    roff = remplacer(roff, optionDansTexte, [](const QRegularExpressionMatch &m) {
        return m.captured(1) + gras(tiretsRoff(m.captured(2)));
    });
    roff = remplacer(roff, tiretSeul,
                     [](const QRegularExpressionMatch &m) { return m.captured(1) + tiretsRoff(m.captured(2)); });
    for (const QString &mot : metavariables)
        roff.replace(QRegularExpression(QStringLiteral("\\b") + mot + QStringLiteral("\\b")), italique(mot));
    return roff;
}

// An entry's term: each of its comma-separated names in bold, or in italics
// for a metavariable.
QString termeMarque(const QString &terme, const QStringList &metavariables)
{
    QStringList noms;
    for (const QString &nom : terme.split(QStringLiteral(", ")))
        noms << (metavariables.contains(nom) ? italique(nom) : gras(tiretsRoff(echapperRoff(nom))));
    return noms.join(QStringLiteral(", "));
}

// The usage cut at its blank lines.
QList<QStringList> blocs(const QString &usage)
{
    QList<QStringList> resultat;
    QStringList courant;
    for (const QString &ligne : usage.split(QLatin1Char('\n'))) {
        if (ligne.trimmed().isEmpty()) {
            if (!courant.isEmpty())
                resultat << courant;
            courant.clear();
        } else {
            courant << ligne;
        }
    }
    if (!courant.isEmpty())
        resultat << courant;
    return resultat;
}

UsageEnRoff refus(const QString &ligne, const QString &pourquoi)
{
    UsageEnRoff r;
    r.erreur = pourquoi + QStringLiteral(" : « ") + ligne + QStringLiteral(" »");
    return r;
}

} // namespace

QString echapperRoff(const QString &texte)
{
    QStringList lignes = QString(texte).replace(QLatin1Char('\\'), QLatin1String("\\e")).split(QLatin1Char('\n'));
    for (QString &ligne : lignes)
        if (ligne.startsWith(QLatin1Char('.')) || ligne.startsWith(QLatin1Char('\'')))
            ligne.prepend(QLatin1String("\\&"));
    return lignes.join(QLatin1Char('\n'));
}

// 1. The blocks; the first is the synopsis, whose capitalised words are the
//    metavariables.
// 2. Each other block: a heading opens a section, and its lines are the
//    section's list; an indented block is a list of the section open; any
//    other block is a paragraph, of the description until the first heading.
UsageEnRoff usageEnRoff(const QString &usage)
{
    UsageEnRoff r;

    // 1. The synopsis.
    const QList<QStringList> parties = blocs(usage);
    if (parties.isEmpty() || !parties.first().first().startsWith(prefixeSynopsis))
        return refus(parties.isEmpty() ? QString() : parties.first().first(),
                     QStringLiteral("l'usage ne commence pas par « Usage : »"));
    QStringList formes;
    for (const QString &ligne : parties.first())
        formes << (ligne.startsWith(prefixeSynopsis) ? ligne.mid(prefixeSynopsis.size()) : ligne).trimmed();
    QStringList metavariables;
    for (const QString &forme : formes)
        for (auto it = motMajuscule.globalMatch(forme); it.hasNext();) {
            const QString mot = it.next().captured();
            if (!metavariables.contains(mot))
                metavariables << mot;
        }
    QStringList synopsis;
    for (const QString &forme : formes) {
        const QString programme = forme.section(QLatin1Char(' '), 0, 0);
        const QString reste = forme.section(QLatin1Char(' '), 1);
        synopsis << gras(echapperRoff(programme)) +
                        (reste.isEmpty() ? QString() : QLatin1Char(' ') + ligneMarquee(reste, metavariables));
    }
    r.synopsis = synopsis.join(QStringLiteral("\n.br\n"));

    // 2. The other blocks.
    QStringList description;
    QStringList sections;
    for (int b = 1; b < parties.size(); ++b) {
        QStringList lignes = parties.at(b);
        const QString premiere = lignes.first();
        const bool titre = !premiere.startsWith(QLatin1Char(' ')) && premiere.endsWith(finTitre);
        if (titre) {
            sections << QStringLiteral(".SH ") + echapperRoff(premiere.chopped(finTitre.size()).trimmed().toUpper());
            lignes.removeFirst();
        } else if (!premiere.startsWith(QLatin1Char(' '))) {
            QStringList paragraphe;
            for (const QString &ligne : lignes) {
                if (ligne.startsWith(QLatin1Char(' ')))
                    return refus(ligne, QStringLiteral("ligne en retrait dans un paragraphe"));
                paragraphe << ligneMarquee(ligne, metavariables);
            }
            QStringList &ou = sections.isEmpty() ? description : sections;
            if (!ou.isEmpty())
                ou << QStringLiteral(".PP");
            ou << paragraphe;
            continue;
        }
        bool entreeOuverte = false;
        for (const QString &ligne : lignes) {
            const QRegularExpressionMatch suite = ligneSuite.match(ligne);
            const QRegularExpressionMatch entree = ligneEntree.match(ligne);
            QStringList &ou = sections.isEmpty() ? description : sections;
            if (suite.hasMatch() && entreeOuverte) {
                ou << ligneMarquee(suite.captured(1), metavariables);
            } else if (entree.hasMatch()) {
                ou << QStringLiteral(".TP") << termeMarque(entree.captured(1), metavariables);
                if (!entree.captured(2).isEmpty())
                    ou << ligneMarquee(entree.captured(2), metavariables);
                entreeOuverte = true;
            } else {
                return refus(ligne, QStringLiteral("ligne de liste mal formée"));
            }
        }
    }
    if (description.isEmpty())
        return refus(QString(), QStringLiteral("l'usage n'a pas de description avant son premier titre"));
    r.description = description.join(QLatin1Char('\n'));
    r.sections = sections.join(QLatin1Char('\n'));
    return r;
}

QString commandesEnRoff()
{
    // The keys' column is made wide enough for most keys to have their
    // effect on the same line.
    QStringList lignes;
    for (const CommandeJeu &commande : commandesJeu)
        lignes << (lignes.isEmpty() ? QStringLiteral(".TP ") + QString::number(largeurTouches) : QStringLiteral(".TP"))
               << gras(echapperRoff(QString::fromUtf8(commande.touche)))
               << echapperRoff(QString::fromUtf8(commande.action));
    lignes << QStringLiteral(".PP") << echapperRoff(QString::fromUtf8(noteClavier));
    return lignes.join(QLatin1Char('\n'));
}

QString remplirModele(const QString &modele, const QMap<QString, QString> &valeurs, QString *erreur)
{
    QStringList absents;
    const QString page = remplacer(modele, nomModele, [&](const QRegularExpressionMatch &m) {
        if (!valeurs.contains(m.captured(1)))
            absents << m.captured();
        return valeurs.value(m.captured(1));
    });
    if (!absents.isEmpty()) {
        *erreur = QStringLiteral("noms sans valeur dans le modèle : ") + absents.join(QStringLiteral(", "));
        return QString();
    }
    return page;
}
