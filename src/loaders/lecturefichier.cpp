// A file's state from its directory entry, and a whole file read safely
// while other programs may be writing it.
#include "lecturefichier.h"

#include "grandespages.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>

#include <cstdlib>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

std::atomic<qint64> resolutionDates{0};

// A date as a file system keeping them to the simulated resolution has it.
qint64 arrondirDate(qint64 ms)
{
    const qint64 r = resolutionDates.load();
    if (r <= 0)
        return ms;
    return ms - ((ms % r) + r) % r;
}

// The file's number on its file system (its device and inode), 0 where
// there is none to read.
quint64 identiteDe(const QString &chemin)
{
#if defined(Q_OS_UNIX)
    struct stat st;
    if (::stat(QFile::encodeName(chemin).constData(), &st) != 0)
        return 0;
    return (quint64(st.st_dev) << 40) ^ quint64(st.st_ino);
#else
    Q_UNUSED(chemin);
    return 0;
#endif
}

QByteArray condenseDe(const QString &chemin)
{
    QFile f;
    if (ouvrirFichierOrdinaire(f, chemin) != Empechement::Aucun)
        return QByteArray();
    QCryptographicHash h(QCryptographicHash::Md5);
    if (!h.addData(&f))
        return QByteArray();
    // Never empty for a file that could be read, so that "no digest" stays
    // apart from the digest of an empty file.
    return QByteArray("md5:") + h.result();
}

// Memory for a file's bytes (one more, so that even an empty file has some).
char *allouer(std::size_t taille)
{
    return static_cast<char *>(allouerGrandesPages(taille + 1));
}

// Reads up to 'taille' bytes into 'octets'; how many came.
std::size_t lireJusqua(QFile &f, char *octets, std::size_t taille)
{
    constexpr qint64 morceauMax = qint64(1) << 30;
    std::size_t lus = 0;
    while (lus < taille) {
        const qint64 n = f.read(octets + lus, std::min<qint64>(morceauMax, qint64(taille - lus)));
        if (n <= 0)
            break;
        lus += std::size_t(n);
    }
    return lus;
}

#if defined(Q_OS_UNIX)
// What a file's entry says of it: a folder is not a file to read, anything
// else but a regular file is not one to open.
Empechement selonGenre(const struct stat &st)
{
    if (S_ISDIR(st.st_mode))
        return Empechement::Illisible;
    return S_ISREG(st.st_mode) ? Empechement::Aucun : Empechement::PasOrdinaire;
}
#endif

} // namespace

