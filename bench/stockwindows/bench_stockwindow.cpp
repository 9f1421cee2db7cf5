// The stock window over 10,000 trades of 200 codes in 5 accounts:
//   open      the window created and shown (the first account selected and rebuilt)
//   switch    another account selected
//   refresh   the 30-second refresh: a 5,000-record 核新天网 file read, written, rebuilt
//   read      the same file read alone, the yardstick of the refresh
//
//   QT_QPA_PLATFORM=offscreen bench_stockwindow [benchmark flags]

#include "quotefetch.h"
#include "quotefilebuilder.h"
#include "quoterefresher.h"

#include "stocks/portfoliotables.h"
#include "stocks/stockkinds.h"
#include "stockwindows/tstockfrm.h"

#include "storage/dates.h"
#include "storage/sqlstmt.h"
#include "storage/tdm.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace {

// Account numbers run 1 to Accounts: HandleStkAct in the constructor gives account 1, fillTables
// inserts 2 to 5, and trade i goes to account 1 + i % Accounts.
constexpr int Accounts = 5;
// Stock holds codes 600000 to 600199 through codeOf, and the trades cycle over the same 200 codes.
constexpr int Codes = 200;
constexpr int Trades = 10000;
// The quote file's codes run from 600000 to 604999, so it covers every code in Stock and 4,800
// more.
constexpr int QuoteRecords = 5000;
// Written as DataSourceType into the ini the window reads and passed to fetchQuotes in
// BM_ReadQuoteFile, so the refresh and its yardstick read the same kind of source.
const QString Program = QStringLiteral("核新天网");

// For example, codeOf(7) gives "600007".
QString codeOf(int i)
{
    return QString::number(600000 + i);
}

// Built once by book() and shared by all four benchmarks: a temporary directory with the user
// database under dat, the quote file under quotes/DAT and the ini, plus a Tdm rooted there.
struct Book
{
    QTemporaryDir dir;
    std::unique_ptr<Tdm> data;

    Book()
    {
        // Both directories must exist before the database file and the quote file are placed in
        // them; quotes becomes the DataSourcePath below.
        QDir(dir.path()).mkpath(QStringLiteral("dat"));
        QDir(dir.path()).mkpath(QStringLiteral("quotes/DAT"));
        data = std::make_unique<Tdm>(dir.path() + u'/');
        data->UserDB->setDatabaseFile(dir.filePath(QStringLiteral("dat/user")));
        data->UserDB->setPassword(QStringLiteral("x"));
        // The portfolio tables must open first, because fillTables writes into StkAct and the
        // other tables through the same handle; a failure here aborts the run.
        if (!PortfolioTables::HandleStkAct(*data, QStringLiteral("账户1")))
            qFatal("portfolio tables cannot be opened");
        fillTables();
        writeQuoteFile();
        // QSettings writes its changes when it goes out of scope at the end of the constructor, so
        // the ini is on disk before any window reads it.
        QSettings ini(iniPath(), QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("000"));
        ini.setValue(QStringLiteral("DataSourceType"), Program);
        ini.setValue(QStringLiteral("DataSourcePath"), dir.filePath(QStringLiteral("quotes")));
    }

    [[nodiscard]] QString iniPath() const { return dir.filePath(QStringLiteral("Orlipane.ini")); }

