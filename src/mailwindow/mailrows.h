#pragma once

#include "mail/mailfolders.h"

class Tdm;

// Changes to rows of the message list by their `MailID`, whatever the list
// shows at the moment. Deleting moves a message to the recycle bin, or removes
// the row when it is in the recycle bin or quarantine already; message texts
// stay in their containers. User-interface thread only.
namespace MailRows {

bool markRead(Tdm &data, qint64 mailId);
bool moveToRecycleBin(Tdm &data, qint64 mailId);
// Back to the folder it came from; quarantined mail comes back to the inbox.
bool restore(Tdm &data, qint64 mailId);
bool remove(Tdm &data, qint64 mailId);
// Deletes one message as the Delete command does in the given folder.
bool deleteIn(Tdm &data, MailFolder folder, qint64 mailId);
// Empties the folder: only rows of that folder move to the recycle bin, or in
// the recycle bin and quarantine are removed. Saves the list. The number of
// rows emptied, or -1 on failure.
int emptyFolder(Tdm &data, MailFolder folder);

} // namespace MailRows
