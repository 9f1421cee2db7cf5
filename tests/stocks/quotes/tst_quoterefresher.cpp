/*
 * Tests how QuoteRefresher decides whether to read a quote file, and what it reports and stores.
 * It is driven by a button-style refresh() or a timer-style tick(). Each test gives the refresher
 * callbacks for the source setting, account permission, table busy state, status text, table
 * rebuild and today's date. These callbacks record their calls in local variables. The quote file
 * is a temporary SHNOW.DAT built from Hxtw records and written into the stock table through a
 * QuoteWriter.
 */
#include "../stockfixture.h"
#include "quotefilebuilder.h"
#include "quoterefresher.h"
#include "quotewriter.h"

#include "language/language.h"

#include <QFile>

namespace {

// A fixed day makes lastStockAddDate predictable.
const QDate Today(2026, 12, 13);

// Builds one 94-byte Hxtw record: GB-encoded name at 1, Latin-1 code at 10, close in thousandths
// at 32, so 10500 is 10.5 yuan.
QByteArray hxtw(const char *code, const QString &name, std::uint32_t close)
{
    return QuoteRecordBuilder(94).gb(1, name).latin1(10, code).u32(32, close).bytes();
}

// Chooses between calling refresh() and tick() in the table-driven test.
enum class Start { Button, Tick };

} // namespace

class TestQuoteRefresher : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void refresh_data();
    void refresh();
    void noNestedRefresh();
    void missingFilesByTimer_data();
    void missingFilesByTimer();
    void sourceChangeForcesRead();
};

void TestQuoteRefresher::initTestCase()
{
    // The expected status texts are Chinese, so that language must be loaded before any test runs.
    Language::setFolder(QStringLiteral(ORLIPANE_LANGUAGE_DIR));
    QVERIFY(Language::load(QStringLiteral("中文(中国)")));
}

void TestQuoteRefresher::refresh_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("autoRefresh");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QStringList>("statuses");
    QTest::addColumn<int>("rebuilds");
    QTest::addColumn<QStringList>("codes");
    const QString notSet = QStringLiteral("行情数据来源还未设置，请到参数设置页面！");
    const QString hx = QStringLiteral("核新天网");
    const QStringList both{QStringLiteral("600000"), QStringLiteral("600001")};
    // With no source set, the button shows the message and then clears it with an empty status. A
    // rebuild still happens.
    QTest::newRow("not set, by the button") << QString() << int(Start::Button) << QStringLiteral("1") << false << true
        << QStringList{notSet, QString()} << 1 << QStringList();
    // By the timer the message is not cleared afterwards.
    QTest::newRow("not set, by the timer: message stays") << QString() << int(Start::Tick) << QStringLiteral("1") << false
        << true << QStringList{notSet} << 1 << QStringList();
    // There is one progress status per stored record. Of the four records, the zero-close 600001
    // and the bad code 60a001 are dropped, so two statuses appear before the clear.
    QTest::newRow("reads and counts") << hx << int(Start::Button) << QStringLiteral("1") << false << true
        << QStringList{QStringLiteral("正在读入行情数据,记录序号：1"), QStringLiteral("正在读入行情数据,记录序号：2"), QString()}
        << 1 << both;
    QTest::newRow("by the timer") << hx << int(Start::Tick) << QStringLiteral("1") << false << true
        << QStringList{QStringLiteral("正在读入行情数据,记录序号：1"), QStringLiteral("正在读入行情数据,记录序号：2"), QString()}
        << 1 << both;
    // Turning automatic refresh off, being busy with edits, and having no account each stop the
    // read before any status, rebuild or timer start.
    QTest::newRow("automatic refresh off") << hx << int(Start::Tick) << QStringLiteral("0") << false << true
        << QStringList() << 0 << QStringList();
    QTest::newRow("tables being edited") << hx << int(Start::Tick) << QStringLiteral("1") << true << true
        << QStringList() << 0 << QStringList();
    QTest::newRow("no account selected") << hx << int(Start::Button) << QStringLiteral("1") << false << false
        << QStringList() << 0 << QStringList();
}

