/*
 * Appends rows to the mail log table, and builds log texts that keep a mailbox label whole within
 * the text field's byte limit.
 */
#include "maillogwriter.h"

#include "storage/dates.h"
#include "storage/gbtext.h"
#include "storage/tdm.h"

#include <QDateTime>

namespace {

// Byte limits of the log name and text fields, measured with GbText byte lengths.
constexpr int NameBytes = 30;
constexpr int TextBytes = 100;

} // namespace

namespace MailLogWriter {

void AddMailLog(Tdm &data, const QString &logName, const QString &text)
{
    if (!data.MailLog->isActive() && !data.MailLog->Open())
        return;
    // A statement of its own leaves the current row of a log window where it is.
    TGnQuery insert(QStringLiteral("MailLogInsert"), data.handle(), {data.MailLog});
    insert.setSql(QStringLiteral("INSERT INTO %1 (logtime, logname, logstr) VALUES (?, ?, ?)").arg(data.MailLog->sqlName()),
                  {Dates::toText(QDateTime::currentDateTime()), GbText::truncated(logName, NameBytes),
                   GbText::truncated(text, TextBytes)});
    (void)insert.exec();
}

QString labelled(const QString &detail, const QString &label)
{
    // The room left for the detail after the label and one blank. A 20-byte label leaves 79 bytes;
    // with no room or no detail, only the label is returned.
    const int room = TextBytes - GbText::byteLength(label) - 1;
    return room > 0 && !detail.isEmpty() ? GbText::truncated(detail, room) + u' ' + label : label;
}

} // namespace MailLogWriter
