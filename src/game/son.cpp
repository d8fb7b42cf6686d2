// The shot's sound on the machine's sound output.
#include "son.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>
#include <QtGlobal>
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
#include <QAudioDevice>
#include <QMediaDevices>
#else
#include <QAudioDeviceInfo>
#endif

namespace {

// Probing the audio output makes Qt's PulseAudio back end complain on the
// message channel when no sound server runs; those warnings are not the
// program's and are kept off the log while the probe lasts.
QtMessageHandler gestionnaireAvantSondage = nullptr;

void taireAvertissements(QtMsgType type, const QMessageLogContext &contexte, const QString &message)
{
    if (type == QtWarningMsg)
        return;
    if (gestionnaireAvantSondage)
        gestionnaireAvantSondage(type, contexte, message);
}

// Whether the machine has a sound output, probed once per process. Without
// one, a sound effect would write a warning for every sound and play nothing.
bool sortieAudioDisponible()
{
    static const bool disponible = [] {
        gestionnaireAvantSondage = qInstallMessageHandler(taireAvertissements);
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
        const bool d = !QMediaDevices::defaultAudioOutput().isNull();
#else
        const bool d = !QAudioDeviceInfo::defaultOutputDevice().isNull();
#endif
        qInstallMessageHandler(gestionnaireAvantSondage);
        gestionnaireAvantSondage = nullptr;
        return d;
    }();
    return disponible;
}

} // namespace

void jouerSonDuJeu(const QString &fichier)
{
    // A missing or unreadable file is not reported and changes nothing.
    const QFileInfo info(fichier);
    if (!info.isFile() || !info.isReadable())
        return;
    // A sound effect needs the application object and a sound output.
    if (!QCoreApplication::instance() || !sortieAudioDisponible())
        return;
    // One effect per file, read once and kept with the application: a shot
    // fired while the last one still sounds starts the sound again.
    static QHash<QString, QPointer<QSoundEffect>> effets;
    const QString chemin = info.absoluteFilePath();
    QPointer<QSoundEffect> &effet = effets[chemin];
    if (!effet) {
        effet = new QSoundEffect(QCoreApplication::instance());
        effet->setSource(QUrl::fromLocalFile(chemin));
    }
    effet->play();
}
