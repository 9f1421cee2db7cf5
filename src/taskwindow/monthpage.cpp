/*
 * Shows a month grid whose cells list the tasks that fall on each day. refresh queries the shown
 * month into TmpTask, turns the rows into one DaySlot per day and repaints. For a cell, the grid's
 * cnDrawCell signal calls MyDraw, which prints as many entries as fit under the day number and a
 * red mark when some are left out. The five buttons move by years or months, or back to today,
 * through moveMonths, and each month change triggers refresh.
 */
#include "taskwindow/monthpage.h"

#include "calendar/taskwords.h"
#include "calendar/tcncalendar.h"
#include "language/language.h"
#include "storage/tdm.h"
#include "taskwindow/calendartask.h"
#include "taskwindow/cellpaint.h"
#include "calendar/pagebuttons.h"
#include "taskwindow/taskqueries.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Bytes each entry's description may take, counted by compactText.
constexpr int EntryBytes = 60;

} // namespace

TMonthPage::TMonthPage(Tdm &data, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
    , m_calendar(new TCnCalendar(this))
    , m_title(new QLabel(this))
{
    m_calendar->setObjectName(QStringLiteral("MonCalc"));
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    // Set before the signals are connected, so this first date does not trigger refresh.
    m_calendar->setDate(QDate::currentDate());
    m_title->setObjectName(QStringLiteral("outMonthTitle"));
    auto *bar = new QHBoxLayout;
    addMonthButtons(bar, this,
        { "btnMonPrevYear", "btnMonPrevMonth", "btnMonThisMonth", "btnMonNextMonth", "btnMonNextYear" },
        [this](int months) { moveMonths(months); });
    bar->addSpacing(12);
    bar->addWidget(m_title, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_calendar, 1);

    connect(m_calendar, &TCnCalendar::cnDrawCell, this, &TMonthPage::MyDraw);
    connect(m_calendar, &TCalendarGrid::monthChanged, this, &TMonthPage::refresh);
    connect(m_calendar, &TCalendarGrid::dayDoubleClicked, this, &TMonthPage::dayDoubleClicked);
}

void TMonthPage::moveMonths(int months)
{
    // 0 returns to today's month; any other value moves by that many months.
    m_calendar->setDate(months == 0 ? QDate::currentDate() : m_calendar->date().addMonths(months));
}

void TMonthPage::refresh()
{
    // Checked on each refresh, so the lunar dates follow a change of language.
    m_calendar->setShowCnDate(Language::isChinese());
    const QDate shown = m_calendar->date();
    const QDate first(shown.year(), shown.month(), 1);
    const QDate last(shown.year(), shown.month(), shown.daysInMonth());
    m_title->setText(first.toString(u"yyyy.MM"));
    const QList<CalendarTask> tasks
        = selectTasks(m_data, m_data.TmpTask, TaskQueries::listPeriod(first, last));
    // One slot per day of the month, so day n is slot n - 1.
    m_slots = fillDaySlots(tasks, first, last, EntryBytes, RuleWords::installed());
    m_calendar->update();
}

int TMonthPage::lineHeight() const
{
    // The added pixel spaces the entry lines apart.
    return m_calendar->fontMetrics().height() + 1;
}

QRect TMonthPage::entryArea(const QRect &cell) const
{
    // The day number, and below it in a high row the lunar day, come first.
    const int dayLines
        = CalendarLayout::dayLayout(cell.width(), cell.height()) == CalendarLayout::DayLayout::Stacked ? 2
                                                                                                       : 1;
    // For example, with 17-pixel lines in a stacked cell, entries start 36 pixels below the cell's
    // top.
    return cell.adjusted(2, dayLines * lineHeight() + 2, -2, 0);
}

int TMonthPage::shownEntries(int day) const
{
    if (day < 1 || day > m_slots.size())
        return 0;
    QRect cell;
    // Stops once the day's cell is found; a day missing from the grid leaves a null rectangle,
    // whose entry area has negative height and so fits 0 lines.
    for (int row = 1; row < CalendarLayout::Rows && cell.isNull(); ++row) {
        for (int column = 0; column < CalendarLayout::Columns; ++column) {
            if (m_calendar->dayAt(column, row) == day)
                cell = m_calendar->cellRect(column, row);
        }
    }
    const int lines = linesFitting(entryArea(cell).height(), lineHeight());
    // Never more lines than there are kept entries.
    return std::clamp(lines, 0, int(m_slots[day - 1].entries().size()));
}

void TMonthPage::MyDraw(
    int column, int row, QPainter *painter, const QRect &rect, TCalendarGrid::CellStates state)
{
    const int day = m_calendar->dayAt(column, row);
    // Cells flagged Fixed, and days outside the month's slots, draw no entries.
    if (state.testFlag(TCalendarGrid::Fixed) || day < 1 || day > m_slots.size())
        return;
    const DaySlot &slot = m_slots[day - 1];
    const QStringList entries = slot.entries();
    const int shown = shownEntries(day);
    const QRect area = entryArea(rect);
    painter->save();
    painter->setFont(m_calendar->font());
    for (int i = 0; i < shown; ++i) {
        const QRect line(area.left(), area.top() + i * lineHeight(), area.width(), lineHeight());
        // Each line is cut with an ellipsis on the right to fit the cell's width.
        painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
            painter->fontMetrics().elidedText(entries[i], Qt::ElideRight, line.width()));
    }
    // count also includes entries cut by the 255-character limit, so the mark appears when either
    // room or text ran out: 5 entries with room for 3 show 3 lines and the mark.
    if (shown < slot.count())
        drawMoreMark(*painter, rect);
    painter->restore();
}
