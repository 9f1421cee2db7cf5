/*
 * Numbers lunar months from their start days and the solar terms. MonthIndex finds a date's month
 * by binary search over the sorted starts and tests whether a month holds an even, major term.
 * numberMonths finds the month of each term 24, then numbers the months from each such month up to
 * the next, marking a leap month when thirteen lie between. Months before the first such month,
 * and from the last one on, keep number 0. MonthIndex holds a reference to `starts`.
 */
#include "lunarmonths.h"

#include <algorithm>
#include <iterator>

namespace {

class MonthIndex
{
public:
    MonthIndex(const std::vector<QDate> &starts, const std::vector<TermDay> &terms)
        : m_starts(starts)
    {
        for (const TermDay &term : terms) {
            if (term.index % 2 == 0)
                m_majorTerms.push_back(term.date);
        }
    }

    // Index of the month running on `date`.
    [[nodiscard]] int containing(QDate date) const
    {
        // upper_bound finds the first start after the date, and the month before it is the one
        // running. A date before every start gives -1.
        return int(std::distance(m_starts.begin(), std::upper_bound(m_starts.begin(), m_starts.end(), date)))
            - 1;
    }

    [[nodiscard]] bool hasMajorTerm(int month) const
    {
        const auto it = std::lower_bound(m_majorTerms.begin(), m_majorTerms.end(), m_starts[month]);
        // Reads the next month's start as the end, so `month` must not be the last one;
        // numberMonths only asks for months before a later solstice month.
        return it != m_majorTerms.end() && *it < m_starts[month + 1];
    }

private:
    const std::vector<QDate> &m_starts;
    std::vector<QDate> m_majorTerms;
};

} // namespace

std::vector<LunarMonth> numberMonths(const std::vector<QDate> &starts, const std::vector<TermDay> &terms)
{
    const MonthIndex index(starts, terms);
    std::vector<LunarMonth> months;
    months.reserve(starts.size());
    for (QDate start : starts)
        months.push_back({ start, 0, false });

    std::vector<int> solsticeMonths;
    for (const TermDay &term : terms) {
        if (term.index == 24)
            solsticeMonths.push_back(index.containing(term.date));
    }
    for (std::size_t s = 0; s + 1 < solsticeMonths.size(); ++s) {
        const int first = solsticeMonths[s];
        const int next = solsticeMonths[s + 1];
        int leapAt = -1;
        if (next - first == 13) {
            for (int i = first + 1; i < next && leapAt < 0; ++i) {
                if (!index.hasMajorTerm(i))
                    leapAt = i;
            }
        }
        // Starting at 10 makes the first increment give 11 to the solstice month; after 12 the
        // count wraps to 1. A leap month keeps the previous number: with the leap at the fourth
        // month, the numbers run 11, 12, 1, 1 leap, 2.
        int number = 10;
        for (int i = first; i < next; ++i) {
            months[i].leap = i == leapAt;
            if (!months[i].leap)
                number = number % 12 + 1;
            months[i].number = number;
        }
    }
    return months;
}
