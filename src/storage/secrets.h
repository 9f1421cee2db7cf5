#pragma once

#include <QString>

// Passwords the program needs before any user has logged in. Each is a setting
// in "Orlipane.ini" (section "Security") whose default is the one value given here.
namespace Secrets {

// Opens the program-wide and the shared reference archives.
[[nodiscard]] QString sharedArchivePassword(const QString &appDir);

} // namespace Secrets
