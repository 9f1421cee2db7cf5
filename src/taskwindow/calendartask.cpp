/*
 * Turns Task rows from a table or a query into CalendarTask values for the calendar pages, and
 * flattens descriptions to one line cut to a byte budget.
 */
#include "taskwindow/calendartask.h"

#include "calendar/tasktable.h"
#include "storage/dataset.h"
#include "storage/gbtext.h"
#include "storage/tdm.h"
#include "taskwindow/taskqueries.h"

QList<CalendarTask> calendarTasksOf(TDataSet &rows)
{
    QList<CalendarTask> tasks;
    // An inactive data set yields an empty list without touching its cursor.
    if (!rows.isActive())
        return tasks;
    tasks.reserve(rows.recordCount());
    // first() and next() report whether a record is current, so an empty set skips the loop.
    for (bool more = rows.first(); more; more = rows.next()) {
        tasks.append({ rows.value(u"TaskID").toLongLong(), rows.value(u"TaskType").toInt(),
            rows.value(u"RngEndDate").toDate(), rows.value(u"CycNeed").toBool(),
            rows.text(u"BegTime").trimmed(), rows.text(u"EndTime").trimmed(), rows.text(u"TaskDesc"),
            taskRowOf(rows) });
    }
    return tasks;
}

QList<CalendarTask> selectTasks(Tdm &data, TGnQuery *query, const TaskStatement &statement)
{
    if (!data.OpenSql(query, statement.sql, statement.binds))
        return {};
    return calendarTasksOf(*query);
}

QString compactText(const QString &desc, int maxBytes)
{
    // Blanks of any kind and line breaks become one space, which stays between words
    // ("Team standup" must not read "Teamstandup") and goes between Chinese characters.
    QString text = desc;
    text.replace(QChar(0x3000), u' ');
    text = text.simplified();
    const auto isHan = [](QChar c) { return c.script() == QChar::Script_Han; };
    // Walks backwards over inner positions only, so a removal never shifts a character not yet
    // visited; "会 议" becomes "会议", while "Team 会" keeps its space.
    for (qsizetype i = text.size() - 2; i > 0; --i) {
        if (text.at(i) == u' ' && isHan(text.at(i - 1)) && isHan(text.at(i + 1)))
            text.remove(i, 1);
    }
    return GbText::truncated(text, maxBytes);
}
