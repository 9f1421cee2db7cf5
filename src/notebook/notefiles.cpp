/*
 * Imports and exports a note's QTextDocument, taking the format from the path's suffix through
 * kindOf. read decodes the bytes as UTF-8, or as GB text when they are not valid UTF-8, and loads
 * them as HTML, Markdown or plain text. write renders the document with QTextDocumentWriter in the
 * matching format, then replaces the file through QSaveFile.
 */
#include "notebook/notefiles.h"

#include "storage/gbtext.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTextDocument>
#include <QTextDocumentWriter>

namespace NoteFiles {

namespace {

enum class Kind { Html, Markdown, Odf, Plain };

Kind kindOf(const QString &path)
{
    // The suffix is compared in lower case, so "Note.HTML" counts as HTML; a file with no suffix
    // is plain text.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"htm" || suffix == u"html")
        return Kind::Html;
    if (suffix == u"md" || suffix == u"markdown")
        return Kind::Markdown;
    if (suffix == u"odt")
        return Kind::Odf;
    return Kind::Plain;
}

QByteArray writerFormat(Kind kind)
{
    switch (kind) {
    case Kind::Html:
        return QByteArrayLiteral("html");
    case Kind::Markdown:
        return QByteArrayLiteral("markdown");
    case Kind::Odf:
        return QByteArrayLiteral("odf");
    case Kind::Plain:
        break;
    }
    return QByteArrayLiteral("plaintext");
}

} // namespace

QString decodeText(const QByteArray &bytes)
{
    // A fresh decoder is used on each call. Any invalid UTF-8 sequence switches the whole text to
    // GB decoding, never a mix of the two.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? GbText::decode(bytes) : text;
}

bool read(const QString &path, QTextDocument *document, QString *error)
{
    // ODF is refused before the file is opened, so an .odt path fails even when the file exists.
    if (kindOf(path) == Kind::Odf) {
        *error = QStringLiteral("ODF text is written, not read");
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    // The limit is 16 MiB; a 20 MiB file is refused, with both sizes in the message.
    if (file.size() > MaxImportBytes) {
        *error = QStringLiteral("%1 > %2 bytes").arg(file.size()).arg(MaxImportBytes);
        return false;
    }
    const QString text = decodeText(file.readAll());
    switch (kindOf(path)) {
    case Kind::Html:
        document->setHtml(text);
        break;
    case Kind::Markdown:
        document->setMarkdown(text);
        break;
    case Kind::Odf:
    case Kind::Plain:
        document->setPlainText(text);
        break;
    }
    return true;
}

bool write(const QTextDocument &document, const QString &path, QString *error)
{
    // The writer closes its device, which a save file does not allow: it writes to memory first.
    QBuffer buffer;
    // The format name follows the same suffix rules as read, with "plaintext" for any other
    // suffix.
    QTextDocumentWriter writer(&buffer, writerFormat(kindOf(path)));
    if (!writer.write(&document)) {
        *error = buffer.errorString();
        return false;
    }
    QSaveFile file(path);
    // All three steps must succeed. QSaveFile replaces the target only on commit, so a short write
    // or a failed commit leaves the old file as it was.
    if (file.open(QIODevice::WriteOnly) && file.write(buffer.data()) == buffer.data().size() && file.commit())
        return true;
    *error = file.errorString();
    return false;
}

} // namespace NoteFiles
