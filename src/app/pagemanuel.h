#ifndef VORLANE_PAGEMANUEL_H
#define VORLANE_PAGEMANUEL_H

#include <QMap>
#include <QString>

// The manual page's parts that come from the program's own texts, written
// in roff (man macros): the usage that --aide prints, and the controls.

// The usage's parts, as laid out in texteUsage (lignecommande.cpp).
struct UsageEnRoff
{
    QString synopsis;    // the synopsis block: one form a line
    QString description; // the paragraphs before the first heading
    QString sections;    // each heading as a section (.SH), its list and paragraphs
    QString erreur;      // a line the layout does not allow; the rest is then empty
};

UsageEnRoff usageEnRoff(const QString &usage);

// The game's controls (commandesjeu.h): one tagged paragraph a row, then
// the note about the keyboard.
QString commandesEnRoff();

// A text written as roff text lines: backslashes escaped, and a line that
// would start with a control character made safe.
QString echapperRoff(const QString &texte);

// The template with each @NAME@ replaced by valeurs[NAME]. A name of the
// template that valeurs lacks goes to 'erreur', and the result is empty.
QString remplirModele(const QString &modele, const QMap<QString, QString> &valeurs, QString *erreur);

#endif
