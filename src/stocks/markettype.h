#pragma once

#include <QString>

// The market a security code trades on, as the fee schedule names it
// ("上海Ａ股" … "深圳债券"), or "" when the code tells no market: codes that are
// not six characters after trimming, or start with 3, 4, 7 or 8.
[[nodiscard]] QString marketType(QStringView code);
