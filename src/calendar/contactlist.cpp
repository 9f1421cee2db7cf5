/*
 * Answers the contact picker's questions with SQL on the `AddrBook` table, each value bound rather
 * than pasted in. Each query first checks that the table is open and has the needed columns, and
 * returns nothing, or the text unchanged, when it does not.
 */
#include "calendar/contactlist.h"

#include "storage/sqlstmt.h"
#include "storage/tdm.h"

namespace ContactList {

namespace {

// False when the table is closed or has no such column.
bool hasField(const Tdm &data, QStringView field)
{
    return data.AddrBook->isActive() && data.AddrBook->fieldIndex(field) >= 0;
}

// Only the first column of each row is returned, in row order.
QStringList column(Tdm &data, const QString &sql, const QVariantList &binds = {})
{
    SqlStmt statement(data.handle(), sql);
    statement.bindAll(binds);
    QStringList values;
    while (statement.next())
        values << statement.value(0).toString();
    return values;
}

} // namespace

bool open(Tdm &data)
{
    // `Open` is tried only when the table is not already active.
    return (data.AddrBook->isActive() || data.AddrBook->Open()) && hasField(data, u"name");
}

QStringList names(Tdm &data, const QString *relation)
{
    // The stored relation is trimmed before the comparison; the given one is not.
    if (!hasField(data, u"name") || (relation && !hasField(data, u"relate")))
        return {};
    const QString table = data.AddrBook->sqlName();
    if (!relation)
        return column(data, QStringLiteral("SELECT name FROM %1 ORDER BY name").arg(table));
    return column(
        data, QStringLiteral("SELECT name FROM %1 WHERE trim(relate) = ? ORDER BY name").arg(table), { *relation });
}

QStringList namesWithMail(Tdm &data, const QString *relation)
{
    if (!hasField(data, u"name") || !hasField(data, u"Email") || (relation && !hasField(data, u"relate")))
        return {};
    const QString table = data.AddrBook->sqlName();
    // A null Email counts as empty.
    const QString withMail = QStringLiteral("trim(coalesce(Email, '')) <> ''");
    if (!relation)
        return column(data, QStringLiteral("SELECT name FROM %1 WHERE %2 ORDER BY name").arg(table, withMail));
    return column(data, QStringLiteral("SELECT name FROM %1 WHERE trim(relate) = ? AND %2 ORDER BY name").arg(table, withMail),
                  { *relation });
}

QString withMailOf(Tdm &data, QString text, const QStringList &ticked)
{
    if (!hasField(data, u"name") || !hasField(data, u"Email"))
        return text;
    const QString sql = QStringLiteral("SELECT trim(Email) FROM %1 WHERE name = ?").arg(data.AddrBook->sqlName());
    for (const QString &name : ticked) {
        for (const QString &address : column(data, sql, { name })) {
            // Addresses already in the text, compared case-insensitively, are skipped. The same
            // check keeps two ticked names that share an address from adding it twice.
            if (address.isEmpty() || text.contains(address, Qt::CaseInsensitive))
                continue;
            // "a@x" plus "b@y" gives "a@x;b@y". "a@x;" gives "a@x;b@y" too.
            text += text.trimmed().isEmpty() || text.trimmed().endsWith(u';') ? address : u';' + address;
        }
    }
    // Replacing again until none is left turns ";;;" into ";" as well.
    while (text.contains(QStringLiteral(";;")))
        text.replace(QStringLiteral(";;"), QStringLiteral(";"));
    return text;
}

QString withTicked(QString text, const QStringList &ticked)
{
    for (const QString &name : ticked) {
        // This is a substring test, so a name found inside a longer name already in the text
        // counts as present.
        if (!name.isEmpty() && !text.contains(name))
            text += name + u';';
    }
    return text;
}

} // namespace ContactList
