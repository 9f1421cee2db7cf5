#include "pop3session.h"

#include "dialoguemask.h"

#include <curl/curl.h>

#include <QSet>

#include <algorithm>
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

QByteArray serverUrl(const MailServer &server, const QString &path)
{
    const QString scheme = server.security == TransportSecurity::Tls ? QStringLiteral("pop3s") : QStringLiteral("pop3");
    return (scheme + QStringLiteral("://") + urlHost(server.host) + u':' + QString::number(server.port) + path).toUtf8();
}

QByteArray proxyUrl(const SocksProxy &proxy)
{
    // The proxy resolves the server's name, as it must behind a firewall.
    return (QStringLiteral("socks5h://") + urlHost(proxy.host) + u':' + QString::number(proxy.port)).toUtf8();
}

} // namespace

struct Pop3Session::Transfer
{
    CURL *curl = nullptr;
    const std::atomic_bool &stop;
    DialogueMask mask;
    std::function<void(const QByteArray &)> trace;
    QByteArray lastReply;
    QByteArray replyLines;
    QByteArray *body = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};

    explicit Transfer(const std::atomic_bool &stopFlag)
        : stop(stopFlag)
    {
    }

    static size_t onBody(char *data, size_t size, size_t count, void *self)
    {
        auto *transfer = static_cast<Transfer *>(self);
        if (transfer->body)
            transfer->body->append(data, qsizetype(size * count));
        return size * count;
    }

    static size_t onReply(char *data, size_t size, size_t count, void *self)
    {
        static_cast<Transfer *>(self)->replyLines.append(data, qsizetype(size * count));
        return size * count;
    }

    static int onProgress(void *self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        return static_cast<Transfer *>(self)->stop.load() ? 1 : 0;
    }

    static int onDebug(CURL *, curl_infotype type, char *data, size_t size, void *self)
    {
        auto *transfer = static_cast<Transfer *>(self);
        const QByteArray text(data, qsizetype(size));
        if (type == CURLINFO_HEADER_IN) {
            const QByteArray line = text.trimmed();
            if (!line.isEmpty())
                transfer->lastReply = line;
        }
        if (!transfer->trace)
            return 0;
        if (type == CURLINFO_HEADER_IN)
            transfer->trace("< " + transfer->mask.incoming(text.trimmed()));
        else if (type == CURLINFO_HEADER_OUT)
            transfer->trace("> " + transfer->mask.outgoing(text.trimmed()));
        else if (type == CURLINFO_TEXT)
            transfer->trace("* " + text.trimmed());
        return 0;
    }
};

Pop3Session::Pop3Session(const Pop3Login &login, const std::atomic_bool &stop)
    : m_transfer(std::make_unique<Transfer>(stop))
{
    initCurlOnce();
    Transfer &t = *m_transfer;
    t.curl = curl_easy_init();
    CURL *c = t.curl;
    // libcurl copies every string option, so temporaries do.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_USERNAME, login.user.toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, login.password.toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_USE_SSL,
                     login.server.security == TransportSecurity::StartTls ? long(CURLUSESSL_ALL) : long(CURLUSESSL_NONE));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!login.caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, login.caFile.toLocal8Bit().constData());
    if (login.server.proxy) {
        curl_easy_setopt(c, CURLOPT_PROXY, proxyUrl(*login.server.proxy).constData());
        if (!login.server.proxy->user.isEmpty()) {
            curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, login.server.proxy->user.toUtf8().constData());
            curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, login.server.proxy->password.toUtf8().constData());
        }
    } else {
        curl_easy_setopt(c, CURLOPT_PROXY, ""); // no proxy from the environment either
    }
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, ConnectSeconds);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, StalledSeconds);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, StalledSeconds);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, t.errorText);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &Transfer::onReply);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    // Verbose output goes only to the callback, which keeps the server's replies
    // and hands the dialogue on with credentials masked.
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &Transfer::onDebug);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &t);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    m_server = login.server;
}

Pop3Session::~Pop3Session()
{
    // Closing the handle sends QUIT on a live connection. A stop must not cut that short.
    curl_easy_setopt(m_transfer->curl, CURLOPT_NOPROGRESS, 1L);
    curl_easy_cleanup(m_transfer->curl);
}

void Pop3Session::setTrace(std::function<void(const QByteArray &line)> trace)
{
    m_transfer->trace = std::move(trace);
}

