#pragma once

#include "draft.h"
#include "sendjob.h"

#include "mail/messagestore.h"

#include <QDateTime>

class Tdm;

// The outbox over the message list: queuing a written message (its body, the
// ".ath" list of its attachment paths and copies of the attachments in the
// store; one row per recipient, all sharing the stored body), the queued mail
// by mailbox, and marking a row sent. Values are bound. User-interface thread only.
class Outbox
{
public:
    // The longest subject and recipient address the list keeps, in GB18030 bytes.
    static constexpr int TitleBytes = 100;
    static constexpr int AddressBytes = 50;

    Outbox(Tdm &data, MessageStore store);

    struct Queued
    {
        QString error; // what to tell the user when nothing was queued
        int rows = 0;
        [[nodiscard]] bool ok() const { return error.isEmpty(); }
    };
    // Checks the draft and queues it at the moment given; nothing is stored
    // when it is refused. The message list is saved.
    [[nodiscard]] Queued queue(const Draft &draft, const QDateTime &now = QDateTime::currentDateTime());
    // The queued mail of every mailbox that exists, by mailbox, oldest first.
    // Rows of a mailbox that no longer exists stay queued.
    [[nodiscard]] QList<SendJob> pending(const QString &caFile = {}) const;
    // Marks a row sent at this moment; the list is not saved.
    bool FlagSenTMsg(qint64 mailId);

private:
    [[nodiscard]] QString refusal(const Draft &draft, const QStringList &recipients) const;
    [[nodiscard]] bool readAttachments(const Draft &draft, QList<MailAttachment> *files, QString *unreadable) const;
    [[nodiscard]] int acntIdOf(const QString &address) const;

    Tdm &m_data;
    MessageStore m_store;
};
