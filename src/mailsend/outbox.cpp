/*
 * Keeps the queue of outgoing mail. queue() checks a draft, stores its body with the carried parts
 * in the message store, and inserts one list row per recipient. pending() groups the unsent
 * outgoing rows into one SendJob per mailbox, and FlagSenTMsg marks a row as sent. A row's
 * SendTime, Title and MailSize together form the MessageKey of its stored body, so queue() and
 * pending() must build the key from the same three values.
 */
#include "outbox.h"

#include "carriedparts.h"
#include "recipients.h"
#include "sendtexts.h"

#include "language/language.h"
#include "mail/messagename.h"
#include "mailfetch/mailboxjob.h"
#include "storage/dates.h"
#include "storage/gbtext.h"
#include "storage/tdm.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

namespace {

// The tables sending reads are open.
void openMailTables(Tdm &data)
{
    // Open failures are ignored here; callers check whether MailList is active.
    for (TGnTbl *table : {data.MailAcnt, data.MailHost, data.Proxy, data.MailList}) {
        if (!table->isActive())
            (void)table->Open();
    }
}

} // namespace

Outbox::Outbox(Tdm &data, MessageStore store)
    : m_data(data)
    , m_store(std::move(store))
{
}

// Returns the first reason to refuse, checked in this order, or an empty string when the draft may
// be queued.
QString Outbox::refusal(const Draft &draft, const QStringList &recipients) const
{
    if (recipients.isEmpty())
        return LangStr(u"RecvBoxNotFile");
    // A message with no body is accepted when it has attachments.
    if (!draft.hasAttachments() && draft.body.isEmpty())
        return LangStr(u"MailBodyEmpty");
    // The subject names the stored body; a cut one would name another.
    if (GbText::byteLength(draft.subject) > TitleBytes)
        return SendText(u"TitleTooLong").arg(TitleBytes);
    // The first address longer than AddressBytes is named in the refusal.
    for (const QString &address : recipients) {
        if (GbText::byteLength(address) > AddressBytes)
            return SendText(u"AddressTooLong").arg(AddressBytes) + address;
    }
    return {};
}

bool Outbox::readAttachments(const Draft &draft, QList<MailAttachment> *files, QString *unreadable) const
{
    const QMimeDatabase types;
    for (const QString &path : draft.attachmentPaths) {
        QFile file(path);
        // The isFile check also rejects directories and missing paths; reading stops at the first
        // file that fails.
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
            *unreadable = path;
            return false;
        }
        *files << MailAttachment{QFileInfo(path).fileName(), types.mimeTypeForFile(path).name().toLatin1(),
                                 file.readAll()};
    }
    return true;
}

int Outbox::acntIdOf(const QString &address) const
{
    TGnQuery query(QStringLiteral("OutboxMailbox"), m_data.handle(), {m_data.MailAcnt});
    query.setSql(QStringLiteral("SELECT AcntID FROM %1 WHERE AcntName = ?").arg(m_data.MailAcnt->sqlName()),
                 {address.trimmed()});
    // Gives 0 when no mailbox has that address; pending() then leaves such rows queued.
    return query.Open() && query.first() ? query.value(u"AcntID").toInt() : 0;
}

Outbox::Queued Outbox::queue(const Draft &draft, const QDateTime &now)
{
    const QStringList recipients = Recipients::HandleToList(draft.to);
    if (const QString why = refusal(draft, recipients); !why.isEmpty())
        return {why, 0};
    // Forwarded attachments come first, and the files read from disk are appended after them.
    CarriedParts carried{draft.inReplyTo, draft.references, draft.forwarded};
    QString unreadable;
    if (!readAttachments(draft, &carried.attachments, &unreadable))
        return {SendText(u"AttachUnreadable") + unreadable, 0};
    openMailTables(m_data);
    if (!m_data.MailList->isActive())
        return {SendText(u"QueueFailed"), 0};

    // Its size becomes MailSize, part of the key that pending() rebuilds from the row.
    const QByteArray content = MessageKey::composedContent(draft.body);
    // Another message queued in the same second with a subject and body of the
    // same sizes would be given the same name: this one takes the next second.
    QDateTime sendTime = MessageName::roundedSendTime(now);
    // Two messages queued at 10:00:00 with the same subject and size: the second is keyed at
    // 10:00:01.
    while (m_store.contains(MessageKey::composed(sendTime, draft.subject, content.size())))
        sendTime = sendTime.addSecs(1);
    const MessageKey key = MessageKey::composed(sendTime, draft.subject, content.size());
    // Carried parts are encoded only when there is something to carry.
    if (const StoreError error = m_store.store(key, content, draft.attachmentPaths, nullptr,
                                               carried.isEmpty() ? QByteArray() : carried.encode());
        error.isError())
        return {SendText(u"QueueFailed") + error.describe(), 0};

    const int acntId = acntIdOf(draft.sender);
    TGnQuery insert(QStringLiteral("OutboxInsert"), m_data.handle(), {m_data.MailList});
    int rows = 0;
    // All recipients share one stored body: three recipients give three rows and one store entry,
    // each row sent on its own.
    for (const QString &recipient : recipients) {
        insert.setSql(QStringLiteral("INSERT INTO %1 (AcntID, Finished, Deleted, read, HaveAttach, reply, OutMail, "
                                     "Sender, Title, MailSize, SendTime) VALUES (?, 0, 0, 0, ?, 0, 1, ?, ?, ?, ?)")
                          .arg(m_data.MailList->sqlName()),
                      {acntId, !carried.attachments.isEmpty(), recipient, draft.subject, content.size(),
                       Dates::toText(sendTime)});
        // A failed insert is skipped; only inserted rows are counted.
        rows += insert.exec() ? 1 : 0;
    }
    // The answered message is marked as replied even when no row was inserted.
    if (draft.replyTo > 0) {
        TGnQuery replied(QStringLiteral("OutboxReplied"), m_data.handle(), {m_data.MailList});
        replied.setSql(QStringLiteral("UPDATE %1 SET reply = 1 WHERE MailID = ?").arg(m_data.MailList->sqlName()),
                       {draft.replyTo});
        (void)replied.exec();
    }
    (void)m_data.MailList->Save();
    // With no row inserted the queuing is refused, even though the body is already stored.
    if (rows == 0)
        return {SendText(u"QueueFailed"), 0};
    return {{}, rows};
}

