#pragma once

#include "mail/mailfolders.h"

#include <QList>
#include <QString>
#include <QVariantList>

// A condition over the message list with its bound values: what the mail
// window shows when no folder is chosen. Values that come from a message or
// from typed text are always bound, never part of the condition's text.
struct MailFilter
{
    QString condition;
    QVariantList binds;

    // Mail received from the sender's address (not deleted).
    [[nodiscard]] static MailFilter fromSender(const QString &sender);
    // Mail received from or sent to the sender's address (not deleted).
    [[nodiscard]] static MailFilter toAndFrom(const QString &sender);
    // Received mail not read yet (not deleted).
    [[nodiscard]] static MailFilter onlyUnread();
    // Exactly the messages of these numbers, in every folder.
    [[nodiscard]] static MailFilter ofIds(const QList<qint64> &ids);
};
