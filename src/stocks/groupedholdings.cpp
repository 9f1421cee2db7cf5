/*
 * Builds the holdings grid by summing the holdings table per code across the selected accounts.
 * The constructor defines the grid's fields and indexes it by code. fill empties the grid, reads
 * one grouped row per code with nonzero shares, derives averages and two percentage columns, and
 * inserts them. It then refreshes the table and moves to its first row.
 */
#include "groupedholdings.h"

#include "accountselection.h"
#include "moneytext.h"

#include "storage/sqlstmt.h"
#include "storage/tdm.h"

namespace {

QList<FieldDef> groupedFields()
{
    QList<FieldDef> fields{Fields::text(QStringLiteral("Code"), 6), Fields::text(QStringLiteral("Name"), 8),
                           Fields::integer(QStringLiteral("Vol"))};
    // These money columns follow Code, Name and Vol in the exact order fill binds its values, so a
    // change here must match that bind list.
    for (const char16_t *name : {u"UsedFund", u"NetVal", u"AvgPrice", u"MeanPrice", u"TargetPrice", u"StopPrice",
                                 u"CurPrice", u"FloatIO", u"FloatPercent", u"StkRate"})
        fields << Fields::plainCurrency(QString::fromUtf16(name));
    return fields;
}

QVariant stored(std::optional<Money> value)
{
    // An absent value is stored as SQL NULL, which leaves the grid cell empty.
    return value ? QVariant(qint64(value->raw())) : QVariant();
}

// The average of a summed column over its non-empty values, as Avg() gives it.
QVariant average(const SqlStmt &row, int sumColumn)
{
    const qint64 count = row.intValue(sumColumn + 1);
    // Example: prices 10.00 and 12.00 in two accounts give sum 22.00 and count 2, so 11.00. A
    // count of 0 means every value was NULL.
    return count == 0 ? QVariant() : stored(Money::fromRaw(row.intValue(sumColumn)) / count);
}

} // namespace

GroupedHoldings::GroupedHoldings(Tdm &data)
    : m_data(data), m_table(std::make_unique<TGnTbl>(QStringLiteral("StkHold"), data.handle()))
{
    m_table->setFields(groupedFields());
    m_table->setIndexFieldNames(QStringLiteral("Code"));
}

GroupedHoldings::~GroupedHoldings() = default;

bool GroupedHoldings::fill(const AccountSelection &selection, Money totalAssets)
{
    if (!m_table->Open() || !m_table->checkBrowseMode())
        return false;
    const QString target = m_table->sqlName();
    (void)sqlExec(m_data.handle(), QStringLiteral("DELETE FROM %1").arg(target));
    if (m_data.StkStock->isActive()) {
        SqlStmt groups(m_data.handle(),
                       QStringLiteral("SELECT Code, max(Name), sum(Vol), sum(UsedFund), sum(NetVal), "
                                      "sum(AvgPrice), count(AvgPrice), sum(MeanPrice), count(MeanPrice), "
                                      "sum(TargetPrice), count(TargetPrice), sum(StopPrice), count(StopPrice), "
                                      "sum(CurPrice), count(CurPrice), sum(FloatIO) FROM %1 "
                                      "WHERE (Vol <> 0) AND %2 GROUP BY Code ORDER BY Code")
                           .arg(m_data.StkStock->sqlName(), selection.CurActFilter()));
        SqlStmt insert(m_data.handle(), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                            .arg(target, Fields::columnList(m_table->fields()),
                                                 Fields::placeholders(m_table->fields().size())));
        while (groups.next()) {
            const Money usedFund = Money::fromRaw(groups.intValue(3));
            const Money netVal = Money::fromRaw(groups.intValue(4));
            const Money floatIo = Money::fromRaw(groups.intValue(15));
            insert.reset();
            // FloatPercent is floating profit over cost, and StkRate is net value over
            // totalAssets, both in percent to four places. ratio gives nothing for a zero divisor,
            // which is stored as NULL.
            insert.bindAll({groups.value(0), groups.value(1), groups.value(2), stored(usedFund), stored(netVal),
                            average(groups, 5), average(groups, 7), average(groups, 9), average(groups, 11),
                            average(groups, 13), stored(floatIo),
                            stored(MoneyText::ratio(floatIo, usedFund, 100, 4)),
                            stored(MoneyText::ratio(netVal, totalAssets, 100, 4))});
            if (!insert.exec())
                qWarning().noquote() << "grouped holdings:" << insert.error();
        }
    }
    m_table->refresh();
    m_table->first();
    return true;
}
