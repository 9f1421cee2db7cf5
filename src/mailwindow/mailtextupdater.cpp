/*
 * start() asks the body-text index which messages it lacks and builds one job per message from
 * that row's fields. It then runs a MailTextIndexer on a low-priority thread. Batches and the
 * thread's end arrive over queued connections, so every index write happens on this object's
 * thread. When nothing is missing, or once the worker ends, the index prunes rows of removed mail
 * and is saved.
 */
#include "mailtextupdater.h"

#include "mailfilters.h"

#include "mail/mailtextindex.h"
#include "storage/dates.h"
#include "storage/sqlstmt.h"
#include "storage/tdm.h"

MailTextUpdater::MailTextUpdater(Tdm &data, MessageStore store, QObject *parent)
    : QObject(parent)
    , m_data(data)
    , m_store(std::move(store))
{
    // The queued connection copies this batch type across threads, which requires it to be
    // registered.
    qRegisterMetaType<QList<QPair<qint64, QString>>>();
}

MailTextUpdater::~MailTextUpdater()
{
    // requestStop and then wait, so the thread has ended before the worker, a child of this
    // object, is destroyed.
    if (m_worker) {
        m_worker->requestStop();
        m_worker->wait();
    }
}

bool MailTextUpdater::start()
{
    // A second start while one runs changes nothing and reports success.
    if (m_worker)
        return true;
    MailTextIndex index(m_data);
    if (!index.open())
        return false;
    const QList<qint64> missing = index.missing();
    if (missing.isEmpty()) {
        // Deleted mail leaves the index without a pass over the messages.
        if (index.prune() > 0)
            (void)index.save();
        emit finished();
        return true;
    }
    m_worker = new MailTextIndexer(jobsFor(missing), m_store, this);
    connect(m_worker, &MailTextIndexer::indexed, this, &MailTextUpdater::addBatch, Qt::QueuedConnection);
    connect(m_worker, &QThread::finished, this, &MailTextUpdater::workerFinished, Qt::QueuedConnection);
    m_worker->start(QThread::LowPriority);
    return true;
}

QList<MailTextIndexer::Job> MailTextUpdater::jobsFor(const QList<qint64> &ids) const
{
    const MailFilter chosen = MailFilter::ofIds(ids);
    SqlStmt select(m_data.handle(), QStringLiteral("SELECT MailID, SendTime, Title, MailSize, Sender, OutMail FROM %1 "
                                                   "WHERE %2")
                                        .arg(m_data.MailList->sqlName(), chosen.condition));
    select.bindAll(chosen.binds);
    QList<MailTextIndexer::Job> jobs;
    while (select.next()) {
        const QDateTime sendTime = Dates::dateTimeFromText(select.value(1).toString());
        const QString title = select.value(2).toString();
        const qint64 size = select.intValue(3);
        // A composed message (OutMail set) is keyed without its Sender; a fetched one includes it.
        const MessageKey key = select.intValue(5) != 0
                                   ? MessageKey::composed(sendTime, title, size)
                                   : MessageKey::fetched(sendTime, title, size, select.value(4).toString());
        jobs.append({select.intValue(0), key});
    }
    return jobs;
}

void MailTextUpdater::addBatch(const QList<QPair<qint64, QString>> &texts, int done, int total)
{
    MailTextIndex index(m_data);
    if (!index.open())
        return;
    (void)sqlExec(m_data.handle(), QStringLiteral("BEGIN"));
    for (const auto &[mailId, text] : texts)
        index.add(mailId, text);
    (void)sqlExec(m_data.handle(), QStringLiteral("COMMIT"));
    emit progress(done, total);
}

void MailTextUpdater::workerFinished()
{
    // deleteLater, because this slot runs from the thread's own finished signal. Clearing the
    // pointer makes isRunning false, so start can run again.
    m_worker->deleteLater();
    m_worker = nullptr;
    MailTextIndex index(m_data);
    // The index is saved whether or not any row was pruned, since the batches added text. Only a
    // negative prune result skips the save.
    if (index.open() && index.prune() >= 0)
        (void)index.save();
    emit finished();
}
