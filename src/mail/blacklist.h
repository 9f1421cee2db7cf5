#pragma once

#include <QString>

class Tdm;

// The black list (`BlackList`): senders whose mail goes to quarantine instead
// of the inbox. Addresses are compared without letter case, as mail systems
// treat them, and as far as the list's field holds them. User-interface thread only.
namespace BlackList {

// The address of a message list `Sender`: the text between "<" and ">" when
// there is one, else the whole text, trimmed.
[[nodiscard]] QString addressOf(const QString &sender);
// Whether the sender's address is listed. Opens the list when it is closed.
[[nodiscard]] bool isListed(Tdm &data, const QString &sender);
// Lists the sender's address, or counts it once more when it is listed
// already, and saves the list. False when the address is empty or the list
// could not be saved.
bool add(Tdm &data, const QString &sender);

} // namespace BlackList
