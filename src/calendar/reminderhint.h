#pragma once

#include <QList>
#include <QString>

// An entry the reminder pass has found due.
struct HintRow
{
    int taskType = 1;
    QString begTime;
    QString taskDesc;
};

// The tray hint of a pass: `lead` ("TodayHave" or "CurrentHave"), the number of entries
// and `pieceWord`, then a line per entry; an appointment's line starts with its time.
// Texts are cut to 20 (appointments) or 26 GB18030 bytes without splitting a character.
[[nodiscard]] QString reminderHint(const QString &lead, const QString &pieceWord, const QList<HintRow> &rows);
