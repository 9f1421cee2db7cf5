#pragma once

#include "quoterow.h"

#include "storage/sqlstmt.h"

#include <QHash>
#include <QString>

#include <map>

class TGnTbl;
class Tdm;

// The quote table written by SQL over its codes as they stood when a write began.
// Going through the table's current record would look every record up and make the
// table find its row positions again after each change: a refresh over a large
// quote file would take time in proportion to the file times the table.
class QuoteTableWrites
{
public:
    // `expected`: about how many codes the table holds.
    QuoteTableWrites(Tdm &data, qsizetype expected);
    // The table hears once that its rows changed.
    ~QuoteTableWrites();
    QuoteTableWrites(const QuoteTableWrites &) = delete;
    QuoteTableWrites &operator=(const QuoteTableWrites &) = delete;

    [[nodiscard]] bool holds(const QString &code) const { return m_rows.contains(code); }
    // Updates the row of `code`, or adds one; false when a value does not fit.
    bool write(const QString &code, const QuoteRow &row);

private:
    // A reader supplies the same fields for all its records: each text is prepared once.
    SqlStmt &prepared(const QString &sql);

    Tdm &m_data;
    TGnTbl &m_table;
    QHash<QString, qint64> m_rows;
    std::map<QString, SqlStmt> m_statements;
    bool m_changed = false;
};
