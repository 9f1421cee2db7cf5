/*
 * Checks EyeReaders::readEye98 and readEyeBz on synthetic files. eye() lays out one list or daily
 * record and stores its close XORed with Mask. bzRecord() and dayFile() build the Bz index records
 * and the per-code daily files. describe() flattens a result into "code|name|close|last" lines
 * plus a damaged count, so a whole result compares in one QCOMPARE. The Bz reader gets daily files
 * only through a lookup callback, so each test decides which codes have one.
 */
#include "eyereaders.h"
#include "quotefilebuilder.h"

#include <QHash>
#include <QTest>

namespace {

// XOR key that eye() applies to the stored close; the reader has to undo it for the expected
// prices to come out.
constexpr std::uint32_t Mask = 0x1897;

QuoteRecordBuilder eye(qsizetype size, const char *code, const QString &name, std::uint32_t close)
{
    QuoteRecordBuilder r(size);
    // Code at 2, GB name at 8 and close at 28; callers add the value at 32, from which the
    // expected rows take last. For example, close 1050 with 25 gives 10.50 and 10.25.
    r.latin1(2, code).gb(8, name).u32(28, close ^ Mask);
    return r;
}

QStringList describe(const QuoteReadResult &result)
{
    QStringList out;
    for (const QuoteRow &row : result.rows)
        out << QStringList{row.code, row.name.value_or(QStringLiteral("<none>")), row.close.toString(2),
                           row.last ? row.last->toString(2) : QStringLiteral("-")}.join(u'|');
    // Appended even for an empty result, so a file yielding nothing still describes as the single
    // line "damaged N".
    out << QStringLiteral("damaged %1").arg(result.damaged);
    return out;
}

} // namespace

class TestEyeQuotes : public QObject
{
    Q_OBJECT
private slots:
    void eye98_data();
    void eye98();
    void eyeBz();
    void eyeBzHeaderOutsideFile();
};

void TestEyeQuotes::eye98_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("size");
    QTest::newRow("list file") << int(EyeReaders::Eye98File::List) << 60;
    QTest::newRow("daily file") << int(EyeReaders::Eye98File::Daily) << 40;
}

// A rise, a fall (stored with the sign byte FF), a suspended record, a bad code and a
// final record too short to read.
void TestEyeQuotes::eye98()
{
    QFETCH(int, kind);
    QFETCH(int, size);
    QByteArray file(100, 'H');
    file += eye(size, "600000", QStringLiteral("浦发银行"), 1050).u32(32, 25 ^ Mask).bytes();
    // Sign byte FF: with these stored bytes the magnitude is 50 hundredths.
    file += eye(size, "0001  ", QStringLiteral("深发展"), 1234).u8(32, 0x5B).u8(33, 0xE7).u8(34, 0xFF).u8(35, 0xFF).bytes();
    file += eye(size, "600001", QStringLiteral("停牌"), 0).bytes();
    file += eye(size, "60a000", QStringLiteral("坏码"), 900).bytes();
    file += eye(size, "600002", QStringLiteral("截断"), 900).bytes().first(size - 1);
    // Only the first two records give rows; of the other three, exactly one is counted as damaged.
    QCOMPARE(describe(EyeReaders::readEye98(file, EyeReaders::Eye98File(kind))),
             (QStringList{QStringLiteral("600000|浦发银行|10.50|10.25"), QStringLiteral("0001|深发展|12.34|12.84"),
                          QStringLiteral("damaged 1")}));
}

namespace {

QByteArray dayFile(std::initializer_list<std::uint32_t> closes)
{
    QByteArray out;
    for (const std::uint32_t close : closes)
        out += QuoteRecordBuilder(40).u32(20, close).bytes();
    return out;
}

QByteArray bzRecord(const char *code, const QString &name)
{
    return QuoteRecordBuilder(52).latin1(0, code).gb(8, name).bytes();
}

} // namespace

// The list starts where its header says (here 3 × 4 + 100); prices come from the last
// two records of each daily file. A code with letters, a missing daily file, a daily
// file with one record only and a suspended code are not written.
void TestEyeQuotes::eyeBz()
{
    // The header is 112 bytes and holds 3 at offset 32, so the list begins directly after it.
    QByteArray edt = QuoteRecordBuilder(112).u32(32, 3).bytes();
    // Trailing spaces in the code field are dropped: the row reads "600000", and its daily file is
    // looked up under that key.
    edt += bzRecord("600000  ", QStringLiteral("浦发银行"));
    edt += bzRecord("000001", QStringLiteral("深发展"));
    edt += bzRecord("60000A", QStringLiteral("字母"));
    edt += bzRecord("600009", QStringLiteral("无日线"));
    edt += bzRecord("600008", QStringLiteral("一条"));
    edt += bzRecord("600001", QStringLiteral("停牌"));
    edt += bzRecord("600002", QStringLiteral("截断")).first(51);
    // Daily closes are in thousandths, and the last two records give last and close: 10250 and
    // 10500 print as 10.25 and 10.50. At two decimals 12345 prints as 12.35.
    const QHash<QString, QByteArray> days{
        {QStringLiteral("600000"), dayFile({9000, 10250, 10500})},
        {QStringLiteral("000001"), dayFile({12000, 12345})},
        {QStringLiteral("600008"), dayFile({8000})},
        {QStringLiteral("600001"), dayFile({9000, 0})},
    };
    const auto source = [&](const QString &code) -> std::optional<QByteArray> {
        const auto it = days.constFind(code);
        return it == days.cend() ? std::nullopt : std::optional<QByteArray>(*it);
    };
    QCOMPARE(describe(EyeReaders::readEyeBz(edt, source)),
             (QStringList{QStringLiteral("600000|浦发银行|10.50|10.25"), QStringLiteral("000001|深发展|12.35|12.00"),
                          QStringLiteral("damaged 2")}));
}

void TestEyeQuotes::eyeBzHeaderOutsideFile()
{
    const auto none = [](const QString &) -> std::optional<QByteArray> { return std::nullopt; };
    // An all-zero 40-byte file reads nothing and counts no damage.
    QCOMPARE(describe(EyeReaders::readEyeBz(QuoteRecordBuilder(40).bytes(), none)), QStringList{QStringLiteral("damaged 0")});
    // The header points past the end of this 102-byte file, so its one record is never reached and
    // is not counted as damage either.
    const QByteArray pointsOutside = QuoteRecordBuilder(50).u32(32, 4000).bytes() + bzRecord("600000", QString());
    QCOMPARE(describe(EyeReaders::readEyeBz(pointsOutside, none)), QStringList{QStringLiteral("damaged 0")});
}

QTEST_APPLESS_MAIN(TestEyeQuotes)
#include "tst_eyequotes.moc"
