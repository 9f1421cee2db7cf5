#pragma once

#include <QString>

// Copies the logged-in user's archive into a folder of the user's choice.
namespace ArchiveBackup {

// Copies `archive` into `folder` (created when missing, one level), replacing
// a file of the same name. The copy waits for any save in progress. True when
// the copy is in place.
[[nodiscard]] bool copyTo(const QString &archive, const QString &folder);

} // namespace ArchiveBackup
