#pragma once

#include "calendar/lunartables.h"

#include <QString>
#include <vector>

// LunarInfo and SolarTermDays for consecutive years.
struct LunarTableSet
{
    int firstYear = 0;
    std::vector<LunarTables::InfoRecord> info;
    std::vector<LunarTables::TermRecord> terms;
};

// Reads the tables the program shipped before they were computed: one year a line,
// "1901 0B52BA00 96 B4 96 A6 97 97 78 79 79 69 78 77". Throws std::runtime_error.
[[nodiscard]] LunarTableSet readTableText(const QString &path);

// The C++ source of the program's built-in tables.
[[nodiscard]] QByteArray tableSource(const LunarTableSet &tables);
