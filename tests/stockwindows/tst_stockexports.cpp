/*
 * Checks two export paths without showing a window. valueHistory turns the selected account's cash
 * and trade rows into dated portfolio values for the chart. GridExport::csv writes a model's
 * columns in a chosen order as UTF-8 CSV bytes.
 */
#include "stockwindowsfixture.h"

#include "stockwindows/gridexport.h"
#include "stockwindows/valuehistory.h"

#include <QStandardItemModel>

// The value history behind the chart, and grids written for a spreadsheet.
class TestStockExports : public QObject
{
    Q_OBJECT

private slots:
    void valueFollowsCashAndTradePrices();
    void csvHoldsWhatTheGridShows();
};

void TestStockExports::valueFollowsCashAndTradePrices()
{
    StockWindowsFixture f;
    f.cash(1, "2024.01.01", StockKinds::Deposit, "20000", "0");
    f.trade(1, "2024.01.02", StockKinds::Buy, QStringLiteral("600001"), "10", 1000, 0, "41", "0", "10041");
    f.trade(1, "2024.01.05", StockKinds::Sale, QStringLiteral("600001"), "12", 0, 500, "30", "5970", "0");
    f.trade(1, "2024.01.06", StockKinds::Dividend, QStringLiteral("600001"), "0.2", 0, 0, "0", "100", "0");
    // The trade of account 2 adds no point, so only the four dates of account 1 give values.
    f.trade(2, "2024.01.03", StockKinds::Buy, QStringLiteral("600002"), "10", 1000, 0, "41", "0", "10041");
    f.select();
    const QList<ValuePoint> points = valueHistory(*f.data, f.book.selection());
    QCOMPARE(points.size(), 4);
    QCOMPARE(points[0].value, money("20000"));
    QCOMPARE(points[1].date, day("2024.01.02"));
    QCOMPARE(points[1].value, money("19959"));    // 9959 cash + 1000 × 10
    QCOMPARE(points[2].value, money("21929"));    // 15929 cash + 500 × 12
    QCOMPARE(points[3].value, money("22029"));    // the dividend's price is no share price
}

void TestStockExports::csvHoldsWhatTheGridShows()
{
    QStandardItemModel model(2, 3);
    model.setHorizontalHeaderLabels({QStringLiteral("代码"), QStringLiteral("名称"), QStringLiteral("成本金额")});
    const QStringList cells{QStringLiteral("600001"), QStringLiteral("浦发\"银行\""), QStringLiteral("10,041.00"),
                            QStringLiteral("000002"), QStringLiteral("万科Ａ"), QString()};
    for (int i = 0; i < cells.size(); ++i)
        model.setData(model.index(i / 3, i % 3), cells[i]);
    // The column list both picks and orders columns. A cell holding a comma or quote is quoted
    // with its quotes doubled, an empty cell stays empty, and each line ends in CRLF.
    QCOMPARE(QString::fromUtf8(GridExport::csv(model, {0, 2, 1})),
             QStringLiteral("代码,成本金额,名称\r\n600001,\"10,041.00\",\"浦发\"\"银行\"\"\"\r\n000002,,万科Ａ\r\n"));
}

QTEST_MAIN(TestStockExports)
#include "tst_stockexports.moc"
