#pragma once

#include <QString>

class TGnTbl;
struct sqlite3;

// The rows of a table as they were when this was made, to put back when the user
// cancels a dialog. A table has no change log, so the copy lives beside it in the
// same SQLite database until this is destroyed.
class TaskUndo
{
public:
    TaskUndo(TGnTbl &table, sqlite3 *db);
    ~TaskUndo();
    TaskUndo(const TaskUndo &) = delete;
    TaskUndo &operator=(const TaskUndo &) = delete;

    // Drops a pending edit and makes the table's rows those of the copy again.
    bool restore();
    [[nodiscard]] bool isValid() const { return m_valid; }

private:
    TGnTbl &m_table;
    sqlite3 *m_db;
    QString m_copyName;
    bool m_valid = false;
};
