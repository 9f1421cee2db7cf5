/*
 * Works out an appointment's reminder window on the current day: the lead time in seconds, the
 * moment reminding starts, and whether a moment lies in the window and past any snooze.
 */
#include "calendar/reminderdue.h"

#include <QTime>

qint64 leadSeconds(bool rmdNeed, int rmdTime, const QString &rmdUnit, const QStringList &minuteWords,
    const QStringList &hourWords)
{
    if (!rmdNeed)
        return 0;
    // The product is formed in 64 bits; a unit in neither list, an empty one among them, leaves
    // `rmdTime` as seconds, so 90 gives 90 seconds.
    if (!rmdUnit.isEmpty() && minuteWords.contains(rmdUnit))
        return qint64 { rmdTime } * 60;
    if (!rmdUnit.isEmpty() && hourWords.contains(rmdUnit))
        return qint64 { rmdTime } * 3600;
    return rmdTime;
}

namespace {

// A moment of the day of `now`, in the same time spec.
QDateTime sameDay(const QDateTime &now, QTime time)
{
    QDateTime moment = now;
    moment.setTime(time);
    return moment;
}

} // namespace

QDateTime reminderStart(const ReminderTimes &times, const QDateTime &now)
{
    const QTime begin = QTime::fromString(times.begTime.trimmed(), u"HH:mm");
    if (!begin.isValid())
        return {};
    // A 30-minute lead on a 00:10 start would reach 23:40 of the day before, so it is raised to
    // today's midnight.
    return std::max(sameDay(now, begin).addSecs(-times.leadSeconds), sameDay(now, QTime(0, 0)));
}

bool isDueNow(const ReminderTimes &times, const QDateTime &now)
{
    const QDateTime start = reminderStart(times, now);
    const QTime end = QTime::fromString(times.endTime.trimmed(), u"HH:mm");
    if (!start.isValid() || !end.isValid())
        return false;
    // The window includes `EndTime` itself; an end before the start leaves no due moment.
    if (now > sameDay(now, end) || now < start)
        return false;
    // A snoozed row is due again from its snooze moment on.
    return !times.nextRmdTime.isValid() || now >= times.nextRmdTime;
}
