/*
 * Turns the reconciled months and solar terms into per-year LunarInfo and SolarTermDays records,
 * then decodes them back to confirm them. Both encoders throw an error naming the year when that
 * year cannot be expressed. verifyDecoding then walks every day of the encoded years.
 */
#include "tableencoder.h"

#include "calendar/lunardecoder.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

[[noreturn]] void fail(int year, const std::string &what)
{
    throw std::runtime_error(std::to_string(year) + ": " + what);
}

quint8 nibble(int value, int year)
{
    if (value < 0 || value > 15)
        fail(year, "a solar term falls outside its half of the month");
    return quint8(value);
}

} // namespace

LunarTables::InfoRecord encodeLunarInfo(const std::vector<LunarMonth> &months, int year)
{
    const QDate newYear(year, 1, 1);
    const auto after = std::upper_bound(months.begin(), months.end(), newYear,
        [](QDate date, const LunarMonth &m) { return date < m.start; });
    // The loop reads first[16] as the end of the sixteenth month, so at least 16 months must start
    // after 1 January.
    if (after == months.begin() || months.end() - after < 16)
        fail(year, "not enough months around the year");
    const auto first = after - 1;
    if (first->number != 11 && first->number != 12)
        fail(year, "1 January lies neither in the eleventh nor in the twelfth month");

    // This is the lunar day of 1 January. A month starting on 20 December is 12 days before it, so
    // 1 January is day 13.
    const int startDay = int(first->start.daysTo(newYear)) + 1;
    unsigned mask = 0;
    for (int k = 0; k < 16; ++k) {
        const qint64 length = first[k].start.daysTo(first[k + 1].start);
        if (length != 29 && length != 30)
            fail(year, "a month of neither 29 nor 30 days");
        if (length == 30)
            mask |= 1u << (15 - k);
    }
    int leapMonth = 0;
    for (auto m = first + 1; m != months.end() && m->start.year() == year; ++m) {
        if (m->leap)
            leapMonth = m->number;
    }
    // Byte 0 holds startDay, which is at most 30, with 0x80 added when 1 January lies in the
    // twelfth month.
    return { quint8((first->number == 12 ? 0x80 : 0) | startDay), quint8(mask >> 8), quint8(mask & 0xFF),
        quint8(leapMonth) };
}

LunarTables::TermRecord encodeTermDays(const std::vector<TermDay> &terms, int year)
{
    LunarTables::TermRecord record {};
    int found = 0;
    for (const TermDay &term : terms) {
        if (term.date.year() != year)
            continue;
        const int month = term.date.month();
        if (term.index != 2 * month - 1 && term.index != 2 * month)
            fail(year, "a solar term in an unexpected month");
        if (term.index % 2 == 1)
            record[month - 1] |= quint8(nibble(15 - term.date.day(), year) << 4);
        else
            record[month - 1] |= nibble(term.date.day() - 15, year);
        ++found;
    }
    if (found != 24)
        fail(year, "not 24 solar terms");
    return record;
}

void verifyDecoding(
    const LunarDecoder &decoder, const std::vector<LunarMonth> &months, const std::vector<TermDay> &terms)
{
    auto month = months.begin();
    auto term = terms.begin();
    const QDate last(decoder.lastYear(), 12, 31);
    for (QDate d(decoder.firstYear(), 1, 1); d <= last; d = d.addDays(1)) {
        // Months and terms must begin on or before the decoder's first day and continue past its
        // last day.
        while ((month + 1)->start <= d)
            ++month;
        while (term->date < d)
            ++term;
        const int day = int(month->start.daysTo(d)) + 1;
        // This uses the decoder's code: month times 100 plus day, negated in a leap month.
        const int expected = month->leap ? -(month->number * 100 + day) : month->number * 100 + day;
        const int expectedTerm = term->date == d ? term->index : 0;
        if (decoder.lunarCode(d) != expected || decoder.solarTermIndex(d) != expectedTerm)
            fail(d.year(), "the encoded tables decode differently on " + d.toString(u"MM-dd").toStdString());
    }
}
