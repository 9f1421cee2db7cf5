#include "mailfetcher.h"

#include "maillogwriter.h"

#include "language/language.h"
#include "storage/tdm.h"

#include <QTimer>

MailFetcher::MailFetcher(Tdm &data, MessageStore store, QObject *parent)
    : QObject(parent)
    , m_data(data)
    , m_store(store)
    , m_saver(data, std::move(store))
{
    qRegisterMetaType<FetchedMessage>();
}

MailFetcher::~MailFetcher()
{
    for (MailFetchThread *worker : std::as_const(m_running))
        worker->requestStop();
    for (MailFetchThread *worker : std::as_const(m_running))
        worker->wait();
}

void MailFetcher::log(const QString &key, const QString &suffix, const QString &text)
{
    MailLogWriter::AddMailLog(m_data, LangStr(key) + suffix, text);
}

QList<MailboxJob> MailFetcher::activeMailboxes() const
{
    QList<MailboxJob> jobs;
    if (!m_data.MailAcnt->isActive())
        return jobs;
    TGnQuery query(QStringLiteral("ActiveMailboxes"), m_data.handle(), {m_data.MailAcnt});
    query.setSql(QStringLiteral("SELECT AcntID, UserName, Password, HostName FROM %1 WHERE coalesce(Active, 0) <> 0 "
                                "ORDER BY rowid")
                     .arg(m_data.MailAcnt->sqlName()));
    if (!query.Open())
        return jobs;
    for (bool more = query.first(); more; more = query.next()) {
        MailboxJob job;
        job.acntId = query.value(u"AcntID").toInt();
        const QString hostName = query.text(u"HostName");
        job.label = MailboxJob::labelOf(query.text(u"UserName"), hostName);
        job.login.user = query.text(u"UserName");
        job.login.password = query.text(u"Password");
        job.login.caFile = m_caFile;
        // A mailbox without a server row has no host; its worker logs the login error.
        if (const std::optional<MailServer> server = MailServers::find(m_data, hostName, MailProtocol::Pop3))
            job.login.server = *server;
        jobs << job;
    }
    return jobs;
}

void MailFetcher::checkMail()
{
    log(QStringLiteral("CheckMail"), {}, LangStr(u"SendBegin"));
    emit checkStarted();
    for (const MailboxJob &job : activeMailboxes()) {
        const bool known = m_running.contains(job.acntId)
                           || std::any_of(m_waiting.cbegin(), m_waiting.cend(),
                                          [&job](const MailboxJob &waiting) { return waiting.acntId == job.acntId; });
        if (!known)
            m_waiting << job;
    }
    startWaiting();
    if (!isRunning())
        emit checkFinished();
}

void MailFetcher::startWaiting()
{
    while (!m_waiting.isEmpty() && m_running.size() < MaxWorkers)
        start(m_waiting.takeFirst());
}

void MailFetcher::start(const MailboxJob &job)
{
    auto *worker = new MailFetchThread(job, m_store, this);
    worker->setTrace(m_trace);
    m_running.insert(job.acntId, worker);
    m_labels.insert(job.acntId, job.label);
    m_status.remove(job.acntId);
    connect(worker, &MailFetchThread::progress, this, &MailFetcher::showProgress);
    connect(worker, &MailFetchThread::logEntry, this, &MailFetcher::log);
    connect(worker, &MailFetchThread::messageFetched, this,
            [this](int, const FetchedMessage &message) { queueMessage(message); });
    connect(worker, &MailFetchThread::traceLine, this, &MailFetcher::traceLine);
    connect(worker, &QThread::finished, this, [this, worker] { workerFinished(worker); });
    worker->start(QThread::LowestPriority);
}

void MailFetcher::showProgress(int acntId, MailFetchThread::Stage stage, int count)
{
    const QString label = m_labels.value(acntId);
    QString text;
    switch (stage) {
    case MailFetchThread::Stage::LoggingIn:
        text = LangStr(u"LoginMailBox") + u' ' + label;
        break;
    case MailFetchThread::Stage::Counting:
        text = LangStr(u"GetMsgNum") + u' ' + label;
        break;
    case MailFetchThread::Stage::Downloading:
        text = LangStr(u"GetMsgOfThe") + QString::number(count) + LangStr(u"OfWhichMail") + label;
        break;
    }
    m_status.insert(acntId, text);
    emit statusText(text);
}

void MailFetcher::queueMessage(const FetchedMessage &message)
{
    m_pending << message;
    // Messages that arrive together are stored together and the list saved once.
    if (!m_saveQueued) {
        m_saveQueued = true;
        QTimer::singleShot(0, this, &MailFetcher::savePending);
    }
}

void MailFetcher::savePending()
{
    m_saveQueued = false;
    if (m_pending.isEmpty())
        return;
    // A container is rewritten once per batch; a bounded batch keeps the window responsive.
    const QList<FetchedMessage> batch = m_pending.mid(0, SaveBatch);
    m_pending.remove(0, batch.size());
    const FetchedMailSaver::Outcome outcome = m_saver.save(batch);
    for (const FetchedMessage &message : outcome.failed)
        log(QStringLiteral("StoreMsgErr"), {}, message.header.sender + u' ' + message.header.title);
    if (outcome.added > 0)
        emit newMail();
    if (!m_pending.isEmpty() && !m_saveQueued) {
        m_saveQueued = true;
        QTimer::singleShot(0, this, &MailFetcher::savePending);
    }
}

void MailFetcher::workerFinished(MailFetchThread *worker)
{
    while (!m_pending.isEmpty())
        savePending();
    const int acntId = worker->acntId();
    m_running.remove(acntId);
    m_labels.remove(acntId);
    m_status.remove(acntId);
    worker->deleteLater();
    startWaiting();
    if (isRunning()) {
        emit statusText(m_status.isEmpty() ? QString() : m_status.cbegin().value());
        return;
    }
    emit statusText({});
    log(QStringLiteral("CheckMail"), {}, LangStr(u"EndStr"));
    (void)m_data.MailLog->Save();
    emit checkFinished();
}

void MailFetcher::StopMailGet()
{
    if (!isRunning())
        return;
    m_waiting.clear();
    for (MailFetchThread *worker : std::as_const(m_running))
        worker->requestStop();
    emit statusText(LangStr(u"WaitMailStopCheck"));
}
