#include "demarrage.h"

#include "journal.h"
#include "mainwindow.h"

#include <QApplication>
#include <QGLFormat>
#include <QMessageBox>
#include <QTextCodec>
#include <cstdio>

int executerVorlane(QApplication &application)
{
    // Literals are UTF-8 already; the local 8-bit text (map values, the log
    // channel) is UTF-8 too, whatever the environment's locale says.
    if (QTextCodec *utf8 = QTextCodec::codecForName("UTF-8"))
        QTextCodec::setCodecForLocale(utf8);

    if (!QGLFormat::hasOpenGL()) {
        std::fputs("+ Support OpenGL : FAILED\n", stdout);
        std::fflush(stdout);
        return 1;
    }
    journal() << "+ Support OpenGL : OK";

    MainWindow fenetre;
    if (!fenetre.partieChargee()) {
        QMessageBox boite(QMessageBox::Critical, QStringLiteral("Vorlane"), fenetre.messageErreur(),
                          QMessageBox::Ok);
        boite.setObjectName(QStringLiteral("boiteErreurCarte"));
        boite.exec();
        return codeSortieSansJoueur;
    }
    fenetre.show();
    return application.exec();
}
