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

// Reads an entry in two steps: the layout, then the rows straight into an insert
// statement. The device is read in blocks of a megabyte; the rows, the bulk of
// an entry, are decoded from those blocks directly, value by value, as the
// writer above writes them (any other CBOR value binds null).
class Reader
{
public:
    static constexpr qsizetype BlockSize = 1 << 20;

    explicit Reader(QIODevice *device);

    [[nodiscard]] bool readLayout(TableLayout *layout);
    // Binds packet column i to parameter map[i] + 1 (skipped when map[i] < 0) and
    // runs `insert` once per row.
    [[nodiscard]] bool readRows(SqlStmt &insert, const QList<int> &map, qint64 *rowCount);
    [[nodiscard]] const QString &error() const { return m_error; }

private:
    // The head of a CBOR item: major type, additional information and argument.
    struct Head
    {
        int major = 0;
        int info = 0;
        quint64 argument = 0;
    };

    // A text of the row being read, bound when the row is complete: by then
    // the buffer has its final place in memory.
    struct PendingText
    {
        int parameter = 0;
        qint64 offset = 0; // in the whole entry
        int size = 0;
    };

    bool fail(const QString &why);
    bool parseLayout(TableLayout *layout);
    bool readFields(QList<FieldDef> *fields);
    bool readIndexes(QList<IndexDef> *indexes);
    bool readText(QString *text);
    bool readBool(bool *value);
    bool readInteger(qint64 *value);
    // At least `bytes` unread bytes in the buffer; false at the end of the device.
    bool fill(qsizetype bytes);
    bool readHead(Head *head);
    bool atBreak();
    bool readTextInto(const Head &head, QByteArray *text);
    bool skipItem(const Head &head, int depth);
    bool bindValue(SqlStmt &insert, int parameter);

    QIODevice *m_device;
    QByteArray m_buffer;
    qsizetype m_at = 0;   // the first unread byte of the buffer
    qint64 m_base = 0;    // where the buffer begins in the whole entry
    QList<PendingText> m_pending;
    QCborStreamReader m_reader; // the layout, over the start of the buffer
    QList<QByteArray> m_texts;  // per statement parameter, for texts sent in chunks
    QString m_error;
    bool m_atRows = false;
    qint64 m_rowsLeft = -1; // -1: up to the break
};

} // namespace TableCodec
