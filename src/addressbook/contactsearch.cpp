/*
 * Runs the address book's two searches. Each builds a LIKE condition with bound patterns. matching
 * runs that condition once over the whole table and turns the rowids found into a json_each
 * filter, so the listed set is fixed at search time. freeTextPattern builds the fuzzy pattern,
 * which the free-text search binds once for each searched field the table has.
 */
#include "contactsearch.h"

#include "storage/likepattern.h"
#include "storage/sqlstmt.h"
#include "storage/tdm.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace ContactSearch {

namespace {

// The fields the free-text search looks at.
constexpr const char16_t *FreeTextFields[] = { u"name", u"company", u"dept", u"nickname", u"email", u"mobil",
    u"HomeTel", u"OTel", u"street", u"ostreet", u"Province", u"Oprovince", u"city", u"Ocity" };

// The rows that pass the condition now, as a filter; empty when none does. The
// contacts found stay listed while they are edited, even when an edit takes
// them out of the condition.
ContactFilter matching(const Tdm &data, const ContactFilter &condition)
{
    if (condition.isEmpty())
        return {};
    SqlStmt select(data.handle(),
        QStringLiteral("SELECT rowid FROM %1 WHERE ").arg(data.AddrBook->sqlName()) + condition.condition);
    select.bindAll(condition.binds);
    QJsonArray rows;
    while (select.next())
        rows.append(select.intValue(0));
    if (rows.isEmpty())
        return {};
    // The rowids go as one JSON array, such as "[3,7,12]", bound to a single parameter; SQLite's
    // json_each expands it.
    return { QStringLiteral("rowid IN (SELECT value FROM json_each(?))"),
        { QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact)) } };
}

} // namespace

QString freeTextPattern(QStringView text)
{
    QString pattern = QStringLiteral("%");
    for (const QChar c : text.trimmed()) {
        if (c.isSpace())
            continue;
        pattern += LikePattern::literal(QStringView(&c, 1));
        // Only ASCII digits are left without a following "%": "li 13" gives "%", then "l%", "i%",
        // "1" and "3", so "%l%i%13".
        if (!c.isDigit() || c.unicode() > 127)
            pattern += u'%';
    }
    // A text ending in a digit still gets its closing "%": "%l%i%13" becomes "%l%i%13%".
    if (!pattern.endsWith(u'%'))
        pattern += u'%';
    return pattern;
}

ContactFilter freeText(const Tdm &data, QStringView text)
{
    if (text.trimmed().isEmpty())
        return {};
    const QString pattern = freeTextPattern(text);
    ContactFilter condition;
    QStringList parts;
    // The column name is taken from the table's own field, so its stored letter case is used.
    for (const char16_t *field : FreeTextFields) {
        const int column = data.AddrBook->fieldIndex(field);
        if (column < 0)
            continue;
        parts << Fields::quoted(data.AddrBook->fields()[column].name) + QStringLiteral(" LIKE ? ESCAPE '\\'");
        condition.binds << pattern;
    }
    condition.condition = parts.join(QStringLiteral(" OR "));
    return matching(data, condition);
}

ContactFilter pinyin(const Tdm &data, QStringView text)
{
    // Upper-cased, with all spaces removed: "z s" becomes "ZS".
    QString wanted = text.toString().toUpper();
    wanted.remove(u' ');
    if (wanted.isEmpty() || data.AddrBook->fieldIndex(u"ShortName") < 0)
        return {};
    return matching(data, { QStringLiteral("ShortName LIKE ? ESCAPE '\\'"), { LikePattern::startingWith(wanted) } });
}

} // namespace ContactSearch
