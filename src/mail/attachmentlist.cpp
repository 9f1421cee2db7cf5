/*
 * Encodes attachment paths as UTF-8, each followed by ";", ending in CRLF. For example, {"a","b"}
 * becomes "a;b;\r\n"; decoding this drops the empty piece left by the line end.
 */
#include "attachmentlist.h"

namespace AttachmentList {

QByteArray encode(const QStringList &paths)
{
    QByteArray out;
    for (const QString &path : paths)
        out += path.toUtf8() + ';';
    return out + "\r\n";
}

QStringList decode(const QByteArray &bytes)
{
    QStringList paths;
    for (QString piece : QString::fromUtf8(bytes).split(u';')) {
        piece.remove(u'\r');
        piece.remove(u'\n');
        if (!piece.isEmpty())
            paths << piece;
    }
    return paths;
}

} // namespace AttachmentList
