/*
 * Writes quote rows into the stock table directly by SQL. The constructor snapshots each code's
 * rowid. `write` turns a row into field values, converts each one through its field definition,
 * then updates that rowid or inserts a row and records the new rowid. Statements are cached by
 * their SQL text. The destructor refreshes the table once, and only if a write succeeded.
 */
#include "quotetablewrites.h"

#include "storage/fielddef.h"
#include "storage/tdm.h"
#include "storage/tgntbl.h"

#include <sqlite3.h>

#include <optional>

namespace {

// What a quote row sets, field by field, in the caller's types.
QList<std::pair<QString, QVariant>> assignments(const QuoteRow &row)
{
    // `close` is always set. The name and each optional price are added only when the row carries
    // them.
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
        // An amount that `Money::fromDouble` cannot represent is left out rather than refusing the
        // whole row.
        if (const std::optional<Money> m = value ? Money::fromDouble(*value) : std::nullopt)
            out.append({QString::fromUtf16(field), QVariant::fromValue(*m)});
    }
    return out;
}

} // namespace

QuoteTableWrites::QuoteTableWrites(Tdm &data, qsizetype expected) : m_data(data), m_table(*data.Stock)
{
    // The unique index on the code leaves one row per code.
    m_rows.reserve(expected);
    // Rows without a code can never be matched, so they stay out of the map.
    SqlStmt select(data.handle(), QStringLiteral("SELECT code, rowid FROM %1 WHERE code IS NOT NULL")
                                      .arg(m_table.sqlName()));
    while (select.next()) {
        // The byte count is in bytes, so halving it gives UTF-16 units. The text is copied before
        // the next step invalidates the pointer.
        const auto *text = static_cast<const char16_t *>(sqlite3_column_text16(select.get(), 0));
        const int bytes = sqlite3_column_bytes16(select.get(), 0);
        m_rows.insert(QString::fromUtf16(text, bytes / 2), sqlite3_column_int64(select.get(), 1));
    }
}

QuoteTableWrites::~QuoteTableWrites()
{
    if (m_changed)
        m_table.refresh();
}

bool QuoteTableWrites::write(const QString &code, const QuoteRow &row)
{
    QList<std::pair<QString, QVariant>> values = assignments(row);
    const auto held = m_rows.constFind(code);
    // The code is set only on insert; an update keeps the row's existing code.
    if (held == m_rows.constEnd())
        values.prepend({QStringLiteral("code"), code});
    QStringList columns;
    QVariantList binds;
    for (const auto &[name, value] : values) {
        const int index = m_table.fieldIndex(name);
        bool ok = false;
        // A field name the table lacks leaves `ok` false. The row is then refused before the
        // negative index is used, and nothing has been executed yet, so no partial write occurs.
        const QVariant stored = index < 0 ? QVariant() : Fields::toStored(m_table.fields()[index], value, &ok);
        if (!ok)
            return false;
        columns << Fields::quoted(m_table.fields()[index].name);
        binds << stored;
    }
    const bool update = held != m_rows.constEnd();
    // The rowid is bound last, matching the final placeholder of the UPDATE text.
    if (update)
        binds << *held;
    // The columns A and B give "SET A = ?, B = ? WHERE rowid = ?" for an update, or "(A,B) VALUES
    // (...)" with two placeholders for an insert.
    const QString sql = update ? QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                                     .arg(m_table.sqlName(), columns.join(QStringLiteral(" = ?, ")))
                               : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(m_table.sqlName(), columns.join(u','),
                                          Fields::placeholders(columns.size()));
    SqlStmt &statement = prepared(sql);
    statement.bindAll(binds);
    if (!statement.exec())
        return false;
    // Recording the new rowid makes a repeated code later in the same batch update this row
    // instead of inserting a second one.
    if (!update)
        m_rows.insert(code, sqlite3_last_insert_rowid(m_data.handle()));
    m_changed = true;
    return true;
}

SqlStmt &QuoteTableWrites::prepared(const QString &sql)
{
    // `std::map` nodes do not move on insertion, so references returned earlier stay valid.
    auto found = m_statements.find(sql);
    if (found == m_statements.end())
        found = m_statements.emplace(sql, SqlStmt(m_data.handle(), sql)).first;
    // Resetting clears the previous execution so the statement can be bound and run again.
    found->second.reset();
    return found->second;
}
