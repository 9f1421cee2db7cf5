#pragma once

#include <QString>

// A message of the portfolio windows in the current language: key `key` of the
// language file's section "StockMsg".
[[nodiscard]] QString stockMsg(QStringView key);
