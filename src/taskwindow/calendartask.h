#pragma once

#include "calendar/tasking.h"

#include <QList>

class TDataSet;
class TGnQuery;
class Tdm;
struct TaskStatement;

// What the pages of the calendar window read of a `Task` row.
struct CalendarTask
{
    qint64 id = 0;
    int type = 0; // 0 when the row has no type
    QDate rngEndDate; // invalid: open-ended
    bool cycNeed = false;
    QString begTime;
    QString endTime;
    QString desc;
    TaskRow rule;

    // An appointment without repetition shows on its first day only.
    [[nodiscard]] bool isSingleAppointment() const { return (type == 0 || type == 1) && !cycNeed; }
    [[nodiscard]] bool isAppointment() const { return type == 0 || type == 1; }
};

// Every record of a table or query result, in its order.
[[nodiscard]] QList<CalendarTask> calendarTasksOf(TDataSet &rows);
// The rows a statement selects, run on `query`; none when it fails.
[[nodiscard]] QList<CalendarTask> selectTasks(Tdm &data, TGnQuery *query, const TaskStatement &statement);

// A description made fit for one line: each run of line breaks, spaces and
// ideographic spaces becomes one space, none between two Chinese characters, then
// cut to `maxBytes` GB18030 bytes.
[[nodiscard]] QString compactText(const QString &desc, int maxBytes);
