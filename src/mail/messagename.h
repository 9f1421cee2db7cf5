#pragma once

#include <QDateTime>
#include <QString>

// The rule that names a message's container and entry after its send time, the
// byte length of its title and its size. Every user of the rule must give the
// same name for the same message list row, so it takes the row's values as
// stored: `Title` exactly as in the row, `MailSize` as in the row.
namespace MessageName {

// The send time to whole seconds (a day number's fraction can land a
// millisecond short of the second it stands for). An invalid time is day 0,
// 1899-12-30 at midnight, which is what a message without a date always got.
[[nodiscard]] QDateTime roundedSendTime(const QDateTime &sendTime);

// The title without the blanks and control characters at either end.
[[nodiscard]] QString trimmedTitle(const QString &title);

// The container: four-digit year and two-digit month of the send time ("200312").
[[nodiscard]] QString container(const QDateTime &sendTime);

// The entry: day, hour, minute and second of the send time (day alone at
// midnight), the GB18030 byte length of the trimmed title, the size, ".htm".
[[nodiscard]] QString entry(const QDateTime &sendTime, const QString &title, qint64 size);

} // namespace MessageName
