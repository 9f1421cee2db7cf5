/*
 * Reads a stored cycle-rule text in one of two forms, with the words of a language. The "restart"
 * form is tried before the "every" form, and `readCycNums` tries each language in turn. The first
 * language that reads the text is returned along with the rule.
 */
#include "calendar/cycleparse.h"

#include <QStringList>

namespace {

// Surrounding spaces are allowed. Anything else that is not an integer gives nothing.
std::optional<int> decimal(QStringView text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The text must be exactly `afterTaskEnd`, a number, the unit word, and then `restart`. What lies
// between the prefix and that tail must be a decimal number.
std::optional<CycRule> parseRestart(CycUnit unit, const QString &text, const TaskWords &words)
{
    const QString tail = unitWord(unit, words) + words.restart;
    if (words.afterTaskEnd.isEmpty() || !text.startsWith(words.afterTaskEnd) || !text.endsWith(tail))
        return std::nullopt;
    const qsizetype start = words.afterTaskEnd.size();
    const auto interval = decimal(QStringView(text).mid(start, text.size() - start - tail.size()));
    if (!interval)
        return std::nullopt;
    return CycRule { unit, true, *interval, {}, {} };
}

// The text is `every`, a number, the unit word, and then optionally the day option in parentheses.
std::optional<CycRule> parseEvery(CycUnit unit, const QString &text, const TaskWords &words)
{
    const QString &word = unitWord(unit, words);
    if (word.isEmpty() || words.every.isEmpty() || !text.startsWith(words.every))
        return std::nullopt;
    // The first occurrence of the unit word after the prefix ends the number.
    const qsizetype wordAt = text.indexOf(word, words.every.size());
    if (wordAt < 0)
        return std::nullopt;
    const auto interval = decimal(QStringView(text).mid(words.every.size(), wordAt - words.every.size()));
    if (!interval)
        return std::nullopt;
    CycRule rule { unit, false, *interval, {}, {} };
    const QStringView tail = QStringView(text).mid(wordAt + word.size());
    // Without both parentheses, `dayOption` stays empty.
    if (tail.startsWith(u'(') && tail.endsWith(u')'))
        rule.dayOption = tail.mid(1, tail.size() - 2).toString();
    if (unit == CycUnit::Week) {
        const QStringList listed = rule.dayOption.split(u';', Qt::SkipEmptyParts);
        // Day d is ticked when `abbrDays[d]` is one of the ";"-separated items. It must match
        // exactly, not as part of an item.
        for (std::size_t day = 0; day < 7; ++day)
            rule.weekdays.at(day) = listed.contains(words.abbrDays.at(day));
    }
    return rule;
}

} // namespace

std::optional<CycRule> parseCycNums(CycUnit unit, const QString &text, const TaskWords &words)
{
    if (auto rule = parseRestart(unit, text, words))
        return rule;
    return parseEvery(unit, text, words);
}

std::optional<ReadCycNums> readCycNums(CycUnit unit, const QString &text, const RuleWords &words)
{
    // The first language that reads the text wins. The returned pointer stays valid only as long
    // as `words` does.
    for (const TaskWords &language : words.languages) {
        if (auto rule = parseCycNums(unit, text, language))
            return ReadCycNums { *rule, &language };
    }
    return std::nullopt;
}
