/*
 * Holds the wizard's page rules apart from its windows: per-page checks, field size limits, and
 * defaults that earlier pages supply to later ones. checkPage dispatches on the page number. Each
 * check first tests the required boxes in box order, then lengths through firstTooLong, and
 * reports only the first problem together with its message key and the box to focus. Limits come
 * from the table field definitions; a size of 0 means no limit.
 */
#include "wizardrules.h"

#include "storage/gbtext.h"
#include "storage/tdm.h"

namespace MailWizard {

namespace {

int sizeOf(const TGnTbl *table, QStringView field)
{
    // A field the table does not have gives size 0, which fits treats as unlimited.
    const int column = table->fieldIndex(field);
    return column < 0 ? 0 : table->fields()[column].size;
}

// Text beyond a field's size would be cut when stored; a host or a password cut
// short fails later with no hint why, so the wizard asks for a shorter entry.
bool fits(const QString &text, int size)
{
    // Length is counted in stored bytes, not characters. For example, five Chinese characters take
    // 10 GB18030 bytes, so they fit a size of 10 but not a size of 9.
    return size <= 0 || GbText::byteLength(text) <= size;
}

struct SizeCheck
{
    // Holds a reference, often to a temporary trimmed() string. That temporary lives until the end
    // of the full expression that calls firstTooLong, so a SizeCheck must never be kept after that
    // call.
    const QString &text;
    int size;
    Box box;
};

std::optional<Problem> firstTooLong(std::initializer_list<SizeCheck> checks)
{
    // Checks run in list order, and the first entry that is too long is reported.
    for (const SizeCheck &check : checks) {
        if (!fits(check.text, check.size))
            return Problem { QStringLiteral("MailEntryTooLong"), check.box };
    }
    return std::nullopt;
}

std::optional<Problem> problem(const char16_t *key, Box box)
{
    return Problem { QString::fromUtf16(key), box };
}

std::optional<Problem> checkAddress(const MailWizardInput &input, const FieldLimits &limits)
{
    const QString address = input.address.trimmed();
    if (address.isEmpty())
        return problem(u"AddressMustFill", Box::Address);
    const qsizetype at = address.indexOf(u'@');
    // Rejects an address with no "@" or with "@" as its first or last character, such as "ann@" or
    // "@mail.example". Only the first "@" is tested.
    if (at <= 0 || at == address.size() - 1)
        return problem(u"AddressInvalid", Box::Address);
    // The domain names the server row; a longer one would be cut and match no row.
    if (!fits(domainOf(address), limits.domain))
        return problem(u"MailDomainTooLong", Box::Address);
    return firstTooLong({ { address, limits.address, Box::Address } });
}

std::optional<Problem> checkServer(const MailWizardInput &input, const FieldLimits &limits)
{
    if (input.serverKind.trimmed().isEmpty())
        return problem(u"ProxyTypeMustFill", Box::ServerKind);
    if (input.pop3Host.trimmed().isEmpty())
        return problem(u"RecvHostMustFill", Box::Pop3Host);
    if (input.smtpHost.trimmed().isEmpty())
        return problem(u"SendHostMustFill", Box::SmtpHost);
    return firstTooLong({ { input.serverKind.trimmed(), limits.serverKind, Box::ServerKind },
        { input.pop3Host.trimmed(), limits.pop3Host, Box::Pop3Host },
        { input.smtpHost.trimmed(), limits.smtpHost, Box::SmtpHost } });
}

std::optional<Problem> checkLogin(const MailWizardInput &input, const FieldLimits &limits)
{
    if (input.loginName.trimmed().isEmpty())
        return problem(u"AcntNamePwdMustFill", Box::LoginName);
    // The password is not trimmed, so spaces count both as an entry and toward its byte length.
    if (input.password.isEmpty())
        return problem(u"AcntNamePwdMustFill", Box::Password);
    return firstTooLong({ { input.loginName.trimmed(), limits.loginName, Box::LoginName },
        { input.password, limits.password, Box::Password } });
}

std::optional<Problem> checkProxy(const MailWizardInput &input, const FieldLimits &limits)
{
    // With the proxy off, nothing on this page is checked, even if its boxes hold text.
    if (!input.useProxy)
        return std::nullopt;
    if (input.proxyKind.trimmed().isEmpty())
        return problem(u"ProxyInfoMustFill", Box::ProxyKind);
    if (input.proxyHost.trimmed().isEmpty())
        return problem(u"ProxyInfoMustFill", Box::ProxyHost);
    // User and password are optional, but the port must be a number from 1 to 65535.
    if (!proxyPort(input.proxyPort))
        return problem(u"ProxyInfoMustFill", Box::ProxyPort);
    return firstTooLong({ { input.proxyKind.trimmed(), limits.proxyKind, Box::ProxyKind },
        { input.proxyHost.trimmed(), limits.proxyHost, Box::ProxyHost },
        { input.proxyUser.trimmed(), limits.proxyUser, Box::ProxyUser },
        { input.proxyPassword, limits.proxyPassword, Box::ProxyPassword } });
}

} // namespace

FieldLimits FieldLimits::of(const Tdm &data)
{
    FieldLimits limits;
    // Each limit is the size of the column the wizard's value is written to, in MailAcnt, MailHost
    // or Proxy.
    limits.displayName = sizeOf(data.MailAcnt, u"dispname");
    limits.address = sizeOf(data.MailAcnt, u"AcntName");
    limits.domain = sizeOf(data.MailHost, u"HostName");
    limits.serverKind = sizeOf(data.MailHost, u"UseType");
    limits.pop3Host = sizeOf(data.MailHost, u"Pop3Host");
    limits.smtpHost = sizeOf(data.MailHost, u"SmtpHost");
    limits.loginName = sizeOf(data.MailAcnt, u"UserName");
    limits.password = sizeOf(data.MailAcnt, u"Password");
    limits.proxyKind = sizeOf(data.Proxy, u"ProxyType");
    limits.proxyHost = sizeOf(data.Proxy, u"Host");
    limits.proxyUser = sizeOf(data.Proxy, u"UserID");
    limits.proxyPassword = sizeOf(data.Proxy, u"password");
    return limits;
}

QString domainOf(const QString &address)
{
    const qsizetype at = address.indexOf(u'@');
    // With no "@" the domain is empty, and the local part below is the whole trimmed text.
    return at < 0 ? QString() : address.mid(at + 1).trimmed();
}

QString localPartOf(const QString &address)
{
    const qsizetype at = address.indexOf(u'@');
    return at < 0 ? address.trimmed() : address.left(at).trimmed();
}

std::optional<int> proxyPort(const QString &text)
{
    bool isNumber = false;
    // Surrounding spaces are ignored: " 1080 " gives 1080, while "", "0" and "70000" give nothing.
    const int port = text.trimmed().toInt(&isNumber);
    if (!isNumber || port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

std::optional<Problem> checkPage(int page, const MailWizardInput &input, const FieldLimits &limits)
{
    switch (page) {
    case DisplayNamePage:
        return firstTooLong({ { input.displayName.trimmed(), limits.displayName, Box::DisplayName } });
    case AddressPage:
        return checkAddress(input, limits);
    case ServerPage:
        return checkServer(input, limits);
    case LoginPage:
        return checkLogin(input, limits);
    case ProxyPage:
        return checkProxy(input, limits);
    // A page outside 0 to 4 never blocks Next.
    default:
        return std::nullopt;
    }
}

void fillPageDefaults(int page, MailWizardInput &input)
{
    const bool haveAddress = !input.address.trimmed().isEmpty();
    if (page == ServerPage && haveAddress && input.pop3Host.trimmed().isEmpty()) {
        input.pop3Host = domainOf(input.address);
        input.smtpHost = input.pop3Host;
    } else if (page == LoginPage && haveAddress && input.loginName.trimmed().isEmpty()) {
        input.loginName = localPartOf(input.address);
    }
}

} // namespace MailWizard
