/*
 * Builds the grouping bar's lists and filters from SQL over the contact table. The list queries go
 * through trimmedColumn, which trims each value and drops repeats in first-seen order. Each list
 * first checks through hasField that the table is open and has the columns it reads. The filter
 * builders return a condition and binds without touching the database.
 */
#include "contactgroups.h"

#include "contactsearch.h"

#include "storage/likepattern.h"
#include "storage/sqlstmt.h"
#include "storage/tdm.h"
#include "storage/tgntbl.h"

namespace ContactGroups {

namespace {

QStringList trimmedColumn(const Tdm &data, const QString &sql, const QVariantList &binds = {})
{
    SqlStmt statement(data.handle(), sql);
    statement.bindAll(binds);
    QStringList values;
    while (statement.next()) {
        const QString value = statement.value(0).toString().trimmed();
        // Repeats are checked after trimming, so " A" and "A" give one entry.
        if (!values.contains(value))
            values << value;
    }
    return values;
}

bool hasField(const Tdm &data, const QString &field)
{
    return data.AddrBook->isActive() && data.AddrBook->fieldIndex(field) >= 0;
}

const QString Relate = QStringLiteral("relate");

} // namespace

QStringList relationsByCount(const Tdm &data)
{
    if (!hasField(data, Relate))
        return {};
    // coalesce turns NULL into "", so contacts without a relation form one group; groups of equal
    // size follow in relation order.
    return trimmedColumn(data,
        QStringLiteral("SELECT trim(coalesce(relate, '')) AS r, count(*) AS nn FROM %1 GROUP BY r "
                       "ORDER BY nn DESC, r")
            .arg(data.AddrBook->sqlName()));
}

ContactFilter prefixFilter(const QString &field, const QString &value)
{
    const QString column = Fields::quoted(field);
    // An empty value matches both NULL and blank-only fields.
    if (value.isEmpty())
        return { QStringLiteral("trim(coalesce(%1, '')) = ''").arg(column), {} };
    // ltrim drops leading blanks of the stored value, and the bound pattern is matched with "\" as
    // the LIKE escape character.
    return { QStringLiteral("ltrim(%1) LIKE ? ESCAPE '\\'").arg(column),
        { LikePattern::startingWith(value) } };
}

QStringList subGroups(const Tdm &data, const QString &relation)
{
    // "group" is quoted in the SQL because GROUP is an SQL keyword.
    if (!hasField(data, Relate) || !hasField(data, QStringLiteral("group")))
        return {};
    QStringList groups = trimmedColumn(data,
        QStringLiteral("SELECT DISTINCT \"group\" FROM %1 WHERE trim(relate) = ? AND trim(\"group\") <> '' "
                       "ORDER BY \"group\"")
            .arg(data.AddrBook->sqlName()),
        { relation.trimmed() });
    // Sorted again because SQL ordered the untrimmed values, and trimming can change that order.
    groups.sort();
    return groups;
}

ContactFilter subGroupFilter(const QString &relation, const QString &group)
{
    return { QStringLiteral("trim(relate) = ? AND trim(\"group\") = ?"), { relation.trimmed(), group.trimmed() } };
}

QStringList distinctValues(const Tdm &data, const QString &field)
{
    // The name must be a plain identifier before it goes into the SQL text as a column.
    if (!hasField(data, field) || !Fields::isValidName(field))
        return {};
    const QString column = Fields::quoted(field);
    QStringList values = trimmedColumn(data,
        QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE trim(%1) <> '' ORDER BY %1")
            .arg(column, data.AddrBook->sqlName()));
    values.sort();
    return values;
}

} // namespace ContactGroups
