#pragma once

#include <QString>

class Tdm;

// The mail log (`MailLog`): rows of time, log name and text. User-interface thread only.
namespace MailLogWriter {

// Appends a row with the current time; texts are cut to the log's field sizes.
// Opens the log when it is closed.
void AddMailLog(Tdm &data, const QString &logName, const QString &text);
// `detail`, a blank and the mailbox label, the detail shortened so that the
// label always fits the log's text. Any thread.
[[nodiscard]] QString labelled(const QString &detail, const QString &label);

} // namespace MailLogWriter
