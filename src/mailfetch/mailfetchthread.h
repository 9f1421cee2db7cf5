#pragma once

#include "fetchedmessage.h"
#include "mailboxjob.h"

#include "mail/messagestore.h"

#include <QSemaphore>
#include <QThread>

#include <atomic>

// The fetch of one mailbox on a thread of its own: logs in, walks the messages
// on the server, and downloads those not fetched yet. Where the server gives
// unique ids (UIDL) and the mailbox has a record of them, a message is new when
// its id is not recorded; otherwise when the store does not hold it. Messages
// stay on the server. It touches neither windows nor tables: everything it
// finds is emitted, and reaches other threads through queued connections. Log
// rows name a language key, which the user-interface thread looks up.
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
    // The answer to uidlRecordStarted: whether the record was written. Any thread.
    void recordWritten(bool written);

signals:
    // What the fetch is doing; `count` is the number of the message being downloaded.
    void progress(int acntId, MailFetchThread::Stage stage, int count);
    // A log row: the key's text followed by `suffix` is the log name.
    void logEntry(const QString &key, const QString &suffix, const QString &text);
    void messageFetched(int acntId, const FetchedMessage &message);
    // The ids of every message on the server, when all of them were listed.
    void uidlsOnServer(int acntId, const QSet<QByteArray> &ids);
    // The mailbox's first record: the ids of the messages the store holds
    // already. Nothing is downloaded until recordWritten() says it was written,
    // so that a message stored from now on is never taken for an old one.
    void uidlRecordStarted(int acntId, const QSet<QByteArray> &ids);
    void traceLine(const QByteArray &line);

protected:
    void run() override;

private:
    // The server's ids of messages 1 to `count`; none when they are not to be used.
    [[nodiscard]] QList<QByteArray> uniqueIds(Pop3Session &session, int count);
    // Header and size of every message not recorded as listed, up to the first that cannot be read.
    [[nodiscard]] QList<FetchedMessage> listMessages(Pop3Session &session, int count, const QList<QByteArray> &ids,
                                                     bool *complete);
    // Which of the listed messages count as fetched already; false when the fetch must end.
    [[nodiscard]] bool fetchedAlready(const QList<FetchedMessage> &listed, bool byUidl, QList<bool> *fetched);
    [[nodiscard]] bool waitForRecord();
    // False when the fetch must end (a stop).
    [[nodiscard]] bool download(Pop3Session &session, FetchedMessage &message, int ordinal);
    // Logs a failed command unless a stop ended it.
    void logFailure(const Pop3Result &result, const QString &key);

    MailboxJob m_job;
    MessageStore m_store;
    std::atomic_bool m_stop = false;
    bool m_trace = false;
    QSemaphore m_recordAnswered;
    std::atomic_bool m_recordWritten = false;
};
