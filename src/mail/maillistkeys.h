#pragma once

#include "messagekey.h"

#include "storage/storeerror.h"

#include <QList>
#include <QString>

// The messages a user's message list names, read from his archive without
// loading it into the data module: what moving his stored mail to another key,
// and finding out which stored messages another user lists too, work from.
namespace MailListKeys {

// `databaseFile` is the archive's path without ".gdb". No keys and no error
// when the archive or its list is missing.
[[nodiscard]] StoreError read(const QString &databaseFile, const QString &password, QList<MessageKey> *keys);

} // namespace MailListKeys
