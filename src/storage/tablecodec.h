#pragma once

#include "fielddef.h"

#include <QByteArray>
#include <QCborStreamReader>
#include <QList>
#include <QString>

class QIODevice;

struct sqlite3;
class SqlStmt;

// What an archive entry says about a table besides its rows.
struct TableLayout
{
    QList<FieldDef> fields;
    QList<IndexDef> indexes;
    qint64 autoIncSeq = 0; // the last value the auto-increment field handed out
};

// The content of an archive entry: a CBOR map with the keys "format"
// ("orlipane-table"), "version" (1), "fields" ([name, type, size, plain] each),
// "indexes" ([name, [fields], primary, unique] each), "autoinc", and last "rows",
// an array of rows, each an array of the field values in field order (null,
// integer, float, boolean or text).
namespace TableCodec {

inline constexpr int Version = 1;

// Serialises the layout and every row of `sqlTable`, whose columns are the layout's fields.
[[nodiscard]] bool encode(sqlite3 *db, const QString &sqlTable, const TableLayout &layout,
                          QByteArray *out, QString *error);

// Reads an entry in two steps: the layout, then the rows straight into an insert statement.
class Reader
{
public:
    explicit Reader(QIODevice *device);

    [[nodiscard]] bool readLayout(TableLayout *layout);
    // Binds packet column i to parameter map[i] + 1 (skipped when map[i] < 0) and
    // runs `insert` once per row.
    [[nodiscard]] bool readRows(SqlStmt &insert, const QList<int> &map, qint64 *rowCount);
    [[nodiscard]] const QString &error() const { return m_error; }

private:
    bool fail(const QString &why);
    bool readFields(QList<FieldDef> *fields);
    bool readIndexes(QList<IndexDef> *indexes);
    bool readText(QString *text);
    bool readBool(bool *value);
    bool readInteger(qint64 *value);
    bool bindValue(SqlStmt &insert, int parameter);

    QCborStreamReader m_reader;
    QList<QByteArray> m_texts; // per statement parameter
    QString m_error;
    bool m_atRows = false;
};

} // namespace TableCodec
