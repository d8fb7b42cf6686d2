#ifndef VORLANE_JOURNAL_H
#define VORLANE_JOURNAL_H

#include <QByteArray>
#include <QList>
#include <QString>

// One log line of the program, composed item by item and handed to the debug
// channel as a single debug message when the statement ends:
//
//     journal() << "+ Creation du GLwidget : " << nom << " : OK";
//
// Rules of composition:
//  - a text item (a literal of the program, const char*) is written unchanged;
//  - a string value (QString: a caption, an object's name, a file name) is
//    written between double quotes;
//  - integers are written in decimal, reals as %g with 6 significant digits;
//  - every item, whatever its kind, is followed by one space, so a line
//    always ends with a space.
class Journal
{
public:
    Journal() = default;
    Journal(const Journal &) = delete;
    Journal &operator=(const Journal &) = delete;
    Journal(Journal &&autre) noexcept;
    ~Journal();

    Journal &operator<<(const char *texte);
    Journal &operator<<(const QString &valeur);
    Journal &operator<<(int valeur);
    Journal &operator<<(long long valeur);
    Journal &operator<<(double valeur);
    Journal &operator<<(float valeur) { return *this << static_cast<double>(valeur); }
    Journal &operator<<(bool valeur);

    // The text composed so far (tests and the composition helpers use it).
    const QString &texte() const { return ligne; }

    // %g with precision 6, as the log writes a real.
    static QString formaterReel(double valeur);

private:
    QString ligne;
    bool actif = true;
};

// Starts a log line.
inline Journal journal() { return Journal(); }

// While one lives, the lines its thread writes are held in it instead of
// going out: relacher() sends them out, in their order, and those still held
// when it goes are dropped (a reload that is put off says nothing of the
// files it read). Holds nest: the innermost one holds.
class JournalRetenu
{
public:
    JournalRetenu();
    ~JournalRetenu();
    JournalRetenu(const JournalRetenu &) = delete;
    JournalRetenu &operator=(const JournalRetenu &) = delete;

    // Sends out the lines held so far; later lines go out directly.
    void relacher();
    // Drops the lines held so far; later lines go out directly.
    void oublier();

private:
    friend class Journal;
    QList<QByteArray> lignes;
    bool actif = true;
    JournalRetenu *englobant = nullptr;
};

#endif
