/*
 * Runs each paired-file reader on a names file and a prices file built from a TestLayout row.
 * fixture() writes the same five records through add() for every layout, then drops the last
 * record of the companion file, so the driving file holds one record without a partner.
 * missingCompanion goes further and empties the companion. readsLayout compares rows and damage
 * count with its _data row, whose layout index selects from layouts.
 */
#include "pairedfilereaders.h"
#include "quotefilebuilder.h"

#include <QTest>

#include <cmath>

namespace {

using Reader = QuoteReadResult (*)(QByteArrayView, QByteArrayView);

// The documented layouts, restated for the test: names file framing, prices file
// framing, field offsets, and which file's length drives the loop.
struct TestLayout
{
    Reader read;
    // lastAt −1 marks a layout without a last price; its close is written as an integer in
    // thousandths instead of a float.
    qsizetype textStart, textSize, priceStart, priceSize, codeAt, nameAt, closeAt, lastAt;
    bool drivenByPrices;
};

// Order matters: readsLayout_data and missingCompanion_data pick rows by index 0, 1 and 2.
const TestLayout layouts[] = {
    {PairedFileReaders::readTdx, 50, 221, 0, 132, 0, 16, 18, 2, true},
    {PairedFileReaders::readQianLong, 0, 40, 0, 112, 10, 22, 24, -1, false},
    {PairedFileReaders::readStock2000, 0, 28, 0, 74, 1, 7, 12, -1, true},
};

struct Fixture
{
    QByteArray text;
    QByteArray prices;
};

void add(Fixture &f, const TestLayout &l, const char *code, const QString &name, double close, double last)
{
    f.text += QuoteRecordBuilder(l.textSize).latin1(l.codeAt, code).gb(l.nameAt, name).bytes();
    QuoteRecordBuilder p(l.priceSize);
    if (l.lastAt < 0)
        p.u32(l.closeAt, std::uint32_t(std::lround(close * 1000)));
    else
        p.f32(l.lastAt, float(last)).f32(l.closeAt, float(close));
    f.prices += p.bytes();
}

QStringList describe(const QList<QuoteRow> &rows)
{
    QStringList out;
    for (const QuoteRow &row : rows)
        out << QStringList{row.code, row.name.value_or(QStringLiteral("<none>")), row.close.toString(),
                           row.last ? row.last->toString() : QStringLiteral("-")}.join(u'|');
    return out;
}

Fixture fixture(const TestLayout &l)
{
    Fixture f;
    f.text = QByteArray(l.textStart, '\0');
    f.prices = QByteArray(l.priceStart, '\0');
    // The third layout's code field takes the four-digit form "0001".
    const char *second = l.read == PairedFileReaders::readStock2000 ? "0001" : "000001";
    add(f, l, "600000", QStringLiteral("浦发银行"), 10.5, 10.25);
    add(f, l, second, QString(), 12.345, 12.0);
    add(f, l, "600001", QStringLiteral("停牌"), 0.0, 9.0);
    add(f, l, "60a000", QStringLiteral("坏码"), 8.0, 8.0);
    // The driving file has one record more than its companion.
    add(f, l, "600004", QStringLiteral("缺伴"), 7.0, 7.0);
    QByteArray &companion = l.drivenByPrices ? f.text : f.prices;
    // For the first layout, prices keeps 5 × 132 bytes, while text loses its last 221-byte record
    // and keeps the 50-byte header and four records.
    companion.chop(l.drivenByPrices ? l.textSize : l.priceSize);
    return f;
}

} // namespace

class TestPairedFileQuotes : public QObject
{
    Q_OBJECT
private slots:
    void readsLayout_data();
    void readsLayout();
    void missingCompanion_data();
    void missingCompanion();
};

void TestPairedFileQuotes::readsLayout_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("damaged");
    // describe() prints four decimals, so 12.345 shows as 12.3450 and a missing last as "-".
    QTest::newRow("TDX") << 0
        << QStringList{QStringLiteral("600000|浦发银行|10.5000|10.2500"), QStringLiteral("000001|<none>|12.3450|12.0000")}
        << 2;
    QTest::newRow("QianLong") << 1
        << QStringList{QStringLiteral("600000|浦发银行|10.5000|-"), QStringLiteral("000001||12.3450|-")} << 2;
    QTest::newRow("Stock2000: short code") << 2
        << QStringList{QStringLiteral("600000|浦发银行|10.5000|-"), QStringLiteral("0001||12.3450|-")} << 2;
}

// Two good records, a suspended one, a bad code, and a record whose companion is missing.
void TestPairedFileQuotes::readsLayout()
{
    QFETCH(int, layout);
    QFETCH(QStringList, rows);
    QFETCH(int, damaged);
    const TestLayout &l = layouts[layout];
    const Fixture f = fixture(l);
    const QuoteReadResult result = l.read(f.text, f.prices);
    QCOMPARE(describe(result.rows), rows);
    QCOMPARE(result.damaged, damaged);
}

void TestPairedFileQuotes::missingCompanion_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("damaged");
    QTest::newRow("TDX") << 0 << 5;
    QTest::newRow("QianLong") << 1 << 5;
    QTest::newRow("Stock2000") << 2 << 5;
}

void TestPairedFileQuotes::missingCompanion()
{
    QFETCH(int, layout);
    QFETCH(int, damaged);
    const TestLayout &l = layouts[layout];
    Fixture f = fixture(l);
    // The companion file is missing altogether: every record is damage, none a quote.
    if (l.drivenByPrices)
        f.text.clear();
    else
        f.prices.clear();
    const QuoteReadResult result = l.read(f.text, f.prices);
    QVERIFY(result.rows.isEmpty());
    QCOMPARE(result.damaged, damaged);
}

QTEST_APPLESS_MAIN(TestPairedFileQuotes)
#include "tst_pairedfilequotes.moc"
