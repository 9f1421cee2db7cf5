#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Messages in the encodings Chinese mail arrives in, each with an attachment,
// and what the message list must show of them.
struct TestMail
{
    QByteArray raw;
    QString title;
    QString sender;
};

namespace TestMails {

// A GB2312 message (base64 words), a GBK one (Q words) and a UTF-8 one.
[[nodiscard]] QList<TestMail> chinese();
// A plain message of about `bytes` bytes.
[[nodiscard]] TestMail large(int bytes, int number = 1);

} // namespace TestMails