QList<SendJob> Outbox::pending(const QString &caFile) const
{
    openMailTables(m_data);
    QList<SendJob> jobs;
    if (!m_data.MailList->isActive())
        return jobs;
    TGnQuery rows(QStringLiteral("OutboxPending"), m_data.handle(), {m_data.MailList});
    // coalesce counts NULL flags as 0, and ORDER BY MailID sends each mailbox's mail in the order
    // it was queued.
    rows.setSql(QStringLiteral("SELECT MailID, AcntID, Sender, Title, MailSize, SendTime FROM %1 "
                               "WHERE coalesce(Deleted, 0) = 0 AND coalesce(OutMail, 0) <> 0 "
                               "AND coalesce(Finished, 0) = 0 ORDER BY MailID")
                    .arg(m_data.MailList->sqlName()));
    if (!rows.Open())
        return jobs;
    // Each mailbox is looked up once; a -1 entry makes all of that mailbox's rows be skipped.
    QHash<int, qsizetype> jobOf; // by AcntID; -1 for a mailbox that does not exist
    TGnQuery mailbox(QStringLiteral("OutboxSender"), m_data.handle(), {m_data.MailAcnt});
    for (bool more = rows.first(); more; more = rows.next()) {
        const int acntId = rows.value(u"AcntID").toInt();
        if (!jobOf.contains(acntId)) {
            mailbox.setSql(QStringLiteral("SELECT AcntName, UserName, Password, HostName, dispname FROM %1 "
                                          "WHERE AcntID = ?")
                               .arg(m_data.MailAcnt->sqlName()),
                           {acntId});
            // An AcntID below 1 is treated as a missing mailbox, which covers rows queued without
            // a matching sender.
            if (acntId < 1 || !mailbox.Open() || !mailbox.first()) {
                jobOf.insert(acntId, -1);
                continue;
            }
            SendJob job;
            job.acntId = acntId;
            const QString hostName = mailbox.text(u"HostName");
            job.label = MailboxJob::labelOf(mailbox.text(u"UserName"), hostName);
            job.user = mailbox.text(u"UserName");
            job.password = mailbox.text(u"Password");
            job.caFile = caFile;
            job.fromAddress = mailbox.text(u"AcntName").trimmed();
            job.fromName = mailbox.text(u"dispname").trimmed();
            // A mailbox without a server row has no host; its worker logs the failure.
            if (const std::optional<MailServer> server = MailServers::find(m_data, hostName, MailProtocol::Smtp))
                job.server = *server;
            // Closed so the query can be reused with the next mailbox's AcntID.
            mailbox.Close();
            jobOf.insert(acntId, jobs.size());
            jobs << job;
        }
        if (const qsizetype index = jobOf.value(acntId); index >= 0) {
            const QString title = rows.text(u"Title");
            // The key is rebuilt from the row's SendTime, Title and MailSize, as queue() built it.
            jobs[index].mails << QueuedMail{rows.value(u"MailID").toLongLong(), rows.text(u"Sender").trimmed(), title,
                                            MessageKey::composed(rows.value(u"SendTime").toDateTime(), title,
                                                                 rows.value(u"MailSize").toLongLong())};
        }
    }
    return jobs;
}

bool Outbox::FlagSenTMsg(qint64 mailId)
{
    TGnQuery update(QStringLiteral("OutboxSent"), m_data.handle(), {m_data.MailList});
    // Finished = 1 takes the row out of pending(); RecvTime records when it was sent.
    update.setSql(QStringLiteral("UPDATE %1 SET Finished = 1, RecvTime = ? WHERE MailID = ?").arg(m_data.MailList->sqlName()),
                  {Dates::toText(QDateTime::currentDateTime()), mailId});
    return update.exec();
}