Pop3Result Pop3Session::perform(const QString &path, const QByteArray &command, bool withBody, QByteArray *body)
{
    Transfer &t = *m_transfer;
    if (t.stop.load())
        return {false, true, {}};
    const QByteArray url = serverUrl(m_server, path);
    curl_easy_setopt(t.curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(t.curl, CURLOPT_CUSTOMREQUEST, command.isEmpty() ? nullptr : command.constData());
    // A single-line reply has no body to wait for; it arrives with the reply lines.
    curl_easy_setopt(t.curl, CURLOPT_NOBODY, withBody ? 0L : 1L);
    t.body = body;
    t.replyLines.clear();
    t.lastReply.clear();
    t.errorText[0] = '\0';
    const CURLcode code = curl_easy_perform(t.curl);
    t.body = nullptr;
    if (code == CURLE_OK)
        return {};
    if (code == CURLE_ABORTED_BY_CALLBACK)
        return {false, true, {}};
    // The server's own words say most; a connection that failed says why.
    if (t.lastReply.startsWith("-ERR"))
        return Pop3Result::failed(QString::fromUtf8(t.lastReply));
    const QString why = QString::fromUtf8(t.errorText).trimmed();
    return Pop3Result::failed(why.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : why);
}

Pop3Result Pop3Session::singleLine(const QByteArray &command, int message, QList<QByteArray> *words)
{
    const QString path = message > 0 ? u'/' + QString::number(message) : QStringLiteral("/");
    Pop3Result result = perform(path, command, false, nullptr);
    if (!result.ok)
        return result;
    // The last reply line is the command's: "+OK" and its values.
    const QList<QByteArray> lines = m_transfer->replyLines.trimmed().split('\n');
    *words = lines.isEmpty() ? QList<QByteArray>() : lines.last().simplified().split(' ');
    if (words->isEmpty() || words->first() != "+OK")
        return Pop3Result::failed(QString::fromUtf8(lines.isEmpty() ? QByteArray() : lines.last().trimmed()));
    return result;
}

Pop3Result Pop3Session::login()
{
    QList<QByteArray> words;
    return singleLine("NOOP", 0, &words);
}

Pop3Result Pop3Session::count(int *messages)
{
    QList<QByteArray> words;
    Pop3Result result = singleLine("STAT", 0, &words);
    bool isNumber = false;
    *messages = words.size() > 1 ? words[1].toInt(&isNumber) : 0;
    if (result.ok && (!isNumber || *messages < 0))
        return Pop3Result::failed(QString::fromUtf8(words.join(' ')));
    return result;
}

Pop3Result Pop3Session::header(int message, QByteArray *header)
{
    header->clear();
    return perform(QStringLiteral("/"), "TOP " + QByteArray::number(message) + " 0", true, header);
}

Pop3Result Pop3Session::size(int message, qint64 *bytes)
{
    QList<QByteArray> words;
    Pop3Result result = singleLine("LIST", message, &words);
    bool isNumber = false;
    *bytes = words.size() > 2 ? words[2].toLongLong(&isNumber) : -1;
    if (result.ok && (!isNumber || *bytes < 0))
        *bytes = -1;
    return result;
}

Pop3Result Pop3Session::retrieve(int message, QByteArray *content)
{
    content->clear();
    return perform(u'/' + QString::number(message), {}, true, content);
}

Pop3Result Pop3Session::uniqueIds(int count, QList<QByteArray> *ids)
{
    ids->clear();
    QByteArray listing;
    Pop3Result result = perform(QStringLiteral("/"), "UIDL", true, &listing);
    if (!result.ok)
        return result;
    QList<QByteArray> byNumber(count);
    for (const QByteArray &line : listing.split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        bool isNumber = false;
        const int number = words.first().toInt(&isNumber);
        if (isNumber && number >= 1 && number <= count && words.size() == 2)
            byNumber[number - 1] = words[1];
    }
    // Ids are 1 to 70 characters from 0x21 to 0x7e, one per message; anything
    // else cannot be trusted to tell messages apart.
    const auto usable = [](const QByteArray &id) {
        return !id.isEmpty() && id.size() <= 70
               && std::all_of(id.cbegin(), id.cend(), [](char c) { return c >= 0x21 && c <= 0x7e; });
    };
    if (!std::all_of(byNumber.cbegin(), byNumber.cend(), usable) || QSet(byNumber.cbegin(), byNumber.cend()).size() != count)
        return Pop3Result::failed(QStringLiteral("UIDL without a usable id for every message"));
    *ids = byNumber;
    return result;
}
