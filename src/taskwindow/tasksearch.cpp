/*
 * Turns the search window's criteria into a WHERE clause with positional parameters. Each
 * criterion that is set adds one parenthesized test and appends its values to binds in the same
 * order as its ? marks. The tests are joined with "and". statement wraps the clause in a select
 * ordered by date and start time.
 */
#include "taskwindow/tasksearch.h"

#include "storage/dates.h"

#include <QStringList>

namespace {

// "((TaskDesc like ?) or (TaskDesc like ?))" and its values, or "(TaskDesc = ?)".
QString textCondition(const QString &field, const QString &text, TaskSearch::Match match, QVariantList *binds)
{
    const QString trimmed = text.trimmed();
    if (match == TaskSearch::Match::Equal) {
        binds->append(trimmed);
        return QStringLiteral("(%1 = ?)").arg(field);
    }
    QStringList parts;
    // Each space-separated word becomes a like test on %word%. For example, "call bob" with
    // AllWords needs both words somewhere in the text.
    for (const QString &word : trimmed.split(u' ', Qt::SkipEmptyParts)) {
        parts << QStringLiteral("(%1 like ?)").arg(field);
        binds->append(u'%' + word + u'%');
    }
    const QString joint
        = match == TaskSearch::Match::AnyWord ? QStringLiteral(" or ") : QStringLiteral(" and ");
    // The callers pass only text that is non-empty after trimming, so parts holds at least one
    // test and the result is never "()".
    return u'(' + parts.join(joint) + u')';
}

} // namespace

bool TaskSearch::isEmpty() const
{
    return desc.trimmed().isEmpty() && contacts.trimmed().isEmpty() && status.isEmpty() && type <= 0
        && !begDate.isValid() && !endDate.isValid() && !begTime.isValid() && !endTime.isValid();
}

QString TaskSearch::condition(QVariantList *binds) const
{
    QStringList parts;
    const auto compare = [&](const QString &test, const QVariant &value) {
        parts << u'(' + test + u')';
        binds->append(value);
    };
    if (!desc.trimmed().isEmpty())
        parts << textCondition(QStringLiteral("TaskDesc"), desc, descMatch, binds);
    if (!contacts.trimmed().isEmpty())
        parts << textCondition(QStringLiteral("TaskContacters"), contacts, contactsMatch, binds);
    if (!status.isEmpty())
        compare(QStringLiteral("Status = ?"), status);
    if (type > 0)
        compare(QStringLiteral("TaskType = ?"), type);
    if (begDate.isValid())
        compare(QStringLiteral("TaskDate >= ?"), Dates::toText(begDate));
    if (endDate.isValid())
        compare(QStringLiteral("RngEndDate <= ?"), Dates::toText(endDate));
    // Times are stored as "HH:mm".
    if (begTime.isValid())
        compare(QStringLiteral("BegTime >= ?"), begTime.toString(u"HH:mm"));
    if (endTime.isValid())
        compare(QStringLiteral("EndTime <= ?"), endTime.toString(u"HH:mm"));
    // isEmpty is true exactly when no part is added here, so an empty clause can be caught before
    // statement builds "where order by".
    return parts.join(QStringLiteral(" and "));
}

TaskStatement TaskSearch::statement() const
{
    TaskStatement statement;
    statement.sql = QStringLiteral("select * from Task where ") + condition(&statement.binds)
        + QStringLiteral(" order by TaskDate, BegTime");
    return statement;
}
