#pragma once

#include <QTime>
#include <vector>

// When the reminder pass runs and when it chimes, from the time of day the pass ran.
namespace ReminderSchedule {

inline constexpr int FirstPassMs = 1300;
inline constexpr int RegularMs = 30000;

[[nodiscard]] int msToFullHour(QTime now);
// The chime belongs to the pass that runs in the last 10 seconds of an hour.
[[nodiscard]] bool chimes(QTime now);
// The timer interval after a pass that ended at `now`: a regular 30 s, or aimed at
// 10 s before the full hour. After that pass the next one waits for the hour instead
// of running every 100 ms until it.
[[nodiscard]] int nextIntervalMs(QTime now);

// One tone of the chime; a frequency of 0 is a pause.
struct Tone
{
    int hz;
    int ms;
    friend bool operator==(const Tone &, const Tone &) = default;
};
[[nodiscard]] const std::vector<Tone> &hourChime();

} // namespace ReminderSchedule
