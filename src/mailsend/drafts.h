#pragma once

#include "draft.h"

#include "mail/messagestore.h"

class Tdm;

// Drafts that start from a message of the list. User-interface thread only.
namespace Drafts {

// A reply: to the sender's address, "Re: " + subject, the text quoted, and
// the references that keep it in the message's thread. Empty when the row is gone.
[[nodiscard]] Draft replyTo(Tdm &data, const MessageStore &store, qint64 mailId);
// A forward: "Fw: " + subject, the text below a short header, the attachments carried over.
[[nodiscard]] Draft forwardOf(Tdm &data, const MessageStore &store, qint64 mailId);
// The subject with the prefix ("Re: ", "Fw: ") unless it starts with it already.
[[nodiscard]] QString prefixed(const QString &prefix, const QString &subject);
// Every line of the text after "> ".
[[nodiscard]] QString quoted(const QString &text);

} // namespace Drafts
