#pragma once

#include "calendar/taskwords.h"

#include <QDate>
#include <QString>

// A task's rule told as a sentence of the current language ("每周一、三", "Every Monday
// and Wednesday"), whichever language wrote it; empty without a rule. A rule text that
// reads in no language is shown as it is stored.
[[nodiscard]] QString cycSentence(
    const QString &cycUnit, const QString &cycNums, QDate taskDate, const RuleWords &words);
