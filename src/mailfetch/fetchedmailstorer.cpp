/*
 * Stores messages off the user-interface thread. take queues a message, and finishMailbox notes
 * how many had been taken overall when the mailbox ended. Each queued storePending stores up to
 * BatchSize pending messages and emits stored. It then emits mailboxDone for each mailbox whose
 * count has been reached, in the order they finished.
 */
#include "fetchedmailstorer.h"

FetchedMailStorer::FetchedMailStorer(MessageStore store)
    : m_store(std::move(store))
{
    qRegisterMetaType<StoredBatch>();
}

void FetchedMailStorer::take(const FetchedMessage &message)
{
    m_pending << message;
    ++m_taken;
    schedule();
}

void FetchedMailStorer::finishMailbox(int acntId)
{
    // A mailbox that ends after 250 messages were taken in all is done once m_done reaches 250,
    // e.g. after batches of 100, 100 and 50.
    m_finishing.append({acntId, m_taken});
    schedule();
}

void FetchedMailStorer::schedule()
{
    // Posted behind the messages already queued, so those join the batch.
    if (!m_scheduled) {
        m_scheduled = true;
        QMetaObject::invokeMethod(this, &FetchedMailStorer::storePending, Qt::QueuedConnection);
    }
}

void FetchedMailStorer::storePending()
{
    m_scheduled = false;
    if (!m_pending.isEmpty()) {
        StoredBatch batch;
        batch.messages = m_pending.mid(0, BatchSize);
        m_pending.remove(0, batch.messages.size());
        QList<MessageStore::Item> items;
        for (const FetchedMessage &message : std::as_const(batch.messages))
            items << MessageStore::Item{message.key(), message.content, {}};
        batch.results = m_store.storeAll(items);
        for (FetchedMessage &message : batch.messages)
            message.content.clear();
        m_done += batch.messages.size();
        emit stored(batch);
    }
    while (!m_finishing.isEmpty() && m_finishing.first().second <= m_done)
        emit mailboxDone(m_finishing.takeFirst().first);
    if (!m_pending.isEmpty())
        schedule();
}
