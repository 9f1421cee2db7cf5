#pragma once

#include "fetchedmailsaver.h"
#include "fetchedmailstorer.h"
#include "mailboxjob.h"
#include "mailfetchthread.h"
#include "uidlrecord.h"

#include <QHash>
#include <QObject>
#include <QThread>

#include <memory>
#include <optional>
#include <variant>

class Tdm;

// The mail check of the user-interface thread: starts one worker per active
// mailbox, at most six at once (the others wait for a free place in the same
// check), keeps the running fetches by mailbox number, lists what the workers
// download once a thread of its own has stored it, keeps each mailbox's record
// of listed messages, writes the mail log, and reports progress, new mail and
// the end of a check. User-interface thread only.
class MailFetcher : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxWorkers = 6;

    MailFetcher(Tdm &data, MessageStore store, QObject *parent = nullptr);
    // Asks every worker to stop and waits for them and for the storing thread.
    ~MailFetcher() override;

    // Certificate authorities to trust instead of the system's; "" for the system's.
    void setCaFile(const QString &file) { m_caFile = file; }
    // Workers hand on the POP3 dialogue (credentials masked) through traceLine.
    void setTrace(bool on) { m_trace = on; }

    // Starts a check of every active mailbox that is not being fetched already.
    void checkMail();
    // Ends every running fetch; a message being downloaded is not stored.
    void StopMailGet();
    // A check is running: workers run or wait, or what they fetched is being stored.
    [[nodiscard]] bool isRunning() const { return !m_running.isEmpty() || !m_waiting.isEmpty(); }
    [[nodiscard]] int runningCount() const { return int(m_running.size()); }

signals:
    // The text for the status bar; "" clears it.
    void statusText(const QString &text);
    void newMail();
    // A check begins (from the timer or the mail window's check button).
    void checkStarted();
    // The last worker of a check has ended and what it fetched is listed.
    void checkFinished();
    void traceLine(const QByteArray &line);

private:
    // A mailbox being fetched, from the start of its worker until what it fetched is listed.
    struct Mailbox
    {
        MailFetchThread *worker = nullptr;
        QString label;
        QString status;
        UidlRecord record;
        std::optional<QSet<QByteArray>> onServer;
        QSet<QByteArray> listed;
    };
    // What the storing thread reports: a stored batch, or the mailbox whose messages are all stored.
    using StorerReport = std::variant<StoredBatch, int>;

    [[nodiscard]] QList<MailboxJob> activeMailboxes() const;
    // Whether the mailbox still has its row: one deleted during its check keeps no record.
    [[nodiscard]] bool isListed(int acntId) const;
    void startWaiting();
    void start(MailboxJob job);
    void showProgress(int acntId, MailFetchThread::Stage stage, int count);
    void startRecord(int acntId, const QSet<QByteArray> &ids);
    void report(const StorerReport &report);
    void handleNext();
    void schedule();
    void listStored(const StoredBatch &batch);
    void mailboxDone(int acntId);
    void finishCheck();
    void log(const QString &key, const QString &suffix, const QString &text);

    Tdm &m_data;
    MessageStore m_store;
    FetchedMailSaver m_saver;
    QThread m_storeThread;
    std::unique_ptr<FetchedMailStorer> m_storer;
    QString m_caFile;
    bool m_trace = false;
    QList<MailboxJob> m_waiting;
    QHash<int, Mailbox> m_running; // by AcntID
    // Reports wait here and are handled one step per turn of the event loop, so
    // that saves never follow one another without the window getting its turn.
    // Saving the list may process events: a step is never begun inside another.
    QList<StorerReport> m_reports;
    bool m_scheduled = false;
    bool m_handling = false;
};
