/*
 * Collects, for each day of a range, the entries of the tasks that occur on it, keeping a count
 * and a capped joined text.
 */
#include "taskwindow/dayslots.h"

#include <algorithm>

namespace {

const QString Separator = QStringLiteral("|:|");

} // namespace

void DaySlot::add(const QString &entry)
{
    ++m_count;
    // The count grows with every entry even after the text reaches 255 characters, so count() can
    // exceed entries().size().
    m_text = (m_text + Separator + entry).left(MaxText);
}

QStringList DaySlot::entries() const
{
    // The text starts with a separator, so the empty part before it is dropped.
    return m_text.split(Separator, Qt::SkipEmptyParts);
}

QList<DaySlot> fillDaySlots(
    const QList<CalendarTask> &tasks, QDate first, QDate last, int descBytes, const RuleWords &words)
{
    QList<DaySlot> days(first.daysTo(last) + 1);
    for (const CalendarTask &task : tasks) {
        const QDate from = std::max(task.rule.taskDate, first);
        QDate to = task.rngEndDate.isValid() ? std::min(task.rngEndDate, last) : last;
        if (task.isSingleAppointment())
            to = from;
        const QString entry
            = (task.isAppointment() ? task.begTime + u' ' : QString()) + compactText(task.desc, descBytes);
        // Runs no times when the task's span lies outside the range, for example a task starting
        // after `last`.
        for (QDate day = from; day <= to; day = day.addDays(1)) {
            if (Tasking(task.rule, day, words))
                days[first.daysTo(day)].add(entry);
        }
    }
    return days;
}
