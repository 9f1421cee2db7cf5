/*
 * Turns chosen columns of any item model into CSV bytes and writes bytes to a file in one step.
 * csv runs each title and each displayed text through field, joins them with commas and CRLF, and
 * encodes the result as UTF-8. writeFile stores the result through QSaveFile, so a failed write
 * leaves any earlier file untouched.
 */
#include "gridexport.h"

#include <QAbstractItemModel>
#include <QSaveFile>

namespace {

QString field(QString text)
{
    // Inner quotes are doubled inside the added quotes, so 5" disk becomes "5"" disk".
    if (text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r'))
        text = u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return text;
}

} // namespace

namespace GridExport {

QByteArray csv(const QAbstractItemModel &model, const QList<int> &columns)
{
    QStringList lines;
    QStringList titles;
    for (int column : columns)
        titles << field(model.headerData(column, Qt::Horizontal).toString());
    lines << titles.join(u',');
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList texts;
        for (int column : columns)
            texts << field(model.index(row, column).data().toString());
        lines << texts.join(u',');
    }
    // The last line also ends in CRLF. A model with no rows yields the title line alone.
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

bool writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    // Any failure reports through `error`, so callers must pass a non-null pointer.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace GridExport