void TestQuoteRefresher::refresh()
{
    QFETCH(QString, program);
    QFETCH(int, start);
    QFETCH(QString, autoRefresh);
    QFETCH(bool, busy);
    QFETCH(bool, allowed);
    QFETCH(QStringList, statuses);
    QFETCH(int, rebuilds);
    QFETCH(QStringList, codes);
    StockFixture f;
    QTemporaryDir quotes;
    // Upper-case DAT/SHNOW.DAT here and lower-case dat/shnow.dat in noNestedRefresh exercise both
    // spellings of the path.
    QVERIFY(QDir().mkpath(quotes.filePath(QStringLiteral("DAT"))));
    QFile sh(quotes.filePath(QStringLiteral("DAT/SHNOW.DAT")));
    QVERIFY(sh.open(QIODevice::WriteOnly));
    sh.write(hxtw("600000", QStringLiteral("浦发银行"), 10500) + hxtw("600001", QStringLiteral("白云机场"), 0)
             + hxtw("60a001", QStringLiteral("坏码"), 9000) + hxtw("600001", QStringLiteral("白云机场"), 9000));
    sh.close();
    QuoteWriter writer(*f.data, {});
    QStringList shown;
    int rebuilt = 0;
    QuoteRefresher refresher(*f.data->Stock, writer,
                             {[&] { return QuoteRefresher::Source{program, quotes.path(), autoRefresh}; },
                              [&] { return allowed; }, [&] { return busy; }, [&](const QString &t) { shown << t; },
                              [&] { ++rebuilt; }, [] { return Today; }});
    if (Start(start) == Start::Button)
        refresher.refresh();
    else
        refresher.tick();
    QCOMPARE(shown, statuses);
    QCOMPARE(rebuilt, rebuilds);
    // The timer runs exactly when a rebuild happened.
    QCOMPARE(refresher.isTimerActive(), rebuilds > 0);
    QCOMPARE(refresher.isRefreshing(), false);
    QStringList stored;
    // Walks the whole stock table to compare its codes with the expected list.
    for (bool more = f.data->Stock->first(); more && !f.data->Stock->eof(); more = f.data->Stock->next())
        stored << f.data->Stock->value(u"code").toString();
    QCOMPARE(stored, codes);
    if (!codes.isEmpty())
        QCOMPARE(refresher.lastStockAddDate(), QStringLiteral("2026.12.13"));
}

// A status update runs pending events; a refresh asked for meanwhile is ignored.
void TestQuoteRefresher::noNestedRefresh()
{
    StockFixture f;
    QTemporaryDir quotes;
    QVERIFY(QDir().mkpath(quotes.filePath(QStringLiteral("dat"))));
    QFile sh(quotes.filePath(QStringLiteral("dat/shnow.dat")));
    QVERIFY(sh.open(QIODevice::WriteOnly));
    sh.write(hxtw("600000", QStringLiteral("浦发银行"), 10500));
    sh.close();
    QuoteWriter writer(*f.data, {});
    int rebuilt = 0;
    // The status callback needs the refresher it is passed to. It reads this pointer through its
    // reference capture, so the pointer must be set before refresh() runs.
    QuoteRefresher *self = nullptr;
    QuoteRefresher refresher(*f.data->Stock, writer,
                             {[&] { return QuoteRefresher::Source{QStringLiteral("核新天网"), quotes.path(), QStringLiteral("1")}; },
                              [] { return true; }, [] { return false; },
                              [&](const QString &) { self->refresh(); }, [&] { ++rebuilt; }, [] { return Today; }});
    self = &refresher;
    refresher.refresh();
    // The inner refresh() calls made from every status update are ignored, so only one rebuild
    // happens.
    QCOMPARE(rebuilt, 1);
}

void TestQuoteRefresher::missingFilesByTimer_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("messages");
    // The zero file time of the missing main file is kept, so the second tick reads nothing.
    QTest::newRow("time-checked: once") << QStringLiteral("联合证券") << 1;
    QTest::newRow("慧眼98 looks on every tick") << QStringLiteral("慧眼98") << 2;
}

// Two ticks over an empty folder count how often the missing-file message appears for each source
// program.
void TestQuoteRefresher::missingFilesByTimer()
{
    QFETCH(QString, program);
    QFETCH(int, messages);
    StockFixture f;
    QTemporaryDir quotes;
    QuoteWriter writer(*f.data, {});
    QStringList shown;
    QuoteRefresher refresher(*f.data->Stock, writer,
                             {[&] { return QuoteRefresher::Source{program, quotes.path(), QStringLiteral("1")}; },
                              [] { return true; }, [] { return false; }, [&](const QString &t) { shown << t; },
                              [] {}, [] { return Today; }});
    refresher.tick();
    refresher.tick();
    QCOMPARE(shown, QStringList(messages, QStringLiteral("行情数据来源设置不对或路径中没有相应的数据文件")));
}

void TestQuoteRefresher::sourceChangeForcesRead()
{
    StockFixture f;
    QuoteWriter writer(*f.data, {});
    // Empty callbacks are enough, because sourceChanged and shFiletime run no callback in this
    // test.
    QuoteRefresher refresher(*f.data->Stock, writer, {});
    QCOMPARE(refresher.shFiletime(), QStringLiteral("0"));
    refresher.sourceChanged(QDateTime(QDate(2000, 1, 1), QTime(18, 0)));
    // The file time is a day serial: 2000-01-01 is day 36526 and 18:00 adds .750. Any recorded
    // file time therefore differs from the old "0" and forces a read.
    QCOMPARE(refresher.shFiletime(), QStringLiteral("36526.750"));
}

// A core application is created for the refresher's timer and event handling, without a GUI.
QTEST_GUILESS_MAIN(TestQuoteRefresher)
#include "tst_quoterefresher.moc"
