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
#include <sys/stat.h>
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
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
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

} // namespace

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

// 1. The state before; the file opened (a folder is not a file to read).
// 2. As many bytes as its size then, into memory of our own.
// 3. Stable when they all came, no byte follows them, and the state after
//    is the state before.
FichierLu lireFichier(const QString &chemin, const std::function<void()> &apresOuverture)
{
    FichierLu lu;
    // 1.
    lu.avant = etatFichier(chemin);
    QFile f(chemin);
    if (QFileInfo(chemin).isDir() || !f.open(QIODevice::ReadOnly))
        return lu;
    lu.ouvert = true;
    if (apresOuverture)
        apresOuverture();

    // 2. A file that is not a regular one (a pipe, a device) has no size to
    //    trust: it is read to its end.
    const qint64 attendue = lu.avant.existe ? std::max<qint64>(lu.avant.taille, 0) : 0;
    if (f.isSequential()) {
        const QByteArray tout = f.readAll();
        lu.octets.reset(allouer(std::size_t(tout.size())));
        if (!lu.octets)
            return lu;
        lu.taille = std::size_t(tout.size());
        std::copy(tout.constBegin(), tout.constEnd(), lu.octets.get());
        lu.stable = true;
        return lu;
    }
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
