/*
 * Tests QuoteWriter, which writes parsed quote rows into the stock table. It covers when unknown
 * codes may be added, how traded codes are matched, and how names are cut to fit. The writer is
 * built with the fixture's tables and a set of traded codes. write() takes the rows, an
 * add-permission flag and an optional progress callback, and returns how many rows it wrote.
 * table() reads the result back as text for comparison.
 */
#include "../stockfixture.h"
#include "quotewriter.h"

namespace {

// A null name leaves the row's name unset, unlike an empty string.
QuoteRow quote(const char *code, const char *name, const char *close)
{
    QuoteRow row;
    row.code = QString::fromLatin1(code);
    if (name)
        row.name = QString::fromUtf8(name);
    row.close = money(close);
    return row;
}

// The quote table as "code|name|close|Last", in code order.
QStringList table(TGnTbl *stock)
{
    QStringList out;
    // Ordering by the code index makes the output order independent of insertion order.
    stock->setIndexFieldNames(QStringLiteral("code"));
    for (bool more = stock->first(); more && !stock->eof(); more = stock->next()) {
        // A null Last is shown as "-", so an unset previous close can be told apart from zero.
        const QVariant last = stock->value(u"Last");
        out << QStringList{stock->value(u"code").toString(), stock->value(u"name").toString(),
                           stock->value(u"close").value<Money>().toString(2),
                           last.isNull() ? QStringLiteral("-") : last.value<Money>().toString(2)}
                   .join(u'|');
    }
    return out;
}

} // namespace

class TestQuoteWriter : public QObject
{
    Q_OBJECT
private slots:
    void writes_data();
    void writes();
    void addGate_data();
    void addGate();
    void sameCodeTwiceAndTradedCaseless();
};

void TestQuoteWriter::writes_data()
{
    QTest::addColumn<bool>("mayAdd");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("written");
    QTest::newRow("may add unknown codes") << true
        << QStringList{QStringLiteral("600000|浦发银行|10.50|10.25"), QStringLiteral("600001|旧名|8.00|-"),
                       QStringLiteral("600002|新股|5.00|-"), QStringLiteral("600003||7.00|-")}
        << 3;
    QTest::newRow("no adding: only traded codes") << false
        << QStringList{QStringLiteral("600000|浦发银行|10.50|10.25"), QStringLiteral("600001|旧名|8.00|-"),
                       QStringLiteral("600003||7.00|-")}
        << 2;
}

// 600000 traded and known, 600001 known but not traded, 600002 unknown, 600003 bought
// for the first time (traded, not yet in the table) and supplied without a name.
void TestQuoteWriter::writes()
{
    QFETCH(bool, mayAdd);
    QFETCH(QStringList, expected);
    QFETCH(int, written);
    StockFixture f;
    // Known 600001 keeps its old name and close 8.00 in both cases, because codes that are neither
    // traded nor new are not rewritten.
    f.quote(QStringLiteral("600000"), QStringLiteral("旧名"), "9");
    f.quote(QStringLiteral("600001"), QStringLiteral("旧名"), "8");
    QuoteWriter writer(*f.data, {QStringLiteral("600000")});
    // The blanks around 600003 and the trailing blank in the row's code are trimmed before
    // matching, so the row is stored as "600003".
    writer.addTradedCode(QStringLiteral(" 600003 "));
    QuoteRow first = quote("600000", "浦发银行", "10.5");
    first.last = money("10.25");
    QList<int> progress;
    const int count = writer.write({first, quote("600001", "新名", "8.5"), quote("600002", "新股", "5"),
                                    quote("600003 ", nullptr, "7")},
                                   mayAdd, [&](int n) { progress << n; });
    QCOMPARE(count, written);
    // Progress is reported once per written row.
    QCOMPARE(progress.size(), written);
    QCOMPARE(table(f.data->Stock), expected);
}

void TestQuoteWriter::addGate_data()
{
    QTest::addColumn<bool>("gated");
    QTest::addColumn<QString>("lastAdd");
    QTest::addColumn<bool>("mayAdd");
    // Without the gate, adding is always allowed. With the gate, it is allowed only when the last
    // add date is before today's date.
    QTest::newRow("not gated") << false << QStringLiteral("2026.12.13") << true;
    QTest::newRow("earlier") << true << QStringLiteral("2026.12.12") << true;
    QTest::newRow("today") << true << QStringLiteral("2026.12.13") << false;
    QTest::newRow("later") << true << QStringLiteral("2027.01.01") << false;
}

void TestQuoteWriter::addGate()
{
    QFETCH(bool, gated);
    QFETCH(QString, lastAdd);
    QFETCH(bool, mayAdd);
    QCOMPARE(QuoteWriter::mayAddUnknownCodes(gated, lastAdd, QStringLiteral("2026.12.13")), mayAdd);
}

// A traded code added by a record is updated by a later record of the same read, not
// added twice; a traded code is matched whatever its case; a name longer than the
// field is cut, not refused.
void TestQuoteWriter::sameCodeTwiceAndTradedCaseless()
{
    StockFixture f;
    f.quote(QStringLiteral("S00001"), QStringLiteral("旧名"), "3");
    // The traded code is given in lower case while the table holds upper case.
    QuoteWriter writer(*f.data, {QStringLiteral("s00001"), QStringLiteral("600010")});
    const int count = writer.write({quote("600010", "新股", "5"), quote("600010", "新股", "6"),
                                    quote("S00001", "一个很长很长的股票名称", "4")},
                                   true);
    // All three records count as written, including the second 600010 record that updates the row
    // the first one added.
    QCOMPARE(count, 3);
    QCOMPARE(table(f.data->Stock), (QStringList{QStringLiteral("600010|新股|6.00|-"),
                                                QStringLiteral("S00001|一个很长|4.00|-")}));
}

// Unlike the other quote tests, this one creates a full application object.
QTEST_MAIN(TestQuoteWriter)
#include "tst_quotewriter.moc"
