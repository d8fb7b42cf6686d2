// Writes the manual page vorlane(6) from its template (data/vorlane.6.in),
// filled with the version, its date, the usage that --aide prints and the
// game's controls; run when building (cmake/paquet.cmake):
//   vorlane_page_manuel MODELE SORTIE VERSION DATE
#include "lignecommande.h"
#include "pagemanuel.h"

#include <QFile>
#include <QString>
#include <cstdio>

namespace {

int echec(const QString &message)
{
    std::fprintf(stderr, "vorlane_page_manuel : %s\n", message.toUtf8().constData());
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5)
        return echec(QStringLiteral("usage : vorlane_page_manuel MODELE SORTIE VERSION DATE"));
    const QString cheminModele = QString::fromLocal8Bit(argv[1]);
    const QString cheminSortie = QString::fromLocal8Bit(argv[2]);

    // 1. The template.
    QFile modele(cheminModele);
    if (!modele.open(QIODevice::ReadOnly))
        return echec(QStringLiteral("impossible de lire ") + cheminModele);
    const QString texteModele = QString::fromUtf8(modele.readAll());

    // 2. The parts that come from the program's own texts.
    const UsageEnRoff usage = usageEnRoff(QString::fromUtf8(texteUsage));
    if (!usage.erreur.isEmpty())
        return echec(QStringLiteral("usage : ") + usage.erreur);
    const QMap<QString, QString> valeurs = {
        {QStringLiteral("VERSION"), QString::fromLocal8Bit(argv[3])},
        {QStringLiteral("DATE"), QString::fromLocal8Bit(argv[4])},
        {QStringLiteral("SYNOPSIS"), usage.synopsis},
        {QStringLiteral("DESCRIPTION"), usage.description},
        {QStringLiteral("SECTIONS_USAGE"), usage.sections},
        {QStringLiteral("COMMANDES"), commandesEnRoff()},
    };

    // 3. The page, written whole or not at all.
    QString erreur;
    const QString page = remplirModele(texteModele, valeurs, &erreur);
    if (!erreur.isEmpty())
        return echec(cheminModele + QStringLiteral(" : ") + erreur);
    QFile sortie(cheminSortie);
    if (!sortie.open(QIODevice::WriteOnly | QIODevice::Truncate) || sortie.write(page.toUtf8()) < 0 ||
        !sortie.flush()) {
        sortie.remove();
        return echec(QStringLiteral("impossible d'écrire ") + cheminSortie);
    }
    return 0;
}
