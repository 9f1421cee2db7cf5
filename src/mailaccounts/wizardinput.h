#pragma once

#include "mailfetch/mailserver.h"

#include <QString>

// What the mail setup wizard collects: a mailbox, its servers and an optional proxy.
struct MailWizardInput
{
    // Page 0
    QString displayName;
    // Page 1
    QString address;
    // Page 2
    QString serverKind = QStringLiteral("POP3");
    QString pop3Host;
    int pop3Port = 110;
    TransportSecurity pop3Security = TransportSecurity::None;
    QString smtpHost;
    int smtpPort = 25;
    TransportSecurity smtpSecurity = TransportSecurity::None;
    bool smtpLogin = false;
    // Page 3
    QString loginName;
    QString password;
    // Page 4
    bool useProxy = false;
    QString proxyKind = QStringLiteral("socks5");
    QString proxyHost;
    QString proxyPort;
    QString proxyUser;
    QString proxyPassword;
};
