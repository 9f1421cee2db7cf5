/*
 * Adapts a TGnTbl task table to Tasking by reading its current record into a TaskRow.
 */
#include "calendar/tasktable.h"

#include "storage/tgntbl.h"

TaskRow taskRowOf(const TDataSet &task)
{
    // The values follow the field order of TaskRow.
    return TaskRow { task.value(u"TaskType").toInt(), task.value(u"TaskDate").toDate(), task.text(u"CycUnit"),
        task.text(u"CycNums"), task.text(u"Status"), task.value(u"finishDate").toDateTime(),
        task.value(u"RngEndType").toInt(), task.value(u"RngRepeat").toInt() };
}

bool Tasking(TGnTbl &task, qint64 taskId, QDate date, const RuleWords &words)
{
    if (!task.isActive() || task.isEmpty())
        return false;
    // Tasking reads whichever record is current after this move.
    if (!task.locate(QStringLiteral("TaskID"), taskId))
        task.last();
    return Tasking(taskRowOf(task), date, words);
}
