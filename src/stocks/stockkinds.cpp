/*
 * Maps stored journal texts to kinds and collects the bonus-share words that other language files
 * use.
 */
#include "stockkinds.h"

#include "language/language.h"

namespace StockKinds {

TranKind tranKind(QStringView tranType)
{
    if (tranType == Buy)
        return TranKind::Buy;
    if (tranType == Sale)
        return TranKind::Sale;
    if (tranType == Rights)
        return TranKind::Rights;
    if (tranType == Bonus)
        return TranKind::Bonus;
    if (tranType == Dividend)
        return TranKind::Dividend;
    return TranKind::Other;
}

QStringList foreignBonusWords()
{
    QStringList words;
    // Each language file is loaded in turn. Blank words, the stored Bonus text and repeats are
    // left out, so the list keeps the order in which words are first seen.
    for (const QString &name : ListLanguageFiles()) {
        LanguageFile file;
        file.load(Language::folder() + u'/' + name);
        const QString word = file.value(u"Misc", u"RedShare").trimmed();
        if (!word.isEmpty() && word != Bonus && !words.contains(word))
            words << word;
    }
    return words;
}

bool isCapital(QStringView cashType)
{
    return cashType == Deposit || cashType == Withdrawal;
}

} // namespace StockKinds
