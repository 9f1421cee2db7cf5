/*
 * Wraps SQLite prepare, bind, step and column calls in a move-only statement that finalises
 * itself. A failed prepare leaves the statement invalid, with SQLite's message in error(). Callers
 * bind values, then either call next() repeatedly and read each row with value(), or call exec()
 * once. reset() readies the statement for another run with fresh bindings, and sqlExec runs
 * one-off SQL without a statement object.
 */
#include "sqlstmt.h"

#include <sqlite3.h>

#include <utility>

SqlStmt::SqlStmt(sqlite3 *db, const QString &sql)
    : m_db(db)
{
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, nullptr) != SQLITE_OK) {
        m_error = QString::fromUtf8(sqlite3_errmsg(db));
        // Clearing the handle makes isValid() false, and finalising a null handle in the
        // destructor does nothing.
        m_stmt = nullptr;
    }
}

SqlStmt::~SqlStmt()
{
    sqlite3_finalize(m_stmt);
}

SqlStmt::SqlStmt(SqlStmt &&other) noexcept
    : m_db(std::exchange(other.m_db, nullptr))
    , m_stmt(std::exchange(other.m_stmt, nullptr))
    , m_error(std::move(other.m_error))
{
}

SqlStmt &SqlStmt::operator=(SqlStmt &&other) noexcept
{
    // Finalises the current statement before taking the other one's; the other is left empty.
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_db = std::exchange(other.m_db, nullptr);
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_error = std::move(other.m_error);
    }
    return *this;
}

void SqlStmt::bind(int index, const QVariant &value)
{
    // Both null and invalid variants bind SQL NULL.
    if (value.isNull() || !value.isValid()) {
        sqlite3_bind_null(m_stmt, index);
        return;
    }
    // Every integer-like type, bool included, binds as a 64-bit integer, so true binds 1. Any
    // other type, dates included, binds as its toString() text.
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
        sqlite3_bind_int64(m_stmt, index, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(m_stmt, index, value.toDouble());
        break;
    default: {
        const QString text = value.toString();
        // SQLITE_TRANSIENT makes SQLite copy the text, because the local string dies at the end of
        // this block. The length is given in bytes, so 5 characters pass 10.
        sqlite3_bind_text16(m_stmt, index, text.utf16(), int(text.size() * sizeof(char16_t)),
                            SQLITE_TRANSIENT);
    }
    }
}

void SqlStmt::bindAll(const QVariantList &values)
{
    // List index 0 goes to parameter 1, because SQLite numbers parameters from 1.
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values[i]);
}

bool SqlStmt::next()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    // Reaching the end of the rows returns false and leaves error() unchanged; only a real failure
    // sets it.
    if (rc != SQLITE_DONE)
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
    return false;
}

bool SqlStmt::exec()
{
    const int rc = sqlite3_step(m_stmt);
    // The statement is reset at once, so it can run again with the same bindings. A row result
    // counts as success and is discarded.
    sqlite3_reset(m_stmt);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW)
        return true;
    m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
    return false;
}

void SqlStmt::reset()
{
    sqlite3_reset(m_stmt);
    // Clearing the bindings makes every parameter NULL until it is bound again.
    sqlite3_clear_bindings(m_stmt);
    m_error.clear();
}

int SqlStmt::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString SqlStmt::columnName(int index) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, index));
}

QVariant SqlStmt::value(int index) const
{
    // The stored type of the column in the current row decides the variant type. Text and blob
    // columns both come back as QString.
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_stmt, index)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, index));
    case SQLITE_NULL:
        return QVariant();
    default: {
        const auto *text = static_cast<const char16_t *>(sqlite3_column_text16(m_stmt, index));
        const int bytes = sqlite3_column_bytes16(m_stmt, index);
        // bytes16 counts bytes, so halving the count gives the number of UTF-16 code units.
        return QVariant(QString::fromUtf16(text, bytes / 2));
    }
    }
}

qint64 SqlStmt::intValue(int index) const
{
    return sqlite3_column_int64(m_stmt, index);
}

QString sqlExec(sqlite3 *db, const QString &sql)
{
    char *message = nullptr;
    // An empty string means success, so callers test the result with isEmpty().
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return {};
    // The message is allocated by SQLite, so it is copied first and then freed with sqlite3_free.
    QString error = QString::fromUtf8(message ? message : "SQL error");
    sqlite3_free(message);
    return error;
}
