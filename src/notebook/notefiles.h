#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// A note read from and written to a file of its own, the kind told by the
// file's suffix: HTML (".htm", ".html"), Markdown (".md", ".markdown"), ODF
// text (".odt", written only) or plain text (anything else).
namespace NoteFiles {

// Files larger than this are refused rather than loaded into a note.
inline constexpr qint64 MaxImportBytes = 16 * 1024 * 1024;

// Text from UTF-8, or from the Chinese code page when it is not UTF-8.
[[nodiscard]] QString decodeText(const QByteArray &bytes);

// Replaces the document's content with the file's; on failure the document is
// unchanged and `error` says why.
[[nodiscard]] bool read(const QString &path, QTextDocument *document, QString *error);
// Writes the document; the file is replaced only once wholly written.
[[nodiscard]] bool write(const QTextDocument &document, const QString &path, QString *error);

} // namespace NoteFiles
