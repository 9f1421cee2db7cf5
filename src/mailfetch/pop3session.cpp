/*
 * Runs POP3 commands over one curl handle. perform sets the URL path, the custom command and
 * whether a body is awaited, and collects the body into the caller's buffer. Its result is ok,
 * stopped, the server's -ERR line, or the connection failure. singleLine splits a one-line reply
 * into words for count and size; header, retrieve and uniqueIds read bodies.
 */
#include "pop3session.h"

#include "curlhandle.h"

#include <QSet>

#include <algorithm>

Pop3Session::Pop3Session(const Pop3Login &login, const std::atomic_bool &stop)
    : m_handle(std::make_unique<CurlHandle>(login.server, login.user, login.password, login.caFile, stop))
{
}

Pop3Session::~Pop3Session() = default;

void Pop3Session::setTrace(std::function<void(const QByteArray &line)> trace)
{
    m_handle->setTrace(std::move(trace));
}

Pop3Result Pop3Session::perform(const QString &path, const QByteArray &command, bool withBody, QByteArray *body)
{
    CurlHandle &h = *m_handle;
    // A stop already requested returns as stopped without touching the network.
    if (h.stopRequested())
        return {false, true, {}};
    const QByteArray url = h.url("pop3", "pop3s", path);
    curl_easy_setopt(h.get(), CURLOPT_URL, url.constData());
    // An empty command clears any custom request, so libcurl issues its default for the path: RETR
    // for a message number.
    curl_easy_setopt(h.get(), CURLOPT_CUSTOMREQUEST, command.isEmpty() ? nullptr : command.constData());
    // A single-line reply has no body to wait for; it arrives with the reply lines.
    curl_easy_setopt(h.get(), CURLOPT_NOBODY, withBody ? 0L : 1L);
    h.setBody(body);
    const CURLcode code = h.perform();
    // The body pointer is reset so that a later command passing no buffer cannot write into this
    // one.
    h.setBody(nullptr);
    if (code == CURLE_OK)
        return {};
    if (code == CURLE_ABORTED_BY_CALLBACK)
        return {false, true, {}};
    // The server's own words say most; a connection that failed says why.
    if (h.lastReply().startsWith("-ERR"))
        return Pop3Result::failed(QString::fromUtf8(h.lastReply()));
    return Pop3Result::failed(h.failure(code));
}

Pop3Result Pop3Session::singleLine(const QByteArray &command, int message, QList<QByteArray> *words)
{
    // Message 0 sends the command without an argument, as for STAT; message 3 with LIST gives the
    // path /3.
    const QString path = message > 0 ? u'/' + QString::number(message) : QStringLiteral("/");
    Pop3Result result = perform(path, command, false, nullptr);
    if (!result.ok)
        return result;
    // The last reply line is the command's: "+OK" and its values.
    const QList<QByteArray> lines = m_handle->replyLines().trimmed().split('\n');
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
    // Ids are placed by message number. Lines that are not a number in range followed by exactly
    // one id leave their slot empty, and the check below then rejects the listing.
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
    // The set size catches duplicates: two messages sharing one id give fewer than count distinct
    // ids.
    if (!std::all_of(byNumber.cbegin(), byNumber.cend(), usable) || QSet(byNumber.cbegin(), byNumber.cend()).size() != count)
        return Pop3Result::failed(QStringLiteral("UIDL without a usable id for every message"));
    *ids = byNumber;
    return result;
}
