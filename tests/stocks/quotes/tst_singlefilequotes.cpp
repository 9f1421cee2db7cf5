/*
 * Checks each single-file quote reader against a layout table kept in the test. Each layout gives
 * the header size, the record size, the shortest readable tail, the field offsets and the price
 * encoding. record() builds a record for a layout, and readsLayout joins records into a file whose
 * rows and damage count are compared as text through describe(). Two further tests cover a DZH
 * block cut before its code and the Fxj empty-slot and short-file cases.
 */
#include "quotefilebuilder.h"
#include "singlefilereaders.h"

#include <QTest>

#include <cmath>

namespace {

using Reader = QuoteReadResult (*)(QByteArrayView);

// Where the test writes each field; repeated here from the documented layouts so the
// readers are checked against an independent statement of them.
struct TestLayout
{
    // Points to the reader under test. record() also compares it to pick layout-specific extras.
    Reader read;
    // start is the header length before the first record. minRead is the shortest trailing piece
    // that is still treated as a record.
    qsizetype start, recordSize, minRead, codeAt, nameAt, closeAt, lastAt;
    // thousandths means prices are u32 thousandths of a yuan. floatFields means prices are floats
    // that can hold NaN. The two are opposite in every layout here.
    bool thousandths, nameOnlyWhenNotEmpty, floatFields;
};

// The order must match the layout indexes used in readsLayout_data and by the DZH and Fxj tests (6
// and 4).
const TestLayout layouts[] = {
    {SingleFileReaders::readRichWay, 0, 192, 174, 2, 9, 56, 48, false, false, true},
    {SingleFileReaders::readHxtw, 0, 94, 94, 10, 1, 32, 32, true, true, false},
    {SingleFileReaders::readDosQianLong, 0, 116, 40, 10, 1, 32, 16, true, false, false},
    {SingleFileReaders::readOldDosQianLong, 0, 98, 40, 10, 1, 32, 16, true, false, false},
    {SingleFileReaders::readFxj, 1956200, 176, 176, 0, 10, 84, 60, false, true, true},
    {SingleFileReaders::readLhzq, 0, 142, 64, 2, 9, 37, 21, false, true, true},
    {SingleFileReaders::readDzh, 7, 215, 64, 195, 204, 28, 12, false, true, true},
    {SingleFileReaders::readStockStar, 24, 141, 64, 4, 11, 36, 20, false, true, true},
};

QuoteRecordBuilder record(const TestLayout &l, const char *code, const QString &name,
                          double close, double last)
{
    QuoteRecordBuilder r(l.recordSize);
    r.latin1(l.codeAt, code).gb(l.nameAt, name);
    // Last is written before close. In Hxtw the two share offset 32, so close overwrites last, and
    // the reader returns last equal to close.
    if (l.thousandths) {
        r.u32(l.lastAt, std::uint32_t(std::lround(last * 1000)));
        r.u32(l.closeAt, std::uint32_t(std::lround(close * 1000)));
    } else {
        r.f32(l.lastAt, float(last)).f32(l.closeAt, float(close));
    }
    // Only RichWay carries open, high, low, quantity and amount, filled with fixed values that
    // richExtras expects.
    if (l.read == SingleFileReaders::readRichWay)
        r.f32(52, 10.125f).f32(60, 10.875f).f32(64, 10.0f).f64(72, 12345.0).f64(80, 1.5e6);
    return r;
}

QString describe(const QuoteRow &row)
{
    // Prices show four decimals and amounts two, so rounding differences show up in the
    // comparison.
    const auto money = [](const std::optional<Money> &m) { return m ? m->toString() : QStringLiteral("-"); };
    const auto amount = [](const std::optional<double> &d) { return d ? QString::number(*d, 'f', 2) : QStringLiteral("-"); };
    return QStringList{row.code, row.name.value_or(QStringLiteral("<none>")), row.close.toString(),
                       money(row.last), money(row.open), money(row.high), money(row.low),
                       amount(row.endQty), amount(row.endMny)}.join(u'|');
}

QStringList describe(const QList<QuoteRow> &rows)
{
    QStringList out;
    for (const QuoteRow &row : rows)
        out << describe(row);
    return out;
}

} // namespace

class TestSingleFileQuotes : public QObject
{
    Q_OBJECT
private slots:
    void readsLayout_data();
    void readsLayout();
    void dzhBlockCutBeforeCode();
    void fxjEmptySlotsAndShortFile();
};

