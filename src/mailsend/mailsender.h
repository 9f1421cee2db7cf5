#pragma once

#include "mailsendthread.h"
#include "outbox.h"

#include <QHash>
#include <QObject>
#include <QStringList>

class QTimer;
class Tdm;

// Sending queued mail, on the user-interface thread: one worker per mailbox
// with queued rows, at most five at once (the others wait for a free place in
// the same run); marks the rows sent, writes the mail log, reports progress
// and, at the end of a run, the messages that could not be sent. A queued row
// whose mailbox no longer exists stays queued. User-interface thread only.
class MailSender : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxWorkers = 5;
    static constexpr int SaveDelayMs = 1000;

    MailSender(Tdm &data, MessageStore store, QObject *parent = nullptr);
    // Asks every worker to stop and waits for them.
    ~MailSender() override;

    [[nodiscard]] Outbox &outbox() { return m_outbox; }
    // Certificate authorities to trust instead of the system's; "" for the system's.
    void setCaFile(const QString &file) { m_caFile = file; }
    // Workers hand on the SMTP dialogue (credentials masked) through traceLine.
    void setTrace(bool on) { m_trace = on; }

    // Sends the queued mail of every mailbox that is not being sent already.
    void send();
    // Ends the sending; what is not sent yet stays queued.
    void stop();
    [[nodiscard]] bool isRunning() const { return !m_running.isEmpty() || !m_waiting.isEmpty(); }
    [[nodiscard]] int runningCount() const { return int(m_running.size()); }

signals:
    // The text for the status bar; "" clears it.
    void statusText(const QString &text);
    void sendStarted();
    // The last worker of a run has ended; `failures` names each message that
    // stayed queued with the reason ("mailbox subject: reply").
    void sendFinished(const QStringList &failures);
    void traceLine(const QByteArray &line);

private:
    void startWaiting();
    void start(const SendJob &job);
    void showProgress(int acntId, MailSendThread::Stage stage, int ordinal);
    void markSent(qint64 mailId);
    void noteFailure(const QString &label, const QString &title, const QString &error);
    void workerFinished(MailSendThread *worker);
    void log(const QString &name, const QString &text);

    Tdm &m_data;
    MessageStore m_store;
    Outbox m_outbox;
    QString m_caFile;
    bool m_trace = false;
    QList<SendJob> m_waiting;
    QHash<int, MailSendThread *> m_running; // by AcntID
    QHash<int, QString> m_status;           // by AcntID
    QStringList m_failures;
    QTimer *m_save;
};
