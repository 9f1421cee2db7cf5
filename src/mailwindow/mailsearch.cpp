/*
 * Turns each criterion that is set into a condition with its bound value, then joins them with AND
 * into one SELECT on the message list, ordered by MailID. Words in the text are first resolved to
 * message ids through the body-text index. Those ids enter the query as an ofIds condition
 * alongside the others.
 */
#include "mailsearch.h"

#include "mailfilters.h"

#include "mail/mailtextindex.h"
#include "storage/dates.h"
#include "storage/likepattern.h"
#include "storage/sqlstmt.h"
#include "storage/tdm.h"

bool MailSearch::isEmpty() const
{
    // Words made only of blanks count as unset; a blank title or address does not.
    return title.isEmpty() && address.isEmpty() && !begin.isValid() && !end.isValid() && words.trimmed().isEmpty();
}

QList<qint64> MailSearch::find(Tdm &data) const
{
    QStringList conditions;
    QVariantList binds;
    if (!title.isEmpty()) {
        conditions << QStringLiteral("Title LIKE ? ESCAPE '\\'");
        binds << LikePattern::containing(title);
    }
    if (!address.isEmpty()) {
        conditions << QStringLiteral("Sender LIKE ? ESCAPE '\\'");
        binds << LikePattern::containing(address);
    }
    if (begin.isValid()) {
        conditions << QStringLiteral("SendTime >= ?");
        binds << Dates::toText(begin);
    }
    if (end.isValid()) {
        conditions << QStringLiteral("SendTime < ?");
        // Binding the next day with "<" keeps the whole end day, whatever time of day SendTime
        // holds.
        binds << Dates::toText(end.addDays(1));
    }
    if (!words.trimmed().isEmpty()) {
        MailTextIndex index(data);
        // If the index cannot be opened, the search returns nothing at all rather than searching
        // on the other criteria alone.
        if (!index.open())
            return {};
        const MailFilter found = MailFilter::ofIds(index.find(words));
        conditions << found.condition;
        binds << found.binds;
    }
    // With no criteria set, the result is an empty list, never every message.
    if (conditions.isEmpty())
        return {};
    SqlStmt select(data.handle(), QStringLiteral("SELECT MailID FROM %1 WHERE %2 ORDER BY MailID")
                                      .arg(data.MailList->sqlName(), conditions.join(QStringLiteral(" AND "))));
    select.bindAll(binds);
    QList<qint64> ids;
    while (select.next())
        ids << select.intValue(0);
    return ids;
}
