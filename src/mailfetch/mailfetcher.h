#pragma once

#include "fetchedmailsaver.h"
#include "mailboxjob.h"
#include "mailfetchthread.h"

#include <QHash>
#include <QObject>

class Tdm;

// The mail check of the user-interface thread: starts one worker per active
// mailbox, at most six at once (the others wait for a free place in the same
// check), keeps the running fetches by mailbox number, stores what the workers
// download, writes the mail log, and reports progress, new mail and the end of
// a check. User-interface thread only.
class MailFetcher : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxWorkers = 6;
    static constexpr int SaveBatch = 100;

    MailFetcher(Tdm &data, MessageStore store, QObject *parent = nullptr);
    // Asks every worker to stop and waits for them.
    ~MailFetcher() override;

    // Certificate authorities to trust instead of the system's; "" for the system's.
    void setCaFile(const QString &file) { m_caFile = file; }
    // Workers hand on the POP3 dialogue (credentials masked) through traceLine.
    void setTrace(bool on) { m_trace = on; }

    // Starts a check of every active mailbox that is not being fetched already.
    void checkMail();
    // Ends every running fetch; a message being downloaded is not stored.
    void StopMailGet();
    // A check is running: workers run or wait.
    [[nodiscard]] bool isRunning() const { return !m_running.isEmpty() || !m_waiting.isEmpty(); }
    [[nodiscard]] int runningCount() const { return int(m_running.size()); }

signals:
    // The text for the status bar; "" clears it.
    void statusText(const QString &text);
    void newMail();
    // A check begins (from the timer or the mail window's check button).
    void checkStarted();
    // The last worker of a check has ended.
    void checkFinished();
    void traceLine(const QByteArray &line);

private:
    [[nodiscard]] QList<MailboxJob> activeMailboxes() const;
    void startWaiting();
    void start(const MailboxJob &job);
    void showProgress(int acntId, MailFetchThread::Stage stage, int count);
    void queueMessage(const FetchedMessage &message);
    void savePending();
    void workerFinished(MailFetchThread *worker);
    void log(const QString &key, const QString &suffix, const QString &text);

    Tdm &m_data;
    MessageStore m_store;
    FetchedMailSaver m_saver;
    QString m_caFile;
    bool m_trace = false;
    QList<MailboxJob> m_waiting;
    QHash<int, MailFetchThread *> m_running; // by AcntID
    QHash<int, QString> m_labels;            // by AcntID
    QHash<int, QString> m_status;            // by AcntID
    QList<FetchedMessage> m_pending;
    bool m_saveQueued = false;
};
