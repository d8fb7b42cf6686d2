// Edits that survive a crash: the edited map's text written beside the map
// a while after each edit step.
#include "recuperation.h"

#include "ecrivaincarte.h"
#include "edition.h"
#include "journal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimer>

Recuperation::Recuperation(Edition &edition, const QString &cheminCarte, QObject *parent)
    : QObject(parent), edition_(edition), cheminCarte_(cheminCarte)
{
    // The first step not yet written starts the delay; later ones within it
    // go out with it (a drag's many steps make one write).
    minuterie = new QTimer(this);
    minuterie->setObjectName(QStringLiteral("minuterieRecuperation"));
    minuterie->setSingleShot(true);
    minuterie->setInterval(delaiMs);
    connect(minuterie, &QTimer::timeout, this, &Recuperation::ecrireMaintenant);
    connect(&edition_, &Edition::mondeEdite, this, [this] {
        if (!minuterie->isActive())
            minuterie->start();
    });
}

Recuperation::~Recuperation() = default;

QString Recuperation::cheminRecuperation(const QString &cheminCarte)
{
    return cheminCarte + QLatin1String(suffixe);
}

Recuperation::Trouvee Recuperation::chercher(const QString &cheminCarte)
{
    Trouvee t;
    const QFileInfo fichier(cheminRecuperation(cheminCarte));
    if (fichier.isSymLink() || !fichier.isFile())
        return t;
    t.existe = true;
    t.date = fichier.lastModified();
    const QFileInfo carte(cheminCarte);
    t.carteChangeeDepuis = carte.exists() && carte.lastModified() > t.date;
    return t;
}

QString Recuperation::mettreDeCote(const QString &cheminCarte)
{
    const QString chemin = cheminRecuperation(cheminCarte);
    const QFileInfo info(chemin);
    const QString base = chemin + QLatin1Char('-') + info.lastModified().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    QString nom = base;
    for (int rang = 2; QFileInfo::exists(nom) || QFileInfo(nom).isSymLink(); ++rang)
        nom = base + QLatin1Char('-') + QString::number(rang);
    if (!QFile::rename(chemin, nom))
        return QString();
    journal() << "+ Modifications non enregistrees mises de cote :" << QDir::toNativeSeparators(nom);
    return nom;
}

void Recuperation::effacer()
{
    minuterie->stop();
    QFile::remove(cheminRecuperation(cheminCarte_));
}

// 1. No unsaved edits (undone back to the saved map): no file.
// 2. The text a save would write, written whole or not at all, never
//    through a link; a world whose text cannot be composed leaves the last
//    one written.
bool Recuperation::ecrireMaintenant()
{
    minuterie->stop();
    const QString chemin = cheminRecuperation(cheminCarte_);
    // 1.
    if (!edition_.estModifie()) {
        QFile::remove(chemin);
        return true;
    }
    // 2.
    const TexteCarte texte = ecrireCarte(edition_.monde());
    if (!texte.ok())
        return false;
    // Never through a link a world's folder may hold at that name: the link
    // goes, the file takes its place.
    if (QFileInfo(chemin).isSymLink())
        QFile::remove(chemin);
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(texte.texte) != texte.texte.size() || !fichier.commit()) {
        journal() << "----->ERREUR 02 ; Ecriture des modifications non enregistrees" << QDir::toNativeSeparators(chemin)
                  << ": FAILED";
        return false;
    }
    return true;
}
