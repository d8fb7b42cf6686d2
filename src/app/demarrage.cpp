#include "demarrage.h"

#include "jeu.h"
#include "journal.h"
#include "mainwindow.h"
#include "resume.h"
#include "verification.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QTranslator>
#include <QtGlobal>
#include <cstdio>
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
#include <QTextCodec>
#endif

namespace {

// The world cannot be played: the user is told in a box, and the program ends.
void refuserLaPartie(const QString &message)
{
    QMessageBox boite(QMessageBox::Critical, QStringLiteral("Vorlane"), message, QMessageBox::Ok);
    boite.setObjectName(QStringLiteral("boiteErreurCarte"));
    boite.exec();
}

// Whether an OpenGL context of the kind the views draw with (OpenGL 2.1 and
// what came before it) can be made. The platform's complaints about a
// missing OpenGL are not the program's and stay off the log.
QtMessageHandler gestionnaireAvantEssai = nullptr;

void taireAvertissements(QtMsgType type, const QMessageLogContext &contexte, const QString &message)
{
    if (type == QtWarningMsg)
        return;
    if (gestionnaireAvantEssai)
        gestionnaireAvantEssai(type, contexte, message);
}

bool openGLDisponible()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    gestionnaireAvantEssai = qInstallMessageHandler(taireAvertissements);
    QOpenGLContext contexte;
    contexte.setFormat(format);
    const bool cree = contexte.create();
    qInstallMessageHandler(gestionnaireAvantEssai);
    gestionnaireAvantEssai = nullptr;
    // A core context would have no fixed-function pipeline to draw with.
    return cree && contexte.format().profile() != QSurfaceFormat::CoreProfile;
}

void ecrireSortie(const QString &texte)
{
    const QByteArray octets = texte.toUtf8();
    std::fwrite(octets.constData(), 1, static_cast<std::size_t>(octets.size()), stdout);
    std::fflush(stdout);
}

} // namespace

void installerCodecs()
{
    // Literals are UTF-8 already; the local 8-bit text (map values, the log
    // channel) is UTF-8 too, whatever the environment's locale says. Qt 6
    // takes the local 8-bit text as UTF-8 on Linux anyway, and has no codecs.
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    if (QTextCodec *utf8 = QTextCodec::codecForName("UTF-8"))
        QTextCodec::setCodecForLocale(utf8);
#endif
}

bool entrerDansLeMonde(const QString &dossierMonde, QString &message)
{
    const QFileInfo info(dossierMonde);
    const QString chemin = info.absoluteFilePath();
    if (info.isDir() && QDir::setCurrent(chemin))
        return true;
    const QString nom = QDir::toNativeSeparators(chemin);
    journal() << "----->ERREUR 01 ; Partie impossible, dossier du monde introuvable :" << nom;
    message = Jeu::messageDossierIntrouvable(chemin);
    return false;
}

bool installerTraductionsQt(QCoreApplication &application)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    const QString dossier = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#else
    const QString dossier = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
    // Owned by the application, which it serves as long as it lives.
    auto *traducteur = new QTranslator(&application);
    if (!traducteur->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"), QStringLiteral("_"),
                          dossier)) {
        delete traducteur;
        return false;
    }
    return application.installTranslator(traducteur);
}

int executerVorlane(QApplication &application, const QString &dossierMonde)
{
    installerCodecs();
    installerTraductionsQt(application);

    if (!openGLDisponible()) {
        std::fputs("+ Support OpenGL : FAILED\n", stdout);
        std::fflush(stdout);
        return 1;
    }
    journal() << "+ Support OpenGL : OK";

    // The world's folder is the working directory for the whole run, from
    // here on: the map's paths, pics/ and sounds/ are read relative to it,
    // and so are the world's reload, the screenshots (captures/) and the
    // About dialog's account of the world. Nothing else changes it.
    if (!dossierMonde.isEmpty()) {
        QString message;
        if (!entrerDansLeMonde(dossierMonde, message)) {
            refuserLaPartie(message);
            return codeSortieSansJoueur;
        }
    }

    MainWindow fenetre;
    if (!fenetre.partieChargee()) {
        refuserLaPartie(fenetre.messageErreur());
        return codeSortieSansJoueur;
    }
    fenetre.show();
    fenetre.proposerReprise();
    return application.exec();
}

int executerVerification(const QString &dossierMonde)
{
    installerCodecs();

    // 1. The world's folder becomes the working directory, as for a game.
    if (!dossierMonde.isEmpty()) {
        QString message;
        if (!entrerDansLeMonde(dossierMonde, message)) {
            ecrireSortie(formaterResumeDossierIntrouvable(
                QDir::toNativeSeparators(QFileInfo(dossierMonde).absoluteFilePath())));
            return codeSortieSansJoueur;
        }
    }

    // 2. The check, with the program's loaders; then the summary.
    const RapportMonde rapport = verifierMonde(QLatin1String(MainWindow::fichierCarte));
    ecrireSortie(formaterResume(rapport, QDir::toNativeSeparators(QDir::currentPath())));
    return codeSortieVerification(rapport);
}