void TestSingleFileQuotes::readsLayout_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("damaged");
    const QString richExtras = QStringLiteral("|10.1250|10.8750|10.0000|12345.00|1500000.00");
    const QString noExtras = QStringLiteral("|-|-|-|-|-");
    // RichWay's damage count of 2 comes from the bad code and the NaN price. The suspended record
    // and the short tail are not counted.
    QTest::newRow("RichWay") << 0
        << QStringList{QStringLiteral("600000|浦发银行|10.5000|10.2500") + richExtras,
                       QStringLiteral("000001||12.3450|12.0000") + richExtras}
        << 2;
    // The Hxtw code "0001  " comes back trimmed. An empty name comes back unset in some layouts
    // and empty in others.
    QTest::newRow("Hxtw: last equals close, code trimmed") << 1
        << QStringList{QStringLiteral("600000|浦发银行|10.5000|10.5000") + noExtras,
                       QStringLiteral("0001|<none>|12.3450|12.3450") + noExtras}
        << 1;
    // Layouts without float prices have no NaN record, so only the bad code counts as damage.
    QTest::newRow("DOS QianLong") << 2
        << QStringList{QStringLiteral("600000|浦发银行|10.5000|10.2500") + noExtras,
                       QStringLiteral("000001||12.3450|12.0000") + noExtras}
        << 1;
    QTest::newRow("old DOS QianLong") << 3
        << QStringList{QStringLiteral("600000|浦发银行|10.5000|10.2500") + noExtras,
                       QStringLiteral("000001||12.3450|12.0000") + noExtras}
        << 1;
    for (int i = 4; i < 8; ++i) {
        const char *names[] = {"Fxj", "LHZQ", "DZH", "StockStar"};
        QTest::newRow(names[i - 4]) << i
            << QStringList{QStringLiteral("600000|浦发银行|10.5000|10.2500") + noExtras,
                           (i == 7 ? QStringLiteral("0001") : QStringLiteral("000001"))
                               + QStringLiteral("|<none>|12.3450|12.0000") + noExtras}
            << 2;
    }
}

// Each fixture: two good records, a suspended one (price 0, skipped silently), a bad
// code, for float layouts a NaN price, and a final record too short to be read.
void TestSingleFileQuotes::readsLayout()
{
    QFETCH(int, layout);
    QFETCH(QStringList, rows);
    QFETCH(int, damaged);
    const TestLayout &l = layouts[layout];
    // Picks the second record's code, with trailing blanks for Hxtw, to check trimming.
    const char *second = l.read == SingleFileReaders::readHxtw ? "0001  "
        : l.read == SingleFileReaders::readStockStar          ? "0001"
                                                              : "000001";
    QByteArray file(l.start, '\0');
    file += record(l, "600000", QStringLiteral("浦发银行"), 10.5, 10.25).bytes();
    file += record(l, second, QString(), 12.345, 12.0).bytes();
    file += record(l, "600001", QStringLiteral("停牌"), 0.0, 9.0).bytes();
    file += record(l, "60a000", QStringLiteral("坏码"), 8.0, 8.0).bytes();
    if (l.floatFields)
        file += record(l, "600002", QStringLiteral("坏价"), std::nan(""), 8.0).bytes();
    // The last record is one byte shorter than minRead, so it must be ignored silently.
    file += record(l, "600003", QStringLiteral("截断"), 7.0, 7.0).bytes().first(l.minRead - 1);
    const QuoteReadResult result = l.read(file);
    QCOMPARE(describe(result.rows), rows);
    QCOMPARE(result.damaged, damaged);
}

// A final block long enough to be read but cut before its code is damage, not a read past the end.
void TestSingleFileQuotes::dzhBlockCutBeforeCode()
{
    const TestLayout &l = layouts[6];
    QByteArray file(l.start, '\0');
    // 100 bytes is at least DZH's minRead of 64 but stops before the code at 195.
    file += record(l, "600000", QStringLiteral("浦发银行"), 10.5, 10.25).bytes().first(100);
    const QuoteReadResult result = SingleFileReaders::readDzh(file);
    QVERIFY(result.rows.isEmpty());
    QCOMPARE(result.damaged, 1);
}

void TestSingleFileQuotes::fxjEmptySlotsAndShortFile()
{
    const TestLayout &l = layouts[4];
    QByteArray file(l.start, '\0');
    // An all-zero slot comes right after the header and must be skipped without counting damage.
    file += QByteArray(l.recordSize, '\0');
    file += record(l, "600000", QStringLiteral("浦发银行"), 10.5, 10.25).bytes();
    const QuoteReadResult result = SingleFileReaders::readFxj(file);
    QCOMPARE(describe(result.rows), QStringList{QStringLiteral("600000|浦发银行|10.5000|10.2500|-|-|-|-|-")});
    QCOMPARE(result.damaged, 0);
    // A file of 1000 bytes is shorter than the Fxj header and yields nothing, with no damage.
    const QuoteReadResult shortFile = SingleFileReaders::readFxj(QByteArray(1000, '\x31'));
    QVERIFY(shortFile.rows.isEmpty());
    QCOMPARE(shortFile.damaged, 0);
}

QTEST_APPLESS_MAIN(TestSingleFileQuotes)
#include "tst_singlefilequotes.moc"
