/*
 * Writes the plain-text report into a QByteArray through a QTextStream. It starts with a heading
 * line, then lists the three groups of the reconciliation, each entry showing its table day and
 * the computed instant. Next come the runs of days on which the inherited and generated decoders
 * disagree. Last come the computed instants, in the years past the inherited tables, that lie
 * close to midnight. Every section prints through the same helpers, and a section with no entries
 * prints "none" for the disagreement lists.
 */
#include "correctionreport.h"

#include "calendar/lunarnames.h"

#include <QTextStream>

namespace {

QString dayText(QDate date)
{
    return date.toString(u"yyyy-MM-dd");
}

// Each line pads the event name to 8 characters; an empty list prints "none".
void writeDisagreements(QTextStream &out, const std::vector<Disagreement> &list)
{
    for (const Disagreement &d : list) {
        out << "  " << d.event.leftJustified(8) << " table " << dayText(d.tableDate) << "  computed "
            << d.computed.text() << '\n';
    }
    if (list.empty())
        out << "  none\n";
}

// Consecutive days whose lunar date or solar term changed, with the first day's values.
void writeChangedDays(QTextStream &out, const LunarDecoder &before, const LunarDecoder &after)
{
    // The scan covers only the years of `before`.
    const QDate last(before.lastYear(), 12, 31);
    QDate runStart;
    // The loop runs one day past the last day, and the `d <= last` test forces that day to match.
    // This closes a run that reaches the final day so that it is still written.
    for (QDate d(before.firstYear(), 1, 1); d <= last.addDays(1); d = d.addDays(1)) {
        const bool differs = d <= last
            && (before.lunarCode(d) != after.lunarCode(d)
                || before.solarTermIndex(d) != after.solarTermIndex(d));
        if (differs && !runStart.isValid())
            runStart = d;
        if (!differs && runStart.isValid()) {
            // The values printed are those of the run's first day, even if later days of the run
            // differ in other ways.
            out << "  " << dayText(runStart) << " .. " << dayText(d.addDays(-1)) << "  lunar "
                << before.lunarCode(runStart) << " -> " << after.lunarCode(runStart) << ", term "
                << before.solarTermIndex(runStart) << " -> " << after.solarTermIndex(runStart) << '\n';
            runStart = QDate();
        }
    }
}

void writeNearMidnight(QTextStream &out, const ReportInput &input)
{
    // Keeps only the instants whose year lies after the inherited tables and up to the last
    // generated year, and whose distance from midnight is at most the threshold.
    const auto later = [&](const CstInstant &at) {
        const int year = at.date.year();
        return year > input.inherited.lastYear() && year <= input.generated.lastYear()
            && at.minutesFromMidnight() <= input.nearMidnightMinutes;
    };
    for (const CstInstant &moon : input.moons) {
        if (later(moon))
            out << "  " << QStringLiteral("new moon").leftJustified(8) << ' ' << moon.text() << '\n';
    }
    for (const SolarTermEvent &term : input.terms) {
        if (later(term.at))
            out << "  " << LunarNames::solarTermName(term.index).leftJustified(8) << ' ' << term.at.text()
                << '\n';
    }
}

} // namespace

QByteArray correctionReport(const ReportInput &input)
{
    QByteArray text;
    QTextStream out(&text);
    out << "Lunar tables " << input.inherited.firstYear() << "-" << input.generated.lastYear()
        << ": new moons and solar terms computed in China Standard Time (UTC+8).\n\n";
    out << "Days of the inherited tables (" << input.inherited.firstYear() << "-"
        << input.inherited.lastYear() << ") corrected:\n";
    writeDisagreements(out, input.reconciled.corrected);
    out << "\nDays of the inherited tables kept although the computation differs, its instant lying within "
        << input.undecidableMinutes << " minutes of midnight:\n";
    writeDisagreements(out, input.reconciled.keptUndecidable);
    out << "\nDays of the inherited tables before " << FirstStandardTimeYear
        << " kept because they are right in Beijing mean time (UTC+8 less " << BeijingMeanTimeLag
        << " s), by which the calendar counted its days then:\n";
    writeDisagreements(out, input.reconciled.keptMeanTime);
    out << "\nDays whose lunar date (month * 100 + day, negative in a leap month) or solar term "
           "(1-24) changed:\n";
    writeChangedDays(out, input.inherited, input.generated);
    out << "\nComputed days after " << input.inherited.lastYear() << " whose instant lies within "
        << input.nearMidnightMinutes << " minutes of midnight:\n";
    writeNearMidnight(out, input);
    // Flushing pushes any buffered text into the array before it is returned.
    out.flush();
    return text;
}
