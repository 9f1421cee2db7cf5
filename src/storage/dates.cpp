/*
 * Converts dates and date-times between QDate/QDateTime, the stored text forms and day numbers
 * counted from 1899-12-30. dateTimeFromText reuses dateFromText for its date part.
 */
#include "dates.h"

#include <QRegularExpression>

#include <cmath>

namespace Dates {

namespace {
const QDate &epoch()
{
    static const QDate day(1899, 12, 30);
    return day;
}
} // namespace

QString toText(QDate date)
{
    return date.isValid() ? date.toString(DateFormat) : QString();
}

QString toText(const QDateTime &moment)
{
    return moment.isValid() ? moment.toString(DateTimeFormat) : QString();
}

QDate dateFromText(QStringView text)
{
    // Separators may be mixed, so yyyy/M-d is accepted too; QDate then refuses impossible values
    // such as month 13 and gives an invalid date.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{4})[./-](\\d{1,2})[./-](\\d{1,2})\\s*$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    return QDate(match.capturedView(1).toInt(), match.capturedView(2).toInt(),
                 match.capturedView(3).toInt());
}

QDateTime dateTimeFromText(QStringView text)
{
    text = text.trimmed();
    const qsizetype space = text.indexOf(u' ');
    // Only the first blank splits the date from the time, and text without a blank is read as a
    // date alone.
    const QDate date = dateFromText(space < 0 ? text : text.left(space));
    if (!date.isValid())
        return {};
    if (space < 0)
        return QDateTime(date, QTime(0, 0));
    const QTime time = QTime::fromString(text.mid(space + 1).trimmed().toString(), TimeFormat);
    if (!time.isValid())
        return {};
    return QDateTime(date, time);
}

int dayNumber(QDate date)
{
    return int(epoch().daysTo(date));
}

double dayNumber(const QDateTime &moment)
{
    // Noon adds 43200000 / 86400000 = 0.5 to the day number.
    return dayNumber(moment.date()) + moment.time().msecsSinceStartOfDay() / 86400000.0;
}

QDate dateFromDayNumber(double days)
{
    // floor keeps negative numbers on the earlier day: -0.5 is the day before the epoch, not the
    // epoch.
    return epoch().addDays(qint64(std::floor(days)));
}

QDateTime dateTimeFromDayNumber(double days)
{
    const double whole = std::floor(days);
    // Rounding can reach a whole day: a fraction of 0.999999 gives 86400 seconds, which is carried
    // into the next date as midnight.
    qint64 seconds = std::llround((days - whole) * 86400.0);
    QDate date = epoch().addDays(qint64(whole));
    if (seconds >= 86400) {
        date = date.addDays(1);
        seconds -= 86400;
    }
    return QDateTime(date, QTime(0, 0).addSecs(int(seconds)));
}

} // namespace Dates
