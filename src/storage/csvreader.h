#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Comma-separated text as our reference data sources write it: fields separated
// by ",", a field in double quotes may hold commas, line breaks and doubled
// quotes (""), records end with LF or CR LF.
namespace Csv {

struct Record
{
    int line = 0; // line number of the record's first line, from 1
    QStringList fields;
};

// How broken quoting is read: refused, or mended as files of other programs
// need it (a quote that never closes ends at the end of its line; text after a
// closing quote belongs to the value).
enum class Quoting { Strict, Mended };

// Splits the whole text into records; blank lines are skipped. False, with the
// line and the reason in `error`, for a quote that is not closed or text
// directly after a closing quote (Strict only).
[[nodiscard]] bool parse(QStringView text, QList<Record> *records, QString *error,
    Quoting quoting = Quoting::Strict);

// The value as a field: in double quotes, inner quotes doubled, when it holds
// a comma, a quote or a line break.
[[nodiscard]] QString quoted(const QString &value);

} // namespace Csv
