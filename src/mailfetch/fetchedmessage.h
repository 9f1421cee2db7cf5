#pragma once

#include "fetchedheader.h"

#include "mail/messagekey.h"

#include <QByteArray>
#include <QMetaType>

// A message on the server on its way from a worker to the message list: its
// mailbox, its number and unique id (UIDL, when the server gives one) on the
// server, its header values, the server's size, and once downloaded its raw
// text as the server sent it.
struct FetchedMessage
{
    int acntId = 0;
    int number = 0;
    QByteArray uidl;
    FetchedHeader header;
    qint64 size = 0;
    QByteArray content;

    // What the store knows the message by: the values its list row will hold.
    [[nodiscard]] MessageKey key() const
    {
        return MessageKey::fetched(header.sendTime, header.title, size, header.sender);
    }
};

Q_DECLARE_METATYPE(FetchedMessage)
