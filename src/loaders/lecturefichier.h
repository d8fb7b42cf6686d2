#ifndef VORLANE_LECTUREFICHIER_H
#define VORLANE_LECTUREFICHIER_H

#include "etatfichier.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <functional>
#include <memory>

enum class Condense { Jamais, SiDouteux };

// The file's state now; with SiDouteux, a state douteuse also carries the
// digest of the content.
EtatFichier etatFichier(const QString &chemin, Condense condense = Condense::Jamais);

// The file has not changed since 'avant' was taken: its state is the same
// and, when 'avant' was douteuse, so is its content (compared through the
// digest 'avant' carries, or taken as changed when it carries none).
bool fichierInchange(const EtatFichier &avant, const QString &chemin);

// Makes every date read by etatFichier as coarse as a file system that keeps
// them to 'ms' (2000 for FAT), the way tests reproduce such a file system on
// any disk; 0 (the default) keeps the dates as they are.
void simulerResolutionDates(qint64 ms);

// A whole file read into memory the program owns, from one open descriptor:
// whatever the file does meanwhile (shrinks, grows, is removed or replaced),
// the bytes stay valid. 'stable' says the reading is the file's complete
// content: as many bytes as its size, and its state the same after the read
// as before. A file that changed while it was read is not stable.
struct FichierLu
{
    struct Liberer
    {
        void operator()(char *octets) const;
    };

    bool ouvert = false;
    bool stable = false;
    EtatFichier avant;  // the state taken just before the read
    std::unique_ptr<char, Liberer> octets;
    std::size_t taille = 0;

    const char *donnees() const { return octets.get(); }
};

// Reads 'chemin' whole. 'apresOuverture', when given, is called once the file
// is open and before its bytes are read (tests change the file there).
FichierLu lireFichier(const QString &chemin, const std::function<void()> &apresOuverture = {});

#endif
