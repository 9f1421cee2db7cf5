/*
 * Draws a month as a grid of cells and turns clicks and keys into date changes. Every position
 * goes through cellRect, which adds up the widths and heights that metricsFor gives plus GridLine,
 * so painting and hit tests agree. dayAt maps a cell to a day using the weekday the month starts
 * on. setDate is the only path that changes m_date, so clicks, keys and the property all emit the
 * same signals. Subclasses override metricsFor and drawCell, and paintEvent paints each cell's
 * background before calling drawCell.
 */
#include "calendar/tcalendargrid.h"

#include "calendar/taskwords.h"
#include "language/language.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

using namespace CalendarLayout;

TCalendarGrid::TCalendarGrid(QWidget *parent)
    : QWidget(parent)
    , m_date(QDate::currentDate())
{
    // Fills the name lists before the first paint, since dayName reads them by index.
    takeLanguageDayNames();
    setFocusPolicy(Qt::StrongFocus);
    // This is possible because paintEvent fills the whole rect before drawing the cells.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TCalendarGrid::setDate(QDate date)
{
    // Invalid dates, such as those from clicks on empty cells, are ignored. Setting the same date
    // emits nothing.
    if (!date.isValid() || date == m_date)
        return;
    const bool otherMonth = date.year() != m_date.year() || date.month() != m_date.month();
    m_date = date;
    update();
    // dateChanged comes before monthChanged, so a month listener already sees the new date.
    emit dateChanged(m_date);
    if (otherMonth)
        emit monthChanged(m_date.year(), m_date.month());
}

void TCalendarGrid::setFirstDayOfWeek(Qt::DayOfWeek day)
{
    m_firstDayOfWeek = day;
    update();
}

void TCalendarGrid::setDayNames(const QStringList &names, const QStringList &shortNames)
{
    // Lists of any other length are ignored, because dayName and shortDayName index them from 0 to
    // 6.
    if (names.size() == 7 && shortNames.size() == 7) {
        m_dayNames = names;
        m_shortDayNames = shortNames;
        update();
    }
}

void TCalendarGrid::takeLanguageDayNames()
{
    const std::array<QString, 7> full = TaskWords::mainWindowWeekdayNames(); // Monday first
    QStringList names;
    QStringList shortNames;
    for (int day = 0; day < 7; ++day) { // Sunday first
        // Sunday (day 0) maps to index 6 of the Monday-first array and to key AbbrDay7. Monday
        // (day 1) maps to index 0 and AbbrDay1.
        const int mondayFirst = (day + 6) % 7;
        const QString name = full.at(std::size_t(mondayFirst));
        const QString abbreviation = LangStr(QStringLiteral("AbbrDay%1").arg(mondayFirst + 1));
        names << name;
        // Without an abbreviation, the short form is the full name with the text 星期 removed.
        shortNames << (abbreviation.isEmpty() ? QString(name).remove(QStringLiteral("星期")) : abbreviation);
    }
    setDayNames(names, shortNames);
}

void TCalendarGrid::changeEvent(QEvent *event)
{
    // Re-reads the names on a language change, replacing any that were set with setDayNames.
    if (event->type() == QEvent::LanguageChange)
        takeLanguageDayNames();
    QWidget::changeEvent(event);
}

QString TCalendarGrid::dayName(int column) const
{
    // Qt::Sunday is 7, so with a Sunday start, column 0 gives index 0 (Sunday). With a Monday (1)
    // start, column 0 gives index 1.
    return m_dayNames[(m_firstDayOfWeek + column) % 7];
}

QString TCalendarGrid::shortDayName(int column) const
{
    return m_shortDayNames[(m_firstDayOfWeek + column) % 7];
}

int TCalendarGrid::leadingBlanks() const
{
    // For example, a month whose first day is a Wednesday (3), with a Sunday (7) start, gives (3 -
    // 7 + 7) % 7 = 3 blanks.
    return (QDate(m_date.year(), m_date.month(), 1).dayOfWeek() - m_firstDayOfWeek + 7) % 7;
}

int TCalendarGrid::dayAt(int column, int row) const
{
    if (row < 1 || row >= Rows || column < 0 || column >= Columns)
        return 0;
    // Continuing that example, row 1, column 3 gives 0 + 3 - 3 + 1 = 1. Results outside the
    // month's days become 0.
    const int day = (row - 1) * Columns + column - leadingBlanks() + 1;
    return day >= 1 && day <= m_date.daysInMonth() ? day : 0;
}

QDate TCalendarGrid::dateAt(int column, int row) const
{
    const int day = dayAt(column, row);
    return day == 0 ? QDate() : QDate(m_date.year(), m_date.month(), day);
}

QRect TCalendarGrid::cellRect(int column, int row) const
{
    const Metrics sizes = metrics();
    int x = 0;
    // Each earlier column adds its width plus one grid line, so the gaps between cells show the
    // background.
    for (int c = 0; c < column; ++c)
        x += sizes.columnWidths[c] + GridLine;
    int y = 0;
    for (int r = 0; r < row; ++r)
        y += sizes.rowHeights[r] + GridLine;
    return { x, y, sizes.columnWidths[column], sizes.rowHeights[row] };
}

std::optional<QPoint> TCalendarGrid::cellAt(QPoint position) const
{
    // Points on a grid line lie in no cell and give nullopt.
    for (int row = 0; row < Rows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            if (cellRect(column, row).contains(position))
                return QPoint(column, row);
        }
    }
    return std::nullopt;
}

