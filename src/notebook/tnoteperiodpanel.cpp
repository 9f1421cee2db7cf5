/*
 * Keeps the notebook's chosen day and period unit in step across the calendar, the year and month
 * spin boxes and the period label. A change of the calendar date goes through dayChanged, which
 * copies the date into the spin boxes with their signals blocked. A spin box change goes back
 * through selectorsChanged into the calendar. showPeriod recomputes the span, enables previous and
 * next only when a span exists, and emits periodChanged. The event filter and m_pressed hold
 * showPeriod back during a mouse click until the release, so a click reports its period once.
 */
#include "notebook/tnoteperiodpanel.h"

#include "calendar/tcncalendar.h"
#include "language/language.h"
#include "language/namedbutton.h"
#include "notebook/noteperiod.h"
#include "storage/dates.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

TNotePeriodPanel::TNotePeriodPanel(QWidget *parent)
    : QWidget(parent)
    , m_calendar(withName(new TCnCalendar(this), "Calendar"))
    , m_unit(withName(new QComboBox(this), "IOUnit"))
    , m_previous(withName(new QPushButton(QStringLiteral("<"), this), "btnPrior"))
    , m_next(withName(new QPushButton(QStringLiteral(">"), this), "btnNext"))
    , m_year(withName(new QSpinBox(this), "edYear"))
    , m_month(withName(new QSpinBox(this), "edMonth"))
    , m_period(withName(new QLabel(this), "outPeriod"))
{
    setObjectName(QStringLiteral("Panel3"));
    m_calendar->setShowCnDate(Language::isChinese());
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    m_calendar->setDate(QDate::currentDate());
    m_calendar->installEventFilter(this);
    m_unit->addItems({ QStringLiteral("Day"), QStringLiteral("Week"), QStringLiteral("Month"),
        QStringLiteral("Year"), QStringLiteral("All") });
    // unit() and setUnit cast between the combo index and ListUnit, so the items above must stay
    // in the enum's order.
    m_unit->setCurrentIndex(int(ListUnit::Month));
    m_year->setRange(1901, 2100);
    m_month->setRange(1, 12);
    // Set before the connections below are made, so these assignments do not move the calendar.
    m_year->setValue(day().year());
    m_month->setValue(day().month());

    auto *units = new QHBoxLayout;
    units->addWidget(m_previous);
    units->addWidget(m_unit, 1);
    units->addWidget(m_next);
    auto *selectors = new QHBoxLayout;
    auto *yearLabel = withName(new QLabel(QStringLiteral("Year"), this), "lblYear");
    auto *monthLabel = withName(new QLabel(QStringLiteral("Month"), this), "lblMonth");
    yearLabel->setBuddy(m_year);
    monthLabel->setBuddy(m_month);
    selectors->addWidget(m_year, 1);
    selectors->addWidget(yearLabel);
    selectors->addWidget(m_month, 1);
    selectors->addWidget(monthLabel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(selectors);
    layout->addWidget(m_calendar, 1);
    layout->addLayout(units);
    layout->addWidget(m_period);

    connect(m_calendar, &TCnCalendar::dateChanged, this, &TNotePeriodPanel::dayChanged);
    connect(m_unit, &QComboBox::currentIndexChanged, this, &TNotePeriodPanel::showPeriod);
    connect(m_previous, &QPushButton::clicked, this, [this] { move(-1); });
    connect(m_next, &QPushButton::clicked, this, [this] { move(1); });
    connect(m_year, &QSpinBox::valueChanged, this, &TNotePeriodPanel::selectorsChanged);
    connect(m_month, &QSpinBox::valueChanged, this, &TNotePeriodPanel::selectorsChanged);
    // None of the setup above reached the slots, because nothing was connected yet, so the first
    // label and periodChanged come from this call.
    showPeriod();
}

QDate TNotePeriodPanel::day() const
{
    return m_calendar->date();
}

ListUnit TNotePeriodPanel::unit() const
{
    // currentIndex is -1 when the combo has no current item; clamping to 0 reads that as the first
    // item, Day.
    return static_cast<ListUnit>(std::max(0, m_unit->currentIndex()));
}

void TNotePeriodPanel::setUnit(ListUnit unit)
{
    m_unit->setCurrentIndex(int(unit));
}

std::optional<ListRange> TNotePeriodPanel::span() const
{
    return NotePeriod::span(unit(), day());
}

void TNotePeriodPanel::move(int step)
{
    // The calendar's dateChanged then updates the selectors and, outside a click, the period.
    m_calendar->setDate(ListRanges::stepped(unit(), day(), step));
}

void TNotePeriodPanel::markDays(const QList<int> &days)
{
    // Marks belong to the year and month of the current day, and the numbers in `days` are taken
    // within that month.
    m_calendar->setMarkYear(day().year());
    m_calendar->setMarkMonth(day().month());
    m_calendar->clearMarkDays();
    for (int marked : days)
        m_calendar->setMarkDay(marked, true);
    m_calendar->update();
}

bool TNotePeriodPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_calendar) {
        if (event->type() == QEvent::MouseButtonPress) {
            // A press only records itself; dayChanged sees the flag and leaves the period alone
            // until the release.
            m_pressed = true;
        } else if (event->type() == QEvent::MouseButtonRelease && m_pressed) {
            m_pressed = false;
            // The release position is mapped to a cell. If the cell's dayAt value is positive and
            // the unit is not Day yet, the switch to Day runs showPeriod through the combo's index
            // change. Otherwise, including a click while the unit is already Day, showPeriod runs
            // here directly.
            const auto cell = m_calendar->cellAt(static_cast<QMouseEvent *>(event)->position().toPoint());
            if (cell && m_calendar->dayAt(cell->x(), cell->y()) > 0 && unit() != ListUnit::Day)
                setUnit(ListUnit::Day);
            else
                showPeriod();
        }
    }
    // The event is passed on, not consumed, so the calendar still handles the click itself.
    return QWidget::eventFilter(watched, event);
}

void TNotePeriodPanel::dayChanged()
{
    {
        // Blocking keeps selectorsChanged from setting the calendar again while it is reporting a
        // change. Without it, setting the year first would build a date from the new year and the
        // old month.
        const QSignalBlocker yearBlocker(m_year);
        const QSignalBlocker monthBlocker(m_month);
        m_year->setValue(day().year());
        m_month->setValue(day().month());
    }
    // A click shows its day when the button is released.
    if (!m_pressed)
        showPeriod();
}

void TNotePeriodPanel::selectorsChanged()
{
    // Keeps the day of the month, clamped to the new month's length. For example, on 31 March
    // 2023, choosing month 2 gives 1 February plus min(31, 28) - 1 days, which is 28 February.
    const QDate first(m_year->value(), m_month->value(), 1);
    m_calendar->setDate(first.addDays(std::min(day().day(), first.daysInMonth()) - 1));
}

void TNotePeriodPanel::showPeriod()
{
    const std::optional<ListRange> range = span();
    // Without a span the period buttons are disabled and the label is emptied.
    m_previous->setEnabled(range.has_value());
    m_next->setEnabled(range.has_value());
    m_period->setText(
        range ? Dates::toText(range->first) + QStringLiteral(" - ") + Dates::toText(range->last) : QString());
    emit periodChanged();
}
