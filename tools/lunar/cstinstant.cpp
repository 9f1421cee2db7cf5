/*
 * Converts universal-time Julian days into China Standard Time dates with seconds of the day, and
 * gives the shifted day, the distance to midnight and a text form.
 */
#include "cstinstant.h"

#include <QTime>
#include <algorithm>
#include <cmath>

CstInstant CstInstant::fromUniversal(double jd)
{
    // Julian days begin at noon; civil days at midnight.
    const double local = jd + 0.5 + 8.0 / 24.0;
    const double day = std::floor(local);
    // Rounding to the nearest second can give 86400 for a fraction just under 1. That case rolls
    // over to second 0 of the next day.
    int second = int(std::lround((local - day) * 86400.0));
    qint64 dayNumber = qint64(day);
    if (second == 86400) {
        second = 0;
        ++dayNumber;
    }
    return { QDate::fromJulianDay(dayNumber), second };
}

QDate CstInstant::dateOnClockBehind(int seconds) const
{
    // Floor division moves negative results back a day: second 1000 on a clock 2000 s behind gives
    // floor(-1000/86400) = -1.
    return date.addDays(int(std::floor((secondOfDay - seconds) / 86400.0)));
}

double CstInstant::minutesFromMidnight() const
{
    return std::min(secondOfDay, 86400 - secondOfDay) / 60.0;
}

QString CstInstant::text() const
{
    return date.toString(u"yyyy-MM-dd") + u' ' + QTime(0, 0).addSecs(secondOfDay).toString(u"HH:mm:ss");
}
