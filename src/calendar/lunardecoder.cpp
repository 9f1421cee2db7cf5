/*
 * Decodes lunar dates by walking lunar months forward from 1 January of the Gregorian year, using
 * one record per year. The record gives the lunar month and day on 1 January, a mask of 29- and
 * 30-day months, and the leap month's number. Solar terms come from one byte per Gregorian month,
 * giving how far the month's two term days lie from the 15th. The decoder only views its spans, so
 * the tables must outlive it; `builtIn` wraps the compiled tables once.
 */
#include "calendar/lunardecoder.h"

#include <cstdlib>

namespace {

int monthLength(unsigned mask, int k)
{
    // Bit 15 - k of the mask belongs to the k-th month counted from the one running on 1 January
    // (k = 0 is the top bit); a set bit makes the month 30 days long.
    return 29 + int((mask >> (15 - k)) & 1u);
}

// The month after `month`; a leap month repeats the number of the month before it.
int nextMonth(int month, int leapMonth)
{
    if (month == leapMonth)
        return -leapMonth;
    return std::abs(month) % 12 + 1;
}

int codeOf(int month, int day)
{
    // `codeOf(-4, 12)` is -412, so the day keeps the month's sign.
    return month > 0 ? month * 100 + day : month * 100 - day;
}

} // namespace

LunarDecoder::LunarDecoder(int firstYear, std::span<const LunarTables::InfoRecord> info,
    std::span<const LunarTables::TermRecord> terms)
    : m_firstYear(firstYear)
    , m_info(info)
    , m_terms(terms)
{
}

const LunarDecoder &LunarDecoder::builtIn()
{
    // A function-local static, built once on first use.
    static const LunarDecoder decoder(
        LunarTables::FirstYear, LunarTables::LunarInfo, LunarTables::SolarTermDays);
    return decoder;
}

int LunarDecoder::lunarCode(QDate date) const
{
    if (!date.isValid() || !covers(date.year()))
        return 0;
    const LunarTables::InfoRecord &record = m_info[date.year() - m_firstYear];
    const int firstMonth = (record[0] & 0x80) ? 12 : 11;
    const int startDay = record[0] & 0x7F;
    const unsigned mask = unsigned(record[1]) << 8 | record[2];
    const int leapMonth = record[3];
    // `n` counts days since 1 January, which is 0.
    const int n = date.dayOfYear() - 1;

    // `acc` is the value of `n` on the last day of the month running on 1 January: with a 30-day
    // month and start day 20, `acc` is 10, so `n` 0 to 10 are days 20 to 30.
    int acc = monthLength(mask, 0) - startDay;
    if (acc >= n) {
        // Whether the month running on 1 January is a leap month is known only from
        // the year before.
        const bool leap = date.year() > m_firstYear && lunarCode(QDate(date.year() - 1, 12, 31)) < 0;
        return codeOf(leap ? -firstMonth : firstMonth, startDay + n);
    }
    int month = nextMonth(firstMonth, leapMonth);
    int k = 1;
    // Whole months are added while day `n` lies past the current month's end; `n - acc` is then
    // the 1-based day. With `acc` 10, `n` 11 is day 1 of the next month.
    while (acc + monthLength(mask, k) < n) {
        acc += monthLength(mask, k);
        month = nextMonth(month, leapMonth);
        ++k;
    }
    return codeOf(month, n - acc);
}

int LunarDecoder::solarTermIndex(QDate date) const
{
    if (!date.isValid() || !covers(date.year()))
        return 0;
    const int month = date.month();
    const quint8 b = m_terms[date.year() - m_firstYear][month - 1];
    // Days 1 to 14 can only hold the month's first term, set by the high four bits counted back
    // from the 15th. Later days hold the second term, set by the low four bits counted on from the
    // 15th. January thus gives 1 and 2, and December 23 and 24.
    if (date.day() < 15)
        return date.day() == 15 - (b >> 4) ? 2 * month - 1 : 0;
    return date.day() == (b & 15) + 15 ? 2 * month : 0;
}
