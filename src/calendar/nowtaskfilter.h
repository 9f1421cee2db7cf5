#pragma once

#include "calendar/reminderdue.h"
#include "calendar/tasking.h"

// A task the pass's query has selected for today.
struct PassRow
{
    TaskRow rule;
    ReminderTimes times;
};

// The first pass lists what occurs today; later passes list only appointments due now.
enum class PassMode { FirstPass, DueNow };

// Whether a selected task stays in `NowTask`: it occurs today and is not finished
// (the "HaveFinished" status of any language); in due-now mode it must also be an
// appointment that is due at `now`.
[[nodiscard]] bool keptInNowTask(
    const PassRow &row, PassMode mode, const QDateTime &now, const RuleWords &words);
