#ifndef VORLANE_FENETRETEST_H
#define VORLANE_FENETRETEST_H

#include "mainwindow.h"
#include "mondetest.h"
#include "outils.h"

#include <QDir>
#include <QFileSystemWatcher>
#include <QMetaObject>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

// A main window on a small world written into a temporary folder, which is
// the working directory while it lives.
struct FenetreTest
{
    QTemporaryDir dossier;
    QString ancienDossier = QDir::currentPath();
    std::unique_ptr<MainWindow> fenetre;

    explicit FenetreTest(const mondetest::BlocJoueur &joueur = mondetest::BlocJoueur(), bool montrer = true)
    {
        mondetest::creerMonde(dossier.path(), joueur);
        QDir::setCurrent(dossier.path());
        fenetre = std::make_unique<MainWindow>();
        if (montrer) {
            fenetre->show();
            if (!QTest::qWaitForWindowExposed(fenetre.get()))
                qWarning("window not exposed");
        }
    }
    ~FenetreTest()
    {
        fenetre.reset();
        QDir::setCurrent(ancienDossier);
    }

    MainWindow *operator->() const { return fenetre.get(); }
    MainWindow *get() const { return fenetre.get(); }

    template <typename T> T *enfant(const char *nom) const
    {
        return fenetre->findChild<T *>(QLatin1String(nom));
    }

    // One game tick, run directly.
    void cycle(int n = 1) const
    {
        for (int i = 0; i < n; ++i)
            QMetaObject::invokeMethod(fenetre.get(), "cycleTimerJeu", Qt::DirectConnection);
    }
    void rapportFPS() const
    {
        QMetaObject::invokeMethod(fenetre.get(), "affichageDuFPS", Qt::DirectConnection);
    }
};

// Waits until the program has looked at its files after everything written
// so far: a file of no world is written last in the world's folder, and the
// wait ends once the watcher has told of it and the quiet delay after it has
// run out, with its check. Notices of earlier writes came before it.
inline void attendreLeCalme(const FenetreTest &f)
{
    QFileSystemWatcher *surveillant = f->findChild<QFileSystemWatcher *>();
    QTimer *minuterie = f.enfant<QTimer>("minuterieRechargement");
    QVERIFY(surveillant && minuterie);
    bool vu = false;
    int finsApres = 0;
    const auto connexionVue = QObject::connect(surveillant, &QFileSystemWatcher::directoryChanged, [&] {
        vu = true;
        finsApres = 0;
    });
    const auto connexionFin = QObject::connect(minuterie, &QTimer::timeout, [&] { ++finsApres; });
    static int rang = 0;
    outils::ecrire(f.dossier.filePath(QStringLiteral("temoin-%1.tmp").arg(++rang)), "x");
    QTRY_VERIFY_WITH_TIMEOUT(vu && finsApres > 0 && !minuterie->isActive(), 10000);
    QObject::disconnect(connexionVue);
    QObject::disconnect(connexionFin);
}

#endif
