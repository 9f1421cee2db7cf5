#pragma once

#include <QString>

// Passwords the program needs before any user has logged in. Each is a setting
// in "Orlipane.ini" (section "Security") whose default is the one value given here.
namespace Secrets {

// Opens the program-wide and the shared reference archives.
[[nodiscard]] QString sharedArchivePassword(const QString &appDir);
// The nine letters in front of every user archive's key; the same for every
// user and every run, since existing archives are opened with it.
[[nodiscard]] QString userKeyPrefix(const QString &appDir);
// Opens the message containers and the photo archive.
[[nodiscard]] QString messageContainerPassword(const QString &appDir);

} // namespace Secrets
