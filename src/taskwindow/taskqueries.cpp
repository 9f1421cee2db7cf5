/*
 * Builds the SQL text and bound values for the calendar window's reads and writes. The range reads
 * share one template in which ?1 and ?2 are bound to the first and last day as date text. The
 * Today boxes bind ?1 to a single day, and the update and delete bind plain ? marks in order.
 */
#include "taskwindow/taskqueries.h"

#include "storage/dates.h"

namespace TaskQueries {

namespace {

// ?1 is the first day of the range, ?2 the last.
TaskStatement period(QDate first, QDate last, const QString &appointmentTypes, const QString &order)
{
    // A row with a null TaskType is always selected, whatever its dates. For the appointment
    // types, a row without an end date is kept if it repeats (CycNeed) or starts on or after the
    // first day. A row with an end date is kept if that end is not before the first day.
    return { QStringLiteral("select * from Task where (TaskType is null)"
                            " or (TaskType in (%1) and TaskDate <= ?2"
                            " and ((RngEndDate is null and (CycNeed or TaskDate >= ?1)) or RngEndDate >= ?1))"
                            " or (TaskType in (2, 3, 4) and TaskDate <= ?2"
                            " and (RngEndDate is null or RngEndDate >= ?1))"
                            " order by %2")
                 .arg(appointmentTypes, order),
        { Dates::toText(first), Dates::toText(last) } };
}

} // namespace

TaskStatement listPeriod(QDate first, QDate last)
{
    return period(first, last, QStringLiteral("1"), QStringLiteral("TaskDate, BegTime"));
}

TaskStatement weekPeriod(QDate monday, QDate sunday)
{
    return period(monday, sunday, QStringLiteral("1, 5"), QStringLiteral("TaskType, BegTime, TaskDate"));
}

TaskStatement dayBox(DayBox box, QDate day)
{
    QString sql;
    switch (box) {
    case DayBox::Appointments:
        sql = QStringLiteral("select * from Task where TaskType = 1 and TaskDate <= ?1"
                             " and ((RngEndDate is null and (CycNeed or TaskDate >= ?1)) or RngEndDate >= ?1)"
                             " order by BegTime");
        break;
    case DayBox::Plans:
        sql = QStringLiteral("select * from Task where TaskType = 2 and TaskDate <= ?1"
                             " and (RngEndDate is null or RngEndDate >= ?1) order by TaskDate");
        break;
    case DayBox::ToDos:
    case DayBox::Holidays:
        // To-dos and holidays differ only in type, 3 or 4. A row is selected either on its own
        // date or when it repeats and its span covers the day.
        sql = QStringLiteral("select * from Task where TaskType = %1 and (TaskDate = ?1"
                             " or (CycNeed and TaskDate <= ?1 and (RngEndDate is null or RngEndDate >= ?1)))"
                             " order by TaskDate")
                  .arg(box == DayBox::ToDos ? 3 : 4);
        break;
    }
    return { sql, { Dates::toText(day) } };
}

TaskStatement setStatus(qint64 taskId, const QString &status)
{
    return { QStringLiteral("update Task set Status = ? where TaskID = ?"), { status, taskId } };
}

TaskStatement deleteTask(qint64 taskId)
{
    return { QStringLiteral("delete from Task where TaskID = ?"), { taskId } };
}

} // namespace TaskQueries
