/*
 * Shows one week on a `TWeekGrid`, with a range label and previous, current and next week buttons.
 * Each button goes through `showWeekOf`, which moves the day back to its Monday and calls
 * `refresh`. `refresh` reads the week's tasks from `TmpTask`, builds the seven headers in the
 * current language, and hands both to the grid. A double-click on a day is passed on as the page's
 * own signal.
 */
#include "taskwindow/weekpage.h"

#include "calendar/taskwords.h"
#include "language/language.h"
#include "language/namedbutton.h"
#include "storage/dates.h"
#include "storage/tdm.h"
#include "taskwindow/calendartask.h"
#include "taskwindow/dayheaders.h"
#include "taskwindow/dayslots.h"
#include "calendar/pagebuttons.h"
#include "taskwindow/taskqueries.h"
#include "taskwindow/weekgrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int EntryBytes = 80;

} // namespace

TWeekPage::TWeekPage(Tdm &data, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
    , m_grid(new TWeekGrid(this))
    , m_range(new QLabel(this))
{
    m_grid->setObjectName(QStringLiteral("WeekGrid"));
    m_range->setObjectName(QStringLiteral("outWeekRange"));
    auto *previous = namedButton("btnPrevWeek", this);
    auto *thisWeek = namedButton("btnThisWeek", this);
    auto *next = namedButton("btnNextWeek", this);
    auto *bar = new QHBoxLayout;
    bar->addWidget(previous);
    bar->addWidget(thisWeek);
    bar->addWidget(next);
    bar->addSpacing(12);
    bar->addWidget(m_range, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_grid, 1);

    connect(previous, &QPushButton::clicked, this, [this] { showWeekOf(m_monday.addDays(-7)); });
    connect(next, &QPushButton::clicked, this, [this] { showWeekOf(m_monday.addDays(7)); });
    connect(thisWeek, &QPushButton::clicked, this, [this] { showWeekOf(QDate::currentDate()); });
    connect(m_grid, &TWeekGrid::dayDoubleClicked, this, &TWeekPage::dayDoubleClicked);
    // Only the Monday is set here, with no `refresh`, so the grid stays empty until `refresh` or
    // `showWeekOf` is called. A Wednesday has `dayOfWeek` 3 and moves back 2 days; a Sunday has 7
    // and moves back 6.
    m_monday = QDate::currentDate().addDays(1 - QDate::currentDate().dayOfWeek());
}

void TWeekPage::showWeekOf(QDate day)
{
    // The same move to Monday, so any day of a week shows that same week.
    m_monday = day.addDays(1 - day.dayOfWeek());
    refresh();
}

void TWeekPage::refresh()
{
    const QDate sunday = m_monday.addDays(6);
    m_range->setText(Dates::toText(m_monday) + QStringLiteral(" - ") + Dates::toText(sunday));
    const QList<CalendarTask> tasks
        = selectTasks(m_data, m_data.TmpTask, TaskQueries::weekPeriod(m_monday, sunday));
    const std::array<QString, 7> names = TaskWords::mainWindowWeekdayNames();
    QList<DayHeaders::WeekHeader> headers;
    for (int day = 0; day < 7; ++day)
        headers << DayHeaders::weekHeader(m_monday.addDays(day), names, Language::isChinese());
    m_grid->setWeek(
        m_monday, headers, fillDaySlots(tasks, m_monday, sunday, EntryBytes, RuleWords::installed()));
}
