#pragma once

#include "calendar/taskwords.h"

#include <QDate>
#include <QString>
#include <array>

// The units of a rule, as stored in `CycUnit`.
enum class CycUnit { Day = 1, Week = 2, Month = 3, Year = 4 };

// The day options of monthly and yearly rules.
enum class CycDayOption { MonDay1, MonDay2, MonDay3, YearDay1, YearDay2, YearDay3 };

// What the rule dialog has chosen; `dayOption` is the caption of the chosen day
// option, empty when none is chosen (a weekly rule read back keeps its weekday list
// there; its text is composed from `weekdays`).
struct CycRule
{
    CycUnit unit = CycUnit::Day;
    bool restart = false; // after completion instead of every N units
    int interval = 1;
    std::array<bool, 7> weekdays {}; // Monday first
    QString dayOption;
};

// The caption of a day option for `date`. Lunar captions use the plain lunar day
// name even on a day that carries a solar term or festival, so a lunar rule keeps
// occurring on such days.
[[nodiscard]] QString CycDayCaption(CycDayOption option, QDate date, const TaskWords &words);

// The lunar day name of `date` ("初五"), without the solar term or festival a day
// text would show.
[[nodiscard]] QString plainLunarDayName(QDate date);

// The rule text stored in `CycNums`.
[[nodiscard]] QString CycNumsText(const CycRule &rule, const TaskWords &words);

// The word of a unit ("UnitDay" ...).
[[nodiscard]] const QString &unitWord(CycUnit unit, const TaskWords &words);
