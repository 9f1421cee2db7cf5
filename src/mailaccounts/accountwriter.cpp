/*
 * Stores what the mail wizard collected and reads it back for a change. Writing runs mailbox, then
 * proxy, then server: the proxy step yields the number the server row stores, and a failed step
 * stops the steps after it. Each row is found by its key (address, host and port, domain), edited
 * if found and appended if not, and posted only when every field could be set; otherwise the edit
 * is cancelled. Reading starts from the mailbox table's current record and queries that domain's
 * server row and the row's proxy. Where no row exists, the wizard's defaults stay.
 */
#include "accountwriter.h"

#include "storage/tdm.h"
#include "wizardrules.h"

#include <optional>

namespace MailAccounts {

namespace {

struct FieldValue
{
    const char16_t *field;
    QVariant value;
};

// Stops at the first field the table refuses, so later fields are not set; finish then cancels the
// whole edit.
bool setValues(TGnTbl *table, std::initializer_list<FieldValue> values)
{
    for (const FieldValue &item : values) {
        if (!table->setValue(QStringView(item.field), item.value))
            return false;
    }
    return true;
}

// Edits the located row, or starts a new one when none was found.
bool editOrAppend(TGnTbl *table, bool found)
{
    return found ? table->edit() : table->append();
}

// Posts only when every value was set; otherwise, and when the post fails, cancels, so the table
// is not left in edit or insert state.
bool finish(TGnTbl *table, bool written)
{
    if (written && table->post())
        return true;
    table->cancel();
    return false;
}

bool writeMailbox(Tdm &data, const MailWizardInput &input, const QString &address)
{
    TGnTbl *box = data.MailAcnt;
    const bool found = box->locate(QStringLiteral("AcntName"), address);
    // The number is looked up only for a new row; an existing row keeps its own AcntID, name, host
    // and Active.
    const int id = found ? 0 : nextMailboxId(data);
    if (!editOrAppend(box, found))
        return false;
    bool written = found
        || setValues(box,
            { { u"AcntID", id }, { u"AcntName", address }, { u"HostName", MailWizard::domainOf(address) },
                { u"Active", true } });
    // A mailbox that exists takes the new login too: the wizard is how one is changed.
    written = written
        && setValues(box,
            { { u"UserName", input.loginName.trimmed() }, { u"Password", input.password },
                { u"dispname", input.displayName.trimmed() } });
    return finish(box, written);
}

std::optional<qint64> proxyRowId(Tdm &data, const QString &host, int port)
{
    TGnQuery query(QStringLiteral("WizardProxy"), data.handle(), { data.Proxy });
    query.setSql(QStringLiteral("SELECT ProxyID FROM %1 WHERE Host = ? AND port = ? ORDER BY ProxyID")
                     .arg(data.Proxy->sqlName()),
        { host, port });
    // With several rows of one host and port, ORDER BY makes the lowest ProxyID the one reused; a
    // failed query or no match gives nothing, and a new row is appended.
    if (!query.Open() || !query.first())
        return std::nullopt;
    return query.value(u"ProxyID").toLongLong();
}

// The proxy's number, 0 without a proxy; nothing when it could not be stored.
std::optional<int> writeProxy(Tdm &data, const MailWizardInput &input)
{
    if (!input.useProxy)
        return 0;
    TGnTbl *proxy = data.Proxy;
    const QString host = input.proxyHost.trimmed();
    // A port text that proxyPort does not accept is stored as 0.
    const int port = MailWizard::proxyPort(input.proxyPort).value_or(0);
    const std::optional<qint64> id = proxyRowId(data, host, port);
    // The row is edited only when the query found it and the table's cursor could be moved onto
    // it.
    const bool found = id && proxy->locate(QStringLiteral("ProxyID"), *id);
    if (!editOrAppend(proxy, found))
        return std::nullopt;
    bool written = found || setValues(proxy, { { u"Host", host }, { u"port", port }, { u"Active", true } });
    written = written
        && setValues(proxy,
            { { u"UserID", input.proxyUser.trimmed() }, { u"password", input.proxyPassword },
                { u"ProxyType", input.proxyKind.trimmed() } });
    // The proxy table is saved before its ProxyID is read; a failed save gives nothing, so
    // writeWizardRows skips the server step.
    if (!finish(proxy, written) || !proxy->Save())
        return std::nullopt;
    return proxy->value(u"ProxyID").toInt();
}

bool writeServer(Tdm &data, const MailWizardInput &input, const QString &domain, int proxyId)
{
    TGnTbl *server = data.MailHost;
    const bool found = server->locate(QStringLiteral("HostName"), domain);
    if (!editOrAppend(server, found))
        return false;
    // A new server row always gets a ProxyID; without a proxy writeProxy gives 0, so it stores
    // "0".
    bool written = found || setValues(server, { { u"HostName", domain }, { u"Active", true } });
    // A proxy given in the wizard is the one the server is reached through; without
    // one, an existing row keeps the proxy it had.
    if (!found || input.useProxy)
        written = written && server->setValue(u"ProxyID", QString::number(proxyId));
    written = written
        && setValues(server,
            { { u"UseType", input.serverKind.trimmed() }, { u"Pop3Host", input.pop3Host.trimmed() },
                { u"Pop3Port", input.pop3Port }, { u"Pop3Security", int(input.pop3Security) },
                { u"SmtpHost", input.smtpHost.trimmed() }, { u"SmtpPort", input.smtpPort },
                { u"SmtpSecurity", int(input.smtpSecurity) }, { u"SmtpLogin", input.smtpLogin } });
    return finish(server, written);
}

void readProxy(Tdm &data, const QString &proxyId, MailWizardInput &input)
{
    bool isNumber = false;
    const int id = proxyId.trimmed().toInt(&isNumber);
    // Text that is no number, or a number below 1 such as "0", leaves the proxy values, useProxy
    // included, as the input already holds them.
    if (!isNumber || id < 1)
        return;
    TGnQuery query(QStringLiteral("WizardProxyRow"), data.handle(), { data.Proxy });
    query.setSql(QStringLiteral("SELECT * FROM %1 WHERE ProxyID = ?").arg(data.Proxy->sqlName()), { id });
    if (!query.Open() || !query.first())
        return;
    input.useProxy = true;
    input.proxyKind = query.text(u"ProxyType");
    input.proxyHost = query.text(u"Host");
    input.proxyPort = query.text(u"port");
    input.proxyUser = query.text(u"UserID");
    input.proxyPassword = query.text(u"password");
}

void readServer(Tdm &data, const QString &domain, MailWizardInput &input)
{
    TGnQuery query(QStringLiteral("WizardServer"), data.handle(), { data.MailHost });
    query.setSql(
        QStringLiteral("SELECT * FROM %1 WHERE HostName = ?").arg(data.MailHost->sqlName()), { domain });
    if (!query.Open() || !query.first())
        return;
    input.serverKind = query.text(u"UseType");
    input.pop3Host = query.text(u"Pop3Host");
    input.pop3Port = MailServers::portFrom(query.value(u"Pop3Port"), MailProtocol::Pop3);
    input.pop3Security = MailServers::securityFrom(query.value(u"Pop3Security"));
    input.smtpHost = query.text(u"SmtpHost");
    input.smtpPort = MailServers::portFrom(query.value(u"SmtpPort"), MailProtocol::Smtp);
    input.smtpSecurity = MailServers::securityFrom(query.value(u"SmtpSecurity"));
    input.smtpLogin = query.value(u"SmtpLogin").toBool();
    readProxy(data, query.text(u"ProxyID"), input);
}

} // namespace

int nextMailboxId(Tdm &data)
{
    TGnQuery query(QStringLiteral("WizardMaxId"), data.handle(), { data.MailAcnt });
    query.setSql(QStringLiteral("SELECT max(AcntID) AS nn FROM %1").arg(data.MailAcnt->sqlName()));
    if (!query.Open() || !query.first())
        return 1;
    // Example: a highest AcntID of 7 gives 8; an empty table's max is NULL, read as 0, giving 1; a
    // highest of -3 gives max(-2, 1) = 1.
    return std::max(query.value(u"nn").toInt() + 1, 1);
}

bool writeWizardRows(Tdm &data, const MailWizardInput &input)
{
    const QString address = input.address.trimmed().toLower();
    if (!writeMailbox(data, input, address))
        return false;
    const std::optional<int> proxyId = writeProxy(data, input);
    // The mailbox row is already posted when the proxy or server step fails; nothing here takes it
    // back.
    return proxyId && writeServer(data, input, MailWizard::domainOf(address), *proxyId);
}

MailWizardInput inputForCurrentMailbox(Tdm &data)
{
    // Reads the mailbox table's current record, so the caller positions the table first.
    const TGnTbl *box = data.MailAcnt;
    MailWizardInput input;
    input.displayName = box->text(u"dispname");
    input.address = box->text(u"AcntName");
    input.loginName = box->text(u"UserName");
    input.password = box->text(u"Password");
    readServer(data, MailWizard::domainOf(input.address), input);
    return input;
}

} // namespace MailAccounts
