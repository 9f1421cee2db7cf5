#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QAbstractItemModel;

// What a grid shows, as a file for a spreadsheet.
namespace GridExport {

// A line of the columns' titles, then one line per row with the texts the grid
// shows, comma-separated (UTF-8). A text with a comma, a quote or a line break
// is put in double quotes.
[[nodiscard]] QByteArray csv(const QAbstractItemModel &model, const QList<int> &columns);

// Replaces the file only once it is wholly written; false with the reason in `error`.
bool writeFile(const QString &path, const QByteArray &bytes, QString *error);

} // namespace GridExport
