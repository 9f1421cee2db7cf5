/*
 * Formats default times and picks the language key of the first input error, kept apart from the
 * editor's widgets.
 */
#include "calendar/taskedit.h"

#include <algorithm>

namespace TaskEdit {

QString timeText(QTime time)
{
    return time.toString(u"HH:mm");
}

QString defaultBegTime(QTime now)
{
    // addSecs wraps at midnight, so at 23:50 this gives 00:05.
    return timeText(now.addSecs(15 * 60));
}

QString defaultEndTime(QTime now)
{
    return timeText(now.addSecs(30 * 60));
}

QString missingInputKey(const QString &taskDesc, int taskType, const QString &begTime)
{
    // The description is checked first, so a row missing both the description and the begin time
    // reports InputItemDesc.
    if (taskDesc.trimmed().isEmpty())
        return QStringLiteral("InputItemDesc");
    if (taskType == 1 && begTime.trimmed().isEmpty())
        return QStringLiteral("SetBeginTime");
    return {};
}

QString endBeforeStartKey(int taskType, QTime begTime, QTime endTime, QDate taskDate, QDate rngEndDate)
{
    // Only appointments (type 1) compare times. An invalid last date means the series has no end.
    if (taskType == 1 && endTime < begTime)
        return QStringLiteral("EndTimeBeforeStart");
    if (rngEndDate.isValid() && rngEndDate < taskDate)
        return QStringLiteral("EndDateBeforeStart");
    return {};
}

int atLeastOne(int value)
{
    return std::max(value, 1);
}

} // namespace TaskEdit
