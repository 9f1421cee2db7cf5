#pragma once

#include "pop3session.h"

#include <QSet>

#include <optional>

// One mailbox to fetch: its number, its label for status texts and log rows
// ("user@host" unless the user name holds "@"), its login, and what its record
// of unique ids (UidlRecord) says is listed already.
struct MailboxJob
{
    int acntId = 0;
    QString label;
    Pop3Login login;
    // False when the record cannot be read: the check then goes by the store alone.
    bool useUidl = true;
    // The ids of listed messages; nothing while the mailbox has no record yet.
    std::optional<QSet<QByteArray>> listedUidls;

    [[nodiscard]] static QString labelOf(const QString &userName, const QString &hostName)
    {
        return userName.contains(u'@') ? userName : userName + u'@' + hostName;
    }
};
