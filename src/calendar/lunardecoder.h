#pragma once

#include "calendar/lunartables.h"

#include <QDate>
#include <span>

// Reads lunar dates and solar terms out of tables in the LunarInfo and SolarTermDays
// encoding. The built-in tables serve the program; the table generator decodes its
// own output with the same code before it writes it.
class LunarDecoder
{
public:
    LunarDecoder(int firstYear, std::span<const LunarTables::InfoRecord> info,
        std::span<const LunarTables::TermRecord> terms);

    // The decoder over the tables compiled into the program.
    [[nodiscard]] static const LunarDecoder &builtIn();

    [[nodiscard]] int firstYear() const { return m_firstYear; }
    [[nodiscard]] int lastYear() const { return m_firstYear + int(m_info.size()) - 1; }
    [[nodiscard]] bool covers(int year) const { return year >= firstYear() && year <= lastYear(); }

    // month * 100 + day, negated inside a leap month; 0 outside the tables.
    [[nodiscard]] int lunarCode(QDate date) const;
    // 1 (minor cold) to 24 (winter solstice) on a solar term day, else 0.
    [[nodiscard]] int solarTermIndex(QDate date) const;

private:
    int m_firstYear;
    std::span<const LunarTables::InfoRecord> m_info;
    std::span<const LunarTables::TermRecord> m_terms;
};
