#ifndef VORLANE_CAPTUREJOURNAL_H
#define VORLANE_CAPTUREJOURNAL_H

#include <QStringList>
#include <QtGlobal>

// Collects the debug messages written while it lives (the program's log
// lines); other message types go on to the previous handler.
class CaptureJournal
{
public:
    CaptureJournal();
    ~CaptureJournal();
    CaptureJournal(const CaptureJournal &) = delete;
    CaptureJournal &operator=(const CaptureJournal &) = delete;

    QStringList lignes() const;
    // The lines that start with the given text.
    QStringList lignesCommencantPar(const QString &debut) const;
    int compter(const QString &ligne) const;
    void vider();
};

#endif
