#pragma once

#include "calendar/cycletext.h"

#include <optional>

// Reads a rule text of `unit` back into its parts: the weekdays whose abbreviation is
// listed, and as `dayOption` the text between the parentheses after the unit word.
// Nothing when the text is not a rule of that unit or its number is not decimal.
[[nodiscard]] std::optional<CycRule> parseCycNums(CycUnit unit, const QString &text, const TaskWords &words);

// A rule text read with the words of the language that wrote it.
struct ReadCycNums
{
    CycRule rule;
    const TaskWords *words; // points into the `RuleWords` it was read with
};

// Reads a rule text of `unit` with each language's words in turn, the current first.
[[nodiscard]] std::optional<ReadCycNums> readCycNums(
    CycUnit unit, const QString &text, const RuleWords &words);
