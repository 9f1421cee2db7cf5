#pragma once

#include "dialoguemask.h"
#include "mailserver.h"

#include <QByteArray>
#include <QString>

#include <curl/curl.h>

#include <atomic>
#include <functional>

// One libcurl handle to a mail server, set up as every mail connection is:
// the login when the server wants one, the transport security with the
// server's certificate always verified, the SOCKS5 proxy (or none, not even
// one from the environment), time limits against silent servers, a stop flag
// that ends a transfer in progress, and the server's replies kept so that a
// failure can say what the server said. The dialogue can be traced with
// credentials masked. libcurl keeps the connection open between transfers.
// One thread at a time.
class CurlHandle
{
public:
    CurlHandle(const MailServer &server, const QString &user, const QString &password, const QString &caFile,
               const std::atomic_bool &stop);
    ~CurlHandle();
    CurlHandle(const CurlHandle &) = delete;
    CurlHandle &operator=(const CurlHandle &) = delete;

    [[nodiscard]] CURL *get() const { return m_curl; }
    [[nodiscard]] bool stopRequested() const { return m_stop.load(); }
    // Receives the dialogue line by line, credentials masked.
    void setTrace(std::function<void(const QByteArray &line)> trace) { m_trace = std::move(trace); }
    // The URL of a path on the server: `plainScheme`, or `tlsScheme` for a TLS port.
    [[nodiscard]] QByteArray url(const char *plainScheme, const char *tlsScheme, const QString &path) const;
    // Where the body of the next transfer goes; none drops it.
    void setBody(QByteArray *body) { m_body = body; }

    // Runs a transfer; the replies of an earlier one are forgotten first.
    [[nodiscard]] CURLcode perform();
    // The reply lines of the last transfer, and the last of them.
    [[nodiscard]] const QByteArray &replyLines() const { return m_replyLines; }
    [[nodiscard]] const QByteArray &lastReply() const { return m_lastReply; }
    // The last reply of the last transfer that refused something (SMTP 4xx or
    // 5xx); the goodbye that follows a refusal does not replace it.
    [[nodiscard]] const QByteArray &lastRefusal() const { return m_lastRefusal; }
    // Why the last transfer failed, in libcurl's words.
    [[nodiscard]] QString failure(CURLcode code) const;

private:
    static size_t onBody(char *data, size_t size, size_t count, void *self);
    static size_t onReply(char *data, size_t size, size_t count, void *self);
    static int onProgress(void *self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    static int onDebug(CURL *, curl_infotype type, char *data, size_t size, void *self);

    CURL *m_curl = nullptr;
    MailServer m_server;
    const std::atomic_bool &m_stop;
    DialogueMask m_mask;
    std::function<void(const QByteArray &)> m_trace;
    QByteArray m_lastReply;
    QByteArray m_lastRefusal;
    QByteArray m_replyLines;
    QByteArray *m_body = nullptr;
    char m_errorText[CURL_ERROR_SIZE] = {};
};
