#pragma once

#include "sendjob.h"

#include "mail/messagestore.h"

#include <QThread>

#include <atomic>
#include <optional>

class SmtpSession;

// The sending of one mailbox's queued mail on a thread of its own: logs in to
// the mailbox's SMTP server, then rebuilds each queued message from the store
// and sends it, in order, each message once. A message the server refuses is
// reported and the next one goes on; a connection or login that fails ends the
// worker and leaves the rest queued. It touches neither windows nor tables:
// what happens is emitted and reaches the user-interface thread through queued
// connections. Log rows name a language key, which that thread looks up.
class MailSendThread : public QThread
{
    Q_OBJECT

public:
    // Messages read from the store at once: the store is opened once for them.
    static constexpr int LoadRun = 20;

    enum class Stage { LoggingIn, Sending };
    Q_ENUM(Stage)

    MailSendThread(SendJob job, MessageStore store, QObject *parent = nullptr);

    [[nodiscard]] int acntId() const { return m_job.acntId; }
    [[nodiscard]] const QString &label() const { return m_job.label; }
    // Ends the sending soon: the transfer in progress is aborted. Any thread.
    void requestStop() { m_stop = true; }
    // Receives the SMTP dialogue with credentials masked (set before start).
    void setTrace(bool on) { m_trace = on; }

signals:
    // `ordinal` counts the messages of this run, from 1.
    void progress(int acntId, MailSendThread::Stage stage, int ordinal);
    void sent(qint64 mailId);
    // The message stays queued; `error` is the server's reply or what went
    // wrong, empty when the message is not in the store.
    void failed(qint64 mailId, const QString &title, const QString &error);
    // A log row: the text of the key (section "SendMsg") is the log name.
    void logEntry(const QString &key, const QString &text);
    void traceLine(const QByteArray &line);

protected:
    void run() override;

private:
    // False when sending must end (a stop, a lost connection). No body: the message is not in the store.
    [[nodiscard]] bool sendOne(SmtpSession &session, const QueuedMail &mail, const std::optional<QByteArray> &body,
                               const QByteArray &carried);

    SendJob m_job;
    MessageStore m_store;
    std::atomic_bool m_stop = false;
    bool m_trace = false;
};
