/*
 * Draws each cell of a month grid laid out by TCalendarGrid, adding Chinese lunar captions and
 * bold marked days. The setters store their value and call update() so the grid repaints. drawCell
 * chooses per cell between header text, a lunar day and a plain day number, then emits cnDrawCell
 * so the owner can paint over the cell. Marks live in a bitset indexed by day 1 to 31, and they
 * count only while the shown year and month equal the mark year and month. The lunar layout comes
 * from dayLayout, given the cell width and day-row height in the current metrics.
 */
#include "calendar/tcncalendar.h"

#include "calendar/lunartables.h"

#include <QPainter>

using namespace CalendarLayout;

namespace {

// The font is taken by value, so the caller's font is untouched and a modified copy comes back.
QFont boldened(QFont font, bool bold)
{
    font.setBold(bold);
    return font;
}

} // namespace

TCnCalendar::TCnCalendar(QWidget *parent)
    : TCalendarGrid(parent)
{
}

void TCnCalendar::setShowCnDate(bool show)
{
    m_showCnDate = show;
    update();
}

void TCnCalendar::setMarkYear(int year)
{
    m_markYear = year;
    update();
}

void TCnCalendar::setMarkMonth(int month)
{
    m_markMonth = month;
    update();
}

bool TCnCalendar::markDay(int day) const
{
    // Days outside 1..31 read as unmarked instead of reaching bitset::test, which throws
    // std::out_of_range for positions of 32 and above; bit 0 is never set.
    return day >= 1 && day <= 31 && m_markDays.test(day);
}

void TCnCalendar::setMarkDay(int day, bool marked)
{
    // Out-of-range days are ignored with no repaint.
    if (day >= 1 && day <= 31) {
        m_markDays.set(day, marked);
        update();
    }
}

void TCnCalendar::clearMarkDays()
{
    m_markDays.reset();
    update();
}

bool TCnCalendar::isMarked(int day) const
{
    // With MarkYear Y, MarkMonth 5 and day 3 set, the 3rd is bold only while the grid shows month
    // 5 of year Y; in any other month the same bit has no effect.
    return date().year() == m_markYear && date().month() == m_markMonth && markDay(day);
}

QString TCnCalendar::headerText(int column) const
{
    // Cells narrower than 39 get the short day name.
    return cellWidth() >= 39 ? dayName(column) : shortDayName(column);
}

int TCnCalendar::cellWidth() const
{
    // Column 0's width is taken for every ordinary cell.
    return metrics().columnWidths[0];
}

int TCnCalendar::dayRowHeight() const
{
    return metrics().rowHeights[1];
}

Metrics TCnCalendar::metricsFor(QSize size) const
{
    return lunarMetrics(size.width(), size.height());
}

bool TCnCalendar::showsLunar() const
{
    // Outside the years LunarTables covers, cells fall back to plain numbers even with ShowCnDate
    // on.
    return m_showCnDate && date().year() >= LunarTables::FirstYear && date().year() <= LunarTables::LastYear;
}

void TCnCalendar::drawCell(QPainter &painter, int column, int row, const QRect &rect, CellStates state)
{
    const int day = dayAt(column, row);
    // Fixed cells are headers; a day of 0 draws nothing, but the signal below is still emitted.
    if (state & Fixed) {
        painter.drawText(rect, Qt::AlignCenter, headerText(column));
    } else if (day != 0 && showsLunar()) {
        drawLunarDay(painter, rect, day);
    } else if (day != 0) {
        painter.setFont(boldened(font(), isMarked(day)));
        painter.drawText(rect, Qt::AlignHCenter | Qt::AlignTop, QString::number(day));
    }
    // Emitted after the built-in drawing for every cell, headers and empty ones included, so a
    // slot paints on top; the painter pointer is only valid during the call.
    emit cnDrawCell(column, row, &painter, rect, state);
}

void TCnCalendar::drawLunarDay(QPainter &painter, const QRect &rect, int day) const
{
    const LunarCaption caption = lunarCaption(QDate(date().year(), date().month(), day));
    const QFont numberFont = boldened(font(), isMarked(day));
    QFont lunarFont = boldened(font(), caption.highlighted);
    // The pen is saved so the red used for highlighted captions does not carry over into the day
    // number or later cells.
    const QPen pen = painter.pen();
    // lunarFont is captured by reference, so shrinking it in the Stacked case changes what this
    // lambda draws.
    const auto drawLunar = [&](const QRect &area, Qt::Alignment alignment) {
        painter.setFont(lunarFont);
        if (caption.highlighted)
            painter.setPen(Qt::red);
        painter.drawText(area, alignment, caption.text);
        painter.setPen(pen);
    };

    // The layout depends on the grid's metrics, not on this rect, so all day cells use the same
    // layout.
    switch (dayLayout(cellWidth(), dayRowHeight())) {
    case DayLayout::SideBySide:
        drawLunar(rect.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop);
        painter.setFont(numberFont);
        painter.drawText(rect.adjusted(0, 0, -3, 0), Qt::AlignRight | Qt::AlignTop, QString::number(day));
        break;
    case DayLayout::NumberOnly:
        painter.setFont(numberFont);
        painter.drawText(rect, Qt::AlignCenter, QString::number(day));
        break;
    case DayLayout::Stacked: {
        // The point size drops one at a time until the caption fits the cell width, stopping at 1
        // even if it still does not fit.
        while (lunarFont.pointSize() > 1
            && QFontMetrics(lunarFont).horizontalAdvance(caption.text) > rect.width())
            lunarFont.setPointSize(lunarFont.pointSize() - 1);
        const int lineHeight = QFontMetrics(lunarFont).height();
        // The caption is centred at three quarters of the height. With top 0, height 40 and a line
        // height of 12, the centre is 30 and the band is 24..36, while the number fills the top
        // half, 0..20.
        const int centre = rect.top() + rect.height() * 3 / 4;
        drawLunar(QRect(rect.left(), centre - lineHeight / 2, rect.width(), lineHeight),
            Qt::AlignHCenter | Qt::AlignVCenter);
        painter.setFont(numberFont);
        painter.drawText(QRect(rect.left(), rect.top(), rect.width(), rect.height() / 2), Qt::AlignCenter,
            QString::number(day));
        break;
    }
    }
}
