/*
 * Reads a delivered CSV source from the reference folder fixed at build time and maps each record
 * from header name to field text. A missing file, a parse failure or a file with no records all
 * give an empty list.
 */
#pragma once

#include "storage/csvreader.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QString>

// The rows of a delivered source of the shared archive, each as field name to text.
inline QList<QHash<QString, QString>> sourceRows(const QString &entry)
{
    QFile file(QStringLiteral(ORLIPANE_REFERENCE_DIR "/") + entry + QStringLiteral(".csv"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Csv::Record> records;
    QString error;
    if (!Csv::parse(QString::fromUtf8(file.readAll()), &records, &error) || records.isEmpty())
        return {};
    const QStringList header = records.takeFirst().fields;
    QList<QHash<QString, QString>> rows;
    for (const Csv::Record &record : std::as_const(records)) {
        QHash<QString, QString> row;
        for (int i = 0; i < header.size(); ++i)
            row.insert(header[i], record.fields.value(i));
        rows << row;
    }
    return rows;
}
