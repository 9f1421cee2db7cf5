#pragma once

#include <QString>
#include <QVariant>

#include <optional>

class Tdm;

enum class MailProtocol { Pop3, Smtp };

// How a connection to a mail server is protected; the numbers are the values of
// the server row's `Pop3Security` and `SmtpSecurity`.
enum class TransportSecurity { None = 0, StartTls = 1, Tls = 2 };

// A SOCKS5 proxy; no user name means no proxy login.
struct SocksProxy
{
    QString host;
    int port = 0;
    QString user;
    QString password;
};

// Where and how to reach the POP3 or SMTP server of a mailbox.
struct MailServer
{
    QString host;
    int port = 0;
    TransportSecurity security = TransportSecurity::None;
    std::optional<SocksProxy> proxy;
    // The server wants the mailbox's login: always for POP3, `SmtpLogin` for SMTP.
    bool needsLogin = true;
};

namespace MailServers {

// 110 for POP3, 25 for SMTP.
[[nodiscard]] int defaultPort(MailProtocol protocol);
// A stored port; empty, 0 or out of range gives the default port.
[[nodiscard]] int portFrom(const QVariant &stored, MailProtocol protocol);
// A stored security choice; empty or unknown gives None.
[[nodiscard]] TransportSecurity securityFrom(const QVariant &stored);

// The server of the `MailHost` row named `hostName` (a mailbox's `HostName`)
// with the proxy its `ProxyID` names; nothing when there is no such row.
// A `ProxyID` that is empty, 0 or names no proxy row means no proxy.
// Reads the tables through a query of its own, so no table's current row moves.
// User-interface thread only.
[[nodiscard]] std::optional<MailServer> find(Tdm &data, const QString &hostName, MailProtocol protocol);

} // namespace MailServers
