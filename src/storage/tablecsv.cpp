/*
 * Converts tables to and from CSV. write builds the text row by row from a data set's stored
 * values. read decodes and parses a file into stored values per field. append posts such rows into
 * an open table and removes them again on a failure. exportFile and importFile wrap these steps
 * around files.
 */
#include "tablecsv.h"

#include "csvreader.h"
#include "dataset.h"
#include "gbtext.h"
#include "tgntbl.h"

#include <QFile>
#include <QSaveFile>

namespace TableCsv {

namespace {

const QString LineBreak = QStringLiteral("<br>");

// Carriage returns become the <br> marker before quoting, and read turns the marker back.
QString csvValue(const FieldDef &field, const QVariant &stored)
{
    QString text = Fields::storedToText(field, stored);
    return Csv::quoted(text.replace(u'\r', LineBreak));
}

} // namespace

QByteArray write(const TDataSet &rows)
{
    const QList<FieldDef> &fields = rows.fields();
    QString text;
    // Every value, the last one included, is followed by a comma, and each row ends with CR LF.
    for (int row = 0; row < rows.recordCount(); ++row) {
        for (int column = 0; column < fields.size(); ++column)
            text += csvValue(fields[column], rows.storedAt(row, column)) + u',';
        text += QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

bool read(const QByteArray &bytes, const QList<FieldDef> &fields, QList<QVariantList> *rows, QString *error)
{
    QList<Csv::Record> records;
    if (!Csv::parse(GbText::decodeFileText(bytes), &records, error))
        return false;
    for (const Csv::Record &record : records) {
        QVariantList values(fields.size());
        for (int column = 0; column < fields.size() && column < record.fields.size(); ++column) {
            QString text = record.fields[column];
            text.replace(LineBreak, QStringLiteral("\r"));
            // Empty text stays null, as the list starts out, and is never passed to the field's
            // conversion.
            if (text.isEmpty())
                continue;
            bool ok = false;
            values[column] = Fields::toStored(fields[column], text, &ok);
            if (!ok) {
                *error = QStringLiteral("line %1: %2 \"%3\"").arg(record.line).arg(fields[column].name, text);
                return false;
            }
        }
        rows->append(values);
    }
    return true;
}

bool append(TGnTbl &table, const QList<QVariantList> &rows, QString *error, const Prepare &prepare)
{
    // Unfiltered and in storage order, the rows added are the last ones.
    const QStringList order = table.orderFields();
    const bool filtered = table.isFiltered();
    // With no filter and no index order, last() reaches the newest record, which the rollback
    // below relies on.
    table.setFiltered(false);
    table.setIndexFieldNames({});
    const QList<FieldDef> &fields = table.fields();
    int added = 0;
    bool ok = true;
    for (const QVariantList &values : rows) {
        ok = table.append() && (!prepare || prepare(table));
        for (int column = 0; ok && column < fields.size() && column < values.size(); ++column) {
            // Auto-increment fields keep the number the table gives, and null values keep whatever
            // prepare set.
            if (fields[column].type != FieldType::AutoInc && !values[column].isNull())
                ok = table.setValue(fields[column].name, Fields::fromStored(fields[column], values[column]));
        }
        if (!ok || !table.post()) {
            ok = false;
            *error = table.lastError().describe();
            table.cancel();
            break;
        }
        ++added;
    }
    // On a failure the rows are removed from the end, one per successful post; the failed record
    // has already been cancelled.
    for (; !ok && added > 0; --added) {
        table.last();
        table.remove();
    }
    table.setIndexFieldNames(order.join(u';'));
    table.setFiltered(filtered);
    return ok;
}

bool exportFile(const TDataSet &rows, const QString &path, QString *error)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only at commit.
    if (file.open(QIODevice::WriteOnly) && file.write(write(rows)) >= 0 && file.commit())
        return true;
    *error = file.errorString();
    return false;
}

int importFile(TGnTbl &table, const QString &path, QString *error, const Prepare &prepare)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return -1;
    }
    QList<QVariantList> rows;
    if (!read(file.readAll(), table.fields(), &rows, error) || !append(table, rows, error, prepare))
        return -1;
    return int(rows.size());
}

} // namespace TableCsv
