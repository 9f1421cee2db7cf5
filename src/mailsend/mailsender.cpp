/*
 * Runs sending on the user-interface thread. send() takes the per-mailbox jobs from the outbox,
 * keeps those whose mailbox is neither running nor waiting, and starts up to MaxWorkers
 * MailSendThreads. Each worker that ends frees a place for a waiting job. The workers' signals
 * return here: progress sets per-mailbox status text, sent marks the row and arms a single-shot
 * save timer, and failures are collected. When nothing is left running, workerFinished flushes a
 * pending save, writes the closing log row, saves the log and emits sendFinished with the
 * failures.
 */
#include "mailsender.h"

#include "sendtexts.h"

#include "language/language.h"
#include "mailfetch/maillogwriter.h"
#include "storage/tdm.h"

#include <QTimer>

MailSender::MailSender(Tdm &data, MessageStore store, QObject *parent)
    : QObject(parent)
    , m_data(data)
    , m_store(store)
    , m_outbox(data, std::move(store))
    , m_save(new QTimer(this))
{
    // Single shot: marks arriving while the timer runs do not restart it, so they share one save
    // of the list.
    m_save->setSingleShot(true);
    m_save->setInterval(SaveDelayMs);
    connect(m_save, &QTimer::timeout, this, [this] { (void)m_data.MailList->Save(); });
}

MailSender::~MailSender()
{
    // Every worker is asked to stop before any is waited for, so they wind down together rather
    // than one after another.
    for (MailSendThread *worker : std::as_const(m_running))
        worker->requestStop();
    for (MailSendThread *worker : std::as_const(m_running))
        worker->wait();
}

void MailSender::log(const QString &name, const QString &text)
{
    MailLogWriter::AddMailLog(m_data, name, text);
}

void MailSender::send()
{
    log(LangStr(u"SendMail"), LangStr(u"SendBegin"));
    emit sendStarted();
    for (const SendJob &job : m_outbox.pending(m_caFile)) {
        // A mailbox already running or waiting is skipped; rows queued for it since then are
        // picked up by a later send().
        const bool known = m_running.contains(job.acntId)
                           || std::any_of(m_waiting.cbegin(), m_waiting.cend(),
                                          [&job](const SendJob &waiting) { return waiting.acntId == job.acntId; });
        if (!known)
            m_waiting << job;
    }
    startWaiting();
    // A run with nothing to start ends at once, so sendFinished still follows sendStarted and the
    // send button is enabled again.
    if (!isRunning())
        workerFinished(nullptr);
}

void MailSender::startWaiting()
{
    // Jobs start in their order until MaxWorkers are running: with 7 jobs, 5 start and 2 wait.
    while (!m_waiting.isEmpty() && m_running.size() < MaxWorkers)
        start(m_waiting.takeFirst());
}

void MailSender::start(const SendJob &job)
{
    // Parented to this sender; workerFinished releases it with deleteLater once its thread has
    // ended.
    auto *worker = new MailSendThread(job, m_store, this);
    worker->setTrace(m_trace);
    m_running.insert(job.acntId, worker);
    m_status.remove(job.acntId);
    // The label is copied for the failure lambda, which outlives this call.
    const QString label = job.label;
    connect(worker, &MailSendThread::progress, this, &MailSender::showProgress);
    connect(worker, &MailSendThread::sent, this, &MailSender::markSent);
    connect(worker, &MailSendThread::failed, this,
            [this, label](qint64, const QString &title, const QString &error) { noteFailure(label, title, error); });
    connect(worker, &MailSendThread::logEntry, this,
            [this](const QString &key, const QString &text) { log(SendText(key), text); });
    connect(worker, &MailSendThread::traceLine, this, &MailSender::traceLine);
    // The receiver context is this object, so workerFinished runs on this object's thread after
    // run() has returned.
    connect(worker, &QThread::finished, this, [this, worker] { workerFinished(worker); });
    worker->start(QThread::LowestPriority);
}

void MailSender::showProgress(int acntId, MailSendThread::Stage stage, int ordinal)
{
    // A queued progress signal can arrive after its worker has left m_running; the label is then
    // empty.
    const MailSendThread *worker = m_running.value(acntId);
    const QString label = worker ? worker->label() : QString();
    const QString text = stage == MailSendThread::Stage::LoggingIn
                             ? LangStr(u"LoginMailBox") + u' ' + label
                             : LangStr(u"SendingMailStr") + label + LangStr(u"MailOf") + QString::number(ordinal)
                                   + LangStr(u"SendingMailTail");
    // Status is kept per mailbox so another worker's last text can be shown again when this one
    // ends.
    m_status.insert(acntId, text);
    emit statusText(text);
}

void MailSender::markSent(qint64 mailId)
{
    (void)m_outbox.FlagSenTMsg(mailId);
    // Writing the list takes longer than sending a message: the rows marked
    // within a moment are saved together, and the last ones when sending ends.
    if (!m_save->isActive())
        m_save->start();
}

void MailSender::noteFailure(const QString &label, const QString &title, const QString &reply)
{
    // An empty reply is the worker's signal that the message was not in the store.
    const QString error = reply.isEmpty() ? SendText(u"NotStored") : reply;
    log(SendText(u"MsgSendErr"), MailLogWriter::labelled(error, title));
    m_failures << label + u' ' + title + QStringLiteral(": ") + error;
}

void MailSender::workerFinished(MailSendThread *worker)
{
    if (worker) {
        m_running.remove(worker->acntId());
        m_status.remove(worker->acntId());
        worker->deleteLater();
        startWaiting();
        if (isRunning()) {
            // Shows the status of one remaining worker, whichever comes first in the hash.
            emit statusText(m_status.isEmpty() ? QString() : m_status.cbegin().value());
            return;
        }
    }
    // A save still pending is done at once instead of waiting out the delay.
    if (m_save->isActive()) {
        m_save->stop();
        (void)m_data.MailList->Save();
    }
    emit statusText({});
    log(LangStr(u"SendMail"), LangStr(u"FinishedStr"));
    (void)m_data.MailLog->Save();
    // The list is emptied for the next run before it is handed on.
    const QStringList failures = std::exchange(m_failures, {});
    emit sendFinished(failures);
}

void MailSender::stop()
{
    // Waiting jobs are dropped, and their rows stay queued. The running workers end through their
    // finished signals, which close the run.
    m_waiting.clear();
    for (MailSendThread *worker : std::as_const(m_running))
        worker->requestStop();
}
