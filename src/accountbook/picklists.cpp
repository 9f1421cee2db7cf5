/*
 * Fills the journal grids' drop-down lists with one query per list. Each query reads its first
 * column and drops empty values. Subjects are the children of the income and expense categories in
 * IoItem. Accounts are the cash category itself plus the children of the card category. Makers,
 * persons and remarks come from earlier Prof rows.
 */
#include "accountbook/picklists.h"

#include "language/language.h"
#include "storage/sqlstmt.h"
#include "storage/tdm.h"

namespace {

QStringList column(const Tdm &data, const QString &sql, const QVariantList &binds = {})
{
    SqlStmt query(data.handle(), sql);
    query.bindAll(binds);
    QStringList result;
    while (query.next()) {
        const QString value = query.value(0).toString();
        // Empty values are skipped, so a blank maker or person never shows up as a choice.
        if (!value.isEmpty())
            result << value;
    }
    return result;
}

QStringList childrenOf(const Tdm &data, const QString &parentName)
{
    // These are the rows whose parent is named parentName, in id order. With no such parent the
    // list is empty.
    return column(data,
                  QStringLiteral("select subname from IoItem where pid = "
                                 "(select id from IoItem where subname = ?) order by id"),
                  {parentName});
}

} // namespace

PickLists PickLists::read(Tdm &data)
{
    PickLists lists;
    // A window that had the categories open keeps them so.
    const bool wasOpen = data.IoItem->isActive();
    // If IoItem cannot be opened, the three category lists stay empty. The Prof lists below are
    // still read.
    if (data.IoItem->Open()) {
        lists.incomeSubjects = childrenOf(data, LangStr(u"income"));
        lists.expenseSubjects = childrenOf(data, LangStr(u"expense"));
        lists.accounts = column(data,
                                QStringLiteral("select subname from IoItem where subname = ? "
                                               "or pid = (select id from IoItem where subname = ?) order by id"),
                                {LangStr(u"CashStr"), LangStr(u"CardStr")});
        if (!wasOpen)
            data.IoItem->Close();
    }
    lists.makers = column(data, QStringLiteral("select distinct maker from Prof order by maker"));
    lists.persons = column(data, QStringLiteral("select distinct Who from Prof order by Who"));
    // Remarks are ordered by how often they occur, ties alphabetically, and at most MaxRemarks of
    // them are kept, so 19 at most.
    lists.remarks = column(data,
                           QStringLiteral("select profcs from Prof where profcs <> '' group by profcs "
                                          "order by count(*) desc, profcs limit %1")
                               .arg(MaxRemarks));
    return lists;
}
