/*
 * Builds one grouped query over Prof, taking a fixed SQL expression for the field and the kind's
 * amount column. Each group's sum is read as a raw integer into Money, and its share is that sum's
 * percentage of the period's total.
 */
#include "accountbook/grouping.h"

#include "storage/dates.h"
#include "storage/sqlstmt.h"
#include "storage/tdm.h"

#include <array>

namespace Grouping {

namespace {

// Program text only: the list position chooses the expression, nothing typed does.
constexpr std::array<const char16_t *, FieldCount> Expressions{
    u"profdate",
    u"cast(substr(profdate, 6, 2) as integer)",
    u"cast(substr(profdate, 1, 4) as integer)",
    u"sub",
    u"resub",
    u"maker",
    u"Who",
};

} // namespace

Field fieldAt(int index)
{
    // For example, fieldAt(9) and fieldAt(-1) both give Subject.
    return index >= 0 && index < FieldCount ? Field(index) : Field::Subject;
}

QList<Row> rows(const Tdm &data, Journal::Kind kind, const ListRange &range, Field field)
{
    const QString sql = QStringLiteral("select %1 as grpname, count(*), coalesce(sum(%2), 0) from Prof "
                                       "where RawIn = ? and profdate >= ? and profdate <= ? "
                                       "group by grpname order by grpname")
                            .arg(QString::fromUtf16(Expressions.at(std::size_t(field))), Journal::amountField(kind));
    SqlStmt query(data.handle(), sql);
    // Binds the kind's text and both ends of the range as date text, so the range includes both
    // days.
    query.bindAll({Journal::kindText(kind), Dates::toText(range.first), Dates::toText(range.last)});
    QList<Row> result;
    Money total;
    while (query.next()) {
        Row row{query.value(0).toString(), query.intValue(1), Money::fromRaw(query.intValue(2)), {}};
        total += row.sum;
        result << row;
    }
    // When the total is zero, every share stays empty and nothing is divided by zero.
    if (total.isZero())
        return result;
    for (Row &row : result)
        row.share = Money::mulDiv(row.sum, Money::fromInt(100), total).toString(2);
    return result;
}

} // namespace Grouping
