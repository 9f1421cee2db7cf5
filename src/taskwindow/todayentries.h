#pragma once

#include "calendar/taskwords.h"
#include "taskwindow/calendartask.h"
#include "taskwindow/taskqueries.h"

#include <QDateTime>

// One entry of a box of the Today page.
struct TodayEntry
{
    qint64 taskId = 0;
    QString headline; // "08:30 ~ 09:00" or "2003.01.01 ~ 2003.01.31"; empty for to-dos and holidays
    QString text;
    bool struck = false;
};

// The candidates of a box that occur on `day`, in order. Appointments are struck
// out once their start time has come on the current day; the other entries when
// their status is the finished one ("HaveFinished") of any language.
[[nodiscard]] QList<TodayEntry> todayEntries(const QList<CalendarTask> &candidates, DayBox box, QDate day,
    const QDateTime &now, const RuleWords &words);
