/*
 * Builds MailFilter values, each an SQL condition for the message list plus the values bound to
 * its placeholders. The two sender filters match the sender's address anywhere in Sender through
 * an escaped LIKE pattern. Every filter except ofIds also leaves out deleted rows.
 */
#include "mailfilters.h"

#include "mail/blacklist.h"
#include "storage/likepattern.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// ifnull makes a NULL Deleted count as not deleted, so rows that never had the flag set still
// show.
const QString NotDeleted = QStringLiteral("(not ifnull(Deleted, 0))");
const QString SenderLike = QStringLiteral("(Sender LIKE ? ESCAPE '\\')");

} // namespace

MailFilter MailFilter::fromSender(const QString &sender)
{
    return {SenderLike + QStringLiteral(" and (not ifnull(OutMail, 0)) and ") + NotDeleted,
            {LikePattern::containing(BlackList::addressOf(sender))}};
}

MailFilter MailFilter::toAndFrom(const QString &sender)
{
    return {SenderLike + QStringLiteral(" and ") + NotDeleted, {LikePattern::containing(BlackList::addressOf(sender))}};
}

MailFilter MailFilter::onlyUnread()
{
    return {QStringLiteral("(not ifnull(read, 0)) and (not ifnull(OutMail, 0)) and ") + NotDeleted, {}};
}

MailFilter MailFilter::ofIds(const QList<qint64> &ids)
{
    // One bound value however many messages were found.
    QJsonArray array;
    for (const qint64 id : ids)
        array.append(id);
    // The ids 3 and 17 bind the single text "[3,17]", which json_each unpacks into one row per
    // number. An empty list binds "[]" and matches no message.
    return {QStringLiteral("MailID IN (SELECT value FROM json_each(?))"),
            {QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact))}};
}
