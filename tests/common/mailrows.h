#pragma once

#include "storage/tdm.h"

// Rows of the mail account tables as the mail tests need them.
namespace MailRows {

// A mailbox; its server row is the part of the address after "@".
inline void addMailbox(Tdm &data, int id, const QString &address, const QString &user, const QString &password,
                       const QString &displayName = {}, bool active = true)
{
    TGnTbl *account = data.MailAcnt;
    account->append();
    account->setValue(u"AcntID", id);
    account->setValue(u"AcntName", address);
    account->setValue(u"UserName", user);
    account->setValue(u"Password", password);
    account->setValue(u"HostName", address.section(u'@', 1));
    account->setValue(u"Active", active);
    account->setValue(u"dispname", displayName);
    account->post();
}

// A SOCKS5 proxy on 127.0.0.1; its number.
inline int addProxy(Tdm &data, quint16 port, const QString &user = {}, const QString &password = {})
{
    TGnTbl *proxy = data.Proxy;
    proxy->append();
    proxy->setValue(u"Host", QStringLiteral("127.0.0.1"));
    proxy->setValue(u"port", port);
    proxy->setValue(u"UserID", user);
    proxy->setValue(u"password", password);
    proxy->setValue(u"ProxyType", QStringLiteral("socks5"));
    proxy->setValue(u"Active", true);
    proxy->post();
    return proxy->value(u"ProxyID").toInt();
}

} // namespace MailRows
