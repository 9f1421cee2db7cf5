#pragma once

#include "dataset.h"

#include <vector>

class TGnTbl;
struct sqlite3;

// A named SQL statement over the in-memory tables and, once opened, its result
// as a read-only record list. Statements are program text; values that come
// from a person, a mail or a file are bound, never pasted in.
class TGnQuery : public TDataSet
{
    Q_OBJECT

public:
    // `tables` are the tables the statement works on: their field types type
    // the result columns, and they are told when a statement changed them.
    TGnQuery(const QString &name, sqlite3 *db, const QList<TGnTbl *> &tables, QObject *parent = nullptr);

    [[nodiscard]] const QList<TGnTbl *> &tables() const { return m_tables; }
    [[nodiscard]] QString sql() const { return m_sql; }
    void setSql(const QString &sql, const QVariantList &binds = {});

    // Runs the statement and keeps its result.
    bool Open();
    void Close();
    // Runs the statement without a result (insert, update, delete) and tells the
    // tables it sees that their rows may have changed.
    bool exec();
    [[nodiscard]] int rowsAffected() const { return m_rowsAffected; }

    [[nodiscard]] bool isActive() const override { return m_active; }
    [[nodiscard]] const QList<FieldDef> &fields() const override { return m_fields; }
    [[nodiscard]] int recordCount() const override { return int(m_rows.size()); }
    [[nodiscard]] int recNo() const override { return m_current; }
    bool setRecNo(int row) override;
    [[nodiscard]] QVariant storedAt(int row, int column) const override;

private:
    FieldDef resultField(void *statement, int column) const;

    sqlite3 *m_db;
    QList<TGnTbl *> m_tables;
    QString m_sql;
    QVariantList m_binds;
    bool m_active = false;
    QList<FieldDef> m_fields;
    std::vector<QVariantList> m_rows;
    int m_current = -1;
    int m_rowsAffected = 0;
};
