/*
 * Checks NumberCodeReaders' three readers, whose records hold the stock code as a number that
 * comes out padded to four or six digits. tetrade(), slonDos() and slon2000() each write one
 * record at their format's fixed offsets, and the tests concatenate these with filler into file
 * images. describe() prints close, last, open, high and low at three decimals, volume and amount
 * as whole numbers, and "-" where a field is absent. It then appends the damaged count.
 */
#include "numbercodereaders.h"
#include "quotefilebuilder.h"

#include <QTest>

namespace {

QStringList describe(const QuoteReadResult &result)
{
    const auto money = [](const std::optional<Money> &m) { return m ? m->toString(3) : QStringLiteral("-"); };
    const auto amount = [](const std::optional<double> &d) { return d ? QString::number(*d, 'f', 0) : QStringLiteral("-"); };
    QStringList out;
    for (const QuoteRow &row : result.rows)
        out << QStringList{row.code, row.name.value_or(QStringLiteral("<none>")), row.close.toString(3),
                           money(row.last), money(row.open), money(row.high), money(row.low),
                           amount(row.endQty), amount(row.endMny)}.join(u'|');
    out << QStringLiteral("damaged %1").arg(result.damaged);
    return out;
}

QByteArray tetrade(std::uint8_t kind, std::uint32_t number, const QString &name, std::uint32_t close)
{
    // 176-byte record: kind byte at 0, number at 4, GB name at 8 and close in thousandths at 36,
    // so 10500 prints as 10.500.
    return QuoteRecordBuilder(176).u8(0, kind).u32(4, number).gb(8, name).u32(36, close).bytes();
}

QByteArray slonDos(std::uint32_t number, const QString &name, std::uint32_t close, std::uint32_t last,
                   std::uint32_t traded)
{
    QuoteRecordBuilder r(512);
    r.u32(3, number).gb(7, name).u32(39, traded);
    // Prices take two bytes, low byte first, so only the low 16 bits of close and last are
    // written; every value used here fits in that.
    r.u8(30, std::uint8_t(close & 0xff)).u8(31, std::uint8_t(close >> 8));
    r.u8(18, std::uint8_t(last & 0xff)).u8(19, std::uint8_t(last >> 8));
    return r.bytes();
}

QByteArray slon2000(std::uint8_t marker, std::uint32_t number, const QString &name, std::uint32_t close)
{
    QuoteRecordBuilder r(552);
    r.u8(0, marker).u8(2, number & 0xff).u8(3, (number >> 8) & 0xff).u8(4, (number >> 16) & 0xff);
    // Every other price is set from close: last −250, open −400, high +400 and low −500. endMny
    // 1500000 goes at 43 and endQty 12345 at 47. For close 10500 this gives 10.250, 10.100, 10.900
    // and 10.000.
    r.gb(6, name).u32(39, close).u32(19, close - 250).u32(23, close - 400).u32(31, close + 400)
        .u32(35, close - 500).u32(43, 1500000).u32(47, 12345);
    return r.bytes();
}

} // namespace

class TestNumberCodeQuotes : public QObject
{
    Q_OBJECT
private slots:
    void tetradeCodes();
    void slonDosRecords();
    void slon2000Runs();
    void slon2000WithoutChineseNames();
};

// A Shanghai record (kind 0, six digits), a Shenzhen one (four digits), a suspended
// one, and a final record too short to read.
void TestNumberCodeQuotes::tetradeCodes()
{
    QByteArray file(40, 'H');
    file += tetrade(0, 600000, QStringLiteral("浦发银行"), 10500);
    // Kind 1 with number 1 comes out as the four-digit "0001", while kind 0 gives six digits.
    file += tetrade(1, 1, QStringLiteral("深发展"), 12345);
    file += tetrade(0, 600001, QStringLiteral("停牌"), 0);
    // Only 151 of 176 bytes; for this reader neither this cut record nor the zero-close one counts
    // as damage.
    file += tetrade(0, 600002, QStringLiteral("截断"), 9000).first(151);
    QCOMPARE(describe(NumberCodeReaders::readTetrade(file)),
             (QStringList{QStringLiteral("600000|浦发银行|10.500|-|-|-|-|-|-"),
                          QStringLiteral("0001|深发展|12.345|-|-|-|-|-|-"), QStringLiteral("damaged 0")}));
}

