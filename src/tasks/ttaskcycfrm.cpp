/*
 * Edits the recurrence of the current Task row and writes it into that row as the user changes it.
 * The constructor saves the seven rule fields, builds the widgets, then has readRow fill them from
 * the row under the m_reading guard so that no half-filled rule is written meanwhile. Each later
 * change of a box, radio or date runs keepCycNums, which rebuilds a CycRule through rule() and
 * stores every rule field, the text in CycNums included. Picking a unit runs showUnit, which
 * switches the page and reads the stored rule text back for that unit. Cancel writes the saved
 * fields back; OK keeps what was written.
 */
#include "tasks/ttaskcycfrm.h"

#include "calendar/cycleparse.h"
#include "language/language.h"
#include "language/localize.h"
#include "language/messages.h"
#include "language/namedbutton.h"
#include "storage/tdm.h"
#include "tasks/taskwidgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace {

// The fields saved on opening and put back by reject; keepCycNums writes the same seven.
const QStringList RuleFields { QStringLiteral("CycUnit"), QStringLiteral("CycType"), QStringLiteral("CycNums"),
    QStringLiteral("RngBegDate"), QStringLiteral("RngEndType"), QStringLiteral("RngRepeat"),
    QStringLiteral("RngEndDate") };

// Used both as the ids of the kind radios and as the stored CycType values, so the numbers must
// stay 1 and 2.
enum Kind { Every = 1, AfterCompletion = 2 };

// The largest interval each unit offers.
int maxInterval(CycUnit unit)
{
    // Day and Month fall through to 1000, the same limit as any other value.
    switch (unit) {
    case CycUnit::Week:
        return 100;
    case CycUnit::Year:
        return 10;
    case CycUnit::Day:
    case CycUnit::Month:
        break;
    }
    return 1000;
}

// A radio group in a box whose buttons the language file names as items.
QButtonGroup *radioGroup(const char *name, int count, QWidget *parent, QBoxLayout *layout)
{
    auto *box = new QGroupBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    auto *inner = new QHBoxLayout(box);
    auto *group = new QButtonGroup(box);
    for (int id = 0; id < count; ++id) {
        auto *radio = new QRadioButton(QString::number(id + 1), box);
        inner->addWidget(radio);
        group->addButton(radio, id);
    }
    layout->addWidget(box);
    return group;
}

// The three day choices of the month page or the year page; any unit other than Month gets the
// year ones.
std::array<CycDayOption, 3> dayOptions(CycUnit unit)
{
    return unit == CycUnit::Month
        ? std::array { CycDayOption::MonDay1, CycDayOption::MonDay2, CycDayOption::MonDay3 }
        : std::array { CycDayOption::YearDay1, CycDayOption::YearDay2, CycDayOption::YearDay3 };
}

// A minimum of 1 means an interval or repeat count is never 0; a stored 0 is shown as 1.
QSpinBox *intervalBox(const char *name, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMinimum(1);
    return box;
}

} // namespace

// m_words refers into m_rules. This works because m_rules is declared and therefore built first,
// so the two members must keep that order.
TTaskCycFrm::TTaskCycFrm(Tdm &data, QWidget *parent)
    : QDialog(parent)
    , m_data(data)
    , m_rules(RuleWords::installed())
    , m_words(m_rules.current())
    , m_taskDate(data.Task->value(u"TaskDate").toDate())
{
    setObjectName(QStringLiteral("TaskCycFrm"));
    // A task without a date takes today, for the captions, the weekday to preselect and the
    // default start of the range.
    if (!m_taskDate.isValid())
        m_taskDate = QDate::currentDate();
    for (const QString &field : RuleFields)
        m_before.insert(field, data.Task->value(field));
    buildWidgets();
    // Must come after buildWidgets, since it checks buttons that only exist from then on.
    readRow();
}

