/*
 * Pairs each computed new moon and solar term with the day the inherited tables give it, and picks
 * the day the new tables use. The two helpers read inherited days out of a LunarDecoder. Judge
 * compares each inherited day with its computed instant and records in the shared Reconciled every
 * day it keeps or corrects. Events outside the inherited years keep their computed date.
 */
#include "reconcile.h"

#include "calendar/lunarnames.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace {

// The month starts the inherited tables show inside their own years.
std::vector<QDate> inheritedMonthStarts(const LunarDecoder &tables)
{
    std::vector<QDate> starts;
    const QDate last(tables.lastYear(), 12, 31);
    for (QDate d(tables.firstYear(), 1, 1); d <= last; d = d.addDays(1)) {
        // The last two digits of a lunar code are the lunar day and the sign marks a leap month,
        // so day 1 of any month counts as a start.
        if (std::abs(tables.lunarCode(d)) % 100 == 1)
            starts.push_back(d);
    }
    return starts;
}

QDate inheritedTermDay(const LunarDecoder &tables, const SolarTermEvent &term)
{
    // Terms 1 and 2 fall in January and 23 and 24 in December, so index 7 gives April.
    const int month = (term.index + 1) / 2;
    const QDate first(term.year, month, 1);
    for (QDate d = first; d.month() == month; d = d.addDays(1)) {
        if (tables.solarTermIndex(d) == term.index)
            return d;
    }
    throw std::runtime_error("a year of the inherited tables lacks a solar term");
}

class Judge
{
public:
    Judge(Reconciled &result, double undecidableMinutes)
        : m_result(result)
        , m_minutes(undecidableMinutes)
    {
    }

    // The day to use for an event the inherited tables put on `tableDate`.
    QDate decide(const QString &event, QDate tableDate, const CstInstant &computed)
    {
        if (std::abs(tableDate.daysTo(computed.date)) > 3)
            throw std::runtime_error("the inherited tables do not pair up with the computed events");
        if (tableDate == computed.date)
            return tableDate;
        // This is checked before mean time, so an instant this near midnight is listed as
        // undecidable even when mean time would also explain the table's day.
        if (computed.minutesFromMidnight() <= m_minutes) {
            m_result.keptUndecidable.push_back({ event, tableDate, computed });
            return tableDate;
        }
        // An instant at 00:10 CST falls at 23:55:40 of the previous day on a clock running 860
        // seconds behind, so a table showing that previous day is kept.
        if (computed.date.year() < FirstStandardTimeYear
            && computed.dateOnClockBehind(BeijingMeanTimeLag) == tableDate) {
            m_result.keptMeanTime.push_back({ event, tableDate, computed });
            return tableDate;
        }
        m_result.corrected.push_back({ event, tableDate, computed });
        return computed.date;
    }

private:
    Reconciled &m_result;
    double m_minutes;
};

} // namespace

Reconciled reconcile(const std::vector<CstInstant> &moons, const std::vector<SolarTermEvent> &terms,
    const LunarDecoder &inherited, double undecidableMinutes)
{
    Reconciled result;
    Judge judge(result, undecidableMinutes);
    const std::vector<QDate> tableStarts = inheritedMonthStarts(inherited);
    // A moon less than three days before the first inherited start still falls in the paired
    // range.
    const QDate firstCovered = tableStarts.front().addDays(-3);
    const QDate lastCovered(inherited.lastYear(), 12, 31);

    std::size_t matched = 0;
    for (const CstInstant &moon : moons) {
        QDate day = moon.date;
        if (day > firstCovered && day <= lastCovered) {
            // Ties go to the earlier table start, because min_element returns the first smallest
            // element.
            const auto nearest = std::min_element(tableStarts.begin(), tableStarts.end(),
                [&](QDate a, QDate b) { return std::abs(a.daysTo(day)) < std::abs(b.daysTo(day)); });
            day = judge.decide(QStringLiteral("new moon"), *nearest, moon);
            ++matched;
        }
        result.monthStarts.push_back(day);
    }
    // This counts paired moons, not distinct starts, so a total below the table's start count
    // means some inherited start found no moon.
    if (matched != tableStarts.size())
        throw std::runtime_error("the inherited tables have month starts without a new moon");

    for (const SolarTermEvent &term : terms) {
        QDate day = term.at.date;
        if (inherited.covers(term.year))
            day = judge.decide(
                LunarNames::solarTermName(term.index), inheritedTermDay(inherited, term), term.at);
        result.terms.push_back({ day, term.index });
    }
    return result;
}
