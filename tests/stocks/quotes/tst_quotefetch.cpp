/*
 * Tests fetchQuotes, which takes a program name, its data folder, the file time stored after the
 * previous fetch and today's date. It returns a status along with the rows read, the file time to
 * store next and some flags. For programs that check the time, passing back the returned fileTime
 * gives Unchanged without reading; the other programs read on every call and return an empty
 * fileTime. Each test writes files into a temporary folder with put() and passes "0" as the stored
 * time to force a first read.
 */
#include "quotefetch.h"
#include "quotefilebuilder.h"
#include "quotefiletime.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

void put(const QTemporaryDir &dir, const QString &relative, const QByteArray &bytes)
{
    const QString path = dir.filePath(relative);
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A fixed date, so the daily-file window tested below does not depend on the clock.
const QDate Today(2026, 12, 13);

} // namespace

class TestQuoteFetch : public QObject
{
    Q_OBJECT
private slots:
    void notSetOrUnknown_data();
    void notSetOrUnknown();
    void requiredFileMissing_data();
    void requiredFileMissing();
    void readsEveryTimeWithoutTimeCheck();
    void missingMainFileReportedOnce();
    void unchangedTimeSkipsRead();
    void fileTimeFormat();
    void eye98FileChoice_data();
    void eye98FileChoice();
    void oldDosLayoutForTwoPrograms_data();
    void oldDosLayoutForTwoPrograms();
};

void TestQuoteFetch::notSetOrUnknown_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("status");
    // Whitespace only counts as no program chosen.
    QTest::newRow("blank") << QStringLiteral("  ") << int(QuoteFetch::Status::NotSet);
    QTest::newRow("unknown") << QStringLiteral("某某行情") << int(QuoteFetch::Status::Unknown);
    // A trailing space makes the name unknown: names are matched exactly, not trimmed.
    QTest::newRow("near miss") << QStringLiteral("大智慧 ") << int(QuoteFetch::Status::Unknown);
}

void TestQuoteFetch::notSetOrUnknown()
{
    QFETCH(QString, program);
    QFETCH(int, status);
    QTemporaryDir dir;
    QCOMPARE(int(fetchQuotes(program, dir.path(), QStringLiteral("0"), Today).status), status);
}

void TestQuoteFetch::requiredFileMissing_data()
{
    // `present`, when set, is a file that exists but is not the one the program needs.
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("present");
    QTest::newRow("核新天网") << QStringLiteral("核新天网") << QString();
    QTest::newRow("慧眼98 without files") << QStringLiteral("慧眼98") << QString();
    // This daily file is 21 days before Today, one past the window, and Lstf.dat is absent, so
    // nothing is readable.
    QTest::newRow("慧眼98 daily file beyond 20 days") << QStringLiteral("慧眼98") << QStringLiteral("t20261122.edt");
}

void TestQuoteFetch::requiredFileMissing()
{
    QFETCH(QString, program);
    QFETCH(QString, present);
    QTemporaryDir dir;
    if (!present.isEmpty())
        put(dir, present, QByteArray(140, '\0'));
    const QuoteFetch fetch = fetchQuotes(program, dir.path(), QStringLiteral("0"), Today);
    QCOMPARE(fetch.status, QuoteFetch::Status::Missing);
    QVERIFY(fetch.result.rows.isEmpty());
}

// The Shanghai file spelt in lower case on disk; the Shenzhen file is absent.
void TestQuoteFetch::readsEveryTimeWithoutTimeCheck()
{
    QTemporaryDir dir;
    // 94-byte record: GB name at 1, code at 10 and close at 32. The lower-case file name is still
    // found, and the absent Shenzhen file does not make the fetch Missing.
    put(dir, QStringLiteral("dat/shnow.dat"),
        QuoteRecordBuilder(94).gb(1, QStringLiteral("浦发银行")).latin1(10, "600000").u32(32, 10500).bytes());
    // Two rounds, each with "0" as the stored time, show that this program reads every time and
    // never returns a time to store.
    for (int round = 0; round < 2; ++round) {
        const QuoteFetch fetch = fetchQuotes(QStringLiteral("核新天网"), dir.path(), QStringLiteral("0"), Today);
        QCOMPARE(fetch.status, QuoteFetch::Status::Read);
        QCOMPARE(fetch.result.rows.size(), 1);
        QCOMPARE(fetch.result.rows.at(0).code, QStringLiteral("600000"));
        QVERIFY(fetch.fileTime.isEmpty());
        QVERIFY(fetch.setsLastStockAddDate);
        QVERIFY(!fetch.gatedByDate);
    }
}

