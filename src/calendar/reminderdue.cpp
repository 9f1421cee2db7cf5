#include "calendar/reminderdue.h"

#include <QTime>

qint64 leadSeconds(
    bool rmdNeed, int rmdTime, const QString &rmdUnit, const QString &unitMin, const QString &unitHour)
{
    if (!rmdNeed)
        return 0;
    if (rmdUnit == unitMin)
        return qint64 { rmdTime } * 60;
    if (rmdUnit == unitHour)
        return qint64 { rmdTime } * 3600;
    return rmdTime;
}

bool isDueNow(const ReminderTimes &times, const QDateTime &now)
{
    const QTime begin = QTime::fromString(times.begTime.trimmed(), u"HH:mm");
    const QTime end = QTime::fromString(times.endTime.trimmed(), u"HH:mm");
    if (!begin.isValid() || !end.isValid())
        return false;
    // Today's moments in the same time spec as `now`.
    const auto today = [&now](QTime time) {
        QDateTime moment = now;
        moment.setTime(time);
        return moment;
    };
    if (now > today(end))
        return false;
    const QDateTime start = std::max(today(begin).addSecs(-times.leadSeconds), today(QTime(0, 0)));
    if (now < start)
        return false;
    return !times.nextRmdTime.isValid() || now >= times.nextRmdTime;
}
