#include "mailfetchthread.h"

#include "maillogwriter.h"

MailFetchThread::MailFetchThread(MailboxJob job, MessageStore store, QObject *parent)
    : QThread(parent)
    , m_job(std::move(job))
    , m_store(std::move(store))
{
}

void MailFetchThread::recordWritten(bool written)
{
    m_recordWritten = written;
    m_recordAnswered.release();
}

void MailFetchThread::logFailure(const Pop3Result &result, const QString &key)
{
    if (!result.stopped)
        emit logEntry(key, {}, m_job.label);
}

void MailFetchThread::run()
{
    Pop3Session session(m_job.login, m_stop);
    if (m_trace)
        session.setTrace([this](const QByteArray &line) { emit traceLine(line); });
    emit progress(m_job.acntId, Stage::LoggingIn, 0);
    if (m_job.login.server.host.isEmpty()) {
        emit logEntry(QStringLiteral("LoginErr"), QStringLiteral("1"), m_job.label);
        return;
    }
    if (const Pop3Result result = session.login(); !result.ok) {
        if (!result.stopped)
            emit logEntry(QStringLiteral("LoginErr"), QStringLiteral("2"), MailLogWriter::labelled(result.error, m_job.label));
        return;
    }
    emit progress(m_job.acntId, Stage::Counting, 0);
    int messages = 0;
    if (const Pop3Result result = session.count(&messages); !result.ok) {
        logFailure(result, QStringLiteral("GetMsgNumErr"));
        return;
    }
    const QList<QByteArray> ids = uniqueIds(session, messages);
    bool complete = false;
    // Headers and sizes first, so the store is asked once about all of them.
    QList<FetchedMessage> listed = listMessages(session, messages, ids, &complete);
    if (!ids.isEmpty() && complete)
        emit uidlsOnServer(m_job.acntId, QSet<QByteArray>(ids.cbegin(), ids.cend()));
    QList<bool> fetched;
    if (!fetchedAlready(listed, !ids.isEmpty(), &fetched))
        return;
    int ordinal = 0;
    for (qsizetype i = 0; i < listed.size(); ++i) {
        if (!fetched[i] && !download(session, listed[i], ++ordinal))
            return;
    }
}

QList<QByteArray> MailFetchThread::uniqueIds(Pop3Session &session, int count)
{
    QList<QByteArray> ids;
    // A server without UIDL answers with an error, which is no failure of the check.
    if (!m_job.useUidl || count == 0 || !session.uniqueIds(count, &ids).ok)
        return {};
    return ids;
}

QList<FetchedMessage> MailFetchThread::listMessages(Pop3Session &session, int count, const QList<QByteArray> &ids,
                                                    bool *complete)
{
    *complete = false;
    QList<FetchedMessage> list;
    for (int number = 1; number <= count; ++number) {
        FetchedMessage message;
        message.acntId = m_job.acntId;
        message.number = number;
        message.uidl = ids.value(number - 1);
        if (!message.uidl.isEmpty() && m_job.listedUidls && m_job.listedUidls->contains(message.uidl))
            continue;
        QByteArray header;
        if (const Pop3Result result = session.header(number, &header); !result.ok) {
            logFailure(result, QStringLiteral("GetMsgHeadErr"));
            return list;
        }
        message.header = FetchedHeader::parse(header);
        if (const Pop3Result result = session.size(number, &message.size); !result.ok) {
            logFailure(result, QStringLiteral("GetMsgLenErr"));
            return list;
        }
        if (message.size >= 0)
            list << message;
    }
    *complete = true;
    return list;
}

bool MailFetchThread::fetchedAlready(const QList<FetchedMessage> &listed, bool byUidl, QList<bool> *fetched)
{
    // Every listed message has an id the record lacks: all are new.
    if (byUidl && m_job.listedUidls) {
        *fetched = QList<bool>(listed.size(), false);
        return true;
    }
    QList<MessageKey> keys;
    for (const FetchedMessage &message : listed)
        keys << message.key();
    *fetched = m_store.containsAll(keys);
    if (!byUidl)
        return true;
    // The first check with ids: what the store holds was fetched before the record began.
    QSet<QByteArray> stored;
    for (qsizetype i = 0; i < listed.size(); ++i) {
        if (fetched->at(i))
            stored.insert(listed[i].uidl);
    }
    emit uidlRecordStarted(m_job.acntId, stored);
    return waitForRecord();
}

bool MailFetchThread::waitForRecord()
{
    while (!m_recordAnswered.tryAcquire(1, 50)) {
        if (m_stop)
            return false;
    }
    return m_recordWritten;
}

bool MailFetchThread::download(Pop3Session &session, FetchedMessage &message, int ordinal)
{
    emit progress(m_job.acntId, Stage::Downloading, ordinal);
    const Pop3Result result = session.retrieve(message.number, &message.content);
    if (result.stopped)
        return false;
    // One message that cannot be downloaded is logged and skipped; the next
    // check tries it again. libcurl takes a connection closed in the middle of
    // RETR for the end of the message, so a message shorter than its size is cut
    // off. After a reconnection the numbers may have moved (another client
    // deleted mail): a message whose header is not the one listed is not stored
    // under the listed message's name.
    if (!result.ok || message.content.isEmpty() || message.content.size() < message.size
        || FetchedHeader::parse(message.content) != message.header) {
        emit logEntry(QStringLiteral("GetMsgErr"), {}, m_job.label);
        return true;
    }
    emit messageFetched(m_job.acntId, message);
    message.content.clear();
    return true;
}
