/*
 * Builds the container and entry names a message is stored under from its send time, title and
 * size. container() and entry() render the rounded send time as one text and cut fixed character
 * positions from it, so both agree for the same row. entry() then appends the title's byte length
 * and the size.
 */
#include "messagename.h"

#include "storage/dates.h"
#include "storage/gbtext.h"

namespace MessageName {

namespace {

// "yyyy.MM.dd HH:mm:ss", or the date alone when the time is exactly midnight.
QString sendTimeText(const QDateTime &sendTime)
{
    const QDateTime rounded = roundedSendTime(sendTime);
    // At 2003-12-05 00:00:00 the text is "2003.12.05", so the positions entry() takes beyond the
    // day fall past the end and give nothing.
    return rounded.time() == QTime(0, 0) ? Dates::toText(rounded.date()) : Dates::toText(rounded);
}

// Characters `first` (from 1) to `last` of the text; those past its end are not there.
QString positions(const QString &text, qsizetype first, qsizetype last)
{
    // Positions 6 to 7 of "2003.12.05 10:04:09" are mid(5, 2), "12"; a range running past the end
    // yields only what is there, or nothing.
    return text.mid(first - 1, last - first + 1);
}

bool isBlankOrControl(QChar c)
{
    // Every code unit up to U+0020 counts, so all C0 controls and the space are trimmed, but not
    // DEL or other Unicode blanks.
    return c.unicode() <= u' ';
}

} // namespace

QDateTime roundedSendTime(const QDateTime &sendTime)
{
    if (!sendTime.isValid())
        return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    const int millisecond = sendTime.time().msec();
    const QDateTime whole = sendTime.addMSecs(-millisecond);
    // The milliseconds are dropped, then a second is added from 500 up: 10:04:08.999 becomes
    // 10:04:09, and 10:04:09.499 stays 10:04:09.
    return millisecond >= 500 ? whole.addSecs(1) : whole;
}

QString trimmedTitle(const QString &title)
{
    qsizetype first = 0;
    qsizetype end = title.size();
    while (first < end && isBlankOrControl(title[first]))
        ++first;
    // The second loop stops at first, so an all-blank title gives an empty string rather than a
    // negative length.
    while (end > first && isBlankOrControl(title[end - 1]))
        --end;
    return title.sliced(first, end - first);
}

QString container(const QDateTime &sendTime)
{
    const QString text = sendTimeText(sendTime);
    // Characters 1 to 4 and 6 to 7 skip the dot: "2003.12.05 10:04:09" gives "200312".
    return positions(text, 1, 4) + positions(text, 6, 7);
}

QString entry(const QDateTime &sendTime, const QString &title, qint64 size)
{
    const QString text = sendTimeText(sendTime);
    // For 10:04:09 on the 5th, a 6-byte title and size 2048 this gives "05100409" "6" "2048"
    // ".htm" run together, with no separators, so different rows can meet in one name.
    return positions(text, 9, 10) + positions(text, 12, 13) + positions(text, 15, 16) + positions(text, 18, 19)
           + QString::number(GbText::byteLength(trimmedTitle(title))) + QString::number(size)
           + QStringLiteral(".htm");
}

} // namespace MessageName
