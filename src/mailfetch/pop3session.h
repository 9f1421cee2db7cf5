#pragma once

#include "mailserver.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class CurlHandle;

// What to log in with: the server, the mailbox's login and, when set, a file of
// certificate authorities to trust instead of the system's.
struct Pop3Login
{
    MailServer server;
    QString user;
    QString password;
    QString caFile;
};

// The outcome of one POP3 command.
struct Pop3Result
{
    bool ok = true;
    bool stopped = false; // the stop flag ended it
    QString error;        // the server's last reply line, or why the connection failed

    [[nodiscard]] static Pop3Result failed(const QString &error) { return {false, false, error}; }
};

// One POP3 mailbox over one libcurl connection (re-opened by libcurl when it
// drops), optionally through a SOCKS5 proxy and with TLS or STARTTLS; the
// server's certificate is always verified. Setting the stop flag ends a command
// in progress through libcurl's progress callback. Closing sends QUIT.
// Messages are only read, never deleted. One thread at a time.
class Pop3Session
{
public:
    Pop3Session(const Pop3Login &login, const std::atomic_bool &stop);
    ~Pop3Session();
    Pop3Session(const Pop3Session &) = delete;
    Pop3Session &operator=(const Pop3Session &) = delete;

    // Receives the dialogue line by line, credentials masked.
    void setTrace(std::function<void(const QByteArray &line)> trace);

    // Connects and logs in.
    [[nodiscard]] Pop3Result login();
    // STAT: the number of messages.
    [[nodiscard]] Pop3Result count(int *messages);
    // TOP n 0: the header of message n.
    [[nodiscard]] Pop3Result header(int message, QByteArray *header);
    // LIST n: the size of message n.
    [[nodiscard]] Pop3Result size(int message, qint64 *bytes);
    // RETR n: the whole message n.
    [[nodiscard]] Pop3Result retrieve(int message, QByteArray *content);
    // UIDL: the server's unique id of messages 1 to `count`, in order. Fails
    // when the server has no UIDL or leaves a message without a usable id.
    [[nodiscard]] Pop3Result uniqueIds(int count, QList<QByteArray> *ids);

private:
    Pop3Result perform(const QString &path, const QByteArray &command, bool withBody, QByteArray *body);
    Pop3Result singleLine(const QByteArray &command, int message, QList<QByteArray> *words);

    std::unique_ptr<CurlHandle> m_handle;
};