// Prices in hundredths; code 0 and an untraded record are skipped; a zero close beside a
// traded price and a cut final record are damage.
void TestNumberCodeQuotes::slonDosRecords()
{
    QByteArray file;
    file += slonDos(600000, QStringLiteral("浦发银行"), 1050, 1025, 10500);
    file += slonDos(1, QStringLiteral("深发展"), 1234, 1200, 12340);
    // Number 0 here and the traded count 9 below give no row and no damage; the zero close and the
    // 20-byte stub give the two damaged.
    file += slonDos(0, QStringLiteral("空位"), 1000, 1000, 10000);
    file += slonDos(600001, QStringLiteral("停牌"), 1000, 1000, 9);
    file += slonDos(600003, QStringLiteral("零价"), 0, 1000, 10000);
    file += slonDos(600002, QStringLiteral("截断"), 1000, 1000, 10000).first(20);
    QCOMPARE(describe(NumberCodeReaders::readSlonDos(file)),
             (QStringList{QStringLiteral("600000|浦发银行|10.500|10.250|-|-|-|-|-"),
                          QStringLiteral("0001|深发展|12.340|12.000|-|-|-|-|-"), QStringLiteral("damaged 2")}));
}

// A first block whose only marker has no Chinese name is passed over whole; in the
// next block a run of records ends at a record without the marker, and a later run
// is found again; a final short record is not read.
void TestNumberCodeQuotes::slon2000Runs()
{
    QByteArray file(8192, '\x11');
    // Overwrites bytes 100 to 651 of the first 8192-byte block with a marked record whose name is
    // ASCII only.
    file.replace(100, 552, slon2000(0xF2, 600009, QStringLiteral("ASCIINAM"), 9000));
    file += QByteArray(10, '\x22');
    file += slon2000(0xF2, 600000, QStringLiteral("浦发银行"), 10500);
    file += slon2000(0xF2, 1, QStringLiteral("深发展"), 12345);
    file += slon2000(0xF2, 600001, QStringLiteral("停牌"), 0);
    // Without the 0xF2 marker this record ends the run; 600001 just before it has close 0 and
    // gives no row.
    file += slon2000(0x00, 600003, QStringLiteral("无标记"), 9000);
    file += QByteArray(30, '\x33');
    file += slon2000(0xF2, 600004, QStringLiteral("再起"), 8000);
    // Only 300 of 552 bytes: this record is not read and not counted as damage.
    file += slon2000(0xF2, 600005, QStringLiteral("截断"), 8000).first(300);
    QCOMPARE(describe(NumberCodeReaders::readSlon2000(file)),
             (QStringList{QStringLiteral("600000|浦发银行|10.500|10.250|10.100|10.900|10.000|12345|1500000"),
                          QStringLiteral("0001|深发展|12.345|12.095|11.945|12.745|11.845|12345|1500000"),
                          QStringLiteral("600004|再起|8.000|7.750|7.600|8.400|7.500|12345|1500000"),
                          QStringLiteral("damaged 0")}));
}

void TestNumberCodeQuotes::slon2000WithoutChineseNames()
{
    QByteArray file;
    // Twenty marked records whose names are all ASCII produce neither rows nor damage.
    for (int i = 0; i < 20; ++i)
        file += slon2000(0xF2, 600000 + i, QStringLiteral("NAME%1").arg(i), 10000);
    QCOMPARE(describe(NumberCodeReaders::readSlon2000(file)), QStringList{QStringLiteral("damaged 0")});
}

QTEST_APPLESS_MAIN(TestNumberCodeQuotes)
#include "tst_numbercodequotes.moc"
