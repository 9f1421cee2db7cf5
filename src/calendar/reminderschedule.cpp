/*
 * Derives the reminder timer's interval and whether a pass chimes from the time of day alone, with
 * no state kept between calls.
 */
#include "calendar/reminderschedule.h"

#include <algorithm>

namespace ReminderSchedule {

namespace {
constexpr int HourMs = 3600 * 1000;
constexpr int ChimeLeadMs = 10000;
constexpr int AimWithinMs = 40000;
constexpr int ShortestMs = 100;
} // namespace

int msToFullHour(QTime now)
{
    // At 10:59:55.000 this gives 5000. At the full hour itself it gives HourMs, not 0, so a pass
    // at exactly the hour does not chime.
    return HourMs - now.msecsSinceStartOfDay() % HourMs;
}

bool chimes(QTime now)
{
    return msToFullHour(now) < ChimeLeadMs;
}

int nextIntervalMs(QTime now)
{
    const int remaining = msToFullHour(now);
    if (remaining >= AimWithinMs)
        return RegularMs;
    if (remaining < ChimeLeadMs)
        return std::max(remaining, ShortestMs);
    return std::max(remaining - ChimeLeadMs, ShortestMs);
}

const std::vector<Tone> &hourChime()
{
    static const std::vector<Tone> tones { { 175, 800 }, { 131, 800 }, { 149, 800 }, { 98, 800 }, { 0, 800 },
        { 98, 800 }, { 149, 800 }, { 165, 800 }, { 131, 800 }, { 0, 800 }, { 131, 1000 }, { 0, 1000 },
        { 131, 1000 }, { 0, 1000 }, { 131, 1000 } };
    return tones;
}

} // namespace ReminderSchedule
