// The reload's action (F5, "Recharger le monde") and its failures shown, and
// the screenshots of the main view (F12).
#include "mainwindow.h"

#include "journal.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeySequence>
#include <QMenu>
#include <QStandardPaths>
#include <QStatusBar>

namespace {

// How long the line saying the world was read again stays shown.
constexpr int dureeMessageRechargementMs = 5000;

// The name of a capture: vorlane-2026-12-16_14-03-22.png, or ...-2.png,
// ...-3.png when the first one is taken.
QString nomCapture(const QDateTime &moment, int rang)
{
    QString nom = QStringLiteral("vorlane-") + moment.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    if (rang > 1)
        nom += QLatin1Char('-') + QString::number(rang);
    return nom + QStringLiteral(".png");
}

} // namespace

// ---------------------------------------------------------------------------
// Set-up

void MainWindow::preparerRechargement()
{
    // 1. The action of the "&Fichier" menu, just before "&Quitter", and F5.
    actionRecharger = new QAction(QStringLiteral("Recharger le monde"), this);
    actionRecharger->setObjectName(QStringLiteral("actionRecharger"));
    actionRecharger->setShortcut(QKeySequence(Qt::Key_F5));
    QMenu *menuFichier = findChild<QMenu *>(QStringLiteral("menuFichier"));
    QAction *actionQuitter = findChild<QAction *>(QStringLiteral("actionQuitter"));
    if (menuFichier)
        menuFichier->insertAction(actionQuitter, actionRecharger);
    else
        addAction(actionRecharger);
    connect(actionRecharger, &QAction::triggered, this, [this] { rechargerMonde(); });

    // 2. F12, anywhere in the window.
    actionCapture = new QAction(QStringLiteral("Enregistrer une capture de la vue"), this);
    actionCapture->setObjectName(QStringLiteral("actionCapture"));
    actionCapture->setShortcut(QKeySequence(Qt::Key_F12));
    addAction(actionCapture);
    connect(actionCapture, &QAction::triggered, this, [this] { enregistrerCapture(); });

    // 3. What a reload says: a refusal in the status bar, which only comes
    //    with the first message (a plain start looks the same as ever); a
    //    success as a passing line there, replacing an earlier failure's.
    connect(jeu, &Jeu::rechargementRefuse, this, &MainWindow::montrerEchecRechargement);
    connect(jeu, &Jeu::mondeRecharge, this, [this] {
        if (QStatusBar *barre = findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly))
            barre->showMessage(QStringLiteral("Monde rechargé."), dureeMessageRechargementMs);
    });

    // 4. The world's files watched, a change reading it again.
    jeu->surveiller();
}

// ---------------------------------------------------------------------------
// Reload

void MainWindow::montrerEchecRechargement(const QString &message)
{
    // The status bar only comes with the first message: a plain start looks
    // the same as ever.
    QStatusBar *barre = statusBar();
    barre->show();
    barre->showMessage(message);
}

// ---------------------------------------------------------------------------
// Screenshots

QString MainWindow::cheminCapture(const QString &dossier, const QDateTime &moment)
{
    const QDir d(dossier);
    int rang = 1;
    while (QFileInfo::exists(d.filePath(nomCapture(moment, rang))))
        ++rang;
    return d.filePath(nomCapture(moment, rang));
}

// The picture of the main view's last frame, drawn again for it.
QString MainWindow::enregistrerCapture()
{
    if (!vuePrincipale)
        return QString();
    return enregistrerImageCapture(vuePrincipale->capturerImage(), QDateTime::currentDateTime());
}

// 1. Into the world's "captures" folder, made when missing; when it cannot
//    be made or written, into the user's pictures folder.
// 2. One log line names the file.
QString MainWindow::enregistrerImageCapture(const QImage &image, const QDateTime &maintenant)
{
    // 1.
    QString images = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (images.isEmpty())
        images = QDir::homePath();
    const QString dossiers[] = {QDir::current().absoluteFilePath(QStringLiteral("captures")), images};
    for (const QString &dossier : dossiers) {
        if (!QDir().mkpath(dossier))
            continue;
        const QString chemin = cheminCapture(dossier, maintenant);
        if (!image.save(chemin, "PNG")) {
            QFile::remove(chemin);
            continue;
        }
        // 2.
        journal() << "+ Capture enregistree :" << QDir::toNativeSeparators(chemin);
        return chemin;
    }
    journal() << "----->ERREUR 02 ; Enregistrement de la capture = FAILED, ni dans"
              << QDir::toNativeSeparators(dossiers[0]) << "ni dans" << QDir::toNativeSeparators(images);
    return QString();
}
