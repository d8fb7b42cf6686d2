#include "nombres.h"

#include <QtTest>

#include <cstring>
#include <random>

// lireReel and lireEntier read a field of a world file in place; each must
// give exactly what QString::toFloat and QString::toInt (base 10) give for
// the same text decoded as UTF-8, ok flag included.
class TestNombres : public QObject
{
    Q_OBJECT

private slots:
    void commeQString_data();
    void commeQString();
    void champsAleatoires();
    void lectureEnPlace();
};

namespace {

quint32 bits(float f)
{
    quint32 b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// Empty when both readings agree, else what differs.
QString ecart(const QByteArray &champ)
{
    const char *d = champ.constData();
    const char *f = d + champ.size();
    // The whole range, NUL bytes included (the QByteArray overload stops at one).
    const QString texte = QString::fromUtf8(champ.constData(), champ.size());
    QString ecarts;

    bool okQt = false;
    bool ok = false;
    const float attenduReel = texte.toFloat(&okQt);
    const float reel = lireReel(d, f, &ok);
    if (bits(reel) != bits(attenduReel) || ok != okQt)
        ecarts += QStringLiteral("lireReel %1 (%2) au lieu de %3 (%4); ")
                      .arg(double(reel), 0, 'g', 9).arg(ok).arg(double(attenduReel), 0, 'g', 9).arg(okQt);
    if (bits(lireReel(d, f)) != bits(attenduReel))
        ecarts += QStringLiteral("lireReel sans ok differe; ");

    const int attenduEntier = texte.toInt(&okQt, 10);
    const int entier = lireEntier(d, f, &ok);
    if (entier != attenduEntier || ok != okQt)
        ecarts += QStringLiteral("lireEntier %1 (%2) au lieu de %3 (%4); ")
                      .arg(entier).arg(ok).arg(attenduEntier).arg(okQt);
    if (lireEntier(d, f) != attenduEntier)
        ecarts += QStringLiteral("lireEntier sans ok differe; ");

    if (!ecarts.isEmpty())
        ecarts.prepend(QStringLiteral("champ \"%1\" (%2): ")
                           .arg(texte, QString::fromLatin1(champ.toHex())));
    return ecarts;
}

} // namespace

void TestNombres::commeQString_data()
{
    QTest::addColumn<QByteArray>("champ");
    const char *champs[] = {
        // forms of the world files
        "0", "1", "-1", "12", "3.25", "-0.5", "0.000001", "123456.789012", "-7.000000",
        // signs, zeros, white space around
        "", " ", "-", "+", ".", "-.", " 1", "1 ", "\t2", "2\r", "\xC2\xA0" "3", "+1", "-0", "+0",
        "-0.0", "0000", "007", "-007", "00000000000000000000001.5",
        // decimal point and exponent forms
        "1.", ".5", "-.5", "+.5", "5.e1", "1e3", "1E3", "1e+3", "1e-3", "1e", "e5", "1e+", "1.0e00003",
        "0e999", "-0e12", "1e22", "1e23", "1e-22", "1e-23", "123456789012345", "1234567890123456",
        "0.1234567890123456789", "9007199254740993", "1e-40", "1.5e-45", "1e-50", "1e40",
        "3.4028235e38", "3.40282346e38", "-3.4028236e38", "1e99999",
        // other numeral systems and separators
        "0x10", "0X1F", "1,5", "1 000", "1_0", "0b1", "1.5.5", "1e3.5", "0.1f", "1d", "--1", "+-1",
        // words
        "inf", "-inf", "+inf", "INF", "Infinity", "nan", "NaN", "-nan", "abc",
        // toInt: non-integers, ten digits, overflow
        "3.0", "2147483647", "-2147483648", "2147483648", "-2147483649", "+2147483647",
        "99999999999", "999999999999999999", "9999999999999999999", "-9223372036854775808",
        "9223372036854775808", "0000000000000000000000000042", "1234567890",
        // UTF-8 and stray bytes
        "\xC3\xA9", "1\xC3\xA9", "\xFF", "1\xFF", "\xEF\xBB\xBF" "1", "\xD9\xA3", "\xEF\xBC\x91",
        "1/2", "3//2", "#1",
    };
    for (const char *c : champs)
        QTest::newRow(c) << QByteArray(c);
    QTest::newRow("octet nul") << QByteArray("1\0" "2", 3);
}

void TestNombres::commeQString()
{
    QFETCH(QByteArray, champ);
    const QString e = ecart(champ);
    QVERIFY2(e.isEmpty(), qPrintable(e));
}

void TestNombres::champsAleatoires()
{
    std::mt19937 alea(20240611u);
    auto tirer = [&](int n) { return static_cast<int>(alea() % static_cast<unsigned>(n)); };
    auto chiffres = [&](int n) {
        QByteArray s;
        for (int i = 0; i < n; ++i)
            s += char('0' + tirer(10));
        return s;
    };
    const QByteArray signes[] = {"", "", "-", "+"};
    // Its last character is a NUL byte.
    static const char choix[] = "0123456789+-.eE xXinfaINFA,/_\t\r\xC3\xA9\xFF\0";
    const QByteArray alphabet(choix, sizeof choix - 1);

    QStringList ecarts;
    for (int i = 0; i < 6000; ++i) {
        QByteArray champ;
        switch (i % 4) {
        case 0: // decimal numbers, possibly with an exponent
            champ = signes[tirer(4)] + chiffres(tirer(19));
            if (tirer(3))
                champ += '.' + chiffres(tirer(19));
            if (tirer(3) == 0)
                champ += QByteArray(tirer(2) ? "e" : "E") + signes[tirer(4)] + chiffres(1 + tirer(5));
            break;
        case 1: // as exporters write them
            champ = QByteArray::number(std::ldexp(double(alea()) - 2147483648.0, -tirer(40)), 'f', tirer(10));
            break;
        case 2: // integers in and out of range
            champ = signes[tirer(4)] + QByteArray::number(qulonglong(alea()) << tirer(33) >> tirer(20));
            break;
        default: // text of number characters and others
            for (int n = tirer(12); n > 0; --n)
                champ += alphabet.at(tirer(alphabet.size()));
            break;
        }
        const QString e = ecart(champ);
        if (!e.isEmpty() && ecarts.size() < 20)
            ecarts << e;
    }
    QVERIFY2(ecarts.isEmpty(), qPrintable(ecarts.join(QLatin1Char('\n'))));
}

void TestNombres::lectureEnPlace()
{
    // Only the bytes of the range are read: the loaders pass fields of a line.
    const char ligne[] = "v 1.5 -2 3e2 42/7";
    QCOMPARE(lireReel(ligne + 2, ligne + 5), 1.5f);
    QCOMPARE(lireReel(ligne + 6, ligne + 8), -2.0f);
    QCOMPARE(lireReel(ligne + 9, ligne + 12), 300.0f);
    QCOMPARE(lireEntier(ligne + 13, ligne + 15), 42);
    QCOMPARE(lireEntier(ligne + 16, ligne + 17), 7);
    QCOMPARE(lireEntier(ligne + 2, ligne + 2), 0);
}

QTEST_GUILESS_MAIN(TestNombres)
#include "test_nombres.moc"
