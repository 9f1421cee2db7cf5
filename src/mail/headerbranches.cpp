/*
 * Decodes the legacy encoded-word forms at fixed 1-based offsets. markersIn sets one bit for each
 * marker it finds. DecodeMailHeaderBytes then runs each flagged branch in bit order, over either
 * the raw value or the result of the branches before, and ends in GB bytes.
 */
#include "headerbranches.h"

#include "bytedecoders.h"

#include "storage/gbtext.h"

namespace {

// Characters `first` (from 1) onwards, at most `count` of them; nothing when
// either lies outside the value.
QByteArray copy(QByteArrayView value, qsizetype first, qsizetype count)
{
    // Positions below 1 are raised to 1; a negative count, as from a missing '?=', gives nothing.
    if (first < 1)
        first = 1;
    if (first > value.size() || count <= 0)
        return {};
    return value.sliced(first - 1, std::min(count, value.size() - first + 1)).toByteArray();
}

QByteArray copyFrom(QByteArrayView value, qsizetype first)
{
    return copy(value, first, value.size());
}

// Position (from 1) of the first "?=", 0 when there is none.
qsizetype wordEnd(QByteArrayView value)
{
    return value.indexOf("?=") + 1;
}

QByteArray utf8ToAnsi(const QByteArray &utf8)
{
    return GbText::encode(QString::fromUtf8(utf8));
}

QByteArray joinedGbkWords(QByteArrayView value)
{
    // Position 9 skips the 8 characters of '=?GBK?Q?', and size - 10 also drops the final '?=';
    // inner markers and blanks are then removed.
    QByteArray text = copy(value, 9, value.size() - 10);
    text.replace("=?GBK?Q?", "");
    text.replace("?=", "");
    text.replace(" ", "");
    return DecodeQuotedPrintable(text);
}

} // namespace

namespace HeaderBranch {

unsigned markersIn(QByteArrayView value)
{
    const QByteArray lower = value.toByteArray().toLower();
    const QByteArray upper = value.toByteArray().toUpper();
    unsigned found = 0;
    const auto mark = [&found](bool present, unsigned branch) {
        if (present)
            found |= branch;
    };
    mark(lower.contains("=?gb2312?b?"), Gb2312B);
    mark(upper.contains("=?ISO-8859-1?B?"), IsoB);
    mark(upper.contains("=?GB2312?Q?"), Gb2312Q);
    mark(upper.contains("=?ISO-8859-1?Q?"), IsoQ);
    mark(upper.contains("=?GBK?Q?"), GbkQ);
    mark(lower.contains("=?utf-8"), Utf8);
    mark(lower.contains("=?utf-7"), Utf7);
    mark(lower.contains("hz-gb-2312"), Hz);
    return found;
}

} // namespace HeaderBranch

QByteArray DecodeMailHeaderBytes(QByteArrayView value)
{
    using namespace HeaderBranch;
    const unsigned markers = markersIn(value);
    const qsizetype length = value.size();
    QByteArray r = value.toByteArray();
    if (markers & Gb2312B)
        r = DecodeBase64Groups(copyFrom(value, 12));
    if (markers & IsoB)
        r = DecodeBase64Groups(copyFrom(value, 16));
    if (markers & Gb2312Q)
        r = DecodeQuotedPrintable(copy(value, 12, length - 13));
    if (markers & IsoQ)
        r = copy(value, 16, length - 17).replace("=", "");
    if (markers & GbkQ)
        r = joinedGbkWords(value);
    // The last three look for the end of the word in the result so far.
    if (markers & Utf8)
        r = utf8ToAnsi(DecodeBase64Groups(copy(r, 11, wordEnd(r) - 10)));
    if (markers & Utf7)
        r = utf8ToAnsi(Utf7ToUtf8(DecodeBase64Groups(copy(r, 11, wordEnd(r) - 10))));
    if (markers & Hz)
        r = DecodeHzText(DecodeBase64Groups(copy(r, 16, wordEnd(r) - 16)));
    return r;
}
