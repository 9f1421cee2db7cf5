#include "stockkinds.h"

#include "language/language.h"

namespace StockKinds {

TranKind tranKind(QStringView tranType, QStringView bonusText)
{
    if (tranType == Buy)
        return TranKind::Buy;
    if (tranType == Sale)
        return TranKind::Sale;
    if (tranType == Rights)
        return TranKind::Rights;
    if (tranType == Bonus || (!bonusText.isEmpty() && tranType == bonusText))
        return TranKind::Bonus;
    if (tranType == Dividend)
        return TranKind::Dividend;
    return TranKind::Other;
}

QString bonusText()
{
    return LangStr(u"RedShare");
}

bool isCapital(QStringView cashType)
{
    return cashType == Deposit || cashType == Withdrawal;
}

} // namespace StockKinds
