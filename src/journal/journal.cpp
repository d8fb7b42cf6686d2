/*
 * Composes a log line in memory and hands it over when the line object is destroyed. Holds in
 * force form a chain per thread, from the innermost outwards. A finished line goes to the
 * innermost hold, or straight to Qt's debug channel when there is none.
 */
#include "journal.h"

#include <QtGlobal>

Journal::Journal(Journal &&autre) noexcept : ligne(std::move(autre.ligne)), actif(autre.actif)
{
    // Otherwise the source would write a second line from its own destructor.
    autre.actif = false;
}

namespace {

// The hold in force on this thread, if any.
thread_local JournalRetenu *retenueActive = nullptr;

// The whole line goes out as one debug message, in the local 8-bit encoding.
void envoyer(const QByteArray &octets)
{
    // Passed as an argument, so a percent sign in the text is not read as a format.
    QMessageLogger().debug("%s", octets.constData());
}

} // namespace

Journal::~Journal()
{
    if (!actif)
        return;
    const QByteArray octets = ligne.toLocal8Bit();
    if (retenueActive)
        retenueActive->lignes.append(octets);
    else
        envoyer(octets);
}

JournalRetenu::JournalRetenu() : englobant(retenueActive)
{
    retenueActive = this;
}

JournalRetenu::~JournalRetenu()
{
    // A released hold has already left the chain; restoring again could unhook one opened since.
    if (actif)
        retenueActive = englobant;
}

void JournalRetenu::oublier()
{
    lignes.clear();
    relacher();
}

void JournalRetenu::relacher()
{
    if (!actif)
        return;
    actif = false;
    // Put back before the loop, so nested lines pass to the enclosing hold instead of growing the
    // list being walked.
    retenueActive = englobant;
    for (const QByteArray &octets : lignes) {
        if (retenueActive)
            retenueActive->lignes.append(octets);
        else
            envoyer(octets);
    }
    lignes.clear();
}

Journal &Journal::operator<<(const char *texte)
{
    ligne += QString::fromUtf8(texte ? texte : "");
    ligne += QLatin1Char(' ');
    return *this;
}

Journal &Journal::operator<<(const QString &valeur)
{
    ligne += QLatin1Char('"');
    ligne += valeur;
    ligne += QLatin1Char('"');
    ligne += QLatin1Char(' ');
    return *this;
}

Journal &Journal::operator<<(int valeur)
{
    ligne += QString::number(valeur);
    ligne += QLatin1Char(' ');
    return *this;
}

Journal &Journal::operator<<(long long valeur)
{
    ligne += QString::number(valeur);
    ligne += QLatin1Char(' ');
    return *this;
}

Journal &Journal::operator<<(double valeur)
{
    ligne += formaterReel(valeur);
    ligne += QLatin1Char(' ');
    return *this;
}

Journal &Journal::operator<<(bool valeur)
{
    ligne += valeur ? QStringLiteral("true") : QStringLiteral("false");
    ligne += QLatin1Char(' ');
    return *this;
}

// For example, 1234567 comes out as 1.23457e+06 and 0.5 as 0.5.
QString Journal::formaterReel(double valeur)
{
    // QString::number is independent of the C locale, unlike printf: a French
    // desktop still gets a decimal point.
    return QString::number(valeur, 'g', 6);
}
