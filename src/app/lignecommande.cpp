// The program's command line: a world folder, --verifier, --version, --aide;
// Qt's own options pass through to the application object.
#include "lignecommande.h"

#include <algorithm>
#include <iterator>

// The usage is also the manual page's synopsis, description, options and exit
// statuses (pagemanuel.cpp renders it as roff when building), so it keeps to
// a simple layout: blocks separated by a blank line; the first the synopsis
// ("Usage : " then one form a line); a line ending in " :" heads a list whose
// entries start with two spaces, the term, two spaces or more and its text,
// continued on lines indented further; any other block is a paragraph.
const char *const texteUsage =
    "Usage : vorlane [DOSSIER]\n"
    "        vorlane --verifier [DOSSIER]\n"
    "        vorlane --version\n"
    "        vorlane --aide\n"
    "\n"
    "Joue le monde du DOSSIER (par défaut le dossier courant) : sa carte\n"
    "listeObjetsMap.txt et tous les fichiers qu'elle nomme, relatifs à ce dossier,\n"
    "ainsi que pics/ et sounds/.\n"
    "\n"
    "Options :\n"
    "  --verifier      vérifie le monde sans ouvrir de fenêtre : le journal du\n"
    "                  chargement sur la sortie d'erreur, un résumé (objets\n"
    "                  refusés, avertissements) sur la sortie standard\n"
    "  --version       affiche le nom et la version du programme\n"
    "  --aide, --help  affiche cette aide\n"
    "  --              la suite est le DOSSIER, même s'il commence par « - »\n"
    "\n"
    "Les options de Qt (-platform, -style, -reverse, ...) sont transmises à Qt.\n"
    "\n"
    "Statuts de sortie :\n"
    "  0   fin normale ; avec --verifier : rien de refusé\n"
    "  1   OpenGL indisponible\n"
    "  2   monde injouable : dossier introuvable, pas de carte, aucun joueur\n"
    "  3   --verifier : des objets, des blocs ou des lignes de la carte, des\n"
    "      images, des matériaux ou le fichier de carte lui-même sont refusés\n"
    "  64  usage incorrect\n";

namespace {

// The options QApplication itself reads (and removes from argv). The first
// group takes the next argument as its value, unless written -option=value.
const char *const optionsQtAvecValeur[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
    "qwindowicon", "qwindowtitle", "geometry", "title", "icon", "display", "name",
    "style", "stylesheet", "session", "qmljsdebugger", "visual", "cmap"};
const char *const optionsQtSansValeur[] = {"reverse", "widgetcount", "sync", "nograb", "dograb",
                                          "testability"};

bool dansTable(const QString &nom, const char *const *debut, const char *const *fin)
{
    return std::any_of(debut, fin, [&nom](const char *o) { return nom == QLatin1String(o); });
}

// For an argument that is one of Qt's options, how many arguments it spans
// (1 or 2); 0 when it is not one. Qt takes one or two leading dashes.
int longueurOptionQt(const QString &argument, bool suivantPresent)
{
    QString nom = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    const int egal = nom.indexOf(QLatin1Char('='));
    const bool valeurJointe = egal >= 0;
    if (valeurJointe)
        nom.truncate(egal);
    if (dansTable(nom, std::begin(optionsQtAvecValeur), std::end(optionsQtAvecValeur)))
        return (valeurJointe || !suivantPresent) ? 1 : 2;
    if (!valeurJointe && dansTable(nom, std::begin(optionsQtSansValeur), std::end(optionsQtSansValeur)))
        return 1;
    return 0;
}

Lancement erreurUsage(const QString &texte)
{
    Lancement l;
    l.mode = Lancement::ErreurUsage;
    l.erreur = texte;
    return l;
}

} // namespace

Lancement analyserArguments(const QStringList &arguments)
{
    Lancement lancement;
    bool dossierDonne = false;
    bool finDesOptions = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        const bool option = !finDesOptions && a.startsWith(QLatin1Char('-')) && a.size() > 1;
        if (option) {
            if (a == QLatin1String("--aide") || a == QLatin1String("--help")) {
                lancement.mode = Lancement::Aide;
                return lancement;
            }
            if (a == QLatin1String("--version")) {
                lancement.mode = Lancement::Version;
                return lancement;
            }
            if (a == QLatin1String("--verifier")) {
                lancement.mode = Lancement::Verifier;
                continue;
            }
            if (a == QLatin1String("--")) {
                finDesOptions = true;
                continue;
            }
            const int n = longueurOptionQt(a, i + 1 < arguments.size());
            if (n == 0)
                return erreurUsage(QStringLiteral("option inconnue « %1 »").arg(a));
            i += n - 1;
            continue;
        }
        if (a.isEmpty())
            return erreurUsage(QStringLiteral("nom de dossier vide"));
        if (dossierDonne)
            return erreurUsage(QStringLiteral("un seul dossier de monde à la fois (« %1 » puis « %2 »)")
                                   .arg(lancement.dossier, a));
        lancement.dossier = a;
        dossierDonne = true;
    }
    return lancement;
}
