#pragma once

#include <QList>
#include <QString>

class Tdm;

// A mailbox mail can be sent from.
struct SenderMailbox
{
    int acntId = 0;
    QString address; // `AcntName`
    QString name;    // `dispname`
    bool active = false;

    // "name <address>", or the address alone.
    [[nodiscard]] QString caption() const { return name.isEmpty() ? address : name + QStringLiteral(" <") + address + u'>'; }
};

// The user's mailboxes for the sender box: the active ones first, each group
// in mailbox order. User-interface thread only.
[[nodiscard]] QList<SenderMailbox> senderMailboxes(Tdm &data);
