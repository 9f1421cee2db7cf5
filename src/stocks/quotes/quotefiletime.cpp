/*
 * Turns a file's last-write time into the text the refresher compares between reads: a local time
 * cut to whole seconds, written as a fractional day count.
 */
#include "quotefiletime.h"

#include <QFileInfo>

namespace QuoteFileTime {

QDateTime of(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QDateTime(QDate(1601, 1, 1), QTime(0, 0), Qt::UTC).toLocalTime();
    const QDateTime written = info.lastModified();
    if (!written.isValid())
        return QDateTime::currentDateTime();
    const QDateTime local = written.toLocalTime();
    // Dropping the milliseconds keeps two reads of an unchanged file producing the same text.
    return QDateTime(local.date(), QTime(local.time().hour(), local.time().minute(), local.time().second()));
}

QString formatted(const QDateTime &time)
{
    const qint64 days = QDate(1899, 12, 30).daysTo(time.date());
    // Noon one day after the epoch gives 1 + 43200000 / 86400000 = 1.500. One thousandth of a day
    // is 86.4 seconds, so writes closer together than that can format alike.
    const double fraction = time.time().msecsSinceStartOfDay() / 86400000.0;
    return QString::number(double(days) + fraction, 'f', 3);
}

} // namespace QuoteFileTime
