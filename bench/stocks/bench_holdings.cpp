// Holdings rebuild of one account with 10,000 trades over 200 codes: the
// rebuild alone, and the whole handler (rebuild, summary, holdings grid).

#include "stocks/holdingsrebuild.h"
#include "stocks/portfoliotables.h"
#include "stocks/stockbook.h"
#include "stocks/stockkinds.h"

#include "storage/dates.h"
#include "storage/sqlstmt.h"
#include "storage/tdm.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <memory>
#include <random>

namespace {

// Each trade picks one of the 200 codes at random.
constexpr int Trades = 10000;
constexpr int Codes = 200;

struct Portfolio
{
    QTemporaryDir dir;
    std::unique_ptr<Tdm> data;
    // A fixed moment, passed to every rebuild and click, so the results do not depend on when the
    // benchmark runs.
    const QDateTime now{QDate(2024, 6, 15), QTime(10, 0)};

    Portfolio()
    {
        // The dat folder and the user database file with its password are set up before
        // HandleStkAct opens the portfolio tables in that file.
        QDir(dir.path()).mkpath(QStringLiteral("dat"));
        data = std::make_unique<Tdm>(dir.path() + u'/');
        data->UserDB->setDatabaseFile(dir.filePath(QStringLiteral("dat/user")));
        data->UserDB->setPassword(QStringLiteral("x"));
        if (!PortfolioTables::HandleStkAct(*data, QStringLiteral("bench")))
            qFatal("portfolio tables cannot be opened");
        fill();
    }

    void fill()
    {
        sqlite3 *db = data->handle();
        SqlStmt fee(db, QStringLiteral("INSERT INTO FeeLists (StdName, ActDate, \"Type\", StampTaxRate, StdFeeRate, "
                                       "CNOFee, MinFee) VALUES (?, '2000.01.01', ?, 10000, 30000, 10000, 50000)"));
        // One fee row is written for each of the two types; the statement is reset before each new
        // binding.
        for (const QString &type : {QStringLiteral("上海Ａ股"), QStringLiteral("深圳Ａ股")}) {
            fee.reset();
            fee.bindAll({StockKinds::DefaultStd.toString(), type});
            fee.exec();
        }
        QStringList codes;
        SqlStmt quote(db, QStringLiteral("INSERT INTO Stock (code, name, close) VALUES (?, ?, ?)"));
        for (int i = 0; i < Codes; ++i) {
            // Odd i gives 600000 + i and even i gives 1 + i, padded to six digits: i = 0 gives
            // 000001 and i = 1 gives 600001.
            codes << QString::number(i % 2 ? 600000 + i : 1 + i).rightJustified(6, u'0');
            quote.reset();
            quote.bindAll({codes.last(), QStringLiteral("股票%1").arg(i), qint64(100000 + i * 100)});
            quote.exec();
        }
        // Buys mostly, some sales of part of what was bought, a few dividends and bonus shares.
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> pick(0, Codes - 1);
        // Of the 20 kinds, 0 to 11 are buys (60%), 12 to 17 sales (30%), 18 a dividend and 19
        // bonus shares.
        std::uniform_int_distribution<int> kind(0, 19);
        std::uniform_int_distribution<int> lots(1, 20);
        SqlStmt trade(db, QStringLiteral("INSERT INTO StkTrans (ActNo, TranDate, TranType, code, name, price, DVol, "
                                         "CVol, Fee, DNum, CNum, StdName) VALUES (1, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?)"));
        QDate date(2015, 1, 5);
        for (int i = 0; i < Trades; ++i) {
            const int k = kind(rng);
            const qint64 vol = lots(rng) * 100;
            // The price and the code come from separate draws of pick, so price is not tied to
            // code.
            const qint64 price = 80000 + pick(rng) * 200;
            const qint64 amount = vol * price;
            // The fee is 0.3% of the amount: 500 shares at 80400 give 40,200,000 and a fee of
            // 120,600.
            const qint64 fee = amount * 3 / 1000;
            // The row indices are 1 type, 4 DVol, 5 CVol, 6 Fee, 7 DNum and 8 CNum. Each branch
            // below overwrites only the fields its kind uses.
            QVariantList row{Dates::toText(date), QString(), codes[pick(rng)], price, 0, 0, fee, 0, 0,
                             StockKinds::DefaultStd.toString()};
            if (k < 12) {
                row[1] = StockKinds::Buy.toString();
                row[4] = vol;
                row[8] = amount + fee;
            } else if (k < 18) {
                row[1] = StockKinds::Sale.toString();
                // A sale moves half the volume bought in this draw and credits half the amount
                // less the fee.
                row[5] = vol / 2;
                row[7] = amount / 2 - fee;
            } else if (k < 19) {
                row[1] = StockKinds::Dividend.toString();
                row[6] = 0;
                row[7] = vol * 1000;
            } else {
                row[1] = StockKinds::Bonus.toString();
                row[6] = 0;
                row[4] = vol;
            }
            trade.reset();
            trade.bindAll(row);
            trade.exec();
            // The date advances one day after every fourth trade, so the 10,000 trades span 2,500
            // days.
            if (i % 4 == 3)
                date = date.addDays(1);
        }
        // The rows were inserted straight through SQL, so each table is refreshed afterwards.
        for (TGnTbl *table : {data->FeeLists, data->Stock, data->StkTrans})
            table->refresh();
    }
};

Portfolio &portfolio()
{
    // Built on first use and shared by both benchmarks, so building it is never timed.
    static Portfolio shared;
    return shared;
}

void BM_HoldingsRebuild(benchmark::State &state)
{
    Portfolio &p = portfolio();
    // The account filter is set once, outside the timed loop.
    AccountSelection selection;
    selection.GetFilter(*p.data, QStringLiteral("bench"));
    int holdings = 0;
    for (auto _ : state)
        holdings = HoldingsRebuild(*p.data, PortfolioSettings{}).run(selection, p.now).holdings;
    // Reports the holdings count from the last iteration.
    state.counters["holdings"] = holdings;
}
BENCHMARK(BM_HoldingsRebuild)->Unit(benchmark::kMillisecond);

void BM_PromptClick(benchmark::State &state)
{
    Portfolio &p = portfolio();
    StockBook book(*p.data);
    // The account is selected once; each iteration repeats only the click.
    book.selectItem(QStringLiteral("bench"), p.now);
    for (auto _ : state)
        book.btnPromptClick(p.now);
    state.counters["grid rows"] = book.holdingsGrid()->recordCount();
}
BENCHMARK(BM_PromptClick)->Unit(benchmark::kMillisecond);

} // namespace

// The SQL driver is a plugin, found through the application object.
int main(int argc, char **argv)
{
    // Created before any benchmark runs, since the shared portfolio is first built inside one.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
