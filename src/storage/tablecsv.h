#pragma once

#include "fielddef.h"

#include <QByteArray>
#include <QList>
#include <QVariantList>

#include <functional>

class TDataSet;
class TGnTbl;

// A table as comma-separated text: one line per row, every field in table order,
// each followed by ",". A carriage return inside a value is written as "<br>"; a
// value holding a comma, a quote or a line feed is put in double quotes; numbers
// and amounts are written plain, so an import reads them back unchanged.
namespace TableCsv {

// Every record of the data set, as UTF-8.
[[nodiscard]] QByteArray write(const TDataSet &rows);

// Reads UTF-8 text, or GB18030 when the bytes are not valid UTF-8, and converts
// each line into stored values for `fields` (missing values are null, values
// beyond the fields are ignored). False, with the line and the reason in
// `error`, for broken quotes or a value its field refuses.
[[nodiscard]] bool read(
    const QByteArray &bytes, const QList<FieldDef> &fields, QList<QVariantList> *rows, QString *error);

// Appends the rows to the open table; an automatic number field gives each row a
// new number. All or nothing: on a failure the rows added so far are removed
// again. The table's filter and order are kept.
// `prepare`, when given, fills a new record before the file's values are set,
// as the table's new-record routine would; values the file leaves empty keep it.
using Prepare = std::function<bool(TGnTbl &table)>;
[[nodiscard]] bool append(TGnTbl &table, const QList<QVariantList> &rows, QString *error, const Prepare &prepare = {});

// The file forms; the export replaces the file only once it is wholly written.
[[nodiscard]] bool exportFile(const TDataSet &rows, const QString &path, QString *error);
// The number of rows imported, or -1 with the reason in `error`.
[[nodiscard]] int importFile(TGnTbl &table, const QString &path, QString *error, const Prepare &prepare = {});

} // namespace TableCsv
