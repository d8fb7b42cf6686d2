/*
 * Takes Qt's debug messages into a list while a CaptureJournal lives, and passes the other types
 * to the handler it replaced. The list and that handler are shared by the whole process, so two
 * captures must not overlap.
 */
#include "capturejournal.h"

namespace {
QStringList *lignesCapturees = nullptr;
QtMessageHandler gestionnairePrecedent = nullptr;

void capturer(QtMsgType type, const QMessageLogContext &contexte, const QString &message)
{
    if (type == QtDebugMsg && lignesCapturees) {
        lignesCapturees->append(message);
        return;
    }
    if (gestionnairePrecedent)
        gestionnairePrecedent(type, contexte, message);
}
} // namespace

CaptureJournal::CaptureJournal()
{
    lignesCapturees = new QStringList();
    gestionnairePrecedent = qInstallMessageHandler(capturer);
}

CaptureJournal::~CaptureJournal()
{
    // The old handler returns before the list is freed, so later messages are no longer appended
    // to it.
    qInstallMessageHandler(gestionnairePrecedent);
    delete lignesCapturees;
    lignesCapturees = nullptr;
}

QStringList CaptureJournal::lignes() const { return *lignesCapturees; }

QStringList CaptureJournal::lignesCommencantPar(const QString &debut) const
{
    QStringList r;
    for (const QString &l : *lignesCapturees)
        if (l.startsWith(debut))
            r << l;
    return r;
}

// Counts whole lines equal to the text, case included, unlike the prefix search above.
int CaptureJournal::compter(const QString &ligne) const { return lignesCapturees->count(ligne); }

void CaptureJournal::vider() { lignesCapturees->clear(); }
