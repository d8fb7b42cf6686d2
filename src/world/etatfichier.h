#ifndef VORLANE_ETATFICHIER_H
#define VORLANE_ETATFICHIER_H

#include <QByteArray>
#include <QtGlobal>

// A file's state as its directory entry tells it: whether it is there, which
// file it is, its size, and the dates of its content and of its entry (a file renamed over
// it, a change the content's date does not show), to the millisecond, with
// the moment they were taken.
//
// Dates are only as fine as the file system keeps them (2 s on FAT, 1 s on
// some network shares), and two saves within one tick of its clock leave
// the same dates. A content date that is not older than the moment it was
// taken by a safe margin (douteuse) does not tell the content apart: such a
// state carries a digest of the content, and a reading made under it is
// never taken for the file's content again.
struct EtatFichier
{
    bool existe = false;
    qint64 taille = -1;
    qint64 dateContenu = 0;  // ms since the epoch
    qint64 dateEntree = 0;   // ms since the epoch
    quint64 identite = 0;    // the file system's number for the file, where it has one:
                             // another file renamed over this one has another
    qint64 prise = 0;        // when the dates were read, ms since the epoch
    QByteArray condense;     // the content's digest, for a state douteuse (see etatFichier)

    // The content's date is within the margin of the moment it was read (or
    // after it).
    bool douteux() const;
    // Written within the margin before the moment it was read: the file may
    // still be in the middle of a save. (A date further ahead comes from
    // another clock, not from a save going on.)
    bool recent() const;
    // Same presence, file, size, dates and, where both have one, digest.
    bool memeEtat(const EtatFichier &autre) const;
};

// How long after a file was written its dates cannot yet tell a later write
// apart: more than the coarsest date resolution of common file systems (FAT's
// 2 s), so that a file this old has a date that any later write changes.
constexpr qint64 margeDatesMs = 3000;

#endif