// 1. What the name leads to, before anything is opened: opening a device
//    may already act on it, and opening a pipe waits for a writer.
// 2. Opened without waiting, and looked at again through what was opened,
//    since another file may have taken the name meanwhile; its size then.
// 3. The reads that follow are plain ones (a regular file never makes them
//    wait).
Empechement ouvrirFichierOrdinaire(QFile &f, const QString &chemin, qint64 tailleMax)
{
#if defined(Q_OS_UNIX)
    // 1.
    const QByteArray nom = QFile::encodeName(chemin);
    struct stat st;
    if (nom.isEmpty() || ::stat(nom.constData(), &st) != 0)
        return Empechement::Illisible;
    if (const Empechement e = selonGenre(st); e != Empechement::Aucun)
        return e;

    // 2.
    const int fd = ::open(nom.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return Empechement::Illisible;
    Empechement e = ::fstat(fd, &st) == 0 ? selonGenre(st) : Empechement::Illisible;
    if (e == Empechement::Aucun && tailleMax >= 0 && st.st_size > tailleMax)
        e = Empechement::TropGrand;

    // 3.
    const int drapeaux = ::fcntl(fd, F_GETFL);
    if (e == Empechement::Aucun && (drapeaux < 0 || ::fcntl(fd, F_SETFL, drapeaux & ~O_NONBLOCK) != 0))
        e = Empechement::Illisible;
    if (e == Empechement::Aucun && !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        e = Empechement::Illisible;
    if (e != Empechement::Aucun)
        ::close(fd);
    return e;
#else
    const QFileInfo info(chemin);
    if (!info.exists() || info.isDir())
        return Empechement::Illisible;
    if (!info.isFile())
        return Empechement::PasOrdinaire;
    if (tailleMax >= 0 && info.size() > tailleMax)
        return Empechement::TropGrand;
    f.setFileName(chemin);
    return f.open(QIODevice::ReadOnly) ? Empechement::Aucun : Empechement::Illisible;
#endif
}

bool estFichierSpecial(const QString &chemin)
{
#if defined(Q_OS_UNIX)
    struct stat st;
    const QByteArray nom = QFile::encodeName(chemin);
    return !nom.isEmpty() && ::stat(nom.constData(), &st) == 0 && selonGenre(st) == Empechement::PasOrdinaire;
#else
    const QFileInfo info(chemin);
    return info.exists() && !info.isDir() && !info.isFile();
#endif
}

QString texteEmpechement(Empechement empechement, qint64 tailleMax)
{
    switch (empechement) {
    case Empechement::PasOrdinaire:
        return QString::fromUtf8("pas un fichier ordinaire (tube, périphérique ou socket)");
    case Empechement::TropGrand:
        return QString::fromUtf8("fichier de plus de %1 octets").arg(tailleMax);
    case Empechement::Aucun:
    case Empechement::Illisible:
        break;
    }
    return QString();
}

void FichierLu::Liberer::operator()(char *octets) const
{
    std::free(octets);
}

EtatFichier etatFichier(const QString &chemin, Condense condense)
{
    EtatFichier etat;
    etat.prise = QDateTime::currentMSecsSinceEpoch();
    const QFileInfo info(chemin);
    if (!info.exists())
        return etat;
    etat.existe = true;
    etat.identite = identiteDe(chemin);
    etat.taille = info.size();
    etat.dateContenu = arrondirDate(info.lastModified().toMSecsSinceEpoch());
    etat.dateEntree = arrondirDate(info.metadataChangeTime().toMSecsSinceEpoch());
    if (condense == Condense::SiDouteux && etat.douteux() && !info.isDir())
        etat.condense = condenseDe(chemin);
    return etat;
}

bool fichierInchange(const EtatFichier &avant, const QString &chemin)
{
    if (!avant.douteux())
        return avant.memeEtat(etatFichier(chemin));
    if (avant.condense.isEmpty())
        return false;
    EtatFichier maintenant = etatFichier(chemin);
    if (!avant.memeEtat(maintenant))
        return false;
    maintenant.condense = condenseDe(chemin);
    return maintenant.condense == avant.condense;
}

void simulerResolutionDates(qint64 ms)
{
    resolutionDates = std::max<qint64>(ms, 0);
}

// 1. The state before; the file opened if it is a regular one, not larger
//    than the reader takes.
// 2. As many bytes as its size then (never more than the limit), into
//    memory of our own.
// 3. Stable when they all came, no byte follows them, and the state after
//    is the state before.
FichierLu lireFichier(const QString &chemin, const std::function<void()> &apresOuverture, qint64 tailleMax)
{
    FichierLu lu;
    // 1.
    lu.avant = etatFichier(chemin);
    QFile f;
    lu.empechement = ouvrirFichierOrdinaire(f, chemin, tailleMax);
    if (lu.empechement != Empechement::Aucun)
        return lu;
    lu.ouvert = true;
    if (apresOuverture)
        apresOuverture();

    // 2.
    qint64 attendue = lu.avant.existe ? std::max<qint64>(lu.avant.taille, 0) : 0;
    if (tailleMax >= 0)
        attendue = std::min(attendue, tailleMax);
    lu.octets.reset(allouer(std::size_t(attendue)));
    if (!lu.octets)
        return lu;  // not stable: read again later
    lu.taille = lireJusqua(f, lu.octets.get(), std::size_t(attendue));

    // 3.
    char suivant = 0;
    const bool plusLong = f.read(&suivant, 1) > 0;
    lu.stable = lu.taille == std::size_t(attendue) && !plusLong && lu.avant.memeEtat(etatFichier(chemin));
    return lu;
}
