/*
 * Builds the ListReport specifications for the account book's printouts: a title, two heading
 * lines and the columns with their width percentages. Every caption is taken from the IoBookFrm
 * section of the language file under the window's control names, so the printout uses the same
 * words as the window.
 */
#include "accountbook/iobookreport.h"

#include "language/language.h"
#include "storage/dates.h"

namespace IoBookReport {

namespace {

QString caption(QStringView key)
{
    // The ampersands of accelerator markers are dropped, so "&Sum" prints as "Sum".
    return Language::text(u"IoBookFrm", key).remove(u'&');
}

ListReport::Column column(const QString &field, int percent, bool wraps = false)
{
    // The column caption key is the field name plus ".c", for example "profdate.c".
    return {field, caption(QString(field + QStringLiteral(".c"))), percent, wraps};
}

QString totalsLine(const Journal::Totals &totals)
{
    return caption(u"lblCount.C") + QString::number(totals.count) + QStringLiteral("    ") + caption(u"lblSum.C")
           + totals.sum.toGroupedString(2) + QStringLiteral("    ") + caption(u"lblAverage.C")
           + totals.average.toGroupedString(2);
}

} // namespace

ListReport::Spec journal(Journal::Kind kind, const ListRange &range, const Journal::Totals &totals)
{
    const bool income = kind == Journal::Kind::Income;
    // Comparing with the All range spots the "all" period. It prints the text of the unit combo's
    // fifth item instead of a pair of dates.
    const QString period = range == Journal::period(ListUnit::All, {})
                               ? caption(u"cbUnit.items[4]")
                               : Dates::toText(range.first) + QStringLiteral(" - ") + Dates::toText(range.last);
    // The seven journal widths add up to 100 percent: 12+14+13+14+10+10+27. Only the remark column
    // wraps.
    return {LangStr(u"MyIoBook"),
            {caption(income ? u"tsIncome.C" : u"tsExpense.C") + QStringLiteral("  ") + period, totalsLine(totals)},
            {column(QStringLiteral("profdate"), 12), column(QStringLiteral("sub"), 14),
             column(Journal::amountField(kind), 13), column(QStringLiteral("resub"), 14),
             column(QStringLiteral("maker"), 10), column(QStringLiteral("Who"), 10),
             column(QStringLiteral("profcs"), 27, true)}};
}

ListReport::Spec deposits(const Journal::Totals &totals)
{
    // The twelve deposit widths also add up to 100 percent. Of the grid's deposit fields, taxnum,
    // password, bankspot and isover are not printed.
    return {LangStr(u"MyIoBook"),
            {caption(u"tsFixSave.C"), totalsLine(totals)},
            {column(QStringLiteral("BankName"), 12), column(QStringLiteral("TranDate"), 10),
             column(QStringLiteral("OwnerName"), 9), column(QStringLiteral("currtype"), 6),
             column(QStringLiteral("fixtype"), 8), column(QStringLiteral("fixdays"), 6),
             column(QStringLiteral("fixrate"), 6), column(QStringLiteral("amount"), 10),
             column(QStringLiteral("endprofit"), 8), column(QStringLiteral("endamount"), 10),
             column(QStringLiteral("tranid"), 9), column(QStringLiteral("memo"), 6, true)}};
}

} // namespace IoBookReport
