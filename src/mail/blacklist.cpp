/*
 * Keeps a list of blocked senders, keyed by a lower-cased address. listedForm extracts the
 * address, lower-cases it and cuts it to the Sender field's size. isListed counts rows
 * case-insensitively, and add either increases an existing row's Nums or inserts a new row, then
 * saves the list.
 */
#include "blacklist.h"

#include "storage/dates.h"
#include "storage/gbtext.h"
#include "storage/tdm.h"

#include <QDateTime>

namespace BlackList {

namespace {

// The address as the list's field keeps it, in lower case.
QString listedForm(Tdm &data, const QString &sender)
{
    // A field size of zero or less means the address is not cut.
    const int size = data.BlackList->fields().value(data.BlackList->fieldIndex(u"Sender")).size;
    const QString address = addressOf(sender).toLower();
    return size > 0 ? GbText::truncated(address, size) : address;
}

bool openList(Tdm &data)
{
    return data.BlackList->isActive() || data.BlackList->Open();
}

QString countStatement(const Tdm &data)
{
    return QStringLiteral("SELECT count(*) FROM %1 WHERE lower(Sender) = ?").arg(data.BlackList->sqlName());
}

} // namespace

QString addressOf(const QString &sender)
{
    const qsizetype open = sender.indexOf(u'<');
    const qsizetype close = sender.indexOf(u'>', open + 1);
    if (open >= 0 && close > open)
        return sender.mid(open + 1, close - open - 1).trimmed();
    return sender.trimmed();
}

bool isListed(Tdm &data, const QString &sender)
{
    const QString address = listedForm(data, sender);
    // An empty address is never listed, and neither is any address when the list cannot be opened.
    if (address.isEmpty() || !openList(data))
        return false;
    SqlStmt count(data.handle(), countStatement(data));
    count.bind(1, address);
    // lower(Sender) in the query matches stored rows regardless of their case.
    return count.next() && count.intValue(0) > 0;
}

bool add(Tdm &data, const QString &sender)
{
    const QString address = listedForm(data, sender);
    if (address.isEmpty() || !openList(data))
        return false;
    if (isListed(data, sender)) {
        // ifnull makes a row with a null Nums count from zero, so it becomes 1.
        if (!data.ExecSql(data.MailTmp,
                          QStringLiteral("UPDATE %1 SET Nums = ifnull(Nums, 0) + 1 WHERE lower(Sender) = ?")
                              .arg(data.BlackList->sqlName()),
                          {address}))
            return false;
    } else if (!data.ExecSql(data.MailTmp,
                             QStringLiteral("INSERT INTO %1 (Sender, AddTime, Nums) VALUES (?, ?, 1)")
                                 .arg(data.BlackList->sqlName()),
                             {address, Dates::toText(QDateTime::currentDateTime())})) {
        return false;
    }
    // The list is saved only after the update or insert has succeeded.
    return data.BlackList->Save();
}

} // namespace BlackList
