#pragma once

#include <QDate>
#include <QString>

// An instant in China Standard Time (UTC+8), the time the calendar's days are
// counted in.
struct CstInstant
{
    QDate date;
    int secondOfDay = 0;

    [[nodiscard]] static CstInstant fromUniversal(double jd);
    // The civil day of this instant on a clock `seconds` behind China Standard Time.
    [[nodiscard]] QDate dateOnClockBehind(int seconds) const;
    // Minutes to the nearer midnight, the one before or the one after.
    [[nodiscard]] double minutesFromMidnight() const;
    // "yyyy-MM-dd HH:mm:ss".
    [[nodiscard]] QString text() const;
};
