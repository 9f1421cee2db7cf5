#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Whether an appointment is due for a reminder at a moment.
struct ReminderTimes
{
    QString begTime; // "HH:mm"
    QString endTime; // "HH:mm"
    qint64 leadSeconds = 0;
    QDateTime nextRmdTime; // snoozed until; invalid: not snoozed
};

// The lead time in seconds: minutes for a unit among `minuteWords`, hours for one
// among `hourWords` (the words of every language, so a lead keeps its length when the
// language changes), seconds for any other unit, none without `rmdNeed`.
[[nodiscard]] qint64 leadSeconds(bool rmdNeed, int rmdTime, const QString &rmdUnit,
    const QStringList &minuteWords, const QStringList &hourWords);

// When the reminder of an appointment starts on the day of `now`: `BegTime` less the
// lead time, not before midnight; invalid without a start time.
[[nodiscard]] QDateTime reminderStart(const ReminderTimes &times, const QDateTime &now);

// Due from `BegTime` less the lead time until `EndTime`, both on today's date, and
// not before the snooze moment. A lead reaching back past midnight starts at midnight.
[[nodiscard]] bool isDueNow(const ReminderTimes &times, const QDateTime &now);
