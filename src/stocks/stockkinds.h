#pragma once

#include <QString>

// The texts that stand for kinds of journal rows, cash movements, fee standards
// and the seeded group. They are stored in the tables, so they never change with
// the interface language.
namespace StockKinds {

// Trade journal (StkTrans.TranType).
inline constexpr QStringView Buy = u"买入";
inline constexpr QStringView Sale = u"卖出";
inline constexpr QStringView Rights = u"配股";
inline constexpr QStringView Bonus = u"红股";
inline constexpr QStringView Dividend = u"股息";

// Cash journal (StkCash.TranType).
inline constexpr QStringView Deposit = u"存入";
inline constexpr QStringView Withdrawal = u"取出";
inline constexpr QStringView TransferIn = u"调入";
inline constexpr QStringView TransferOut = u"调出";
inline constexpr QStringView BookGain = u"盘盈";
inline constexpr QStringView BookLoss = u"盘亏";

// The fee standard every valuation uses, and the sale rows store.
inline constexpr QStringView DefaultStd = u"默认";
// The group seeded once a user has two accounts.
inline constexpr QStringView SummaryGroup = u"汇总";

enum class TranKind { Buy, Sale, Rights, Bonus, Dividend, Other };

// The kind of a stored TranType.
[[nodiscard]] TranKind tranKind(QStringView tranType);
// The words for a bonus-share row in the shipped language files other than
// "红股": older bonus rows were stored under the interface language's word.
[[nodiscard]] QStringList foreignBonusWords();

// True for the cash types that move invested capital ("存入", "取出").
[[nodiscard]] bool isCapital(QStringView cashType);

} // namespace StockKinds
