#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

// What the message list keeps of a fetched message's header, exactly as the row
// will hold it: the send time in local time to whole seconds (1899.12.30 00:00:00
// when the date is missing or unreadable), the decoded subject cut to 40 bytes,
// and the sender ("name<address>" or the address) cut to the row's 50 bytes.
// Safe on any thread.
struct FetchedHeader
{
    QDateTime sendTime;
    QString title;
    QString sender;

    // From the header of a message, or from a whole message.
    [[nodiscard]] static FetchedHeader parse(QByteArrayView text);
    [[nodiscard]] bool operator==(const FetchedHeader &other) const = default;
};
