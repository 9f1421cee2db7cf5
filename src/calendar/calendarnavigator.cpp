/*
 * Keeps two combo boxes and five buttons in step with a `TCalendarGrid`. User choices move the
 * grid through `moveTo` or `setDate`. The grid's `dateChanged` comes back through `sync` to set
 * the lists.
 */
#include "calendar/calendarnavigator.h"

#include "calendar/pagebuttons.h"
#include "calendar/tcalendargrid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <algorithm>

namespace {

// The years the lunar calendar knows.
constexpr int FirstYear = 1901;
constexpr int LastYear = 2100;

} // namespace

TCalendarNavigator::TCalendarNavigator(TCalendarGrid *calendar, QWidget *parent)
    : QWidget(parent)
    , m_calendar(calendar)
    , m_year(new QComboBox(this))
    , m_month(new QComboBox(this))
{
    m_year->setObjectName(QStringLiteral("cbYear"));
    m_month->setObjectName(QStringLiteral("cbMonth"));
    for (int year = FirstYear; year <= LastYear; ++year)
        m_year->addItem(QString::number(year), year);
    for (int month = 1; month <= 12; ++month)
        m_month->addItem(QString::number(month), month);
    // `activated` fires only on a user choice. The other list's current value comes from the
    // grid's date.
    connect(m_year, &QComboBox::activated, this,
        [this] { moveTo(m_year->currentData().toInt(), m_calendar->date().month()); });
    connect(m_month, &QComboBox::activated, this,
        [this] { moveTo(m_calendar->date().year(), m_month->currentData().toInt()); });

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_year);
    row->addWidget(m_month);
    addMonthButtons(row, this, { "btnPrevYear", "btnPrevMonth", "btnToday", "btnNextMonth", "btnNextYear" },
        [this](int months) {
            // Zero months means today. A target outside 1901–2100 is ignored, so the buttons stop
            // at the ends of the list.
            const QDate day = months == 0 ? QDate::currentDate() : m_calendar->date().addMonths(months);
            if (covers(day))
                m_calendar->setDate(day);
        });
    connect(m_calendar, &TCalendarGrid::dateChanged, this, &TCalendarNavigator::sync);
    sync();
}

bool TCalendarNavigator::covers(QDate day)
{
    return day.year() >= FirstYear && day.year() <= LastYear;
}

void TCalendarNavigator::moveTo(int year, int month)
{
    const QDate first(year, month, 1);
    // The day is kept but clamped to the new month's length: 31 January moved to February 2023
    // becomes 28 February.
    m_calendar->setDate(QDate(year, month, std::min(m_calendar->date().day(), first.daysInMonth())));
}

void TCalendarNavigator::sync()
{
    // The blockers keep the lists from emitting signals while they are set from the grid.
    const QSignalBlocker yearBlocker(m_year);
    const QSignalBlocker monthBlocker(m_month);
    // A year outside the list gives index -1, which leaves the year list without a selection.
    m_year->setCurrentIndex(m_year->findData(m_calendar->date().year()));
    // Items 1 to 12 are in order, so month m sits at index m - 1.
    m_month->setCurrentIndex(m_calendar->date().month() - 1);
}
