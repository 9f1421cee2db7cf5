/*
 * Turns a control's size into column widths and row heights, and a cell's size into how a day is
 * laid out.
 */
#include "calendar/calendarlayout.h"

#include "calendar/lunar.h"
#include "calendar/lunarnames.h"

namespace CalendarLayout {

Metrics plainMetrics(int width, int height)
{
    Metrics metrics;
    // Width 300: (300 - 6 × 1) / 7 = 42 for each column. The remainder pixels go unused.
    metrics.columnWidths.fill(qMax(0, (width - (Columns - 1) * GridLine) / Columns));
    metrics.rowHeights.fill(qMax(0, (height - (Rows - 1) * GridLine) / Rows));
    return metrics;
}

Metrics lunarMetrics(int width, int height)
{
    Metrics metrics = plainMetrics(width, height);
    const int header = metrics.rowHeights[0];
    if (header < 19)
        return metrics;
    // Header 30: gain = (30 - 18) / 6 = 2, so each day row grows by 2 and the header shrinks by 12
    // to 18.
    const int gain = (header - 18) / (Rows - 1);
    for (int row = 1; row < Rows; ++row)
        metrics.rowHeights[row] += gain;
    metrics.rowHeights[0] -= gain * (Rows - 1);
    const int column = (width - 8) / Columns;
    metrics.columnWidths.fill(column);
    // Width 300: column = 292 / 7 = 41, and the last column is 300 - 246 - 10 = 44.
    metrics.columnWidths[Columns - 1] = qMax(0, width - column * (Columns - 1) - 10);
    return metrics;
}

DayLayout dayLayout(int cellWidth, int rowHeight)
{
    // Width is checked first, so a wide cell is side by side however low its row is.
    if (cellWidth >= 40)
        return DayLayout::SideBySide;
    if (rowHeight < 25)
        return DayLayout::NumberOnly;
    return DayLayout::Stacked;
}

LunarCaption lunarCaption(QDate date)
{
    QString text = LunarDayText(date);
    if (text == LunarNames::dayName(1))
        text = LunarMonthText(date);
    // A leading "*" marks a solar term or festival. It is stripped from the shown text.
    if (text.startsWith(u'*'))
        return { text.mid(1), true };
    return { text, false };
}

} // namespace CalendarLayout
