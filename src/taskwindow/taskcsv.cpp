#include "taskwindow/taskcsv.h"

#include "storage/csvreader.h"
#include "storage/dataset.h"
#include "storage/gbtext.h"
#include "storage/tgntbl.h"

#include <QFile>
#include <QSaveFile>

namespace TaskCsv {

namespace {

const QString LineBreak = QStringLiteral("<br>");

QString csvValue(const FieldDef &field, const QVariant &stored)
{
    QString text = Fields::storedToText(field, stored);
    text.replace(u'\r', LineBreak);
    if (text.contains(u',') || text.contains(u'"') || text.contains(u'\n'))
        text = u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return text;
}

} // namespace

QByteArray write(const TDataSet &rows)
{
    const QList<FieldDef> &fields = rows.fields();
    QString text;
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
    if (!Csv::parse(GbText::decodeFile(bytes), &records, error))
        return false;
    for (const Csv::Record &record : records) {
        QVariantList values(fields.size());
        for (int column = 0; column < fields.size() && column < record.fields.size(); ++column) {
            QString text = record.fields[column];
            text.replace(LineBreak, QStringLiteral("\r"));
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

bool append(TGnTbl &table, const QList<QVariantList> &rows, QString *error)
{
    const QList<FieldDef> &fields = table.fields();
    QList<qint64> added;
    const int idColumn = table.fieldIndex(u"TaskID");
    for (const QVariantList &values : rows) {
        bool ok = table.append();
        for (int column = 0; ok && column < fields.size() && column < values.size(); ++column) {
            if (fields[column].type != FieldType::AutoInc && !values[column].isNull())
                ok = table.setValue(fields[column].name, Fields::fromStored(fields[column], values[column]));
        }
        if (ok && table.post()) {
            added << table.storedValue(idColumn).toLongLong();
            continue;
        }
        *error = table.lastError().describe();
        table.cancel();
        for (const qint64 id : std::as_const(added)) {
            if (table.locate(QStringLiteral("TaskID"), id))
                table.remove();
        }
        return false;
    }
    return true;
}

bool exportFile(const TDataSet &rows, const QString &path, QString *error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(write(rows)) >= 0 && file.commit())
        return true;
    *error = file.errorString();
    return false;
}

int importFile(TGnTbl &table, const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return -1;
    }
    QList<QVariantList> rows;
    if (!read(file.readAll(), table.fields(), &rows, error) || !append(table, rows, error))
        return -1;
    return int(rows.size());
}

} // namespace TaskCsv
