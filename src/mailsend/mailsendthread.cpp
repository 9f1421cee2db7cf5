/*
 * Runs one SendJob on the worker's own thread. It opens an SMTP session and logs in, then loads
 * the queued messages from the store in runs of LoadRun and sends them one by one. Along the way
 * it emits progress, sent, failed and log signals. sendOne rebuilds each message from its stored
 * body and carried parts, and its result decides whether the worker goes on.
 */
#include "mailsendthread.h"

#include "carriedparts.h"
#include "outgoingmail.h"
#include "smtpsession.h"

#include "mailfetch/maillogwriter.h"
#include "storage/gbtext.h"

MailSendThread::MailSendThread(SendJob job, MessageStore store, QObject *parent)
    : QThread(parent)
    , m_job(std::move(job))
    , m_store(std::move(store))
{
}

void MailSendThread::run()
{
    // The session is given m_stop, so requestStop can abort a transfer in progress.
    SmtpSession session(m_job.server, m_job.user, m_job.password, m_job.caFile, m_stop);
    if (m_trace)
        session.setTrace([this](const QByteArray &line) { emit traceLine(line); });
    // LoggingIn is reported before the host check, so the mailbox is named even when it has no
    // server.
    emit progress(m_job.acntId, Stage::LoggingIn, 0);
    if (m_job.server.host.isEmpty()) {
        emit logEntry(QStringLiteral("NoSmtpServer"), m_job.label);
        return;
    }
    if (const SmtpResult result = session.login(); !result.ok) {
        // A login ended by a stop writes no log row.
        if (!result.stopped)
            emit logEntry(QStringLiteral("SmtpLoginErr"), MailLogWriter::labelled(result.error, m_job.label));
        return;
    }
    // Runs of LoadRun: 45 mails are loaded as 0–19, 20–39 and 40–44, while the ordinal first + i +
    // 1 counts 1 to 45 across runs.
    for (qsizetype first = 0; first < m_job.mails.size(); first += LoadRun) {
        const QList<QueuedMail> run = m_job.mails.mid(first, LoadRun);
        QList<MessageKey> keys;
        for (const QueuedMail &mail : run)
            keys << mail.key;
        // Slot i matches keys[i]; the callback fills it and returns true to keep loading.
        QList<std::pair<std::optional<QByteArray>, QByteArray>> contents(run.size());
        m_store.loadAllComposed(
            keys,
            [&contents](qsizetype i, const std::optional<QByteArray> &body, const QByteArray &carried) {
                contents[i] = {body, carried};
                return true;
            },
            LoadRun);
        for (qsizetype i = 0; i < run.size(); ++i) {
            emit progress(m_job.acntId, Stage::Sending, int(first + i + 1));
            if (!sendOne(session, run[i], contents[i].first, contents[i].second))
                return;
        }
    }
}

bool MailSendThread::sendOne(SmtpSession &session, const QueuedMail &mail, const std::optional<QByteArray> &body,
                             const QByteArray &carried)
{
    if (!body) {
        // The empty error marks a message missing from the store; it stays queued and the next one
        // is sent.
        emit failed(mail.mailId, mail.title, {});
        return true;
    }
    const CarriedParts parts = CarriedParts::decode(carried);
    // The date is taken at sending time, not at queuing time.
    OutgoingMail message{m_job.fromAddress, m_job.fromName, mail.recipient, mail.title, GbText::decode(*body),
                         QDateTime::currentDateTime(), parts.attachments, parts.inReplyTo, parts.references};
    const SmtpResult result = session.send(m_job.fromAddress, mail.recipient, message.build());
    if (result.ok) {
        emit sent(mail.mailId);
        return true;
    }
    if (result.stopped)
        return false;
    emit failed(mail.mailId, mail.title, result.error);
    // When only this message was refused, the next one goes on. Any other error ends the worker
    // with a login-error log row.
    if (result.messageOnly)
        return true;
    emit logEntry(QStringLiteral("SmtpLoginErr"), MailLogWriter::labelled(result.error, m_job.label));
    return false;
}
