/*
 * Imports CSV rows into the task table and can leave out rows that match a stored one.
 * alreadyThere makes one text key per row from eight fields, puts the key of every stored record
 * in a set and looks up each incoming row. importFile reads the file, asks skipSame only when a
 * match exists, filters the rows and appends what is left.
 */
#include "taskwindow/taskcsv.h"

#include "storage/tablecsv.h"
#include "storage/tgntbl.h"

#include <QFile>
#include <QSet>

namespace TaskCsv {

QList<bool> alreadyThere(const TDataSet &table, const QList<QVariantList> &rows)
{
    // A field the table lacks gives index -1 and adds an empty part to every key, so it never
    // tells two rows apart.
    QList<int> columns;
    for (const char16_t *field :
        { u"TaskDate", u"BegTime", u"EndTime", u"TaskDesc", u"CycNeed", u"CycUnit", u"CycType", u"CycNums" })
        columns << table.fieldIndex(field);
    // A null and an empty value are the same to the person who sees them.
    const auto key = [&columns](const std::function<QVariant(int column)> &value) {
        QStringList parts;
        for (const int column : columns)
            parts << (column < 0 ? QString() : value(column).toString());
        // The parts are joined with a NUL character so neighbouring values cannot run together:
        // "a","bc" and "ab","c" give different keys.
        return parts.join(QChar(0));
    };
    QSet<QString> existing;
    for (int row = 0; row < table.recordCount(); ++row)
        existing.insert(key([&table, row](int column) { return table.storedAt(row, column); }));
    QList<bool> found;
    for (const QVariantList &values : rows)
        found << existing.contains(key([&values](int column) { return values.value(column); }));
    return found;
}

std::optional<Imported> importFile(
    TGnTbl &table, const QString &path, const SkipSame &skipSame, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return std::nullopt;
    }
    QList<QVariantList> rows;
    if (!TableCsv::read(file.readAll(), table.fields(), &rows, error))
        return std::nullopt;
    const QList<bool> same = alreadyThere(table, rows);
    const int sameCount = int(same.count(true));
    Imported imported;
    // skipSame is not called when no row matches. A false answer keeps every row and leaves
    // skipped at 0.
    if (sameCount > 0 && skipSame(sameCount, int(rows.size()))) {
        QList<QVariantList> fresh;
        for (qsizetype row = 0; row < rows.size(); ++row) {
            if (!same[row])
                fresh << rows[row];
        }
        rows = fresh;
        imported.skipped = sameCount;
    }
    if (!TableCsv::append(table, rows, error))
        return std::nullopt;
    imported.added = int(rows.size());
    return imported;
}

} // namespace TaskCsv
