#ifndef VORLANE_SOURCEINTERROMPUE_H
#define VORLANE_SOURCEINTERROMPUE_H

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <utility>

// A source that gives the first bytes of a text and then fails, as a disk or
// a network share can in the middle of a file.
class SourceInterrompue : public QIODevice
{
public:
    SourceInterrompue(QByteArray texte, qint64 avantErreur)
        : contenu(std::move(texte)), limite(std::min(avantErreur, qint64(contenu.size())))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *donnees, qint64 maximum) override
    {
        if (lus >= limite)
            return -1;
        const qint64 n = std::min(maximum, limite - lus);
        std::memcpy(donnees, contenu.constData() + lus, static_cast<std::size_t>(n));
        lus += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray contenu;
    qint64 limite;
    qint64 lus = 0;
};

#endif
