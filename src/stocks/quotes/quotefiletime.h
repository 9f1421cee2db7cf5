#pragma once

#include <QDateTime>
#include <QString>

// The file time the book compares between refreshes: the last-write time in local time
// to the second, as days since 1899-12-30 with three decimals.
namespace QuoteFileTime {

// A missing file gives the zero file time (1601-01-01); an unreadable one the current time.
[[nodiscard]] QDateTime of(const QString &path);
[[nodiscard]] QString formatted(const QDateTime &time);

} // namespace QuoteFileTime
