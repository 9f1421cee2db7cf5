/*
 * Keeps a statement and its bound values, runs them on the shared in-memory handle, and holds the
 * result as a read-only record list. Open copies every row at once and types the columns. exec
 * runs a statement without a result and refreshes the seen tables that are open. Both clear the
 * previous error first and record a failure through setError.
 */
#include "tgnquery.h"

#include "sqlstmt.h"
#include "tgntbl.h"

#include <sqlite3.h>

TGnQuery::TGnQuery(const QString &name, sqlite3 *db, const QList<TGnTbl *> &tables, QObject *parent)
    : TDataSet(parent)
    , m_db(db)
    , m_tables(tables)
{
    setObjectName(name);
}

void TGnQuery::setSql(const QString &sql, const QVariantList &binds)
{
    m_sql = sql;
    m_binds = binds;
}

// A column read straight from a seen table takes that field's full definition but keeps the
// result's own column name. For "select sub as grpname … from prof", Prof's field sub becomes
// grpname. Any other column is typed by the storage class of its current value: integer gives
// LargeInt, float gives Float, and anything else gives Memo.
FieldDef TGnQuery::resultField(void *statement, int column) const
{
    auto *stmt = static_cast<sqlite3_stmt *>(statement);
    FieldDef field;
    field.name = QString::fromUtf8(sqlite3_column_name(stmt, column));
    // A column taken straight from a table keeps that field's type.
    const char *table = sqlite3_column_table_name(stmt, column);
    const char *origin = sqlite3_column_origin_name(stmt, column);
    // Both names are null for expressions such as count(*), which then fall through to typing by
    // value.
    if (table && origin) {
        for (const TGnTbl *source : m_tables) {
            if (source->name().compare(QString::fromUtf8(table), Qt::CaseInsensitive) != 0)
                continue;
            const int index = source->fieldIndex(QString::fromUtf8(origin));
            if (index >= 0) {
                const QString name = field.name;
                field = source->fields()[index];
                field.name = name;
                return field;
            }
        }
    }
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        field.type = FieldType::LargeInt;
        break;
    case SQLITE_FLOAT:
        field.type = FieldType::Float;
        break;
    default:
        field.type = FieldType::Memo;
    }
    return field;
}

bool TGnQuery::Open()
{
    // An earlier result is dropped before the statement runs again.
    Close();
    clearError();
    SqlStmt select(m_db, m_sql);
    if (!select.isValid())
        return setError(StoreError::Sql, select.error());
    select.bindAll(m_binds);
    const int columns = select.columnCount();
    bool typed = false;
    // Column types are taken on the first row, because the storage class is only known while a row
    // is current.
    while (select.next()) {
        if (!typed) {
            for (int i = 0; i < columns; ++i)
                m_fields << resultField(select.get(), i);
            typed = true;
        }
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row << select.value(i);
        m_rows.push_back(std::move(row));
    }
    // An error partway through stepping discards the rows already read, so a result is either
    // whole or absent.
    if (!select.error().isEmpty()) {
        m_rows.clear();
        m_fields.clear();
        return setError(StoreError::Sql, select.error());
    }
    // An empty result still gets its columns, so their names can be read.
    if (!typed) {
        for (int i = 0; i < columns; ++i)
            m_fields << resultField(select.get(), i);
    }
    m_active = true;
    // The first row becomes current, or -1 when there are no rows.
    m_current = m_rows.empty() ? -1 : 0;
    resetEnds();
    emit stateChanged();
    emit dataChanged();
    emit currentChanged();
    return true;
}

void TGnQuery::Close()
{
    if (!m_active)
        return;
    m_active = false;
    m_rows.clear();
    m_fields.clear();
    m_current = -1;
    emit stateChanged();
    emit dataChanged();
}

bool TGnQuery::exec()
{
    clearError();
    SqlStmt statement(m_db, m_sql);
    if (!statement.isValid())
        return setError(StoreError::Sql, statement.error());
    statement.bindAll(m_binds);
    if (!statement.exec())
        return setError(StoreError::Sql, statement.error());
    // Counts the rows changed by the statement just run on this connection.
    m_rowsAffected = sqlite3_changes(m_db);
    // Closed tables are skipped because they read their rows again when opened.
    for (TGnTbl *table : std::as_const(m_tables)) {
        if (table->isActive())
            table->refresh();
    }
    return true;
}

// An out-of-range row returns false without moving; currentChanged fires only on a real move.
bool TGnQuery::setRecNo(int row)
{
    if (row < 0 || row >= int(m_rows.size()))
        return false;
    if (row != m_current) {
        m_current = row;
        emit currentChanged();
    }
    return true;
}

QVariant TGnQuery::storedAt(int row, int column) const
{
    if (row < 0 || row >= int(m_rows.size()))
        return {};
    // Reads from the copied rows, so an out-of-range row or column gives an empty QVariant.
    return m_rows[size_t(row)].value(column);
}
