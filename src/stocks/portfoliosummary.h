#pragma once

#include "storage/money.h"

#include <QDate>
#include <QString>

class AccountSelection;
class Tdm;

// The money figures of the holdings page over the selected accounts.
struct SummaryFigures
{
    Money netValue;    // NV: net value of the securities held
    Money floatIo;     // FI: floating profit
    Money stockValue;  // shares at current prices, funds left out
    Money init;        // assets at the start of this year
    Money cashMoves;   // all cash movements in and out
    Money tradeMoves;  // cash received from trades less cash paid for them
    Money yearDeposits;    // Dy: capital paid in this year
    Money yearWithdrawals; // Cy: capital taken out this year
    Money invested;    // capital paid in less capital taken out, ever

    // Reads the figures; `today` tells the current year.
    [[nodiscard]] static SummaryFigures compute(const Tdm &data, const AccountSelection &selection, QDate today);

    [[nodiscard]] Money cash() const { return tradeMoves + cashMoves; }
    [[nodiscard]] Money totalAssets() const { return netValue + cash(); }
    // Profit of this year: NV + Cash − Init − Dy + Cy.
    [[nodiscard]] Money yearProfit() const { return totalAssets() - init - yearDeposits + yearWithdrawals; }
    // What this year's profit is measured against: Init + Dy − Cy.
    [[nodiscard]] Money yearBase() const { return init + yearDeposits - yearWithdrawals; }
};

// The twelve texts of the holdings page. A rate whose divisor is 0 keeps the
// text it had.
struct SummaryLabels
{
    QString FloatIoSum;    // 浮动盈亏
    QString RealizedIo;    // 实现盈亏
    QString IoSum;         // 盈亏总计
    QString CurRealizedIo; // 今年盈亏
    QString StkValueSum;   // 证券净值
    QString CurCash;       // 资金余额
    QString NetValue;      // 资产总值
    QString TotalFundIn;   // 累计投入
    QString IoCurRate;     // 今年盈亏率
    QString IoOldRate;     // 年初盈亏率
    QString CurStockVal;   // 股票(万元)
    QString StockRate;     // 今日持仓量

    void update(const SummaryFigures &figures);
};
