#include "contactsearch.h"

#include "language/pinyin.h"
#include "storage/sqlstmt.h"
#include "storage/tdm.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace ContactSearch {

namespace {

// The fields the free-text search looks at.
constexpr const char16_t *FreeTextFields[] = { u"name", u"company", u"dept", u"nickname", u"email", u"mobil",
    u"HomeTel", u"OTel", u"street", u"ostreet", u"Province", u"Oprovince", u"city", u"Ocity" };

} // namespace

QString likeLiteral(QStringView text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

QString freeTextPattern(QStringView text)
{
    QString pattern = QStringLiteral("%");
    for (const QChar c : text.trimmed()) {
        if (c.isSpace())
            continue;
        pattern += likeLiteral(QStringView(&c, 1));
        if (!c.isDigit() || c.unicode() > 127)
            pattern += u'%';
    }
    if (!pattern.endsWith(u'%'))
        pattern += u'%';
    return pattern;
}

ContactFilter freeText(const Tdm &data, QStringView text)
{
    if (text.trimmed().isEmpty())
        return {};
    const QString pattern = freeTextPattern(text);
    ContactFilter filter;
    QStringList parts;
    for (const char16_t *field : FreeTextFields) {
        const int column = data.AddrBook->fieldIndex(field);
        if (column < 0)
            continue;
        parts << Fields::quoted(data.AddrBook->fields()[column].name) + QStringLiteral(" LIKE ? ESCAPE '\\'");
        filter.binds << pattern;
    }
    filter.condition = parts.join(QStringLiteral(" OR "));
    return filter;
}

ContactFilter pinyin(const Tdm &data, QStringView text)
{
    QString wanted = text.toString().toUpper();
    wanted.remove(u' ');
    if (wanted.isEmpty() || data.AddrBook->fieldIndex(u"name") < 0)
        return {};
    // The initials come from the names as they are now, so contacts typed in
    // elsewhere are found without waiting for their stored initials.
    SqlStmt names(data.handle(), QStringLiteral("SELECT rowid, name FROM %1").arg(data.AddrBook->sqlName()));
    QJsonArray found;
    while (names.next()) {
        if (PinyinInitials(names.value(1).toString()).toUpper().startsWith(wanted))
            found.append(names.intValue(0));
    }
    if (found.isEmpty())
        return {};
    return { QStringLiteral("rowid IN (SELECT value FROM json_each(?))"),
        { QString::fromUtf8(QJsonDocument(found).toJson(QJsonDocument::Compact)) } };
}

int count(const Tdm &data, const ContactFilter &filter)
{
    QString sql = QStringLiteral("SELECT count(*) FROM %1").arg(data.AddrBook->sqlName());
    if (!filter.isEmpty())
        sql += QStringLiteral(" WHERE ") + filter.condition;
    SqlStmt statement(data.handle(), sql);
    statement.bindAll(filter.binds);
    return statement.next() ? int(statement.intValue(0)) : 0;
}

} // namespace ContactSearch
