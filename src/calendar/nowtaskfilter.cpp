/*
 * Decides for each selected row whether it goes into `NowTask`, by joining the `Tasking`
 * occurrence test with the reminder due test.
 */
#include "calendar/nowtaskfilter.h"

bool keptInNowTask(const PassRow &row, PassMode mode, const QDateTime &now, const RuleWords &words)
{
    if (words.isDone(row.rule.status) || !Tasking(row.rule, now.date(), words))
        return false;
    return mode == PassMode::FirstPass || (row.rule.taskType == 1 && isDueNow(row.times, now));
}
