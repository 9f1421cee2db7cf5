/*
 * Reads the user's mailboxes for the sender box from the mailbox table; the list comes back empty
 * when the table or the query cannot be opened.
 */
#include "sendermailboxes.h"

#include "storage/tdm.h"

QList<SenderMailbox> senderMailboxes(Tdm &data)
{
    QList<SenderMailbox> list;
    // The table is opened here if it is not open yet.
    if (!data.MailAcnt->isActive() && !data.MailAcnt->Open())
        return list;
    TGnQuery query(QStringLiteral("SenderMailboxes"), data.handle(), {data.MailAcnt});
    // AcntID > 0 leaves out rows with no real id; coalesce files a null Active among the inactive
    // ones.
    query.setSql(QStringLiteral("SELECT AcntID, AcntName, dispname, Active FROM %1 WHERE AcntID > 0 "
                                "ORDER BY coalesce(Active, 0) DESC, AcntID")
                     .arg(data.MailAcnt->sqlName()));
    if (!query.Open())
        return list;
    for (bool more = query.first(); more; more = query.next())
        list << SenderMailbox{query.value(u"AcntID").toInt(), query.text(u"AcntName").trimmed(),
                              query.text(u"dispname").trimmed(), query.value(u"Active").toBool()};
    return list;
}
