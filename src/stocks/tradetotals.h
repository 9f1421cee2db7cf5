#pragma once

#include "storage/money.h"

#include <QDate>
#include <QString>

#include <utility>

class AccountSelection;
class Tdm;

// The periods the trade page can narrow to; weeks start on Monday.
enum class TradePeriod { All, ThisWeek, ThisMonth, ThisYear, LastWeek, LastMonth, LastYear };

// The first and last day of a period around `today` (invalid dates for All).
[[nodiscard]] std::pair<QDate, QDate> periodRange(TradePeriod period, QDate today);

// The trade page's narrowing: a code, a kind of row, a period.
struct TradeFilter
{
    QString code;     // empty: every code
    QString tranType; // empty: every kind
    TradePeriod period = TradePeriod::All;

    // From the texts of the page's combo boxes: "全部股票" or a code followed by
    // its name; "全部交易" or a kind; "全部时段", "本周", "本月", "今年", "上周",
    // "上月" or "去年".
    [[nodiscard]] static TradeFilter fromComboTexts(const QString &stock, const QString &tranType,
                                                    const QString &period);
};

struct TradeSums
{
    Money fee;    // 手续费
    Money volume; // 交易额: cash in and out together
    Money profit; // 盈亏额
    int rows = 0; // 显示笔数
};

struct TradeTotals
{
    TradeSums all;   // every row of the selected accounts
    TradeSums shown; // the rows the narrowing leaves

    // The row count as the page shows it, like an amount: 12 rows are "12.00".
    [[nodiscard]] QString DispLine() const;
};

// Sums the selected accounts' trades, narrows the trade journal's filter to
// `filter` and leaves it there with the last row current (showTrans).
[[nodiscard]] TradeTotals showTrans(Tdm &data, const AccountSelection &selection, const TradeFilter &filter,
                                    QDate today);
