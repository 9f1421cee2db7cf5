#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

class TDataSet;

// What identifies a stored message: the values of its message list row as
// stored there. A fetched message is its send time, title, size and sender; a
// composed one its send time, title and size, since the rows of all its
// recipients share one stored body.
struct MessageKey
{
    QDateTime sendTime;
    QString title;
    qint64 size = 0;
    QString sender; // fetched mail only
    bool outgoing = false;

    [[nodiscard]] static MessageKey fetched(const QDateTime &sendTime, const QString &title, qint64 size,
                                            const QString &sender);
    [[nodiscard]] static MessageKey composed(const QDateTime &sendTime, const QString &title, qint64 size);
    // The bytes a composed body is stored as: GB18030, so that their count, the
    // row's `MailSize`, is the body's size in the list's own measure.
    [[nodiscard]] static QByteArray composedContent(const QString &body);
    // The current row of the message list. User-interface thread only.
    [[nodiscard]] static MessageKey fromRow(const TDataSet &mailList);

    // Where the naming rule puts the message.
    [[nodiscard]] QString container() const;
    [[nodiscard]] QString ruleEntry() const;
    // A digest of the identifying values; equal keys, equal digests.
    [[nodiscard]] QByteArray identity() const;
};
