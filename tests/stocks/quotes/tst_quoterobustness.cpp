/*
 * Feeds every quote reader prefixes of fixed-seed pseudo-random bytes and checks only output
 * invariants. The damage count must not be negative, and every returned row must have a valid
 * non-empty code and a traded close. readers() wraps each reader as one byte-view function, so a
 * test row selects a reader by its index in that list. A fixed seed gives the same bytes on every
 * run.
 */
#include "eyereaders.h"
#include "numbercodereaders.h"
#include "pairedfilereaders.h"
#include "quotevalues.h"
#include "singlefilereaders.h"

#include <QRandomGenerator>
#include <QTest>

#include <functional>

namespace {

using AnyReader = std::function<QuoteReadResult(QByteArrayView)>;

// Every reader over one byte string; paired readers get it as both files, cut apart.
QList<std::pair<const char *, AnyReader>> readers()
{
    // A lookup that never finds the extra daily file.
    const auto none = [](const QString &) -> std::optional<QByteArray> { return std::nullopt; };
    // A lookup that always finds a 70-byte block of 0x7f bytes, so the daily-data path is
    // exercised too.
    const auto someDay = [](const QString &) -> std::optional<QByteArray> { return QByteArray(70, '\x7f'); };
    return {
        {"RichWay", SingleFileReaders::readRichWay},
        {"Hxtw", SingleFileReaders::readHxtw},
        {"DosQianLong", SingleFileReaders::readDosQianLong},
        {"OldDosQianLong", SingleFileReaders::readOldDosQianLong},
        {"Fxj", [](QByteArrayView b) { return SingleFileReaders::readFxj(QByteArray(1956200, '\x31') + b.toByteArray()); }},
        {"Lhzq", SingleFileReaders::readLhzq},
        {"Dzh", SingleFileReaders::readDzh},
        {"StockStar", SingleFileReaders::readStockStar},
        {"Tetrade", NumberCodeReaders::readTetrade},
        {"SlonDos", NumberCodeReaders::readSlonDos},
        {"Slon2000", NumberCodeReaders::readSlon2000},
        {"Eye98 list", [](QByteArrayView b) { return EyeReaders::readEye98(b, EyeReaders::Eye98File::List); }},
        {"Eye98 daily", [](QByteArrayView b) { return EyeReaders::readEye98(b, EyeReaders::Eye98File::Daily); }},
        {"EyeBz", [none](QByteArrayView b) { return EyeReaders::readEyeBz(b, none); }},
        {"EyeBz days", [someDay](QByteArrayView b) { return EyeReaders::readEyeBz(b, someDay); }},
        {"Tdx", [](QByteArrayView b) { return PairedFileReaders::readTdx(b, b.sliced(b.size() / 3)); }},
        {"QianLong", [](QByteArrayView b) { return PairedFileReaders::readQianLong(b.sliced(b.size() / 2), b); }},
        {"Stock2000", [](QByteArrayView b) { return PairedFileReaders::readStock2000(b, b.sliced(b.size() / 4)); }},
    };
}

// Random bytes, with many digits and marker bytes so that some records pass the code test.
QByteArray noise(int size, quint32 seed)
{
    // A fixed seed makes each failing prefix reproducible.
    QRandomGenerator random(seed);
    QByteArray out(size, '\0');
    const char alphabet[] = {'0', '1', '6', 'A', '\0', ' ', char(0xF2), char(0xB0), char(0xFF), '\x97'};
    for (char &c : out)
        c = random.bounded(3) == 0 ? char(random.bounded(256)) : alphabet[random.bounded(int(sizeof alphabet))];
    return out;
}

} // namespace

class TestQuoteRobustness : public QObject
{
    Q_OBJECT
private slots:
    void everyPrefixOfNoise_data();
    void everyPrefixOfNoise();
};

void TestQuoteRobustness::everyPrefixOfNoise_data()
{
    QTest::addColumn<int>("reader");
    QTest::addColumn<quint32>("seed");
    // There are two seeds per reader. The row stores the reader's index, which is valid because
    // readers() always returns the same order.
    const auto all = readers();
    for (int i = 0; i < all.size(); ++i)
        for (quint32 seed : {1u, 2u})
            QTest::addRow("%s seed %u", all.at(i).first, seed) << i << seed;
}

// Whatever the bytes, every quote returned has a valid code and a traded price, and
// no prefix of the file makes a reader fail.
void TestQuoteRobustness::everyPrefixOfNoise()
{
    QFETCH(int, reader);
    QFETCH(quint32, seed);
    const AnyReader read = readers().at(reader).second;
    const QByteArray bytes = noise(2500, seed);
    // Prefix lengths step by 7, from 0 to 2499, so records are cut at many different points.
    for (qsizetype n = 0; n <= bytes.size(); n += 7) {
        const QuoteReadResult result = read(QByteArrayView(bytes).first(n));
        QVERIFY(result.damaged >= 0);
        for (const QuoteRow &row : result.rows) {
            QVERIFY2(!row.code.isEmpty() && QuoteValues::isStockCode(row.code), qPrintable(row.code));
            QVERIFY(QuoteValues::isTradedPrice(row.close));
        }
    }
}

QTEST_APPLESS_MAIN(TestQuoteRobustness)
#include "tst_quoterobustness.moc"