QSize TCalendarGrid::sizeHint() const
{
    return { Columns * 48, Rows * 34 };
}

QSize TCalendarGrid::minimumSizeHint() const
{
    return { Columns * 20, Rows * 16 };
}

Metrics TCalendarGrid::metricsFor(QSize size) const
{
    return plainMetrics(size.width(), size.height());
}

TCalendarGrid::CellStates TCalendarGrid::stateOf(int column, int row) const
{
    if (row == 0)
        return Fixed;
    // Empty cells give 0, which never equals a day, so only the cell of m_date is selected.
    if (dayAt(column, row) != m_date.day())
        return NoState;
    return hasFocus() ? CellStates(Selected | Focused) : CellStates(Selected);
}

void TCalendarGrid::paintBackground(QPainter &painter, const QRect &rect, CellStates state) const
{
    QPalette::ColorRole background = QPalette::Base;
    QPalette::ColorRole text = QPalette::Text;
    // Fixed takes precedence over Selected when both are set.
    if (state & Fixed) {
        background = QPalette::Button;
        text = QPalette::ButtonText;
    } else if (state & Selected) {
        background = QPalette::Highlight;
        text = QPalette::HighlightedText;
    }
    painter.fillRect(rect, palette().color(background));
    painter.setPen(palette().color(text));
}

void TCalendarGrid::drawCell(QPainter &painter, int column, int row, const QRect &rect, CellStates state)
{
    if (state & Fixed) {
        painter.drawText(rect, Qt::AlignCenter, dayName(column));
        return;
    }
    const int day = dayAt(column, row);
    if (day != 0)
        painter.drawText(rect, Qt::AlignHCenter | Qt::AlignTop, QString::number(day));
}

void TCalendarGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // This Mid colour stays visible in the GridLine gaps between cells.
    painter.fillRect(rect(), palette().color(QPalette::Mid));
    for (int row = 0; row < Rows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            const QRect cell = cellRect(column, row);
            const CellStates state = stateOf(column, row);
            // Saving and restoring the painter keeps one cell's pen, and anything drawCell
            // changes, from carrying over to the next cell.
            painter.save();
            paintBackground(painter, cell, state);
            drawCell(painter, column, row, cell, state);
            painter.restore();
        }
    }
}

void TCalendarGrid::mousePressEvent(QMouseEvent *event)
{
    // Clicks on empty cells give an invalid date, which setDate ignores.
    const auto cell = cellAt(event->position().toPoint());
    if (cell && event->button() == Qt::LeftButton)
        setDate(dateAt(cell->x(), cell->y()));
}

void TCalendarGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const auto cell = cellAt(event->position().toPoint());
    const QDate day = cell ? dateAt(cell->x(), cell->y()) : QDate();
    if (day.isValid() && event->button() == Qt::LeftButton)
        emit dayDoubleClicked(day);
}

void TCalendarGrid::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        setDate(m_date.addDays(-1));
        break;
    case Qt::Key_Right:
        setDate(m_date.addDays(1));
        break;
    case Qt::Key_Up:
        setDate(m_date.addDays(-7));
        break;
    case Qt::Key_Down:
        setDate(m_date.addDays(7));
        break;
    case Qt::Key_PageUp:
        // addMonths keeps the day where the target month has it and otherwise moves to its last
        // day, so the 31st becomes the 30th.
        setDate(m_date.addMonths(-1));
        break;
    case Qt::Key_PageDown:
        setDate(m_date.addMonths(1));
        break;
    default:
        // Other keys go to QWidget, so they can propagate to the parent.
        QWidget::keyPressEvent(event);
    }
}