void TestQuoteFetch::missingMainFileReportedOnce()
{
    QTemporaryDir dir;
    // With no files the status is Missing, yet a fileTime comes back. Passing it in again yields
    // Unchanged, so the missing file is reported once while that time stays the same.
    const QuoteFetch first = fetchQuotes(QStringLiteral("联合证券"), dir.path(), QStringLiteral("0"), Today);
    QCOMPARE(first.status, QuoteFetch::Status::Missing);
    QVERIFY(!first.fileTime.isEmpty());
    const QuoteFetch second = fetchQuotes(QStringLiteral("联合证券"), dir.path(), first.fileTime, Today);
    QCOMPARE(second.status, QuoteFetch::Status::Unchanged);
}

void TestQuoteFetch::unchangedTimeSkipsRead()
{
    QTemporaryDir dir;
    // The same framing as the first paired layout: a 50-byte header, then a 221-byte record with
    // code at 0 and name at 16. sh.thq holds last at 2 and close at 18 as floats.
    put(dir, QStringLiteral("SH.tnf"),
        QByteArray(50, '\0') + QuoteRecordBuilder(221).latin1(0, "600000").gb(16, QStringLiteral("浦发银行")).bytes());
    put(dir, QStringLiteral("sh.thq"), QuoteRecordBuilder(132).f32(2, 10.25f).f32(18, 10.5f).bytes());
    const QuoteFetch first = fetchQuotes(QStringLiteral("通达信超强版"), dir.path(), QStringLiteral("0"), Today);
    QCOMPARE(first.status, QuoteFetch::Status::Read);
    QCOMPARE(first.result.rows.size(), 1);
    // Money keeps four decimals in its raw value: 10.5 is 105000 and 10.25 is 102500.
    QCOMPARE(first.result.rows.at(0).close, Money::fromRaw(105000));
    QCOMPARE(first.result.rows.at(0).last, std::optional<Money>(Money::fromRaw(102500)));
    const QuoteFetch second = fetchQuotes(QStringLiteral("通达信超强版"), dir.path(), first.fileTime, Today);
    QCOMPARE(second.status, QuoteFetch::Status::Unchanged);
    QVERIFY(second.result.rows.isEmpty());
}

void TestQuoteFetch::fileTimeFormat()
{
    // The integer part counts days and the fraction is the time of day: noon gives .500 and 06:00
    // gives .250.
    QCOMPARE(QuoteFileTime::formatted(QDateTime(QDate(1899, 12, 31), QTime(12, 0))), QStringLiteral("1.500"));
    QCOMPARE(QuoteFileTime::formatted(QDateTime(QDate(2000, 1, 1), QTime(6, 0))), QStringLiteral("36526.250"));
    // A path that does not exist still gives a value, checked here only by its first six
    // characters.
    QCOMPARE(QuoteFileTime::formatted(QuoteFileTime::of(QStringLiteral("/nonexistent/quote/file"))).left(6),
             QStringLiteral("-10920"));
}

namespace {

QByteArray eyeFile(qsizetype recordSize, const char *code, std::uint32_t close)
{
    // A record of the given size after a 100-byte header: code at 2, close XORed at 28, and at 32
    // the key itself, which XORs back to zero.
    return QByteArray(100, '\0') + QuoteRecordBuilder(recordSize).latin1(2, code).u32(28, close ^ 0x1897).u32(32, 0x1897).bytes();
}

} // namespace

