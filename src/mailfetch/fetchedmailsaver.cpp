#include "fetchedmailsaver.h"

#include "mail/blacklist.h"
#include "storage/dates.h"
#include "storage/tdm.h"

#include <QDateTime>

FetchedMailSaver::FetchedMailSaver(Tdm &data, MessageStore store)
    : m_data(data)
    , m_store(std::move(store))
{
}

FetchedMailSaver::Outcome FetchedMailSaver::save(const QList<FetchedMessage> &messages)
{
    Outcome outcome;
    if (!m_data.MailList->isActive() && !m_data.MailList->Open()) {
        outcome.failed = messages;
        return outcome;
    }
    QList<MessageStore::Item> items;
    for (const FetchedMessage &message : messages)
        items << MessageStore::Item{message.key(), message.content, {}};
    const QList<MessageStore::Stored> stored = m_store.storeAll(items);
    for (qsizetype i = 0; i < messages.size(); ++i) {
        // Two mailboxes, or two copies in one, can bring the same message: one row.
        if (stored[i].wasThere)
            continue;
        if (stored[i].error.isError() || !addRow(messages[i]))
            outcome.failed << messages[i];
        else
            ++outcome.added;
    }
    if (outcome.added > 0)
        (void)m_data.MailList->Save();
    return outcome;
}

bool FetchedMailSaver::addRow(const FetchedMessage &message)
{
    // Mail of a listed sender goes to quarantine, not the inbox.
    const bool blocked = BlackList::isListed(m_data, message.header.sender);
    TGnQuery insert(QStringLiteral("MailListInsert"), m_data.handle(), {m_data.MailList});
    insert.setSql(QStringLiteral("INSERT INTO %1 (Deleted, Blocked, read, HaveAttach, reply, Sender, Title, "
                                 "MailSize, SendTime, RecvTime) VALUES (?, ?, 0, 0, 0, ?, ?, ?, ?, ?)")
                      .arg(m_data.MailList->sqlName()),
                  {blocked, blocked, message.header.sender, message.header.title, message.size,
                   Dates::toText(message.header.sendTime), Dates::toText(QDateTime::currentDateTime())});
    return insert.exec();
}
