#pragma once

#include "wizardinput.h"

#include <optional>

class Tdm;

// The page rules of the mail setup wizard, without windows.
namespace MailWizard {

inline constexpr int PageCount = 5;
enum Page { DisplayNamePage, AddressPage, ServerPage, LoginPage, ProxyPage };

// The boxes a failed check sends the user back to.
enum class Box {
    DisplayName,
    Address,
    ServerKind,
    Pop3Host,
    SmtpHost,
    LoginName,
    Password,
    ProxyKind,
    ProxyHost,
    ProxyPort,
    ProxyUser,
    ProxyPassword
};

// A failed check: the [Misc] key of its message and the box to correct.
struct Problem
{
    QString messageKey;
    Box box;

    friend bool operator==(const Problem &, const Problem &) = default;
};

// How much text the rows can hold (GB18030 bytes), from the table definitions.
struct FieldLimits
{
    int displayName = 0, address = 0, domain = 0, serverKind = 0, pop3Host = 0, smtpHost = 0, loginName = 0,
        password = 0, proxyKind = 0, proxyHost = 0, proxyUser = 0, proxyPassword = 0;

    [[nodiscard]] static FieldLimits of(const Tdm &data);
};

// The part after the first "@", and the part before it.
[[nodiscard]] QString domainOf(const QString &address);
[[nodiscard]] QString localPartOf(const QString &address);
// The proxy port as a number, or nothing when it is no port.
[[nodiscard]] std::optional<int> proxyPort(const QString &text);

// The first problem of a page's boxes, or nothing when Next may go on.
[[nodiscard]] std::optional<Problem> checkPage(
    int page, const MailWizardInput &input, const FieldLimits &limits);
// Fills the boxes a page offers from earlier pages when they are still empty.
void fillPageDefaults(int page, MailWizardInput &input);

} // namespace MailWizard
