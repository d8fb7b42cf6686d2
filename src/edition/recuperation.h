#ifndef VORLANE_RECUPERATION_H
#define VORLANE_RECUPERATION_H

#include <QDateTime>
#include <QObject>
#include <QString>

class Edition;
class QTimer;

// Edits that survive a crash: a while after each edit step, the edited
// world's map text (what a save would write) goes to a recovery file beside
// the map, written at once or not at all. A save or edits let go take it
// away; a world opened with one left over is offered its edits back. No
// window, no OpenGL.
class Recuperation : public QObject
{
    Q_OBJECT

public:
    // How long after an edit step its text is written at the latest: a
    // crash loses no more than this of the edits.
    static constexpr int delaiMs = 2000;
    // Beside the map: "listeObjetsMap.txt.recuperation".
    static constexpr const char *suffixe = ".recuperation";

    // Writes the recovery file of the map at 'cheminCarte' (relative to the
    // working directory, the world's folder, as the map is) for the world
    // 'edition' edits.
    Recuperation(Edition &edition, const QString &cheminCarte, QObject *parent = nullptr);
    ~Recuperation() override;

    static QString cheminRecuperation(const QString &cheminCarte);

    // What a world's folder holds of an earlier run's edits.
    struct Trouvee
    {
        bool existe = false;
        // When the edits were written.
        QDateTime date;
        // The map changed on disk after they were written.
        bool carteChangeeDepuis = false;
    };
    static Trouvee chercher(const QString &cheminCarte);
    // The recovery file, renamed beside the map with its date
    // ("listeObjetsMap.txt.recuperation-2026-12-18_10-45-32", then -2, -3...):
    // kept aside, never deleted. Returns the new name; empty when it could
    // not be renamed (it stays where it is).
    static QString mettreDeCote(const QString &cheminCarte);

    // The edits were saved, or let go: nothing is pending and the file goes.
    void effacer();
    // Writes the edits now (what the delay ends with): the text when the
    // world has unsaved edits, no file when it has none. False when the file
    // could not be written.
    bool ecrireMaintenant();

private:
    Edition &edition_;
    QString cheminCarte_;
    QTimer *minuterie = nullptr;
};

#endif
