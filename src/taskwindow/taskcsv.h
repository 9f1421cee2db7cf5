#pragma once

#include "storage/fielddef.h"

#include <QByteArray>
#include <QList>
#include <QVariantList>
#include <functional>
#include <optional>

class TDataSet;
class TGnTbl;

// Tasks as comma-separated text: one line per row, every field in table order,
// each followed by ",". A carriage return inside a value is written as "<br>"; a
// value holding a comma, a quote or a line feed is put in double quotes.
namespace TaskCsv {

// Every record of the data set, as UTF-8.
[[nodiscard]] QByteArray write(const TDataSet &rows);

// Reads UTF-8 text, or GB18030 when the bytes are not valid UTF-8, and converts
// each line into stored values for `fields` (missing values are null, values
// beyond the fields are ignored). False, with the line and the reason in
// `error`, for broken quotes or a value its field refuses.
[[nodiscard]] bool read(
    const QByteArray &bytes, const QList<FieldDef> &fields, QList<QVariantList> *rows, QString *error);

// Appends the rows to the open table; the automatic number gives each a new
// TaskID. All or nothing: on a failure the rows added so far are removed again.
[[nodiscard]] bool append(TGnTbl &table, const QList<QVariantList> &rows, QString *error);

// Whether each row is in the table already: the same date, times, description and rule.
[[nodiscard]] QList<bool> alreadyThere(const TDataSet &table, const QList<QVariantList> &rows);

// The file forms; the export replaces the file only once it is wholly written.
[[nodiscard]] bool exportFile(const TDataSet &rows, const QString &path, QString *error);

struct Imported
{
    int added = 0;
    int skipped = 0; // left out as already in the table
};
// Asked, when some rows of the file are in the table already, whether to leave those out.
using SkipSame = std::function<bool(int same, int all)>;
// What was imported, or nothing with the reason in `error`.
[[nodiscard]] std::optional<Imported> importFile(
    TGnTbl &table, const QString &path, const SkipSame &skipSame, QString *error);

} // namespace TaskCsv
