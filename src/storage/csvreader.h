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

// Splits the whole text into records; blank lines are skipped. False, with the
// line and the reason in `error`, for a quote that is not closed or text
// directly after a closing quote.
[[nodiscard]] bool parse(QStringView text, QList<Record> *records, QString *error);

} // namespace Csv