void TTaskCycFrm::buildWidgets()
{
    auto *layout = new QVBoxLayout(this);
    m_unit = radioGroup("cycUnit", 4, this, layout);

    auto *interval = new QGridLayout;
    m_kind = new QButtonGroup(this);
    // Each kind takes the next row of the grid. Its radio enables or disables its own spin box
    // when toggled, so only the box of the chosen kind can be edited.
    const auto addKind = [&](const QString &caption, Kind kind, QSpinBox *box, QLabel *unitLabel) {
        auto *radio = new QRadioButton(caption, this);
        radio->setObjectName(kind == Every ? QStringLiteral("outEvery") : QStringLiteral("outAfterTaskEnd"));
        m_kind->addButton(radio, kind);
        const int line = interval->rowCount();
        interval->addWidget(radio, line, 0);
        interval->addWidget(box, line, 1);
        interval->addWidget(unitLabel, line, 2);
        connect(radio, &QRadioButton::toggled, box, &QWidget::setEnabled);
    };
    // The captions are the words the rule text is read back with.
    m_everyN = intervalBox("seEvery", this);
    m_afterN = intervalBox("seAfter", this);
    m_everyUnit = new QLabel(this);
    m_afterUnit = new QLabel(this);
    addKind(m_words.every, Every, m_everyN, m_everyUnit);
    addKind(m_words.afterTaskEnd, AfterCompletion, m_afterN, m_afterUnit);
    layout->addLayout(interval);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("outPages"));
    // A blank page comes first because showUnit selects the page by unit number minus one. The
    // four pages must follow CycUnit's numbering, with Day having nothing extra to show.
    m_pages->addWidget(new QWidget(m_pages));
    m_pages->addWidget(buildWeekPage());
    m_pages->addWidget(buildDayOptionPage(CycUnit::Month));
    m_pages->addWidget(buildDayOptionPage(CycUnit::Year));
    layout->addWidget(m_pages);

    auto *range = new QHBoxLayout;
    m_rngBegDate = TaskWidgets::optionalDateEdit("dtRngBegDate", this);
    auto *begLabel = new QLabel(m_rngBegDate->objectName(), this);
    begLabel->setBuddy(m_rngBegDate);
    range->addWidget(begLabel);
    range->addWidget(m_rngBegDate);
    layout->addLayout(range);
    auto *ends = new QHBoxLayout;
    // Stored as id + 1, so the three end types are 1 to 3 in RngEndType.
    m_rngEndType = radioGroup("rgRngEndType", 3, this, ends);
    m_rngRepeat = intervalBox("seRngRepeat", this);
    // The upper bound for the number of repeats after which the range ends.
    m_rngRepeat->setMaximum(9999);
    m_rngEndDate = TaskWidgets::optionalDateEdit("dtRngEndDate", this);
    ends->addWidget(m_rngRepeat);
    ends->addWidget(m_rngEndDate);
    layout->addLayout(ends);

    auto *buttons = new QHBoxLayout;
    auto *ok = namedButton("btnOk", this);
    ok->setDefault(true);
    auto *cancel = namedButton("btnCancel", this);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &TTaskCycFrm::accept);
    connect(cancel, &QPushButton::clicked, this, &TTaskCycFrm::reject);
    // idClicked reacts to the user only, so the setChecked calls in readRow do not start showUnit.
    // readRow calls it directly instead.
    connect(m_unit, &QButtonGroup::idClicked, this, [this](int id) { showUnit(static_cast<CycUnit>(id + 1)); });
    // idToggled fires for the radio turned off and for the one turned on. keepCycNums can thus run
    // twice, and each run writes the whole rule, so the last one stands.
    connect(m_kind, &QButtonGroup::idToggled, this, &TTaskCycFrm::keepCycNums);
    connect(m_rngEndType, &QButtonGroup::idToggled, this, &TTaskCycFrm::keepCycNums);
    for (QSpinBox *box : { m_everyN, m_afterN, m_rngRepeat })
        connect(box, &QSpinBox::valueChanged, this, &TTaskCycFrm::keepCycNums);
    for (QDateEdit *date : { m_rngBegDate, m_rngEndDate })
        connect(date, &QDateEdit::dateChanged, this, &TTaskCycFrm::keepCycNums);
}

QWidget *TTaskCycFrm::buildWeekPage()
{
    auto *page = new QWidget(m_pages);
    auto *layout = new QVBoxLayout(page);
    auto *days = new QHBoxLayout;
    for (std::size_t day = 0; day < 7; ++day) {
        // Box index 0 is the day that QDate::dayOfWeek numbers 1, Monday, as preselectStartDay
        // relies on.
        auto *box = new QCheckBox(m_words.weekdayNames.at(day), page);
        box->setObjectName(QStringLiteral("chkWeek%1").arg(day + 1));
        days->addWidget(box);
        m_weekdays.at(day) = box;
        connect(box, &QCheckBox::toggled, this, &TTaskCycFrm::keepCycNums);
    }
    layout->addLayout(days);
    auto *buttons = new QHBoxLayout;
    // `state` receives the day index and whether that day is ticked now, and returns its new tick.
    const auto tick = [this](const char *name, QWidget *parent, std::function<bool(std::size_t, bool)> state) {
        auto *button = namedButton(name, parent);
        connect(button, &QPushButton::clicked, this, [this, state] {
            for (std::size_t day = 0; day < 7; ++day)
                m_weekdays.at(day)->setChecked(state(day, m_weekdays.at(day)->isChecked()));
        });
        return button;
    };
    // Indices 0 to 4, Monday to Friday.
    buttons->addWidget(tick("btnWorkdays", page, [](std::size_t day, bool) { return day < 5; }));
    buttons->addWidget(tick("btnAllDays", page, [](std::size_t, bool) { return true; }));
    buttons->addWidget(tick("btnNoDays", page, [](std::size_t, bool) { return false; }));
    buttons->addWidget(tick("btnInvert", page, [](std::size_t, bool ticked) { return !ticked; }));
    layout->addLayout(buttons);
    return page;
}

