#include "quotewriter.h"

#include "storage/fielddef.h"
#include "storage/sqlstmt.h"
#include "storage/tdm.h"
#include "storage/tgntbl.h"

#include <sqlite3.h>

#include <map>
#include <optional>

namespace {

// Codes as read are mostly trimmed and in upper case already: then no copy is made.
QString tradedKey(const QString &code)
{
    return code.trimmed().toUpper();
}

// What a quote row sets, field by field, in the caller's types.
QList<std::pair<QString, QVariant>> assignments(const QuoteRow &row)
{
    QList<std::pair<QString, QVariant>> out{{QStringLiteral("close"), QVariant::fromValue(row.close)}};
    if (row.name)
        out.append({QStringLiteral("name"), *row.name});
    const std::pair<const char16_t *, std::optional<Money>> prices[] = {
        {u"Last", row.last}, {u"Open", row.open}, {u"High", row.high}, {u"Low", row.low}};
    for (const auto &[field, value] : prices) {
        if (value)
            out.append({QString::fromUtf16(field), QVariant::fromValue(*value)});
    }
    const std::pair<const char16_t *, std::optional<double>> amounts[] = {{u"EndQty", row.endQty},
                                                                         {u"EndMny", row.endMny}};
    for (const auto &[field, value] : amounts) {
        if (const std::optional<Money> m = value ? Money::fromDouble(*value) : std::nullopt)
            out.append({QString::fromUtf16(field), QVariant::fromValue(*m)});
    }
    return out;
}

// The quote table written by SQL over its codes as they stood when a write began.
// Going through the table's current record would look every record up and make the
// table find its row positions again after each change: a refresh over a large
// quote file would take time in proportion to the file times the table.
class QuoteTableWrites
{
public:
    // `expected`: about how many codes the table holds.
    QuoteTableWrites(Tdm &data, qsizetype expected) : m_data(data), m_table(*data.Stock)
    {
        // The unique index on the code leaves one row per code.
        m_rows.reserve(expected);
        SqlStmt select(data.handle(), QStringLiteral("SELECT code, rowid FROM %1 WHERE code IS NOT NULL")
                                          .arg(m_table.sqlName()));
        while (select.next()) {
            const auto *text = static_cast<const char16_t *>(sqlite3_column_text16(select.get(), 0));
            const int bytes = sqlite3_column_bytes16(select.get(), 0);
            m_rows.insert(QString::fromUtf16(text, bytes / 2), sqlite3_column_int64(select.get(), 1));
        }
    }

    [[nodiscard]] bool holds(const QString &code) const { return m_rows.contains(code); }

    // Updates the row of `code`, or adds one; false when a value does not fit.
    bool write(const QString &code, const QuoteRow &row)
    {
        QList<std::pair<QString, QVariant>> values = assignments(row);
        const auto held = m_rows.constFind(code);
        if (held == m_rows.constEnd())
            values.prepend({QStringLiteral("code"), code});
        QStringList columns;
        QVariantList binds;
        for (const auto &[name, value] : values) {
            const int index = m_table.fieldIndex(name);
            bool ok = false;
            const QVariant stored = index < 0 ? QVariant() : Fields::toStored(m_table.fields()[index], value, &ok);
            if (!ok)
                return false;
            columns << Fields::quoted(m_table.fields()[index].name);
            binds << stored;
        }
        const bool update = held != m_rows.constEnd();
        if (update)
            binds << *held;
        const QString sql = update ? QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                                         .arg(m_table.sqlName(), columns.join(QStringLiteral(" = ?, ")))
                                   : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                         .arg(m_table.sqlName(), columns.join(u','),
                                              Fields::placeholders(columns.size()));
        SqlStmt &statement = prepared(sql);
        statement.bindAll(binds);
        if (!statement.exec())
            return false;
        if (!update)
            m_rows.insert(code, sqlite3_last_insert_rowid(m_data.handle()));
        m_changed = true;
        return true;
    }

    // The table hears once that its rows changed.
    ~QuoteTableWrites()
    {
        if (m_changed)
            m_table.refresh();
    }

private:
    // A reader supplies the same fields for all its records: each text is prepared once.
    SqlStmt &prepared(const QString &sql)
    {
        auto found = m_statements.find(sql);
        if (found == m_statements.end())
            found = m_statements.emplace(sql, SqlStmt(m_data.handle(), sql)).first;
        found->second.reset();
        return found->second;
    }

    Tdm &m_data;
    TGnTbl &m_table;
    QHash<QString, qint64> m_rows;
    std::map<QString, SqlStmt> m_statements;
    bool m_changed = false;
};

} // namespace

QuoteWriter::QuoteWriter(Tdm &data, const QStringList &tradedCodes) : m_data(data)
{
    for (const QString &code : tradedCodes)
        m_traded.insert(tradedKey(code));
}

bool QuoteWriter::priceIsNeedUpdate(QStringView code) const
{
    return isTraded(code.toString());
}

bool QuoteWriter::isTraded(const QString &code) const
{
    return m_traded.contains(tradedKey(code));
}

void QuoteWriter::addTradedCode(const QString &code)
{
    m_traded.insert(tradedKey(code));
}

bool QuoteWriter::mayAddUnknownCodes(bool gatedByDate, const QString &lastStockAddDate, const QString &today)
{
    return !gatedByDate || lastStockAddDate < today;
}

int QuoteWriter::write(const QList<QuoteRow> &rows, bool mayAddUnknown, const std::function<void(int)> &progress)
{
    if (!m_data.Stock->isActive() || !m_data.Stock->checkBrowseMode())
        return 0;
    QuoteTableWrites table(m_data, rows.size());
    int written = 0;
    for (const QuoteRow &row : rows) {
        const QString code = row.code.trimmed();
        const bool traded = isTraded(code);
        // Most records are of codes nobody trades: they need no look-up unless they may be added.
        if (!traded && (!mayAddUnknown || table.holds(code)))
            continue;
        if (!table.write(code, row))
            continue;
        ++written;
        if (progress)
            progress(written);
    }
    return written;
}
