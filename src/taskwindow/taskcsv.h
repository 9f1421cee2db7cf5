#pragma once

#include <QList>
#include <QVariantList>
#include <functional>
#include <optional>

class TDataSet;
class TGnTbl;

// The calendar's import of tasks from comma-separated text (TableCsv), which can
// leave out the tasks the calendar holds already.
namespace TaskCsv {

// Whether each row is in the table already: the same date, times, description and rule.
[[nodiscard]] QList<bool> alreadyThere(const TDataSet &table, const QList<QVariantList> &rows);

struct Imported
{
    int added = 0;
    int skipped = 0; // left out as already in the table
};
// Asked, when some rows of the file are in the table already, whether to leave those out.
using SkipSame = std::function<bool(int same, int all)>;
// What was imported, or nothing with the reason in `error`; all or nothing.
[[nodiscard]] std::optional<Imported> importFile(
    TGnTbl &table, const QString &path, const SkipSame &skipSame, QString *error);

} // namespace TaskCsv
