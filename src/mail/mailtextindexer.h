#pragma once

#include "messagekey.h"
#include "messagestore.h"

#include <QList>
#include <QPair>
#include <QThread>

#include <atomic>

// Reads the text of stored messages on a thread of its own, for the body-text
// index: the body of each message as a reader sees it, HTML without its
// markup. It touches no table; the texts reach the user-interface thread in
// batches through queued connections.
class MailTextIndexer : public QThread
{
    Q_OBJECT

public:
    static constexpr int Batch = 200;

    struct Job
    {
        qint64 mailId = 0;
        MessageKey key;
    };

    MailTextIndexer(QList<Job> jobs, MessageStore store, QObject *parent = nullptr);

    void requestStop() { m_stop = true; }

    // The text a message is found by.
    [[nodiscard]] static QString textOf(const QByteArray &stored, bool outgoing);

signals:
    void indexed(const QList<QPair<qint64, QString>> &texts, int done, int total);

protected:
    void run() override;

private:
    QList<Job> m_jobs;
    MessageStore m_store;
    std::atomic_bool m_stop = false;
};
