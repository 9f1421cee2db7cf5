/*
 * Rules and texts for the accounts window's current rows. A row counts as changeable only when its
 * table has a current record whose number field is 1 or more, and switching and deleting check
 * that first. The delete questions join language texts with the row's own values. The proxy box's
 * text is read back into a bare proxy number.
 */
#include "accountrows.h"

#include "language/language.h"
#include "mailfetch/uidlrecord.h"
#include "storage/tdm.h"
#include "storage/tgntbl.h"

#include <QRegularExpression>

namespace MailAccounts {

bool isChangeable(const TDataSet &table, QStringView idField)
{
    // A recNo() below 0 means there is no current record, as in an empty table; a row whose id
    // field reads 0 also gives false.
    return table.recNo() >= 0 && table.value(idField).toInt() >= 1;
}

bool toggleActive(TGnTbl &table, QStringView idField)
{
    if (!isChangeable(table, idField))
        return false;
    if (table.setValue(u"Active", !table.value(u"Active").toBool()) && table.post())
        return true;
    // Cancels so no half-done edit stays behind when the value or the post failed.
    table.cancel();
    return false;
}

bool removeMailbox(Tdm &data)
{
    TGnTbl &box = *data.MailAcnt;
    if (!isChangeable(box, u"AcntID"))
        return false;
    // The UIDL record is dropped before the row is removed; if dropping fails, the row stays and
    // the error is reported here.
    if (const StoreError error = UidlRecord::drop(data, box.value(u"AcntID").toInt()); error.isError()) {
        reportStoreError(error);
        return false;
    }
    return box.remove();
}

QString deleteProxyQuestion(const TDataSet &proxy)
{
    return LangStr(u"RealDelProxy") + proxy.text(u"Host") + u'(' + proxy.text(u"port") + LangStr(u"IsntIt");
}

QString deleteServerQuestion(const TDataSet &server)
{
    return LangStr(u"RealDelMailHost") + server.text(u"HostName") + LangStr(u"IsntIt");
}

QString deleteMailboxQuestion(const TDataSet &mailbox)
{
    return LangStr(u"RealDelMailBox") + mailbox.text(u"AcntName") + LangStr(u"IsntIt");
}

QString proxyChoice(const QString &proxyId, const QString &host)
{
    return proxyId + QStringLiteral("  ") + host;
}

std::optional<QString> proxyIdFromText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QString();
    // `ProxyID` of a server holds two characters.
    static const QRegularExpression number(QStringLiteral("^(\\d{1,2})(?:\\s.*)?$"));
    const QRegularExpressionMatch match = number.match(trimmed);
    if (!match.hasMatch())
        return std::nullopt;
    // Example: "07  proxy.example" matches with "07" and gives "7"; "123" and "x7" match nothing
    // and give nullopt.
    return QString::number(match.captured(1).toInt());
}

} // namespace MailAccounts
