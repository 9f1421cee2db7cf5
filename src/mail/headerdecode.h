#pragma once

#include <QByteArrayView>
#include <QString>

// The display text of a fetched message's subject or a sender's display name,
// from the raw header value. A value in one of the forms the mail client has
// always recognised (see DecodeMailHeaderBytes) decodes exactly as it always did;
// any other value goes through the MIME library's RFC 2047 decoder, so that
// "Re: =?gb2312?B?...?=", lower-case charset names and words split over lines
// come out readable. Safe on any thread.
[[nodiscard]] QString DecodeMailHeader(QByteArrayView value);
