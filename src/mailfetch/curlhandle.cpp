#include "curlhandle.h"

#include <mutex>

namespace {

// Waits this long for a connection, and gives up on a server that sends
// nothing for a minute, so that a silent server never holds a worker forever.
constexpr long ConnectSeconds = 30;
constexpr long StalledSeconds = 60;

void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// An IPv6 address goes in brackets in a URL.
QString urlHost(const QString &host)
{
    return host.contains(u':') ? u'[' + host + u']' : host;
}

QByteArray proxyUrl(const SocksProxy &proxy)
{
    // The proxy resolves the server's name, as it must behind a firewall.
    return (QStringLiteral("socks5h://") + urlHost(proxy.host) + u':' + QString::number(proxy.port)).toUtf8();
}

} // namespace

CurlHandle::CurlHandle(const MailServer &server, const QString &user, const QString &password, const QString &caFile,
                       const std::atomic_bool &stop)
    : m_server(server)
    , m_stop(stop)
{
    initCurlOnce();
    m_curl = curl_easy_init();
    CURL *c = m_curl;
    // libcurl copies every string option, so temporaries do.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    if (server.needsLogin) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.toUtf8().constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.toUtf8().constData());
    }
    curl_easy_setopt(c, CURLOPT_USE_SSL,
                     server.security == TransportSecurity::StartTls ? long(CURLUSESSL_ALL) : long(CURLUSESSL_NONE));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.toLocal8Bit().constData());
    if (server.proxy) {
        curl_easy_setopt(c, CURLOPT_PROXY, proxyUrl(*server.proxy).constData());
        if (!server.proxy->user.isEmpty()) {
            curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, server.proxy->user.toUtf8().constData());
            curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, server.proxy->password.toUtf8().constData());
        }
    } else {
        curl_easy_setopt(c, CURLOPT_PROXY, ""); // no proxy from the environment either
    }
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, ConnectSeconds);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, StalledSeconds);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, StalledSeconds);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, m_errorText);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &CurlHandle::onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &CurlHandle::onReply);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &CurlHandle::onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
    // Verbose output goes only to the callback, which keeps the server's replies
    // and hands the dialogue on with credentials masked.
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &CurlHandle::onDebug);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
}

CurlHandle::~CurlHandle()
{
    // Closing the handle says goodbye (QUIT) on a live connection. A stop must not cut that short.
    curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 1L);
    curl_easy_cleanup(m_curl);
}

QByteArray CurlHandle::url(const char *plainScheme, const char *tlsScheme, const QString &path) const
{
    const QString scheme = QString::fromLatin1(m_server.security == TransportSecurity::Tls ? tlsScheme : plainScheme);
    return (scheme + QStringLiteral("://") + urlHost(m_server.host) + u':' + QString::number(m_server.port) + path)
        .toUtf8();
}

CURLcode CurlHandle::perform()
{
    m_replyLines.clear();
    m_lastReply.clear();
    m_lastRefusal.clear();
    m_errorText[0] = '\0';
    return curl_easy_perform(m_curl);
}

QString CurlHandle::failure(CURLcode code) const
{
    const QString why = QString::fromUtf8(m_errorText).trimmed();
    return why.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : why;
}

size_t CurlHandle::onBody(char *data, size_t size, size_t count, void *self)
{
    auto *handle = static_cast<CurlHandle *>(self);
    if (handle->m_body)
        handle->m_body->append(data, qsizetype(size * count));
    return size * count;
}

size_t CurlHandle::onReply(char *data, size_t size, size_t count, void *self)
{
    static_cast<CurlHandle *>(self)->m_replyLines.append(data, qsizetype(size * count));
    return size * count;
}

int CurlHandle::onProgress(void *self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<CurlHandle *>(self)->m_stop.load() ? 1 : 0;
}

int CurlHandle::onDebug(CURL *, curl_infotype type, char *data, size_t size, void *self)
{
    auto *handle = static_cast<CurlHandle *>(self);
    const QByteArray text(data, qsizetype(size));
    if (type == CURLINFO_HEADER_IN) {
        const QByteArray line = text.trimmed();
        if (!line.isEmpty())
            handle->m_lastReply = line;
        if (line.startsWith('4') || line.startsWith('5'))
            handle->m_lastRefusal = line;
    }
    if (!handle->m_trace)
        return 0;
    if (type == CURLINFO_HEADER_IN)
        handle->m_trace("< " + handle->m_mask.incoming(text.trimmed()));
    else if (type == CURLINFO_HEADER_OUT)
        handle->m_trace("> " + handle->m_mask.outgoing(text.trimmed()));
    else if (type == CURLINFO_TEXT)
        handle->m_trace("* " + text.trimmed());
    return 0;
}
