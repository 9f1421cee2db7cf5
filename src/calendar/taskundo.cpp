/*
 * Keeps a copy of a table's rows in a temporary SQLite table and can write them back. The
 * constructor makes the copy, restore empties the table and reinserts the copy, and the destructor
 * drops the copy. All three act only when the copy was made.
 */
#include "calendar/taskundo.h"

#include "storage/sqlstmt.h"
#include "storage/tgntbl.h"

#include <QDebug>

namespace {
int nextCopyNumber()
{
    // Each TaskUndo in the process gets its own temporary table name.
    static int number = 0;
    return ++number;
}

bool run(sqlite3 *db, const QString &sql)
{
    const QString error = sqlExec(db, sql);
    if (!error.isEmpty())
        qWarning().noquote() << "TaskUndo:" << error;
    return error.isEmpty();
}
} // namespace

TaskUndo::TaskUndo(TGnTbl &table, sqlite3 *db)
    : m_table(table)
    , m_db(db)
    , m_copyName(QStringLiteral("temp.\"undo_%1\"").arg(nextCopyNumber()))
{
    if (!table.isActive())
        return;
    table.checkBrowseMode();
    // The automatic number is the rowid, so rows come back with their numbers.
    m_valid = run(m_db, QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2 ORDER BY rowid")
                            .arg(m_copyName, table.sqlName()));
}

TaskUndo::~TaskUndo()
{
    if (m_valid)
        run(m_db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(m_copyName));
}

bool TaskUndo::restore()
{
    if (!m_valid || !m_table.isActive())
        return false;
    m_table.cancel();
    // The insert runs only when the delete succeeded. refresh runs either way, so the table shows
    // what the database now holds.
    const bool restored = run(m_db, QStringLiteral("DELETE FROM %1").arg(m_table.sqlName()))
        && run(m_db,
            QStringLiteral("INSERT INTO %1 SELECT * FROM %2 ORDER BY rowid")
                .arg(m_table.sqlName(), m_copyName));
    m_table.refresh();
    return restored;
}
