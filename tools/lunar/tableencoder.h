#pragma once

#include "calendar/lunartables.h"
#include "lunarmonths.h"

#include <vector>

// Writes one Gregorian year in the LunarInfo and SolarTermDays encoding. Throws
// std::runtime_error when the year cannot be expressed in it.
[[nodiscard]] LunarTables::InfoRecord encodeLunarInfo(const std::vector<LunarMonth> &months, int year);
[[nodiscard]] LunarTables::TermRecord encodeTermDays(const std::vector<TermDay> &terms, int year);

class LunarDecoder;

// Decodes every day of the decoder's years and compares it with the months and terms
// it was encoded from. Throws std::runtime_error at the first difference.
void verifyDecoding(
    const LunarDecoder &decoder, const std::vector<LunarMonth> &months, const std::vector<TermDay> &terms);
