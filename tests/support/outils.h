#ifndef VORLANE_OUTILS_H
#define VORLANE_OUTILS_H

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <optional>

// Small helpers shared by the tests.
namespace outils {

// Writes a file (creating its folders) and returns its path.
QString ecrire(const QString &chemin, const QByteArray &contenu);
// The whole content of a file; empty when it cannot be read.
QByteArray lire(const QString &chemin);
// The path of a fixture file of tests/fixtures.
QString fixture(const QString &nom);

// Rights on files hold for a user, not for root. These run a piece of a
// test as a user they hold for: the unprivileged user nobody (group
// nogroup, no other group) when the tests run as root, the current user
// otherwise.
//
// Runs 'fonction' in a child process as that user and returns the bytes it
// returns (a test serialises there what it checks: a message, a result, log
// lines). The child shares no memory with the test: Qt Test's checks,
// windows and the display belong to the parent, and the function must not
// wait on another thread of the test. Nothing (with 'erreur' saying why)
// when the child could not be started, could not become that user, or did
// not end normally.
std::optional<QByteArray> executerSansPrivileges(const std::function<QByteArray()> &fonction,
                                                 QString *erreur = nullptr);
// Hands 'chemin' and everything under it (links themselves, never their
// targets) to that user, so that the child reaches them; the test then sets
// the rights its case needs. The folders above must let it through (a
// QTemporaryDir in /tmp does, once given). False when it could not.
bool donnerSansPrivileges(const QString &chemin);

} // namespace outils

#endif
