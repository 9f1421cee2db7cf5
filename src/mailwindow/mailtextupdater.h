#pragma once

#include "mail/mailtextindexer.h"

#include <QObject>
#include <QPointer>

class Tdm;

// Brings the body-text index up to date with the message list in the
// background: messages not indexed yet are read on a worker thread and added
// here batch by batch; at the end the index drops deleted messages and is
// saved into the user's archive. User-interface thread only.
class MailTextUpdater : public QObject
{
    Q_OBJECT

public:
    MailTextUpdater(Tdm &data, MessageStore store, QObject *parent = nullptr);
    // Stops the worker and waits for it; what was indexed so far is kept.
    ~MailTextUpdater() override;

    // Starts an update unless one runs; false when the index cannot be opened.
    bool start();
    [[nodiscard]] bool isRunning() const { return m_worker != nullptr; }

signals:
    void progress(int done, int total);
    void finished();

private:
    [[nodiscard]] QList<MailTextIndexer::Job> jobsFor(const QList<qint64> &ids) const;
    void addBatch(const QList<QPair<qint64, QString>> &texts, int done, int total);
    void workerFinished();

    Tdm &m_data;
    MessageStore m_store;
    QPointer<MailTextIndexer> m_worker;
};
