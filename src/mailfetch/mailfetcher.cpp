/*
 * Runs a mail check on the user-interface thread. checkMail queues the active mailboxes not
 * already known, and startWaiting starts workers up to MaxWorkers. Each worker hands its messages
 * straight to the storing thread, whose stored batches and finished mailboxes come back as reports
 * handled one per event-loop turn. A mailbox stays in m_running until its last batch is listed and
 * its UIDL record saved; then a waiting mailbox may start. When none run or wait, finishCheck ends
 * the check in a later turn.
 */
#include "mailfetcher.h"

#include "maillogwriter.h"

#include "language/language.h"
#include "storage/tdm.h"

MailFetcher::MailFetcher(Tdm &data, MessageStore store, QObject *parent)
    : QObject(parent)
    , m_data(data)
    , m_store(store)
    , m_saver(data, store)
    , m_storer(std::make_unique<FetchedMailStorer>(std::move(store)))
{
    qRegisterMetaType<FetchedMessage>();
    m_storeThread.setObjectName(QStringLiteral("MailStore"));
    // Without a parent the storer can move to the thread; ~MailFetcher stops that thread before
    // the unique_ptr deletes the storer.
    m_storer->moveToThread(&m_storeThread);
    // The lambdas run on this thread, queued, because their context object lives here; a batch and
    // a mailbox number each become a StorerReport.
    connect(m_storer.get(), &FetchedMailStorer::stored, this, [this](const StoredBatch &batch) { report(batch); });
    connect(m_storer.get(), &FetchedMailStorer::mailboxDone, this, [this](int acntId) { report(acntId); });
    m_storeThread.start(QThread::LowPriority);
}

