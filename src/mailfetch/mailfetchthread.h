#pragma once

#include "fetchedmessage.h"
#include "mailboxjob.h"

#include "mail/messagestore.h"

#include <QThread>

#include <atomic>

// The fetch of one mailbox on a thread of its own: logs in, walks the messages
// on the server, and downloads those the store does not hold yet. Messages stay
// on the server. It touches neither windows nor tables: everything it finds is
// emitted, and reaches the user-interface thread through queued connections.
// Log rows name a language key, which that thread looks up.
class MailFetchThread : public QThread
{
    Q_OBJECT

public:
    enum class Stage { LoggingIn, Counting, Downloading };
    Q_ENUM(Stage)

    MailFetchThread(MailboxJob job, MessageStore store, QObject *parent = nullptr);

    [[nodiscard]] int acntId() const { return m_job.acntId; }
    // Ends the fetch soon: the command in progress is aborted. Any thread.
    void requestStop() { m_stop = true; }
    // Receives the POP3 dialogue with credentials masked (set before start).
    void setTrace(bool on) { m_trace = on; }

signals:
    // What the fetch is doing; `count` is the number of the message being downloaded.
    void progress(int acntId, MailFetchThread::Stage stage, int count);
    // A log row: the key's text followed by `suffix` is the log name.
    void logEntry(const QString &key, const QString &suffix, const QString &text);
    void messageFetched(int acntId, const FetchedMessage &message);
    void traceLine(const QByteArray &line);

protected:
    void run() override;

private:
    // Header and size of every message, up to the first that cannot be read.
    [[nodiscard]] QList<FetchedMessage> listMessages(Pop3Session &session, int count);
    // False when the fetch must end (a stop).
    [[nodiscard]] bool download(Pop3Session &session, FetchedMessage &message, int ordinal);
    // Logs a failed command unless a stop ended it.
    void logFailure(const Pop3Result &result, const QString &key);

    MailboxJob m_job;
    MessageStore m_store;
    std::atomic_bool m_stop = false;
    bool m_trace = false;
};
