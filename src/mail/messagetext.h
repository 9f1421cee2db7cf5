#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// What a reader sees of a raw message: the part the MIME library takes for its
// body, with the transfer encoding (base64, quoted-printable, ...) undone and the
// character set converted by DecodeBodyText. Safe on any thread.
struct MessageText
{
    QByteArray mimeType; // "text/plain", "text/html", ... lower case; empty without a body part
    QByteArray charset;  // as the message declares it
    QString text;
    QString error;       // why the message could not be read; empty when it could

    [[nodiscard]] bool ok() const { return error.isEmpty(); }

    [[nodiscard]] static MessageText fromRawMessage(QByteArrayView raw);
};
