#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Dates live in tables as TEXT "yyyy.MM.dd", date-times as "yyyy.MM.dd HH:mm:ss";
// an empty date is NULL. Day numbers (days since 1899-12-30, the fraction being the
// time of day) exist only where a calculation needs them.
namespace Dates {

inline constexpr QStringView DateFormat = u"yyyy.MM.dd";
inline constexpr QStringView TimeFormat = u"HH:mm:ss";
inline constexpr QStringView DateTimeFormat = u"yyyy.MM.dd HH:mm:ss";

[[nodiscard]] QString toText(QDate date);             // "" for an invalid date
[[nodiscard]] QString toText(const QDateTime &moment); // whole seconds
// Accepts "yyyy.MM.dd" (also with "-" or "/" and one-digit month or day);
// gives an invalid date for anything else.
[[nodiscard]] QDate dateFromText(QStringView text);
// Accepts a date-time in the stored form, or a date alone (midnight).
[[nodiscard]] QDateTime dateTimeFromText(QStringView text);

// Days since 1899-12-30.
[[nodiscard]] int dayNumber(QDate date);
[[nodiscard]] double dayNumber(const QDateTime &moment);
[[nodiscard]] QDate dateFromDayNumber(double days);
// The fraction becomes the time of day, rounded to the nearest second.
[[nodiscard]] QDateTime dateTimeFromDayNumber(double days);

} // namespace Dates
