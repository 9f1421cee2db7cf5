#pragma once

#include "calendar/lunardecoder.h"
#include "ephemeris.h"
#include "reconcile.h"

#include <QByteArray>

// The plain-text account of what the computation changed in the inherited tables,
// what it left undecided, and which computed days of the later years lie near
// midnight.
struct ReportInput
{
    const Reconciled &reconciled;
    const LunarDecoder &inherited;
    const LunarDecoder &generated;
    const std::vector<CstInstant> &moons;
    const std::vector<SolarTermEvent> &terms;
    double undecidableMinutes;
    double nearMidnightMinutes;
};

[[nodiscard]] QByteArray correctionReport(const ReportInput &input);
