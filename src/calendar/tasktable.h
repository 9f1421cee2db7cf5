#pragma once

#include "calendar/tasking.h"

class TDataSet;
class TGnTbl;

// The rule fields of the current record of a `Task` table.
[[nodiscard]] TaskRow taskRowOf(const TDataSet &task);

// Whether the task `taskId` occurs on `date`. Makes that task current, or the last
// one when none has that number; an empty table has no task that could occur.
[[nodiscard]] bool Tasking(TGnTbl &task, qint64 taskId, QDate date, const RuleWords &words);
