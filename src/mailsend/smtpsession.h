#pragma once

#include "mailfetch/mailserver.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class CurlHandle;

// The outcome of logging in or of sending one message.
struct SmtpResult
{
    bool ok = true;
    bool stopped = false;   // the stop flag ended it
    bool messageOnly = false; // the server refused this message (4xx, 5xx); the next may go
    QString error;          // the server's last reply line, or why the connection failed
};

// One SMTP server over one libcurl connection (re-opened by libcurl when it
// drops), optionally through a SOCKS5 proxy and with TLS or STARTTLS, the
// server's certificate always verified; AUTH with the mailbox's login when the
// server wants it. Closing sends QUIT. One thread at a time.
class SmtpSession
{
public:
    SmtpSession(const MailServer &server, const QString &user, const QString &password, const QString &caFile,
                const std::atomic_bool &stop);
    ~SmtpSession();
    SmtpSession(const SmtpSession &) = delete;
    SmtpSession &operator=(const SmtpSession &) = delete;

    // Receives the dialogue line by line, credentials masked.
    void setTrace(std::function<void(const QByteArray &line)> trace);

    // Connects, greets and logs in.
    [[nodiscard]] SmtpResult login();
    // Sends one message (CRLF lines) from the address to the one recipient.
    [[nodiscard]] SmtpResult send(const QString &from, const QString &to, const QByteArray &message);

private:
    [[nodiscard]] SmtpResult perform();

    std::unique_ptr<CurlHandle> m_handle;
};
