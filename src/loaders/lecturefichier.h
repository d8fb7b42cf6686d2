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

// What keeps a file of the world from being read. Only a regular file, or a
// link to one, is read: a pipe may never answer nor end, a device may never
// end (/dev/zero), so anything else is refused at once, unread, without
// waiting on it.
enum class Empechement {
    Aucun,         // opened
    Illisible,     // missing, a folder, or it cannot be opened
    PasOrdinaire,  // not a regular file: a pipe, a device, a socket
    TropGrand      // larger than its reader takes
};

// No size limit, for ouvrirFichierOrdinaire and lireFichier.
constexpr qint64 tailleSansLimite = -1;

class QFile;

// Opens 'chemin' into 'f' for reading when it is a regular file of at most
// 'tailleMax' bytes (tailleSansLimite: any size). Never waits: the file's
// kind is read before it is opened, and opened without blocking; what is
// refused is not opened or is closed again. Every reader of the world's
// files opens them here.
Empechement ouvrirFichierOrdinaire(QFile &f, const QString &chemin, qint64 tailleMax = tailleSansLimite);

// Whether something is at 'chemin' that is neither a regular file nor a
// folder (links followed): what ouvrirFichierOrdinaire refuses as
// PasOrdinaire.
bool estFichierSpecial(const QString &chemin);

// Why a file that is there is not read, in French, as the program's
// messages say it after the error's number: "pas un fichier ordinaire (tube,
// périphérique ou socket)", "fichier de plus de <tailleMax> octets". Empty
// for Aucun and Illisible, which each reader words its own way.
QString texteEmpechement(Empechement empechement, qint64 tailleMax = tailleSansLimite);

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
    Empechement empechement = Empechement::Illisible;  // Aucun once opened
    bool stable = false;
    EtatFichier avant;  // the state taken just before the read
    std::unique_ptr<char, Liberer> octets;
    std::size_t taille = 0;

    const char *donnees() const { return octets.get(); }
};

// Reads 'chemin' whole when ouvrirFichierOrdinaire opens it (at most
// 'tailleMax' bytes as it stands then). 'apresOuverture', when given, is
// called once the file is open and before its bytes are read (tests change
// the file there).
FichierLu lireFichier(const QString &chemin, const std::function<void()> &apresOuverture = {},
                      qint64 tailleMax = tailleSansLimite);

#endif
