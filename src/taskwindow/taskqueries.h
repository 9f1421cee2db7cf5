#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

// An SQL statement of the calendar window with its bound values.
struct TaskStatement
{
    QString sql;
    QVariantList binds;
};

// The boxes of the Today page, one per kind of entry.
enum class DayBox { Appointments, Plans, ToDos, Holidays };

namespace TaskQueries {

// The rows that may fall between `first` and `last`: appointments that started by
// the end and end within the range, or repeat, or fall in it; plans, to-dos and
// holidays whose span meets the range; rows without a type. The list and month
// pages; the week page also counts type 5 as an appointment and orders by type.
[[nodiscard]] TaskStatement listPeriod(QDate first, QDate last);
[[nodiscard]] TaskStatement weekPeriod(QDate monday, QDate sunday);

// The candidates of one box of the Today page for `day`; the occurrence test
// decides which are shown.
[[nodiscard]] TaskStatement dayBox(DayBox box, QDate day);

// One row's status set by its number.
[[nodiscard]] TaskStatement setStatus(qint64 taskId, const QString &status);
[[nodiscard]] TaskStatement deleteTask(qint64 taskId);

} // namespace TaskQueries
