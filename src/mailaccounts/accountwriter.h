#pragma once

#include "wizardinput.h"

class Tdm;

namespace MailAccounts {

// The number a new mailbox gets: one above the highest, never below 1.
[[nodiscard]] int nextMailboxId(Tdm &data);

// Writes what the wizard collected: the mailbox (keyed by its lower-cased
// address), the proxy (keyed by host and port; its table is saved at once) and
// the server row of the address's domain. The mailbox and server tables are
// saved with the accounts window. False when a row could not be stored; the
// storage layer has then told the user why.
[[nodiscard]] bool writeWizardRows(Tdm &data, const MailWizardInput &input);

// The wizard's boxes for changing the current mailbox: the mailbox's own
// values, its domain's server row and that row's proxy.
[[nodiscard]] MailWizardInput inputForCurrentMailbox(Tdm &data);

} // namespace MailAccounts