QWidget *TTaskCycFrm::buildDayOptionPage(CycUnit unit)
{
    const bool monthly = unit == CycUnit::Month;
    const std::array<CycDayOption, 3> options = dayOptions(unit);
    auto *page = new QWidget(m_pages);
    auto *layout = new QVBoxLayout(page);
    auto *group = new QButtonGroup(page);
    for (int id = 0; id < 3; ++id) {
        // The caption is built from the task date. It is also what rule() stores as dayOption and
        // what showUnit compares with the stored option, so the caption text is the data.
        auto *radio = new QRadioButton(CycDayCaption(options.at(std::size_t(id)), m_taskDate, m_words), page);
        radio->setObjectName(QStringLiteral("%1Day%2").arg(monthly ? u"Mon" : u"Year").arg(id + 1));
        radio->setProperty(HoldsDataProperty, true);
        // Lunar days are offered only in Chinese.
        radio->setVisible(id < 2 || Language::isChinese());
        layout->addWidget(radio);
        group->addButton(radio, id);
    }
    connect(group, &QButtonGroup::idToggled, this, &TTaskCycFrm::keepCycNums);
    (monthly ? m_monthDay : m_yearDay) = group;
    return page;
}

void TTaskCycFrm::readRow()
{
    // Keeps keepCycNums from writing while the widgets are being filled; the single call at the
    // end writes the complete rule.
    m_reading = true;
    const TGnTbl &task = *m_data.Task;
    const int unit = task.text(u"CycUnit").toInt();
    // A unit that is missing or outside 1 to 4 is shown as Day.
    const CycUnit shown = unit >= 1 && unit <= 4 ? static_cast<CycUnit>(unit) : CycUnit::Day;
    m_unit->button(int(shown) - 1)->setChecked(true);
    // Any CycType other than 2 counts as Every.
    m_kind->button(task.value(u"CycType").toInt() == AfterCompletion ? AfterCompletion : Every)->setChecked(true);
    const QDate begin = task.value(u"RngBegDate").toDate();
    TaskWidgets::setOptionalDate(m_rngBegDate, begin.isValid() ? begin : m_taskDate);
    const int endType = task.value(u"RngEndType").toInt();
    // An end type outside 1 to 3 selects the first choice.
    m_rngEndType->button(endType >= 1 && endType <= 3 ? endType - 1 : 0)->setChecked(true);
    m_rngRepeat->setValue(task.value(u"RngRepeat").toInt());
    TaskWidgets::setOptionalDate(m_rngEndDate, task.value(u"RngEndDate").toDate());
    showUnit(shown);
    m_reading = false;
    // Runs even when the user changes nothing, so opening the dialog already writes the fields
    // back in the form the dialog produces. Cancel undoes that through m_before.
    keepCycNums();
}

void TTaskCycFrm::showUnit(CycUnit unit)
{
    // Saved and restored so that a call from readRow stays guarded, while a call from a unit click
    // writes the rule at its end.
    const bool reading = m_reading;
    m_reading = true;
    const QString &word = unitWord(unit, m_words);
    m_everyUnit->setText(word);
    m_afterUnit->setText(LangStr(u"CycAfterUnit").arg(word, m_words.restart));
    for (QSpinBox *box : { m_everyN, m_afterN }) {
        // Each unit change sets both intervals back to 1 under the new limit; only a stored rule
        // that matches sets its own value afterwards. For example, Week caps the box at 100.
        box->setMaximum(maxInterval(unit));
        box->setValue(1);
    }
    m_pages->setCurrentIndex(int(unit) - 1);
    // The stored text is read back on the page of its own unit and kind.
    const bool restart = m_kind->checkedId() == AfterCompletion;
    // A rule written under another language is shown in this one.
    const auto read = readCycNums(unit, m_data.Task->text(u"CycNums"), m_rules);
    // The stored rule is only applied when its kind matches the kind that is checked; otherwise
    // the widgets keep 1 and no days.
    if (read && read->rule.restart == restart) {
        const CycRule &parsed = read->rule;
        (restart ? m_afterN : m_everyN)->setValue(parsed.interval);
        for (std::size_t day = 0; day < 7; ++day)
            m_weekdays.at(day)->setChecked(parsed.weekdays.at(day));
        if (QButtonGroup *group = unit == CycUnit::Month ? m_monthDay
                : unit == CycUnit::Year                  ? m_yearDay
                                                         : nullptr) {
            const std::array<CycDayOption, 3> options = dayOptions(unit);
            for (int id = 0; id < 3; ++id) {
                QAbstractButton *option = group->button(id);
                // Matched on caption text. The caption is built with the words the stored rule was
                // read with, and with the same task date, because the stored option is a caption.
                const bool chosen = parsed.dayOption
                    == CycDayCaption(options.at(std::size_t(id)), m_taskDate, *read->words);
                option->setChecked(chosen);
                // A lunar day chosen under Chinese stays visible in any language.
                option->setVisible(!option->isHidden() || chosen);
            }
        }
    }
    preselectStartDay(unit);
    m_reading = reading;
    keepCycNums();
}