    void fillTables()
    {
        sqlite3 *db = data->handle();
        for (int actNo = 2; actNo <= Accounts; ++actNo) {
            SqlStmt account(db, QStringLiteral("INSERT INTO StkAct (GrpNo, ActNo, ActName) VALUES (1, ?, ?)"));
            account.bindAll({actNo, QStringLiteral("账户%1").arg(actNo)});
            account.exec();
        }
        SqlStmt fee(db, QStringLiteral("INSERT INTO FeeLists (StdName, ActDate, \"Type\", StampTaxRate, StdFeeRate, "
                                       "CNOFee, MinFee) VALUES (?, '2000.01.01', ?, 10000, 30000, 10000, 50000)"));
        fee.bindAll({StockKinds::DefaultStd.toString(), QStringLiteral("上海Ａ股")});
        fee.exec();
        SqlStmt quote(db, QStringLiteral("INSERT INTO Stock (code, name, close) VALUES (?, ?, ?)"));
        for (int i = 0; i < Codes; ++i) {
            // One prepared statement serves every row; reset clears its last step before the next
            // values are bound.
            quote.reset();
            quote.bindAll({codeOf(i), QStringLiteral("股票%1").arg(i), qint64(100000 + i * 100)});
            quote.exec();
        }
        // Three buys to each sale, spread over the accounts and the codes.
        SqlStmt trade(db, QStringLiteral("INSERT INTO StkTrans (ActNo, TranDate, TranType, code, name, price, DVol, "
                                         "CVol, Fee, DNum, CNum, StdName) VALUES (?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?)"));
        QDate date(2015, 1, 5);
        for (int i = 0; i < Trades; ++i) {
            // Every fourth trade is a sale: i = 0, 1 and 2 buy, and i = 3 sells.
            const bool sale = i % 4 == 3;
            // Prices cycle over 97 steps, from 80000 at i = 0 to 108800 at i = 96.
            const qint64 price = 80000 + (i % 97) * 300;
            const qint64 amount = price * 100;
            trade.reset();
            // Five consecutive trades share a code and go to five accounts: i = 0 to 4 trade
            // 600000 in accounts 1 to 5, i = 5 moves to 600001, and the codes wrap after 1,000
            // trades.
            trade.bindAll({1 + i % Accounts, Dates::toText(date),
                           (sale ? StockKinds::Sale : StockKinds::Buy).toString(), codeOf(i / Accounts % Codes), price,
                           sale ? 0 : 200, sale ? 100 : 0, amount * 3 / 1000, sale ? amount : 0,
                           sale ? 0 : 2 * amount, StockKinds::DefaultStd.toString()});
            trade.exec();
            // Eight trades fall on each day, so the 10,000 trades span 1,250 consecutive days.
            if (i % 8 == 7)
                date = date.addDays(1);
        }
        // The rows went in behind the table objects, so each of the four is refreshed before any
        // window reads it.
        for (TGnTbl *table : {data->StkAct, data->FeeLists, data->Stock, data->StkTrans})
            table->refresh();
    }

    // Builds QuoteRecords fixed-size records, each holding a GB-encoded name, the Latin-1 code and
    // the 32-bit value 10000 + i, and writes them in one piece.
    void writeQuoteFile() const
    {
        QByteArray bytes;
        for (int i = 0; i < QuoteRecords; ++i)
            bytes += QuoteRecordBuilder(94)
                         .gb(1, QStringLiteral("股票"))
                         .latin1(10, codeOf(i).toLatin1().constData())
                         .u32(32, std::uint32_t(10000 + i))
                         .bytes();
        QFile file(dir.filePath(QStringLiteral("quotes/DAT/SHNOW.DAT")));
        // A short write aborts the run just as a failed open does.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("quote file cannot be written");
    }
};

// A function-local static, built on its first call, which comes inside the first benchmark, after
// main has created the QApplication.
Book &book()
{
    static Book shared;
    return shared;
}

// Each window is built over the shared Tdm with account 1 preselected and is shown; the caller
// owns it.
std::unique_ptr<TStockFrm> openWindow()
{
    auto window = std::make_unique<TStockFrm>(*book().data, nullptr, book().iniPath(), QStringLiteral("账户1"));
    window->show();
    return window;
}

void BM_OpenWindow(benchmark::State &state)
{
    // The returned window is a temporary that is destroyed at the end of each iteration, so the
    // timing includes tearing it down.
    for (auto _ : state)
        benchmark::DoNotOptimize(openWindow());
}
BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond);

void BM_SwitchAccount(benchmark::State &state)
{
    const std::unique_ptr<TStockFrm> window = openWindow();
    int account = 0;
    // ++account % Accounts selects rows 1, 2, 3, 4, 0, 1 and so on; because it starts at 1, the
    // first iteration moves away from row 0, and every iteration changes the selection.
    for (auto _ : state)
        window->accountList()->setCurrentRow(++account % Accounts);
    // Read once after the loop, from the last account selected.
    state.counters["holdings"] = window->book().holdingsGrid()->recordCount();
}
BENCHMARK(BM_SwitchAccount)->Unit(benchmark::kMillisecond);

void BM_Refresh(benchmark::State &state)
{
    const std::unique_ptr<TStockFrm> window = openWindow();
    for (auto _ : state)
        window->refresher()->refresh(true);
}
BENCHMARK(BM_Refresh)->Unit(benchmark::kMillisecond);

void BM_ReadQuoteFile(benchmark::State &state)
{
    const QString folder = book().dir.filePath(QStringLiteral("quotes"));
    qsizetype records = 0;
    for (auto _ : state)
        records = fetchQuotes(Program, folder, QStringLiteral("0"), QDate::currentDate()).result.rows.size();
    state.counters["records"] = double(records);
}
BENCHMARK(BM_ReadQuoteFile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Set in code before QApplication exists, so the offscreen platform is used even when the
    // environment does not name one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Called after QApplication has taken its own arguments out of argc and argv, so the benchmark
    // library parses only what Qt left.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
