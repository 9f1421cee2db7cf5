/*
 * Gives stored messages their rows in the mail list. save sends every message to the store in one
 * storeAll call, then hands the results to list. list pairs each message with its result by index,
 * counts a message that already has a row, adds rows for the rest and saves the list once. Every
 * index in the Outcome is a position in the messages list.
 */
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
    QList<MessageStore::Item> items;
    for (const FetchedMessage &message : messages)
        items << MessageStore::Item{message.key(), message.content, {}};
    // list reads stored[i] for messages[i], so it needs one result per message, in the same order.
    return list(messages, m_store.storeAll(items));
}

FetchedMailSaver::Outcome FetchedMailSaver::list(const QList<FetchedMessage> &messages,
                                                 const QList<MessageStore::Stored> &stored)
{
    Outcome outcome;
    // If the list cannot be opened, every message counts as failed, even those the store took.
    if (!m_data.MailList->isActive() && !m_data.MailList->Open()) {
        for (qsizetype i = 0; i < messages.size(); ++i)
            outcome.failed << i;
        return outcome;
    }
    QList<qsizetype> added;
    for (qsizetype i = 0; i < messages.size(); ++i) {
        if (stored[i].error.isError()) {
            outcome.failed << i;
        } else if (stored[i].wasThere && hasRow(messages[i])) {
            // Two mailboxes, or two copies in one, can bring the same message: one row.
            outcome.listed << i;
        } else if (addRow(messages[i])) {
            added << i;
        } else {
            outcome.failed << i;
        }
    }
    outcome.added = int(added.size());
    // When the save fails, the new rows still count in added but are left out of listed.
    if (!added.isEmpty() && !m_data.MailList->Save())
        outcome.saveError = m_data.MailList->lastError();
    else
        outcome.listed << added;
    return outcome;
}

bool FetchedMailSaver::hasRow(const FetchedMessage &message) const
{
    // Every row counts, in whatever folder: a deleted message is not brought back.
    TGnQuery query(QStringLiteral("MailListHasRow"), m_data.handle(), {m_data.MailList});
    // A row matches on send time, size, title and sender, with null and "" taken as equal;
    // outgoing rows never match.
    query.setSql(QStringLiteral("SELECT 1 FROM %1 WHERE SendTime = ? AND MailSize = ? AND coalesce(Title, '') = coalesce(?, '') "
                                "AND coalesce(Sender, '') = coalesce(?, '') AND NOT coalesce(OutMail, 0) LIMIT 1")
                     .arg(m_data.MailList->sqlName()),
                 {Dates::toText(message.header.sendTime), message.size, message.header.title, message.header.sender});
    return query.Open() && query.first();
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
