#pragma once

#include "calendar/taskwords.h"
#include "taskwindow/calendartask.h"

#include <QStringList>

// The entries of one day of the week or month page: how many fall on the day and
// the text of those that are kept, each preceded by "|:|", at most 255 characters.
class DaySlot
{
public:
    static constexpr int MaxText = 255;

    void add(const QString &entry);
    [[nodiscard]] int count() const { return m_count; }
    [[nodiscard]] const QString &text() const { return m_text; }
    // The kept entries, in order; the last may be cut short.
    [[nodiscard]] QStringList entries() const;

private:
    int m_count = 0;
    QString m_text;
};

// One slot per day from `first` to `last`. A task is entered on each day of its
// span within the range on which it occurs; an appointment that does not repeat
// only on the first day of that span. An entry is the description made fit for
// one line in `descBytes` bytes, after the start time for appointments.
[[nodiscard]] QList<DaySlot> fillDaySlots(
    const QList<CalendarTask> &tasks, QDate first, QDate last, int descBytes, const RuleWords &words);
