#pragma once

#include "stocks/journaledit.h"

#include "storage/money.h"

#include <QString>

#include <functional>
#include <optional>

class StockBook;
class Tdm;

// What an entry window is given by the stock window: the tables, the book for
// fees and costs, the selected account, the balance shown, and the row being
// modified (ModifyMode) when there is one.
struct EntryContext
{
    Tdm &data;
    StockBook &book;
    int actNo = 0;
    Money lastBalance;
    std::optional<ModifyPrefill> modify;
    // A bought code joins the codes the quote refresh updates.
    std::function<void(const QString &code)> codeTraded;

    [[nodiscard]] bool ModifyMode() const { return modify.has_value(); }
    // The cash of the row being modified, added back in every new balance.
    [[nodiscard]] Money OldFeeSum() const { return modify ? modify->OldFeeSum : Money(); }
};
