/*
 * Turns a Today box's candidate rows into its entries. Each candidate that Tasking says occurs on
 * the day gets a headline suited to its box, a description shortened by compactText to TextBytes,
 * and a struck flag.
 */
#include "taskwindow/todayentries.h"

#include "storage/dates.h"

namespace {

constexpr int TextBytes = 80;

QString headline(const CalendarTask &task, DayBox box)
{
    const QString between = QStringLiteral(" ~ ");
    switch (box) {
    case DayBox::Appointments:
        return task.begTime + between + task.endTime;
    case DayBox::Plans:
        return Dates::toText(task.rule.taskDate) + between + Dates::toText(task.rngEndDate);
    case DayBox::ToDos:
    case DayBox::Holidays:
        break;
    }
    return {};
}

bool isStruck(const CalendarTask &task, DayBox box, QDate day, const QDateTime &now, const RuleWords &words)
{
    // begTime is compared as text against the current time formatted with Dates::TimeFormat. An
    // appointment on any day other than today is never struck.
    if (box == DayBox::Appointments)
        return day == now.date() && task.begTime <= now.time().toString(Dates::TimeFormat);
    return words.isDone(task.rule.status);
}

} // namespace

QList<TodayEntry> todayEntries(const QList<CalendarTask> &candidates, DayBox box, QDate day,
    const QDateTime &now, const RuleWords &words)
{
    QList<TodayEntry> entries;
    for (const CalendarTask &task : candidates) {
        if (!Tasking(task.rule, day, words))
            continue;
        entries.append({ task.id, headline(task, box), compactText(task.desc, TextBytes),
            isStruck(task, box, day, now, words) });
    }
    return entries;
}
