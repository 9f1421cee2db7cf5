/*
 * Paints a week as eight equal cells in four columns and two rows, of which the first seven hold
 * Monday to Sunday, and maps double-clicks back to dates. `setWeek` stores the Monday, the headers
 * and the day slots and schedules a repaint. `cellRect` is the one source of geometry for
 * painting, for `shownEntries` and for hit testing, so what is drawn, what is counted and what is
 * clicked agree at any size.
 */
#include "taskwindow/weekgrid.h"

#include "taskwindow/cellpaint.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

constexpr int Columns = 4;
constexpr int Days = 7;
const QColor CellColour(0xFE, 0xFF, 0xF9);

} // namespace

TWeekGrid::TWeekGrid(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(200, 120);
}

void TWeekGrid::setWeek(
    QDate monday, const QList<DayHeaders::WeekHeader> &headers, const QList<DaySlot> &days)
{
    m_monday = monday;
    m_headers = headers;
    m_slots = days;
    update();
}

QRect TWeekGrid::cellRect(int day) const
{
    const int width = this->width() / Columns;
    const int height = this->height() / 2;
    // At 400 by 240 each cell slot is 100 by 120. Day 5 (Saturday) is column 1, row 1, giving
    // QRect(100, 120, 98, 117); the 2 and 3 pixels taken off leave gaps between cells.
    return QRect((day % Columns) * width, (day / Columns) * height, width - 2, height - 3);
}

int TWeekGrid::lineHeight() const
{
    return fontMetrics().height() + 4;
}

int TWeekGrid::shownEntries(int day) const
{
    if (day < 0 || day >= m_slots.size())
        return 0;
    // The clamp keeps the count between 0 and the number of entries, so a cell too small for even
    // its header shows none instead of a negative count.
    const int lines = linesFitting(cellRect(day).height(), lineHeight()) - 1; // less the header
    return std::clamp(lines, 0, int(m_slots[day].entries().size()));
}

void TWeekGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QFont bold = font();
    bold.setBold(true);
    // Stops at the shortest of seven days, the slots and the headers, so a shorter list is never
    // indexed past its end.
    for (int day = 0; day < Days && day < m_slots.size() && day < m_headers.size(); ++day) {
        const QRect cell = cellRect(day);
        painter.fillRect(cell, CellColour);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        const QRect header(cell.left(), cell.top(), cell.width(), lineHeight());
        painter.setFont(bold);
        painter.setPen(m_headers[day].highlighted ? Qt::red : Qt::black);
        painter.drawText(header, Qt::AlignCenter, m_headers[day].text);
        painter.setFont(font());
        painter.setPen(Qt::black);
        const QStringList entries = m_slots[day].entries();
        const int shown = shownEntries(day);
        for (int i = 0; i < shown; ++i) {
            const QRect line(
                cell.left() + 6, header.bottom() + i * lineHeight(), cell.width() - 8, lineHeight());
            painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                fontMetrics().elidedText(entries[i], Qt::ElideRight, line.width()));
        }
        // The "more" mark appears whenever the day holds more entries than the cell could show.
        if (shown < m_slots[day].count())
            drawMoreMark(painter, cell);
    }
}

void TWeekGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Tests all seven day cells whatever was set; a click elsewhere, including on the empty eighth
    // cell, goes to `QWidget`.
    for (int day = 0; day < Days; ++day) {
        if (cellRect(day).contains(event->position().toPoint())) {
            emit dayDoubleClicked(m_monday.addDays(day));
            return;
        }
    }
    QWidget::mouseDoubleClickEvent(event);
}
