/*
 * Turns the calendar's date and the chosen unit into the journal period. Every date change and
 * every unit change runs applyUnit. applyUnit recomputes the range with Journal::period, updates
 * the label and buttons, and emits periodChanged. Previous and next only move the calendar's date,
 * which reaches applyUnit in turn. A mouse release on the calendar switches the unit to Day.
 */
#include "accountbook/periodpanel.h"

#include "accountbook/journal.h"
#include "calendar/calendarnavigator.h"
#include "calendar/tcncalendar.h"
#include "language/language.h"
#include "language/namedbutton.h"
#include "storage/dates.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TPeriodPanel::TPeriodPanel(QWidget *parent)
    : QWidget(parent)
    , m_calendar(new TCnCalendar(this))
    , m_unit(new QComboBox(this))
    , m_previous(namedButton("btnPrev", this))
    , m_next(namedButton("btnNext", this))
    , m_period(new QLabel(this))
{
    setObjectName(QStringLiteral("pnlCalendar"));
    m_calendar->setObjectName(QStringLiteral("CnCalendar"));
    // Chinese calendar dates are shown only under the Chinese interface.
    m_calendar->setShowCnDate(Language::isChinese());
    m_calendar->setSimple(true);
    m_calendar->setDate(QDate::currentDate());
    m_calendar->setMinimumSize(300, 260);
    // The filter lets a click on the calendar pick the Day unit.
    m_calendar->installEventFilter(this);
    m_unit->setObjectName(QStringLiteral("cbUnit"));
    m_unit->addItems({QStringLiteral("Day"), QStringLiteral("Week"), QStringLiteral("Month"), QStringLiteral("Year"),
                      QStringLiteral("All")});
    // The default unit is the month around today.
    m_unit->setCurrentIndex(int(ListUnit::Month));
    m_period->setObjectName(QStringLiteral("outPeriod"));
    m_period->setAlignment(Qt::AlignCenter);

    auto *units = new QHBoxLayout;
    units->addWidget(m_previous);
    units->addWidget(m_unit, 1);
    units->addWidget(m_next);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new TCalendarNavigator(m_calendar, this));
    layout->addWidget(m_calendar, 1);
    layout->addLayout(units);
    layout->addWidget(m_period);
    layout->addStretch();

    connect(m_calendar, &TCalendarGrid::dateChanged, this, &TPeriodPanel::applyUnit);
    connect(m_unit, &QComboBox::currentIndexChanged, this, &TPeriodPanel::applyUnit);
    connect(m_previous, &QPushButton::clicked, this, [this] { step(-1); });
    connect(m_next, &QPushButton::clicked, this, [this] { step(1); });
    // The range is computed once here, so range() is valid before any date or unit change.
    applyUnit();
}

ListUnit TPeriodPanel::unit() const
{
    const int index = m_unit->currentIndex();
    // An index out of range falls back to Month.
    return index >= 0 && index <= int(ListUnit::All) ? ListUnit(index) : ListUnit::Month;
}

bool TPeriodPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_calendar && event->type() == QEvent::MouseButtonRelease)
        m_unit->setCurrentIndex(int(ListUnit::Day));
    // The event is passed on, so the calendar still handles the click itself.
    return QWidget::eventFilter(watched, event);
}

void TPeriodPanel::applyUnit()
{
    const bool all = unit() == ListUnit::All;
    m_range = Journal::period(unit(), m_calendar->date());
    // The All span does not depend on the date, so stepping is disabled for it and the period
    // label is left empty.
    m_previous->setEnabled(!all);
    m_next->setEnabled(!all);
    m_period->setText(all ? QString()
                          : Dates::toText(m_range.first) + QStringLiteral(" - ") + Dates::toText(m_range.last));
    emit periodChanged();
}

void TPeriodPanel::step(int direction)
{
    // The new date reaches applyUnit through the calendar's dateChanged signal.
    m_calendar->setDate(ListRanges::stepped(unit(), m_calendar->date(), direction));
}
