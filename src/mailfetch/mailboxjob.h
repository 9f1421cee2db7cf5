#pragma once

#include "pop3session.h"

// One mailbox to fetch: its number, its label for status texts and log rows
// ("user@host" unless the user name holds "@"), and its login.
struct MailboxJob
{
    int acntId = 0;
    QString label;
    Pop3Login login;

    [[nodiscard]] static QString labelOf(const QString &userName, const QString &hostName)
    {
        return userName.contains(u'@') ? userName : userName + u'@' + hostName;
    }
};
