#pragma once

#include <QString>

class TGnTbl;

// The mail folders: each is a filter over the message list. A flag that was
// never set (an insert that did not name it) counts as false, so fetched mail
// shows in the inbox. User-interface thread only.
enum class MailFolder {
    Inbox,
    Sent,
    Outbox, // queued, not yet sent
    RecycleBin,
    Quarantine,
};

namespace MailFolders {

// The folder's name in the current language.
[[nodiscard]] QString caption(MailFolder folder);
// The folder's condition over the message list.
[[nodiscard]] QString filter(MailFolder folder);
// Shows the folder: the list's filter switched off, set, and on again.
void select(TGnTbl *mailList, MailFolder folder);
// The list as it is after login: ordered by receiving time, deleted rows hidden.
void prepareList(TGnTbl *mailList);

} // namespace MailFolders
