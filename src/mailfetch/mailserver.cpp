/*
 * Reads a mailbox's POP3 or SMTP server settings and its optional SOCKS proxy from the database,
 * each through a query of its own. find picks the protocol's host, port and security columns by
 * name, then normalises port and security through portFrom and securityFrom. It closes its query
 * before proxyFor reads the proxy row, so only one of the two queries is open at a time.
 */
#include "mailserver.h"

#include "storage/tdm.h"
#include "storage/tgnquery.h"

namespace {

std::optional<SocksProxy> proxyFor(Tdm &data, const QString &proxyId)
{
    // The proxy id is text; only a positive whole number, with surrounding blanks allowed, names a
    // proxy row.
    bool isNumber = false;
    const int id = proxyId.trimmed().toInt(&isNumber);
    if (!isNumber || id <= 0)
        return std::nullopt;
    TGnQuery query(QStringLiteral("MailServerProxy"), data.handle(), {data.Proxy});
    query.setSql(QStringLiteral("SELECT Host, port, UserID, password FROM %1 WHERE ProxyID = ?").arg(data.Proxy->sqlName()),
                 {id});
    if (!query.Open() || !query.first())
        return std::nullopt;
    return SocksProxy{query.text(u"Host").trimmed(), query.value(u"port").toInt(), query.text(u"UserID"),
                      query.text(u"password")};
}

} // namespace

namespace MailServers {

int defaultPort(MailProtocol protocol)
{
    return protocol == MailProtocol::Pop3 ? 110 : 25;
}

int portFrom(const QVariant &stored, MailProtocol protocol)
{
    bool isNumber = false;
    const int port = stored.toInt(&isNumber);
    // A value outside 1 to 65535 falls back to the default: a stored 0 or 70000 for POP3 gives
    // 110.
    return isNumber && port > 0 && port <= 65535 ? port : defaultPort(protocol);
}

TransportSecurity securityFrom(const QVariant &stored)
{
    // An empty or non-numeric value converts to 0 and so gives None, as does any number other than
    // 1 or 2.
    switch (stored.toInt()) {
    case int(TransportSecurity::StartTls):
        return TransportSecurity::StartTls;
    case int(TransportSecurity::Tls):
        return TransportSecurity::Tls;
    default:
        return TransportSecurity::None;
    }
}

std::optional<MailServer> find(Tdm &data, const QString &hostName, MailProtocol protocol)
{
    const bool pop3 = protocol == MailProtocol::Pop3;
    TGnQuery query(QStringLiteral("MailServerHost"), data.handle(), {data.MailHost});
    query.setSql(QStringLiteral("SELECT %1 AS host, %2 AS port, %3 AS security, ProxyID, SmtpLogin FROM %4 "
                                "WHERE HostName = ?")
                     .arg(pop3 ? QStringLiteral("Pop3Host") : QStringLiteral("SmtpHost"),
                          pop3 ? QStringLiteral("Pop3Port") : QStringLiteral("SmtpPort"),
                          pop3 ? QStringLiteral("Pop3Security") : QStringLiteral("SmtpSecurity"),
                          data.MailHost->sqlName()),
                 {hostName});
    if (!query.Open() || !query.first())
        return std::nullopt;
    MailServer server;
    server.host = query.text(u"host").trimmed();
    server.port = portFrom(query.value(u"port"), protocol);
    server.security = securityFrom(query.value(u"security"));
    server.needsLogin = pop3 || query.value(u"SmtpLogin").toBool();
    // The proxy id is copied out before Close, since its field is read through this query.
    const QString proxyId = query.text(u"ProxyID");
    query.Close();
    server.proxy = proxyFor(data, proxyId);
    return server;
}

} // namespace MailServers
