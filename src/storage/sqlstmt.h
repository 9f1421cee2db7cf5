#pragma once

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// A prepared SQLite statement that finalises itself. Values are bound and read
// in the stored form: null, qint64, double or QString.
class SqlStmt
{
public:
    SqlStmt() = default;
    SqlStmt(sqlite3 *db, const QString &sql);
    ~SqlStmt();
    SqlStmt(SqlStmt &&other) noexcept;
    SqlStmt &operator=(SqlStmt &&other) noexcept;
    SqlStmt(const SqlStmt &) = delete;
    SqlStmt &operator=(const SqlStmt &) = delete;

    [[nodiscard]] bool isValid() const { return m_stmt != nullptr; }
    [[nodiscard]] const QString &error() const { return m_error; }
    [[nodiscard]] sqlite3_stmt *get() const { return m_stmt; }

    // Binds values to parameters 1..n.
    void bind(int index, const QVariant &value);
    void bindAll(const QVariantList &values);
    // Runs to the next row: true while a row is there. On failure error() says why.
    bool next();
    // Runs a statement without a result; false with error() on failure.
    bool exec();
    void reset();

    [[nodiscard]] int columnCount() const;
    [[nodiscard]] QString columnName(int index) const;
    [[nodiscard]] QVariant value(int index) const;
    [[nodiscard]] qint64 intValue(int index) const;

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_error;
};

// Runs one statement without parameters or result; on failure returns the error text.
[[nodiscard]] QString sqlExec(sqlite3 *db, const QString &sql);
