#ifndef VORLANE_FENETRETEST_H
#define VORLANE_FENETRETEST_H

#include "mainwindow.h"
#include "mondetest.h"

#include <QDir>
#include <QMetaObject>
#include <QTemporaryDir>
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

#endif
