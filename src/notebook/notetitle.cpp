/*
 * Decides whether a note's title follows its first line while it is typed, with lengths counted in
 * GB18030 bytes.
 */
#include "notebook/notetitle.h"

#include "storage/gbtext.h"

namespace NoteTitle {

std::optional<QString> fromFirstLine(const QString &title, const QString &firstLine)
{
    if (GbText::byteLength(title.trimmed()) >= MaxBytes)
        return std::nullopt;
    const QString line = firstLine.trimmed();
    // An emptied line clears only a title of at most two bytes, e.g. "ab" or one Chinese
    // character.
    const bool follows = line.isEmpty() ? GbText::byteLength(title) <= 2
                                        : title.isEmpty() || line.startsWith(title) || title.startsWith(line);
    if (!follows)
        return std::nullopt;
    const QString next = GbText::truncated(line, MaxBytes);
    // An unchanged title gives nothing, so the caller leaves the field alone.
    if (next == title)
        return std::nullopt;
    return next;
}

} // namespace NoteTitle
