#pragma once

#include "fetchedmessage.h"

#include "mail/messagestore.h"

#include <QObject>

// Messages stored together, their content dropped, and how each store went.
struct StoredBatch
{
    QList<FetchedMessage> messages;
    QList<MessageStore::Stored> results;
};

Q_DECLARE_METATYPE(StoredBatch)

// Puts downloaded messages into the message containers on a thread of its own,
// so that the user-interface thread never waits for a container to be
// written. Messages that arrive together are stored together, at most
// `BatchSize` at a time, each container rewritten once per batch. Lives on its
// thread; called through queued connections only.
class FetchedMailStorer : public QObject
{
    Q_OBJECT

public:
    static constexpr int BatchSize = 100;

    explicit FetchedMailStorer(MessageStore store);

    // A message from a fetch worker.
    void take(const FetchedMessage &message);
    // The mailbox's worker has ended: mailboxDone follows once everything it
    // sent before is stored.
    void finishMailbox(int acntId);

signals:
    void stored(const StoredBatch &batch);
    void mailboxDone(int acntId);

private:
    void schedule();
    void storePending();

    MessageStore m_store;
    QList<FetchedMessage> m_pending;
    qint64 m_taken = 0;
    qint64 m_done = 0;
    QList<std::pair<int, qint64>> m_finishing; // mailbox, messages taken before it ended
    bool m_scheduled = false;
};
