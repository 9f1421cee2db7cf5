/*
 * Drives SMTP through a CurlHandle. The constructor points the handle at the server's smtp or
 * smtps URL. login() runs a transfer without a body so that libcurl only connects and
 * authenticates. send() sets the sender, one recipient and an upload of the message, then clears
 * the options that point into its locals. Both go through perform(), which turns libcurl's code
 * into an SmtpResult and tells a stop, a refusal of this message and a failure of the whole
 * connection apart.
 */
#include "smtpsession.h"

#include "mailfetch/curlhandle.h"

#include <cstring>

namespace {

struct Upload
{
    const QByteArray &data;
    qsizetype position = 0;

    // libcurl read callback: hands out up to size*count bytes from where the last call stopped,
    // and returns 0 at the end to finish the upload. Example: 10000 bytes with 4096 bytes of room
    // give 4096, 4096, 1808, then 0.
    static size_t read(char *buffer, size_t size, size_t count, void *self)
    {
        auto *upload = static_cast<Upload *>(self);
        const qsizetype room = qsizetype(size * count);
        const qsizetype length = std::min(room, upload->data.size() - upload->position);
        std::memcpy(buffer, upload->data.constData() + upload->position, size_t(length));
        upload->position += length;
        return size_t(length);
    }
};

// The code at the start of an SMTP reply line; 0 when there is none.
int replyCode(const QByteArray &line)
{
    bool isNumber = false;
    // Example: "550 5.1.1 no such user" gives 550; an empty line, or one whose first three
    // characters are not a number, gives 0.
    const int code = line.left(3).toInt(&isNumber);
    return isNumber ? code : 0;
}

} // namespace

SmtpSession::SmtpSession(const MailServer &server, const QString &user, const QString &password,
                         const QString &caFile, const std::atomic_bool &stop)
    : m_handle(std::make_unique<CurlHandle>(server, user, password, caFile, stop))
{
    const QByteArray url = m_handle->url("smtp", "smtps", QStringLiteral("/"));
    curl_easy_setopt(m_handle->get(), CURLOPT_URL, url.constData());
}

SmtpSession::~SmtpSession() = default;

void SmtpSession::setTrace(std::function<void(const QByteArray &line)> trace)
{
    m_handle->setTrace(std::move(trace));
}

SmtpResult SmtpSession::perform()
{
    // A stop already requested returns stopped without touching the connection.
    if (m_handle->stopRequested())
        return {false, true, false, {}};
    const CURLcode code = m_handle->perform();
    if (code == CURLE_OK)
        return {};
    if (code == CURLE_ABORTED_BY_CALLBACK)
        return {false, true, false, {}};
    // The reply code decides which message is reported: from 400 upward the server's own line,
    // below that libcurl's description of the failure.
    const QByteArray &reply = m_handle->lastRefusal();
    const int server = replyCode(reply);
    SmtpResult result{false, false, false, {}};
    // A refusal of MAIL, RCPT or DATA concerns this message; a refused login,
    // a broken connection or a certificate that cannot be trusted concerns all.
    result.messageOnly = server >= 400 && server < 600 && code != CURLE_LOGIN_DENIED
                         && (code == CURLE_SEND_ERROR || code == CURLE_WEIRD_SERVER_REPLY);
    result.error = server >= 400 ? QString::fromUtf8(reply) : m_handle->failure(code);
    return result;
}

SmtpResult SmtpSession::login()
{
    // No transfer: libcurl connects, greets, starts TLS and logs in, and keeps the connection.
    curl_easy_setopt(m_handle->get(), CURLOPT_NOBODY, 1L);
    curl_easy_setopt(m_handle->get(), CURLOPT_UPLOAD, 0L);
    return perform();
}

SmtpResult SmtpSession::send(const QString &from, const QString &to, const QByteArray &message)
{
    CURL *c = m_handle->get();
    Upload upload{message};
    // Recipients go in angle brackets; the list must outlive perform() and is freed after it.
    curl_slist *recipients = curl_slist_append(nullptr, (u'<' + to + u'>').toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, (u'<' + from + u'>').toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &Upload::read);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(message.size()));
    const SmtpResult result = perform();
    // Cleared before the list and the local upload go away, so the handle keeps no pointer into
    // them for a later call.
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, nullptr);
    curl_easy_setopt(c, CURLOPT_READDATA, nullptr);
    curl_slist_free_all(recipients);
    return result;
}
