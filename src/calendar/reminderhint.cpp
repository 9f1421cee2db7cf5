#include "calendar/reminderhint.h"

#include "storage/gbtext.h"

QString reminderHint(const QString &lead, const QString &pieceWord, const QList<HintRow> &rows)
{
    QString hint = lead + u' ' + QString::number(rows.size()) + u' ' + pieceWord;
    for (const HintRow &row : rows) {
        // A line feed, which the tray's tooltip shows as a line break.
        hint += u'\n';
        if (row.taskType == 1)
            hint += row.begTime.trimmed() + u' ' + GbText::truncated(row.taskDesc, 20);
        else
            hint += GbText::truncated(row.taskDesc, 26);
    }
    return hint;
}
