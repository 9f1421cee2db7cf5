#pragma once

#include <QString>
#include <optional>

// The title a note takes from its first line while the person types there.
namespace NoteTitle {

// Titles filled from the first line are at most this many GB18030 bytes.
inline constexpr int MaxBytes = 60;

// The new title after the first line changed, or nothing when the title stays:
// a title of MaxBytes or more is the person's own; otherwise the line gives the
// title when one begins with the other, the title is empty, or the line was
// emptied under a title of at most two bytes.
[[nodiscard]] std::optional<QString> fromFirstLine(const QString &title, const QString &firstLine);

} // namespace NoteTitle
