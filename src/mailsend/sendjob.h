#pragma once

#include "mail/messagekey.h"
#include "mailfetch/mailserver.h"

#include <QList>
#include <QString>

// A queued message of the outbox: its row and where its body lies in the store.
struct QueuedMail
{
    qint64 mailId = 0;
    QString recipient;
    QString title;
    MessageKey key;
};

// The queued mail of one mailbox and what it takes to send it: the server,
// the mailbox's login, the sender's address with its display name, and the
// label status texts and log rows name it by.
struct SendJob
{
    int acntId = 0;
    QString label;
    MailServer server;
    QString user;
    QString password;
    QString caFile;
    QString fromAddress;
    QString fromName;
    QList<QueuedMail> mails;
};