void TTaskCycFrm::preselectStartDay(CycUnit unit)
{
    // The day the entry starts on is the likely choice.
    if (unit == CycUnit::Week
        && std::none_of(
            m_weekdays.cbegin(), m_weekdays.cend(), [](const QCheckBox *box) { return box->isChecked(); }))
        m_weekdays.at(std::size_t(m_taskDate.dayOfWeek() - 1))->setChecked(true);
    QButtonGroup *options = unit == CycUnit::Month ? m_monthDay : unit == CycUnit::Year ? m_yearDay : nullptr;
    // Month and year pages with nothing chosen get their first option.
    if (options && !options->checkedButton())
        options->button(0)->setChecked(true);
}

void TTaskCycFrm::accept()
{
    const CycRule current = rule();
    // The check applies only to "every N" rules; a rule counted from completion needs no weekday
    // or day. For example, Week with every 1 and no day ticked shows RuleNeedsWeekday and leaves
    // the dialog open.
    const bool noWeekday = current.unit == CycUnit::Week && !current.restart
        && std::none_of(
            current.weekdays.cbegin(), current.weekdays.cend(), [](bool ticked) { return ticked; });
    const bool noDay = (current.unit == CycUnit::Month || current.unit == CycUnit::Year) && !current.restart
        && current.dayOption.isEmpty();
    if (noWeekday || noDay) {
        ShowInfo(LangStr(noWeekday ? u"RuleNeedsWeekday" : u"RuleNeedsDay"));
        return;
    }
    QDialog::accept();
}

CycRule TTaskCycFrm::rule() const
{
    CycRule rule;
    // The checked id plus 1 gives the unit; the interval comes from the spin box of the checked
    // kind only.
    rule.unit = static_cast<CycUnit>(m_unit->checkedId() + 1);
    rule.restart = m_kind->checkedId() == AfterCompletion;
    rule.interval = (rule.restart ? m_afterN : m_everyN)->value();
    // The weekdays are copied whatever the unit, so a non-weekly rule still carries the boxes'
    // ticks.
    for (std::size_t day = 0; day < 7; ++day)
        rule.weekdays.at(day) = m_weekdays.at(day)->isChecked();
    const QButtonGroup *options = rule.unit == CycUnit::Month ? m_monthDay
        : rule.unit == CycUnit::Year                          ? m_yearDay
                                                              : nullptr;
    // The option is kept as its caption text; with no option checked, dayOption stays empty, which
    // accept refuses.
    if (options && options->checkedButton())
        rule.dayOption = options->checkedButton()->text();
    return rule;
}

void TTaskCycFrm::keepCycNums()
{
    // While readRow or showUnit is filling widgets, each of their signals would otherwise write a
    // half-built rule into the row.
    if (m_reading)
        return;
    const CycRule current = rule();
    TGnTbl &task = *m_data.Task;
    // CycUnit is written as text, matching readRow, which reads it with text().toInt().
    task.setValue(u"CycUnit", QString::number(int(current.unit)));
    task.setValue(u"CycType", current.restart ? AfterCompletion : Every);
    // The rule text is always written with the words of the current language, whatever language
    // the stored text used.
    task.setValue(u"CycNums", CycNumsText(current, m_words));
    const QDate begin = TaskWidgets::optionalDate(m_rngBegDate);
    const QDate end = TaskWidgets::optionalDate(m_rngEndDate);
    // A blank date box is stored as a null QVariant, not as the 1900 date.
    task.setValue(u"RngBegDate", begin.isValid() ? QVariant(begin) : QVariant());
    task.setValue(u"RngEndType", m_rngEndType->checkedId() + 1);
    task.setValue(u"RngRepeat", m_rngRepeat->value());
    task.setValue(u"RngEndDate", end.isValid() ? QVariant(end) : QVariant());
}

void TTaskCycFrm::reject()
{
    // Every change went straight into the Task row, so cancelling must write back each field saved
    // on opening.
    for (auto it = m_before.cbegin(); it != m_before.cend(); ++it)
        m_data.Task->setValue(it.key(), it.value());
    QDialog::reject();
}
