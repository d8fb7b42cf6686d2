#ifndef VORLANE_OUTILS_H
#define VORLANE_OUTILS_H

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Small helpers shared by the tests.
namespace outils {

// Writes a file (creating its folders) and returns its path.
QString ecrire(const QString &chemin, const QByteArray &contenu);
// The whole content of a file; empty when it cannot be read.
QByteArray lire(const QString &chemin);
// The path of a fixture file of tests/fixtures.
QString fixture(const QString &nom);

} // namespace outils

#endif
