#pragma once

#include <QString>

#include <optional>

// Other programs' folders were made on a case-insensitive file system: their
// spelling of a name need not match the one on disk.
namespace FolderNames {

// The existing path below `base` whose components match `relative` ("/"-separated)
// ignoring case; an exact spelling is preferred. Nothing when a component is missing.
[[nodiscard]] std::optional<QString> resolve(const QString &base, const QString &relative);

} // namespace FolderNames