void TestQuoteFetch::eye98FileChoice_data()
{
    // `daily` holds code 600001; `older`, when set, an earlier daily file with 600002.
    QTest::addColumn<QString>("daily");
    QTest::addColumn<QString>("older");
    QTest::addColumn<QDate>("listWritten");
    QTest::addColumn<QString>("code");
    // Today's daily file is newer than the list, so it is the one read.
    QTest::newRow("newer daily file") << QStringLiteral("t20261213.edt") << QString() << QDate(2026, 12, 12)
                                      << QStringLiteral("600001");
    // Daily files from before the list's date lose to the list, and the still older daily file is
    // not picked either.
    QTest::newRow("older daily file: the list") << QStringLiteral("t20261210.edt")
        << QStringLiteral("t20261209.edt") << QDate(2026, 12, 12) << QStringLiteral("600000");
    // The window is 20 days: a file 21 days back is ignored even though the list is older, while
    // the one 20 days back is read.
    QTest::newRow("daily file beyond 20 days") << QStringLiteral("t20261122.edt") << QString() << QDate(2026, 1, 1)
                                               << QStringLiteral("600000");
    QTest::newRow("20 days back") << QStringLiteral("t20261123.edt") << QString() << QDate(2026, 1, 1)
                                  << QStringLiteral("600001");
}

void TestQuoteFetch::eye98FileChoice()
{
    QFETCH(QString, daily);
    QFETCH(QString, older);
    QFETCH(QDate, listWritten);
    QFETCH(QString, code);
    QTemporaryDir dir;
    put(dir, QStringLiteral("Lstf.dat"), eyeFile(60, "600000", 1050));
    put(dir, daily, eyeFile(40, "600001", 900));
    if (!older.isEmpty())
        put(dir, older, eyeFile(40, "600002", 800));
    QFile list(dir.filePath(QStringLiteral("Lstf.dat")));
    // Opened for append so the content is kept, then given its time only after every file has been
    // written.
    QVERIFY(list.open(QIODevice::Append));
    QVERIFY(list.setFileTime(QDateTime(listWritten, QTime(12, 0)), QFileDevice::FileModificationTime));
    const QuoteFetch fetch = fetchQuotes(QStringLiteral("慧眼98"), dir.path(), QStringLiteral("0"), Today);
    QCOMPARE(fetch.status, QuoteFetch::Status::Read);
    QCOMPARE(fetch.result.rows.size(), 1);
    QCOMPARE(fetch.result.rows.at(0).code, code);
}

void TestQuoteFetch::oldDosLayoutForTwoPrograms_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("recordSize");
    QTest::newRow("钱龙<DOS版>") << QStringLiteral("钱龙<DOS版>") << 116;
    QTest::newRow("飞虎行情") << QStringLiteral("飞虎行情") << 98;
    QTest::newRow("恒生新干线行情系统") << QStringLiteral("恒生新干线行情系统") << 98;
}

// Two records of the program's size in lonnow.sha: the second is found only at that size.
void TestQuoteFetch::oldDosLayoutForTwoPrograms()
{
    QFETCH(QString, program);
    QFETCH(int, recordSize);
    QTemporaryDir dir;
    const auto rec = [&](const char *code) {
        // Code at 10, close at 32 and last at 16, with each record exactly recordSize long.
        return QuoteRecordBuilder(recordSize).latin1(10, code).u32(32, 10500).u32(16, 10250).bytes();
    };
    // The second record starts at byte recordSize, so reading it with another record size would
    // misplace its code.
    put(dir, QStringLiteral("lond/dat/lonnow.sha"), rec("600000") + rec("600001"));
    const QuoteFetch fetch = fetchQuotes(program, dir.path(), QStringLiteral("0"), Today);
    QCOMPARE(fetch.status, QuoteFetch::Status::Read);
    QVERIFY(fetch.gatedByDate);
    QCOMPARE(fetch.result.rows.size(), 2);
    QCOMPARE(fetch.result.rows.at(1).code, QStringLiteral("600001"));
    QCOMPARE(fetch.result.damaged, 0);
}

QTEST_APPLESS_MAIN(TestQuoteFetch)
#include "tst_quotefetch.moc"
