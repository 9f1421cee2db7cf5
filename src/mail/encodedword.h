#pragma once

#include <QByteArrayView>
#include <QList>

// One RFC 2047 encoded word ("=?charset?B?text?=") found in a header value. The
// views point into the value searched.
struct EncodedWord
{
    qsizetype begin = 0; // position of "=?"
    qsizetype end = 0;   // position just past "?="
    QByteArrayView charset;
    char encoding = 'B'; // 'B' or 'Q', upper case
    QByteArrayView text; // may hold folding white space where a sender broke the word

    // The text is well-formed base64 (B) or escapes only with upper-case digits (Q).
    [[nodiscard]] bool hasCleanText() const;
};

// The encoded words of a header value, in order.
[[nodiscard]] QList<EncodedWord> findEncodedWords(QByteArrayView value);
