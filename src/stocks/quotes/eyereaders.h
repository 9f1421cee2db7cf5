#pragma once

#include "quoterow.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

// Readers of the "慧眼" layouts.
namespace EyeReaders {

// "慧眼98": Lstf.dat (60-byte records) or a daily tYYYYMMDD.edt file (40-byte records).
enum class Eye98File { List, Daily };
[[nodiscard]] QuoteReadResult readEye98(QByteArrayView file, Eye98File kind);

// "慧眼标准版": the list quote.edt, prices from each code's daily file stkdt/day/CODE.day,
// which `dayFileOf` supplies (nothing when it does not exist).
using DayFileSource = std::function<std::optional<QByteArray>(const QString &code)>;
[[nodiscard]] QuoteReadResult readEyeBz(QByteArrayView quoteEdt, const DayFileSource &dayFileOf);

} // namespace EyeReaders