MailFetcher::~MailFetcher()
{
    // All workers are asked to stop before any is awaited, so they wind down together rather than
    // one after another.
    for (const Mailbox &mailbox : std::as_const(m_running))
        mailbox.worker->requestStop();
    for (const Mailbox &mailbox : std::as_const(m_running))
        mailbox.worker->wait();
    m_storeThread.quit();
    m_storeThread.wait();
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
    // Mailboxes come in rowid order, and checkMail queues them in that order.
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

bool MailFetcher::isListed(int acntId) const
{
    TGnQuery query(QStringLiteral("MailboxListed"), m_data.handle(), {m_data.MailAcnt});
    query.setSql(QStringLiteral("SELECT 1 FROM %1 WHERE AcntID = ?").arg(m_data.MailAcnt->sqlName()), {acntId});
    return query.Open() && query.first();
}

void MailFetcher::checkMail()
{
    log(QStringLiteral("CheckMail"), {}, LangStr(u"SendBegin"));
    emit checkStarted();
    // A mailbox already running or waiting is skipped, so a second checkMail during a check adds
    // only the others.
    for (const MailboxJob &job : activeMailboxes()) {
        const bool known = m_running.contains(job.acntId)
                           || std::any_of(m_waiting.cbegin(), m_waiting.cend(),
                                          [&job](const MailboxJob &waiting) { return waiting.acntId == job.acntId; });
        if (!known)
            m_waiting << job;
    }
    startWaiting();
    // Only when nothing runs or waits, e.g. with no active mailbox, does checkFinished follow
    // checkStarted at once.
    if (!isRunning())
        emit checkFinished();
}

void MailFetcher::startWaiting()
{
    while (!m_waiting.isEmpty() && m_running.size() < MaxWorkers)
        start(m_waiting.takeFirst());
}

void MailFetcher::start(MailboxJob job)
{
    Mailbox mailbox;
    mailbox.label = job.label;
    // Read when the fetch starts: the record is written by this thread alone.
    mailbox.record = UidlRecord::load(m_data, job.acntId);
    // An unreadable record turns the UIDL check off, and a missing record leaves listedUidls
    // unset.
    job.useUidl = mailbox.record.isReadable();
    if (mailbox.record.exists())
        job.listedUidls = mailbox.record.ids();
    auto *worker = new MailFetchThread(job, m_store, this);
    mailbox.worker = worker;
    worker->setTrace(m_trace);
    const int acntId = job.acntId;
    m_running.insert(acntId, mailbox);
    connect(worker, &MailFetchThread::progress, this, &MailFetcher::showProgress);
    connect(worker, &MailFetchThread::logEntry, this, &MailFetcher::log);
    // The lambda's context is the storer, so take runs on the storing thread, queued, without
    // passing through this thread.
    connect(worker, &MailFetchThread::messageFetched, m_storer.get(),
            [storer = m_storer.get()](int, const FetchedMessage &message) { storer->take(message); });
    connect(worker, &MailFetchThread::uidlsOnServer, this,
            [this](int id, const QSet<QByteArray> &ids) {
                if (const auto mailbox = m_running.find(id); mailbox != m_running.end())
                    mailbox->onServer = ids;
            });
    connect(worker, &MailFetchThread::uidlRecordStarted, this, &MailFetcher::startRecord);
    connect(worker, &MailFetchThread::traceLine, this, &MailFetcher::traceLine);
    // Its messages are listed once the storing thread has stored all it sent.
    connect(worker, &QThread::finished, m_storer.get(),
            [storer = m_storer.get(), acntId] { storer->finishMailbox(acntId); });
    worker->start(QThread::LowestPriority);
}

void MailFetcher::showProgress(int acntId, MailFetchThread::Stage stage, int count)
{
    const auto mailbox = m_running.find(acntId);
    if (mailbox == m_running.end())
        return;
    QString text;
    switch (stage) {
    case MailFetchThread::Stage::LoggingIn:
        text = LangStr(u"LoginMailBox") + u' ' + mailbox->label;
        break;
    case MailFetchThread::Stage::Counting:
        text = LangStr(u"GetMsgNum") + u' ' + mailbox->label;
        break;
    case MailFetchThread::Stage::Downloading:
        text = LangStr(u"GetMsgOfThe") + QString::number(count) + LangStr(u"OfWhichMail") + mailbox->label;
        break;
    }
    mailbox->status = text;
    emit statusText(text);
}

void MailFetcher::startRecord(int acntId, const QSet<QByteArray> &ids)
{
    const auto mailbox = m_running.find(acntId);
    if (mailbox == m_running.end())
        return;
    // A mailbox deleted since its check began gets no record, and its fetch ends.
    if (!isListed(acntId)) {
        mailbox->worker->recordWritten(false);
        return;
    }
    // The ids are added and saved before the worker gets its answer, which is true only when the
    // save succeeded.
    mailbox->record.add(ids);
    const StoreError error = mailbox->record.save(m_data);
    if (error.isError())
        log(QStringLiteral("SaveMailListErr"), {}, MailLogWriter::labelled(error.describe(), mailbox->label));
    mailbox->worker->recordWritten(!error.isError());
}

void MailFetcher::report(const StorerReport &report)
{
    m_reports << report;
    schedule();
}

void MailFetcher::schedule()
{
    // At most one handleNext is queued at a time, and none is queued while no report waits.
    if (!m_scheduled && !m_reports.isEmpty()) {
        m_scheduled = true;
        QMetaObject::invokeMethod(this, &MailFetcher::handleNext, Qt::QueuedConnection);
    }
}

void MailFetcher::handleNext()
{
    m_scheduled = false;
    if (m_handling)
        return; // the step in progress schedules the next when it ends
    m_handling = true;
    if (std::holds_alternative<StoredBatch>(m_reports.first())) {
        // Every batch stored so far gets its rows, and the list is saved once.
        StoredBatch all;
        // Consecutive batches merge into one listing, but a mailbox report stops the merge. A
        // mailbox is therefore finished only after every batch reported before it is listed.
        while (!m_reports.isEmpty() && std::holds_alternative<StoredBatch>(m_reports.first())) {
            const StoredBatch batch = std::get<StoredBatch>(m_reports.takeFirst());
            all.messages << batch.messages;
            all.results << batch.results;
        }
        listStored(all);
    } else {
        mailboxDone(std::get<int>(m_reports.takeFirst()));
    }
    m_handling = false;
    schedule();
}

void MailFetcher::listStored(const StoredBatch &batch)
{
    const FetchedMailSaver::Outcome outcome = m_saver.list(batch.messages, batch.results);
    for (const qsizetype i : outcome.failed) {
        const FetchedHeader &header = batch.messages[i].header;
        log(QStringLiteral("StoreMsgErr"), {}, header.sender + u' ' + header.title);
    }
    // The rows stay in memory; without an id in the record the next check fetches them again.
    if (outcome.saveError.isError())
        log(QStringLiteral("SaveMailListErr"), {}, outcome.saveError.describe());
    // A message whose mailbox is no longer running, or that has no UIDL, is listed but not
    // remembered in any record.
    for (const qsizetype i : outcome.listed) {
        const FetchedMessage &message = batch.messages[i];
        if (const auto mailbox = m_running.find(message.acntId); mailbox != m_running.end() && !message.uidl.isEmpty())
            mailbox->listed.insert(message.uidl);
    }
    if (outcome.added > 0)
        emit newMail();
}

void MailFetcher::mailboxDone(int acntId)
{
    Mailbox mailbox = m_running.take(acntId);
    // Only an existing record of a mailbox that still has its row is updated. Ids no longer on the
    // server are dropped when the worker reported that list, then the ids listed during this check
    // are added.
    if (mailbox.record.exists() && isListed(acntId)) {
        if (mailbox.onServer)
            mailbox.record.keepOnly(*mailbox.onServer);
        mailbox.record.add(mailbox.listed);
        if (const StoreError error = mailbox.record.save(m_data); error.isError())
            log(QStringLiteral("SaveMailListErr"), {}, MailLogWriter::labelled(error.describe(), mailbox.label));
    }
    // The worker's finished signal came before this report, so its thread has ended; deleteLater
    // removes it on this thread.
    mailbox.worker->deleteLater();
    startWaiting();
    if (isRunning()) {
        // The status bar shows some other running mailbox's status, or is cleared when none has
        // one.
        const auto other = std::find_if(m_running.cbegin(), m_running.cend(),
                                        [](const Mailbox &running) { return !running.status.isEmpty(); });
        emit statusText(other == m_running.cend() ? QString() : other->status);
        return;
    }
    // The log is saved in a turn of its own, after the record's save.
    QMetaObject::invokeMethod(this, &MailFetcher::finishCheck, Qt::QueuedConnection);
}

void MailFetcher::finishCheck()
{
    if (isRunning())
        return; // another check began in between
    emit statusText({});
    log(QStringLiteral("CheckMail"), {}, LangStr(u"EndStr"));
    (void)m_data.MailLog->Save();
    emit checkFinished();
}

void MailFetcher::StopMailGet()
{
    if (!isRunning())
        return;
    // Waiting mailboxes are dropped without starting; running ones end through the usual finished
    // and mailboxDone path once their workers stop.
    m_waiting.clear();
    for (const Mailbox &mailbox : std::as_const(m_running))
        mailbox.worker->requestStop();
    emit statusText(LangStr(u"WaitMailStopCheck"));
}
