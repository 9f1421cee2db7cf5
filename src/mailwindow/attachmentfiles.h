#pragma once

#include <QByteArray>
#include <QString>

// Attachments written to disk only where the user asked and in a form that
// cannot run by itself: under their base name alone, never with an
// executable bit. Safe on any thread.
namespace AttachmentFiles {

// The name to write an attachment under: its last path component (a name
// holding "../", "/" or "\" never leaves the folder), without control
// characters; "attachment" when nothing usable is left.
[[nodiscard]] QString safeName(const QString &fileName);
// Whether opening a file of this name may run code, so the user is asked first.
[[nodiscard]] bool mayRunCode(const QString &fileName);
// The lower-case extension with its dot (".exe"), "" when there is none.
[[nodiscard]] QString extension(const QString &fileName);

// Writes the content into the folder under safeName(), replacing a file of
// that name (the save dialog asked already); readable and writable by the
// owner, readable by others. The path written, or "" with `error` set.
[[nodiscard]] QString saveInto(const QString &folder, const QString &fileName, const QByteArray &content,
                               QString *error = nullptr);

// The private folder for attachments being opened: "tmp/attach" under the data
// folder, made when missing, mode 0700.
[[nodiscard]] QString privateFolder(const QString &appDir);
// Writes the content into the private folder for opening, readable and
// writable by the owner only. The path, or "" with `error` set.
[[nodiscard]] QString writeForOpening(const QString &appDir, const QString &fileName, const QByteArray &content,
                                      QString *error = nullptr);
// Removes every file of the private folder.
void clearPrivateFolder(const QString &appDir);

} // namespace AttachmentFiles
