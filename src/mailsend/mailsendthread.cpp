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
    SmtpSession session(m_job.server, m_job.user, m_job.password, m_job.caFile, m_stop);
    if (m_trace)
        session.setTrace([this](const QByteArray &line) { emit traceLine(line); });
    emit progress(m_job.acntId, Stage::LoggingIn, 0);
    if (m_job.server.host.isEmpty()) {
        emit logEntry(QStringLiteral("NoSmtpServer"), m_job.label);
        return;
    }
    if (const SmtpResult result = session.login(); !result.ok) {
        if (!result.stopped)
            emit logEntry(QStringLiteral("SmtpLoginErr"), MailLogWriter::labelled(result.error, m_job.label));
        return;
    }
    int ordinal = 0;
    for (const QueuedMail &mail : std::as_const(m_job.mails)) {
        emit progress(m_job.acntId, Stage::Sending, ++ordinal);
        if (!sendOne(session, mail))
            return;
    }
}

bool MailSendThread::sendOne(SmtpSession &session, const QueuedMail &mail)
{
    QByteArray content;
    StoreError error;
    if (!m_store.load(mail.key, &content, &error) && error.isError()) {
        emit failed(mail.mailId, mail.title, error.describe());
        return true;
    }
    const CarriedParts carried = CarriedParts::decode(m_store.carried(mail.key));
    OutgoingMail message{m_job.fromAddress, m_job.fromName, mail.recipient, mail.title, GbText::decode(content),
                         QDateTime::currentDateTime(), carried.attachments, carried.inReplyTo, carried.references};
    const SmtpResult result = session.send(m_job.fromAddress, mail.recipient, message.build());
    if (result.ok) {
        emit sent(mail.mailId);
        return true;
    }
    if (result.stopped)
        return false;
    emit failed(mail.mailId, mail.title, result.error);
    if (result.messageOnly)
        return true;
    emit logEntry(QStringLiteral("SmtpLoginErr"), MailLogWriter::labelled(result.error, m_job.label));
    return false;
}
