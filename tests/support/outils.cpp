/*
 * Writes and reads the tests' files, and lets a root test run try file rights as a user they bind.
 * Both rights helpers take their uid and gid from utilisateurSansPrivileges, so files handed over
 * by donnerSansPrivileges belong to the user that the child of executerSansPrivileges becomes. The
 * child sends its result through a pipe and its success through its exit status, and the parent
 * needs both. A test hands the files over before the run.
 */
#include "outils.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace outils {

QString ecrire(const QString &chemin, const QByteArray &contenu)
{
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(contenu);
    return chemin;
}

QByteArray lire(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString fixture(const QString &nom)
{
    return QStringLiteral(VORLANE_FIXTURES_DIR) + QLatin1Char('/') + nom;
}

namespace {

// The user the rights are tried as: nobody and its group when root, else
// nothing to change. False when root and there is no such user.
bool utilisateurSansPrivileges(bool &changer, uid_t &uid, gid_t &gid)
{
    changer = ::geteuid() == 0;
    if (!changer)
        return true;
    const passwd *pw = ::getpwnam("nobody");
    if (!pw)
        return false;
    uid = pw->pw_uid;
    const group *gr = ::getgrnam("nogroup");
    // Where the system has no group "nogroup", nobody's own primary group is used instead.
    gid = gr ? gr->gr_gid : pw->pw_gid;
    return true;
}

} // namespace

std::optional<QByteArray> executerSansPrivileges(const std::function<QByteArray()> &fonction, QString *erreur)
{
    auto echec = [&](const QString &raison) -> std::optional<QByteArray> {
        if (erreur)
            *erreur = raison;
        return std::nullopt;
    };
    bool changer = false;
    uid_t uid = 0;
    gid_t gid = 0;
    if (!utilisateurSansPrivileges(changer, uid, gid))
        return echec(QStringLiteral("no user nobody on this machine"));
    int tube[2];
    if (::pipe(tube) != 0)
        return echec(QStringLiteral("pipe failed"));

    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(tube[0]);
        ::close(tube[1]);
        return echec(QStringLiteral("fork failed"));
    }
    if (pid == 0) {
        // The child: becomes the user, runs the function, hands back its
        // bytes and ends without the parent's exit handlers.
        ::close(tube[0]);
        // The order matters: groups go first and the uid last, because after setuid the process
        // has lost root's right to change its groups. Status 126 tells the parent that this step
        // failed.
        if (changer && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
            ::_exit(126);
        const QByteArray octets = fonction();
        // A write may take fewer bytes than asked: if 4096 of 10000 go through, the next turn
        // starts at offset 4096.
        for (qsizetype fait = 0; fait < octets.size();) {
            const ssize_t n = ::write(tube[1], octets.constData() + fait, static_cast<size_t>(octets.size() - fait));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                ::_exit(125);
            fait += n;
        }
        ::_exit(0);
    }

    ::close(tube[1]);
    QByteArray octets;
    char tampon[4096];
    // The pipe is emptied before waitpid: a child with more bytes than the pipe holds would block
    // in write and never end. The parent closed its own write end above, otherwise read would
    // never report the end.
    for (;;) {
        const ssize_t n = ::read(tube[0], tampon, sizeof tampon);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        octets.append(tampon, static_cast<int>(n));
    }
    ::close(tube[0]);
    int statut = 0;
    while (::waitpid(pid, &statut, 0) < 0)
        if (errno != EINTR)
            return echec(QStringLiteral("waitpid failed"));
    // Tested first, since an exit status has a meaning only for a child that exited by itself.
    if (WIFSIGNALED(statut))
        return echec(QStringLiteral("the child died of signal %1").arg(WTERMSIG(statut)));
    if (!WIFEXITED(statut) || WEXITSTATUS(statut) != 0)
        return echec(WEXITSTATUS(statut) == 126 ? QStringLiteral("the child could not become nobody")
                                                : QStringLiteral("the child ended with status %1")
                                                      .arg(WEXITSTATUS(statut)));
    return octets;
}

bool donnerSansPrivileges(const QString &chemin)
{
    bool changer = false;
    uid_t uid = 0;
    gid_t gid = 0;
    if (!utilisateurSansPrivileges(changer, uid, gid))
        return false;
    if (!changer)
        return true;
    auto donner = [&](const QString &c) { return ::lchown(QFile::encodeName(c).constData(), uid, gid) == 0; };
    bool ok = donner(chemin);
    QDirIterator it(chemin, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    // The entry is handed over before ok is looked at, so one failure does not stop the rest from
    // being tried.
    while (it.hasNext())
        ok = donner(it.next()) && ok;
    return ok;
}

} // namespace outils
