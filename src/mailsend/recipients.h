#pragma once

#include <QString>
#include <QStringList>

// Recipient addresses as the compose window takes them: one text of pieces
// separated by ";". Safe on any thread.
namespace Recipients {

// The valid addresses of the recipients' text: every piece trimmed, a
// "name <address>" piece taken for its address, a piece kept when it holds "@"
// after its first character and no blank or control character, each address
// once (letter case ignored), in order.
[[nodiscard]] QStringList HandleToList(const QString &recipients);
// The address of a message list row's `Sender`: the text between "<" and ">"
// when there is one, else the whole text, trimmed.
[[nodiscard]] QString addressOf(const QString &sender);

} // namespace Recipients
