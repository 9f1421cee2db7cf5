/*
 * The Today page shows a small calendar with its navigator on the left. On the right it shows the
 * day's title, its lunar title and a two-by-two grid of boxes. A date change, a resize and a show
 * each call refresh, which sets the titles and refills all four boxes. fillBox clears a box,
 * queries its candidates, keeps those that occur on the day, and places labels by hand until the
 * height is used up. It adds "..." when entries are left over.
 */
#include "taskwindow/todaypage.h"

#include "calendar/calendarnavigator.h"
#include "calendar/taskwords.h"
#include "calendar/tcncalendar.h"
#include "language/language.h"
#include "storage/tdm.h"
#include "taskwindow/calendartask.h"
#include "taskwindow/cellpaint.h"
#include "taskwindow/dayheaders.h"
#include "taskwindow/tasklabel.h"
#include "taskwindow/todayentries.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A cap on the entries per box, whatever the box's height.
constexpr int MaxEntries = 21;
bool hasHeadline(DayBox box)
{
    return box == DayBox::Appointments || box == DayBox::Plans;
}

} // namespace

TTodayPage::TTodayPage(Tdm &data, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
    , m_calendar(new TCnCalendar(this))
    , m_title(new QLabel(this))
    , m_lunarTitle(new QLabel(this))
{
    m_calendar->setObjectName(QStringLiteral("TodayCalc"));
    m_calendar->setSimple(true);
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    m_calendar->setDate(QDate::currentDate());
    m_calendar->setMinimumSize(280, 220);
    m_title->setObjectName(QStringLiteral("outDayTitle"));
    m_lunarTitle->setObjectName(QStringLiteral("outLunarTitle"));
    QFont titleFont = m_title->font();
    titleFont.setPointSize(titleFont.pointSize() + 4);
    titleFont.setBold(true);
    m_title->setFont(titleFont);

    auto *left = new QVBoxLayout;
    left->addWidget(new TCalendarNavigator(m_calendar, this));
    left->addWidget(m_calendar);
    left->addStretch(1);

    const char *names[] = { "gbEvent", "gbPlan", "gbTodo", "gbHoliday" };
    const char *titles[] = { "Appointments", "Plans", "To-do", "Holidays" };
    auto *boxes = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        m_boxes[i] = new QGroupBox(QString::fromLatin1(titles[i]), this);
        m_boxes[i]->setObjectName(QString::fromLatin1(names[i]));
        // The entries are placed by hand, so they never make a box grow.
        m_boxes[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        // i / 2 and i % 2 put boxes 0 and 1 on the first row and boxes 2 and 3 on the second.
        boxes->addWidget(m_boxes[i], i / 2, i % 2);
    }
    auto *right = new QVBoxLayout;
    right->addWidget(m_title);
    right->addWidget(m_lunarTitle);
    right->addLayout(boxes, 1);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right, 1);

    connect(m_calendar, &TCalendarGrid::dateChanged, this, &TTodayPage::refresh);
}

QDate TTodayPage::day() const
{
    return m_calendar->date();
}

void TTodayPage::setDay(QDate day)
{
    // A day the navigator cannot cover is ignored, and the shown day stays as it was.
    if (TCalendarNavigator::covers(day))
        m_calendar->setDate(day);
}

void TTodayPage::refresh()
{
    const QDate shown = day();
    // Lunar dates are drawn only in Chinese. This is checked on every refresh, so a language
    // change takes effect.
    m_calendar->setShowCnDate(Language::isChinese());
    m_title->setText(
        DayHeaders::dayTitle(shown, QDate::currentDate(), LangStr(u"Today"), TaskWords::mainWindowWeekdayNames()));
    m_lunarTitle->setText(DayHeaders::lunarTitle(shown, CurLanguage()));
    for (DayBox box : { DayBox::Appointments, DayBox::Plans, DayBox::ToDos, DayBox::Holidays })
        fillBox(box, shown);
}

void TTodayPage::fillBox(DayBox box, QDate day)
{
    QGroupBox *group = m_boxes[static_cast<std::size_t>(box)];
    // Deletes every direct child label before new ones are made: the headlines, the TaskLabels and
    // the "..." mark. The group's title is its own text, not a label.
    qDeleteAll(group->findChildren<QLabel *>(Qt::FindDirectChildrenOnly));

    // Appointments read through TaskDayEvent; the other three boxes share TaskDayPlan.
    TGnQuery *query = box == DayBox::Appointments ? m_data.TaskDayEvent : m_data.TaskDayPlan;
    const QList<CalendarTask> candidates = selectTasks(m_data, query, TaskQueries::dayBox(box, day));
    const QList<TodayEntry> entries
        = todayEntries(candidates, box, day, QDateTime::currentDateTime(), RuleWords::installed());

    // Leaves 8 pixels on each side, one text line plus 4 pixels at the top for the group title,
    // and 4 pixels at the bottom.
    const QRect area = group->contentsRect().adjusted(8, fontMetrics().height() + 4, -8, -4);
    const int lineHeight = fontMetrics().height() + 2;
    const int pitch = hasHeadline(box) ? 2 * lineHeight : lineHeight;
    // One line is held back for the "..." mark. For example, with a 15-pixel font, lineHeight is
    // 17; a plans box whose area is 140 high has a pitch of 34 and takes linesFitting(123, 34)
    // entries, at most 21.
    const int capacity = std::min(MaxEntries, linesFitting(area.height() - lineHeight, pitch));
    QFont small = font();
    small.setPointSize(8);
    small.setBold(true);
    int y = area.top();
    for (int i = 0; i < capacity && i < entries.size(); ++i) {
        const TodayEntry &entry = entries[i];
        if (hasHeadline(box)) {
            auto *headline = new QLabel(entry.headline, group);
            headline->setFont(small);
            headline->setGeometry(area.left(), y, area.width(), lineHeight);
            headline->show();
            y += lineHeight;
        }
        auto *label = new TaskLabel(entry.taskId, entry.text, group);
        QFont font = label->font();
        font.setStrikeOut(entry.struck);
        label->setFont(font);
        label->setGeometry(area.left() + 8, y, area.width() - 8, lineHeight);
        label->show();
        // Queued: the editor's changes refill the box, which deletes this label.
        connect(label, &TaskLabel::clicked, this, &TTodayPage::taskClicked, Qt::QueuedConnection);
        y += lineHeight;
    }
    // The "..." sits on the last line of the area, the line held back from capacity.
    if (entries.size() > capacity) {
        auto *more = new QLabel(QStringLiteral("..."), group);
        more->setAlignment(Qt::AlignRight);
        more->setGeometry(area.left(), area.bottom() - lineHeight, area.width(), lineHeight);
        more->show();
    }
}

QStringList TTodayPage::shownEntries(DayBox box) const
{
    QStringList texts;
    for (const TaskLabel *label : m_boxes[static_cast<std::size_t>(box)]->findChildren<TaskLabel *>())
        texts << label->text();
    return texts;
}

void TTodayPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Capacity depends on the box height, so every resize refills the boxes.
    refresh();
}

void TTodayPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
}
