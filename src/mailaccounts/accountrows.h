#pragma once

#include <QString>
#include <optional>

class TDataSet;
class TGnTbl;
class Tdm;

// What the accounts window does to the current row of its tables.
namespace MailAccounts {

// Rows numbered below 1 are fixed: never changed, deleted or switched.
[[nodiscard]] bool isChangeable(const TDataSet &table, QStringView idField);
// Switches the current row's `Active`; false for a fixed row or when it could not be stored.
bool toggleActive(TGnTbl &table, QStringView idField);

// Deletes the current mailbox, unless fixed, with its record of fetched
// messages (their UIDL). The record goes first, so the row is never gone while
// its record stays. False when either could not be deleted; the user is told why.
bool removeMailbox(Tdm &data);

// The questions asked before the current row is deleted.
[[nodiscard]] QString deleteProxyQuestion(const TDataSet &proxy);
[[nodiscard]] QString deleteServerQuestion(const TDataSet &server);
[[nodiscard]] QString deleteMailboxQuestion(const TDataSet &mailbox);

// A proxy as the server's proxy box lists it: number and host.
[[nodiscard]] QString proxyChoice(const QString &proxyId, const QString &host);
// The proxy number in the text of the server's proxy box (typed, or a listed
// choice); "" for a blank box; nothing when the text holds no number that fits.
[[nodiscard]] std::optional<QString> proxyIdFromText(const QString &text);

} // namespace MailAccounts
