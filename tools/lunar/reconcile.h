#pragma once

#include "calendar/lunardecoder.h"
#include "ephemeris.h"
#include "lunarmonths.h"

#include <QString>
#include <vector>

// A day of the inherited tables that the computation disagrees with.
struct Disagreement
{
    QString event; // "new moon" or the solar term's name
    QDate tableDate;
    CstInstant computed;
};

// The days the new tables are built from: computed ones, except where the inherited
// tables disagree and the computed instant is too near midnight to decide, or where
// they agree with Beijing mean time, by which the calendar counted its days until
// China Standard Time took over in 1929.
struct Reconciled
{
    std::vector<QDate> monthStarts;
    std::vector<TermDay> terms;
    std::vector<Disagreement> corrected;
    std::vector<Disagreement> keptUndecidable;
    std::vector<Disagreement> keptMeanTime;
};

// Beijing mean time (116°25' E) runs this many seconds behind China Standard Time.
inline constexpr int BeijingMeanTimeLag = 860;
inline constexpr int FirstStandardTimeYear = 1929;

// Throws std::runtime_error when the inherited tables do not pair up with the
// computation (a month start or term more than three days away).
[[nodiscard]] Reconciled reconcile(const std::vector<CstInstant> &moons,
    const std::vector<SolarTermEvent> &terms, const LunarDecoder &inherited, double undecidableMinutes);
