#pragma once

#include "calendar/taskwords.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// The fields of a `Task` row that decide on which days the task occurs.
struct TaskRow
{
    int taskType = 1;
    QDate taskDate;
    QString cycUnit; // "1" days ... "4" years, empty: no rule
    QString cycNums; // the rule text
    QString status;
    QDateTime finishDate;
    int rngEndType = 1; // 2: the series ends after `rngRepeat` occurrences
    int rngRepeat = 0;
};

// Whether the task occurs on `date`. The rule is read with the words of whichever
// language wrote it; a rule text that reads in none gives the result reached before
// reading it, which is true.
[[nodiscard]] bool Tasking(const TaskRow &row, QDate date, const RuleWords &words);
