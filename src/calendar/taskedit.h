#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// The rules of the task editor that do not depend on its widgets.
namespace TaskEdit {

// A time of day as `BegTime` and `EndTime` hold it: "HH:mm".
[[nodiscard]] QString timeText(QTime time);
// The start and end a row without times gets: 15 and 30 minutes from `now`.
[[nodiscard]] QString defaultBegTime(QTime now);
[[nodiscard]] QString defaultEndTime(QTime now);

// The language key of what is missing before a row may be saved ("InputItemDesc",
// "SetBeginTime"), or "" when it may be saved.
[[nodiscard]] QString missingInputKey(const QString &taskDesc, int taskType, const QString &begTime);

// The language key of an end before its start ("EndTimeBeforeStart" for an
// appointment's times, "EndDateBeforeStart" for a last date before `TaskDate`),
// or "" when both ends are in order. An empty last date has no end.
[[nodiscard]] QString endBeforeStartKey(
    int taskType, QTime begTime, QTime endTime, QDate taskDate, QDate rngEndDate);

// `PrgRate` moves in steps of 25 within 0 to 100.
inline constexpr int ProgressStep = 25;
// A type or priority below 1 becomes 1.
[[nodiscard]] int atLeastOne(int value);

} // namespace TaskEdit
