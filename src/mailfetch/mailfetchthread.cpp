#include "mailfetchthread.h"

#include "maillogwriter.h"

MailFetchThread::MailFetchThread(MailboxJob job, MessageStore store, QObject *parent)
    : QThread(parent)
    , m_job(std::move(job))
    , m_store(std::move(store))
{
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
    // Headers and sizes first, so the store is asked once about all of them.
    QList<FetchedMessage> onServer = listMessages(session, messages);
    QList<MessageKey> keys;
    for (const FetchedMessage &message : std::as_const(onServer))
        keys << message.key();
    const QList<bool> stored = m_store.containsAll(keys);
    int fetched = 0;
    for (qsizetype i = 0; i < onServer.size(); ++i) {
        if (!stored[i] && !download(session, onServer[i], ++fetched))
            return;
    }
}

QList<FetchedMessage> MailFetchThread::listMessages(Pop3Session &session, int count)
{
    QList<FetchedMessage> list;
    for (int number = 1; number <= count; ++number) {
        FetchedMessage message;
        message.number = number;
        QByteArray header;
        if (const Pop3Result result = session.header(number, &header); !result.ok) {
            logFailure(result, QStringLiteral("GetMsgHeadErr"));
            break;
        }
        message.header = FetchedHeader::parse(header);
        if (const Pop3Result result = session.size(number, &message.size); !result.ok) {
            logFailure(result, QStringLiteral("GetMsgLenErr"));
            break;
        }
        if (message.size >= 0)
            list << message;
    }
    return list;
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
