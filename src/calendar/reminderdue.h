#pragma once

#include <QDateTime>
#include <QString>

// Whether an appointment is due for a reminder at a moment.
struct ReminderTimes
{
    QString begTime; // "HH:mm"
    QString endTime; // "HH:mm"
    qint64 leadSeconds = 0;
    QDateTime nextRmdTime; // snoozed until; invalid: not snoozed
};

// The lead time in seconds: minutes for `unitMin`, hours for `unitHour`, seconds for
// any other unit, none without `rmdNeed`.
[[nodiscard]] qint64 leadSeconds(
    bool rmdNeed, int rmdTime, const QString &rmdUnit, const QString &unitMin, const QString &unitHour);

// Due from `BegTime` less the lead time until `EndTime`, both on today's date, and
// not before the snooze moment. A lead reaching back past midnight starts at midnight.
[[nodiscard]] bool isDueNow(const ReminderTimes &times, const QDateTime &now);
