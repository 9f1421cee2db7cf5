#include "calendar/contactlist.h"

#include "storage/sqlstmt.h"
#include "storage/tdm.h"

namespace ContactList {

namespace {

bool hasField(const Tdm &data, QStringView field)
{
    return data.AddrBook->isActive() && data.AddrBook->fieldIndex(field) >= 0;
}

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
    return (data.AddrBook->isActive() || data.AddrBook->Open()) && hasField(data, u"name");
}

QStringList names(Tdm &data, const QString *relation)
{
    if (!hasField(data, u"name") || (relation && !hasField(data, u"relate")))
        return {};
    const QString table = data.AddrBook->sqlName();
    if (!relation)
        return column(data, QStringLiteral("SELECT name FROM %1 ORDER BY name").arg(table));
    return column(
        data, QStringLiteral("SELECT name FROM %1 WHERE trim(relate) = ? ORDER BY name").arg(table), { *relation });
}

QString withTicked(QString text, const QStringList &ticked)
{
    for (const QString &name : ticked) {
        if (!name.isEmpty() && !text.contains(name))
            text += name + u';';
    }
    return text;
}

} // namespace ContactList
