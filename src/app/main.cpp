// The program's entry: reads the command line before any application object
// exists, so that --aide, --version, a usage error and --verifier need no
// display.
#include "demarrage.h"
#include "lignecommande.h"
#include "vorlaneversion.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {

QStringList argumentsDuProgramme(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char **argv)
{
    // 1. The arguments, decoded as the rest of the program decodes local text.
    installerCodecs();
    const Lancement lancement = analyserArguments(argumentsDuProgramme(argc, argv));

    // 2. What they ask for.
    switch (lancement.mode) {
    case Lancement::Aide:
        std::fputs(texteUsage, stdout);
        std::fflush(stdout);
        return 0;
    case Lancement::Version:
        std::fputs("Vorlane " VORLANE_VERSION "\n", stdout);
        std::fflush(stdout);
        return 0;
    case Lancement::ErreurUsage:
        std::fprintf(stderr, "vorlane : %s\n\n%s", lancement.erreur.toUtf8().constData(), texteUsage);
        std::fflush(stderr);
        return codeSortieUsage;
    case Lancement::Verifier: {
        // No window and no OpenGL: a core application is enough to load
        // the pictures.
        QCoreApplication application(argc, argv);
        return executerVerification(lancement.dossier);
    }
    case Lancement::Jouer:
        break;
    }
    QApplication application(argc, argv);
    return executerVorlane(application, lancement.dossier);
}
