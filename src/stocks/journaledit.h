#pragma once

#include "stockprompts.h"

#include "storage/money.h"

#include <QDate>
#include <QString>

#include <optional>

class TGnTbl;
class Tdm;

// The entry window that edits a kind of trade row.
enum class EntryForm { BuyIn, SaleOut, InsStk, AppStk, StkCash };

// What the entry window shows when it opens to modify the current trade row
// (btnModifyClick). Fields a kind does not use stay empty.
struct ModifyPrefill
{
    EntryForm form = EntryForm::BuyIn;
    QDate date;
    QString code;
    QString name;
    qint64 shares = 0;
    Money price;                         // trade price, subscription price or dividend per share
    Money fee;
    Money amount;                        // the row's cash amount
    std::optional<Money> breakEven;      // buy
    std::optional<Money> feeRate;        // buy: gross fee rate
    qint64 oldBaseVol = 0;               // rights issue: shares held before it
    std::optional<Money> ratePer10;      // rights issue
    Money oldAvgPrice;                   // sale: cost per share stored with it
    Money profitPerShare;                // sale
    std::optional<Money> profitRate;     // sale
    Money profit;                        // sale
    Money OldFeeSum;                     // added back to every new-balance preview

    // The caption of the entry window while it modifies: "修改 [" + caption + "]".
    [[nodiscard]] static QString caption(const QString &formCaption);
};

// The prefill for the journal's current row; nothing for a kind no window edits
// or an empty journal.
[[nodiscard]] std::optional<ModifyPrefill> modifyPrefill(const Tdm &data);

// How an undo went (btnUndoClick).
struct UndoOutcome
{
    bool deleted = false;
    bool rebuild = false; // run a price refresh with holdings rebuild now
};

// Removes the current trade row. A row without price, shares or cash is removed
// at once; any other only when the user agrees.
UndoOutcome undoTrade(TGnTbl &trans, const StockPrompts &prompts);
// Removes the current cash row: one with an amount only when the user agrees, an
// empty one at once. The last row is current afterwards.
UndoOutcome undoCash(TGnTbl &cash, const StockPrompts &prompts);
