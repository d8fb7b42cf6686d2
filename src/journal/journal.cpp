#include "journal.h"

#include <QtGlobal>

Journal::Journal(Journal &&autre) noexcept : ligne(std::move(autre.ligne)), actif(autre.actif)
{
    autre.actif = false;
}

Journal::~Journal()
{
    if (!actif)
        return;
    // The whole line goes out as one debug message, in the local 8-bit encoding.
    const QByteArray octets = ligne.toLocal8Bit();
    QMessageLogger().debug("%s", octets.constData());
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

QString Journal::formaterReel(double valeur)
{
    // QString::number is independent of the C locale, unlike printf: a French
    // desktop still gets a decimal point.
    return QString::number(valeur, 'g', 6);
}
