/*
 * Edits one row of the shared Task table in a modal dialog. editTask makes an existing row
 * current, and addTask appends a new row with defaults. Both build the dialog with an undo object,
 * and the constructor fills the widgets from the current row. OK writes the widgets back to the
 * row, checks the input, then posts and saves; Cancel hands the row back to the undo object. The
 * static pointer to the open editor lets isOpen refuse a second editor while one exists.
 */
#include "tasks/ttaskitemfrm.h"

#include "calendar/cyclesentence.h"
#include "calendar/taskedit.h"
#include "calendar/taskundo.h"
#include "help/showhelp.h"
#include "language/language.h"
#include "language/localize.h"
#include "language/messages.h"
#include "language/namedbutton.h"
#include "storage/dates.h"
#include "storage/tdm.h"
#include "tasks/taskwidgets.h"
#include "tasks/ttaskcontactfrm.h"
#include "tasks/ttaskcycfrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>


namespace {

// Set by the constructor and cleared by the destructor, so it is non-null exactly while an editor
// object lives; editTask and addTask return early while it is set.
TTaskItemFrm *s_open = nullptr;

// Combo index of task type 1: the combo holds type n at index n - 1, and only this type shows the
// begin and end times.
constexpr int AppointmentIndex = 0;

// Creates a child of `parent` with the given object name, which labelFor also shows as the label's
// first text.
template <typename Widget>
Widget *named(const char *name, QWidget *parent)
{
    auto *widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QTimeEdit *timeEdit(const char *name, QWidget *parent)
{
    auto *edit = named<QTimeEdit>(name, parent);
    // The same "HH:mm" form that loadFromRow uses to parse stored times.
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    return edit;
}

QSpinBox *spinBox(const char *name, int low, int high, QWidget *parent)
{
    auto *box = named<QSpinBox>(name, parent);
    box->setRange(low, high);
    return box;
}

// Shows `value` in a combo box, adding it when the box does not offer it; an
// empty value shows no item.
void showComboText(QComboBox *box, const QString &value)
{
    // With index -1 there is no current item, so currentText() is empty and storeToRow writes the
    // field back empty.
    if (value.isEmpty()) {
        box->setCurrentIndex(-1);
        return;
    }
    // An unknown stored value, such as a status outside the five offered, is appended so it can be
    // shown and saved unchanged.
    if (box->findText(value) < 0)
        box->addItem(value);
    box->setCurrentText(value);
}

// A label for the language file's "name.c" of the widget it stands for.
QLabel *labelFor(QWidget *widget, QFormLayout *form)
{
    // The label first shows the widget's object name and is parented to the widget's parent; the
    // buddy ties its mnemonic to the field.
    auto *label = new QLabel(widget->objectName(), widget->parentWidget());
    label->setBuddy(widget);
    form->addRow(label, widget);
    return label;
}

// The caller adds the returned layout to a form row, which then owns it.
QHBoxLayout *row(std::initializer_list<QWidget *> widgets)
{
    auto *layout = new QHBoxLayout;
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    return layout;
}

} // namespace

bool TTaskItemFrm::isOpen()
{
    return s_open != nullptr;
}

// Fails when an editor is already open, the table will not open, or no row has this TaskID; after
// locate, the found row is the current row the editor reads and writes.
bool TTaskItemFrm::editTask(Tdm &data, qint64 taskId, QWidget *parent)
{
    if (isOpen() || !data.Task->Open())
        return false;
    data.Task->checkBrowseMode();
    if (!data.Task->locate(QStringLiteral("TaskID"), taskId))
        return false;
    // The editor is a local object run modally, so its destructor clears s_open as soon as exec
    // returns and the function ends.
    TTaskItemFrm editor(data, std::make_unique<TaskUndo>(*data.Task, data.handle()), parent);
    LocalizeForm(&editor);
    return editor.exec() == Accepted;
}

// The new row gets the given date, reminder on, repetition off and type 1; after a save the TaskID
// is read from the row, and 0 means refused or cancelled.
qint64 TTaskItemFrm::addTask(Tdm &data, QDate day, QWidget *parent)
{
    if (isOpen() || !data.Task->Open())
        return 0;
    // The undo object is made before append, from the table as it stands before this editor
    // changes it.
    auto undo = std::make_unique<TaskUndo>(*data.Task, data.handle());
    TGnTbl &task = *data.Task;
    task.append();
    task.setValue(u"TaskDate", day);
    task.setValue(u"RmdNeed", true);
    task.setValue(u"CycNeed", false);
    task.setValue(u"TaskType", 1);
    TTaskItemFrm editor(data, std::move(undo), parent);
    LocalizeForm(&editor);
    if (editor.exec() != Accepted)
        return 0;
    return task.value(u"TaskID").toLongLong();
}

TTaskItemFrm::TTaskItemFrm(Tdm &data, std::unique_ptr<TaskUndo> undo, QWidget *parent)
    : QDialog(parent)
    , m_data(data)
    , m_undo(std::move(undo))
{
    // Set before the widgets are built, so isOpen is already true while they are filled.
    s_open = this;
    setObjectName(QStringLiteral("TaskItemFrm"));
    buildWidgets();
    loadFromRow();
}

TTaskItemFrm::~TTaskItemFrm()
{
    s_open = nullptr;
}

// Lays out every field in one form and wires the buttons and the checkboxes that enable dependent
// fields; no values are set here, loadFromRow does that afterwards.
void TTaskItemFrm::buildWidgets()
{
    auto *form = new QFormLayout(this);
    m_taskDate = named<QDateEdit>("dtTaskDate", this);
    m_taskDate->setDisplayFormat(Dates::DateFormat.toString());
    m_taskDate->setCalendarPopup(true);
    labelFor(m_taskDate, form);

    m_taskType = named<QComboBox>("cbTaskType", this);
    // Types 1 to 4: appointment, plan, to-do item, holiday.
    m_taskType->addItems({ QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4") });
    labelFor(m_taskType, form);

    m_begTime = timeEdit("tmBegTime", this);
    m_begLabel = labelFor(m_begTime, form);
    m_endTime = timeEdit("tmEndTime", this);
    m_endLabel = labelFor(m_endTime, form);

    m_taskDesc = named<QPlainTextEdit>("edTaskDesc", this);
    labelFor(m_taskDesc, form);

    // What is shown is what is saved: a priority below 1 is never kept.
    m_priority = spinBox("sePriority", 1, 9, this);
    labelFor(m_priority, form);
    m_status = named<QComboBox>("cbStatus", this);
    // Five fixed status texts; showComboText adds any other stored status.
    m_status->addItems({ QStringLiteral("未开始"), QStringLiteral("进行中"), QStringLiteral("已完成"),
        QStringLiteral("正在等待其他人"), QStringLiteral("已推迟") });
    labelFor(m_status, form);
    m_prgRate = spinBox("sePrgRate", 0, 100, this);
    // The arrows step by TaskEdit::ProgressStep, while any value from 0 to 100 can still be typed.
    m_prgRate->setSingleStep(TaskEdit::ProgressStep);
    m_prgRate->setSuffix(QStringLiteral("%"));
    labelFor(m_prgRate, form);

    m_rmdNeed = named<QCheckBox>("chkRmdNeed", this);
    m_rmdTime = spinBox("seRmdTime", 0, 9999, this);
    m_rmdUnit = named<QComboBox>("cbRmdUnit", this);
    // Checkbox, amount and unit share one unlabelled row; the unit items are added later, in
    // loadFromRow.
    form->addRow(row({ m_rmdNeed, m_rmdTime, m_rmdUnit }));

    m_cycNeed = named<QCheckBox>("chkCycNeed", this);
    m_cyc = namedButton("btnCyc", this);
    m_ruleText = named<QLabel>("outRuleText", this);
    form->addRow(row({ m_cycNeed, m_cyc, m_ruleText }));
    m_rngEndDate = TaskWidgets::optionalDateEdit("dtRngEndDate", this);
    labelFor(m_rngEndDate, form);

    m_contacters = named<QLineEdit>("edTaskContacters", this);
    auto *contactor = namedButton("btnContactor", this);
    // The contacts field shares its row with the picker button, so its label is made by hand;
    // labelFor adds one widget per row.
    auto *contactRow = row({ m_contacters, contactor });
    auto *contactLabel = new QLabel(m_contacters->objectName(), this);
    contactLabel->setBuddy(m_contacters);
    form->addRow(contactLabel, contactRow);
    m_taskGrp = spinBox("seTaskGrpNames", 0, 99999, this);
    labelFor(m_taskGrp, form);
    m_rmdType = named<QLineEdit>("edRmdType", this);
    // Read-only and never written by storeToRow, so the row keeps its stored value.
    m_rmdType->setReadOnly(true);
    labelFor(m_rmdType, form);
    // Shown so the user knows it is there; the program never runs it.
    m_runCommand = named<QLineEdit>("edRunCommand", this);
    m_runCommand->setReadOnly(true);
    labelFor(m_runCommand, form);

    auto *ok = namedButton("btnOk", this);
    ok->setDefault(true);
    auto *cancel = namedButton("btnCancel", this);
    auto *help = namedButton("btnHelp", this);
    auto *buttons = row({ ok, cancel, help });
    // The stretch in front pushes the three buttons to the right.
    buttons->insertStretch(0);
    form->addRow(buttons);

    connect(ok, &QPushButton::clicked, this, &TTaskItemFrm::accept);
    connect(cancel, &QPushButton::clicked, this, &TTaskItemFrm::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("TaskEditor")); });
    connect(m_taskType, &QComboBox::currentIndexChanged, this, &TTaskItemFrm::showTimes);
    // These follow the checkboxes only when their state changes; loadFromRow sets the starting
    // state itself.
    connect(m_rmdNeed, &QCheckBox::toggled, m_rmdTime, &QWidget::setEnabled);
    connect(m_rmdNeed, &QCheckBox::toggled, m_rmdUnit, &QWidget::setEnabled);
    connect(m_cycNeed, &QCheckBox::toggled, m_cyc, &QWidget::setEnabled);
    connect(m_cycNeed, &QCheckBox::toggled, this, &TTaskItemFrm::showRule);
    connect(m_cyc, &QPushButton::clicked, this, &TTaskItemFrm::editRule);
    connect(contactor, &QPushButton::clicked, this, &TTaskItemFrm::pickContacts);
}

// Copies the current row into the widgets and fills gaps: an invalid date becomes today, and empty
// times come from TaskEdit's defaults for the current clock time.
void TTaskItemFrm::loadFromRow()
{
    const TGnTbl &task = *m_data.Task;
    const QDate taskDate = task.value(u"TaskDate").toDate();
    m_taskDate->setDate(taskDate.isValid() ? taskDate : QDate::currentDate());
    const int type = TaskEdit::atLeastOne(task.value(u"TaskType").toInt());
    // Types beyond the four fixed items get numbered items so the index exists: a stored type 6
    // adds "5" and "6" and selects index 5.
    while (m_taskType->count() < type)
        m_taskType->addItem(QString::number(m_taskType->count() + 1));
    m_taskType->setCurrentIndex(type - 1);

    const QTime now = QTime::currentTime();
    const QString beg = task.text(u"BegTime").trimmed();
    const QString end = task.text(u"EndTime").trimmed();
    // Only the first five characters are parsed, so a stored "09:30:00" shows as 09:30.
    m_begTime->setTime(QTime::fromString(beg.isEmpty() ? TaskEdit::defaultBegTime(now) : beg.left(5), u"HH:mm"));
    m_endTime->setTime(QTime::fromString(end.isEmpty() ? TaskEdit::defaultEndTime(now) : end.left(5), u"HH:mm"));

    m_taskDesc->setPlainText(task.text(u"TaskDesc"));
    // The spin box clamps to 1..9, so a stored 12 shows, and is later saved, as 9.
    m_priority->setValue(TaskEdit::atLeastOne(task.value(u"priority").toInt()));
    showComboText(m_status, task.text(u"Status"));
    m_prgRate->setValue(task.value(u"PrgRate").toInt());

    m_rmdUnit->addItems({ LangStr(u"UnitMin"), LangStr(u"UnitHour") });
    // A unit stored under another language is shown, and kept, in this one.
    const QString unit = RuleWords::installed().currentUnit(task.text(u"RmdUnit"));
    showComboText(m_rmdUnit, unit.isEmpty() ? m_rmdUnit->itemText(0) : unit);
    m_rmdTime->setValue(task.value(u"RmdTime").toInt());
    m_rmdNeed->setChecked(task.value(u"RmdNeed").toBool());
    // Set directly because setChecked emits toggled only on a change; for a row with RmdNeed false
    // the box stays unchecked and no signal fires.
    m_rmdTime->setEnabled(m_rmdNeed->isChecked());
    m_rmdUnit->setEnabled(m_rmdNeed->isChecked());
    m_cycNeed->setChecked(task.value(u"CycNeed").toBool());
    m_cyc->setEnabled(m_cycNeed->isChecked());
    // Called for the same reason: toggled would not refresh the text when the box's state has not
    // changed.
    showRule();
    TaskWidgets::setOptionalDate(m_rngEndDate, task.value(u"RngEndDate").toDate());

    m_contacters->setText(task.text(u"TaskContacters"));
    m_taskGrp->setValue(task.value(u"TaskGrpNames").toInt());
    m_rmdType->setText(task.text(u"RmdType"));
    m_runCommand->setText(task.text(u"RunCommand"));
    // setCurrentIndex(0) on a box already at 0 emits nothing, so the times are shown or hidden
    // here explicitly.
    showTimes();
}

// Writes each editable widget into the current row without posting. It runs before the rule dialog
// and before the checks in accept, so the row can hold unchecked edits until a post or the undo.
void TTaskItemFrm::storeToRow()
{
    TGnTbl &task = *m_data.Task;
    task.setValue(u"TaskDate", m_taskDate->date());
    task.setValue(u"TaskType", m_taskType->currentIndex() + 1);
    task.setValue(u"BegTime", TaskEdit::timeText(m_begTime->time()));
    task.setValue(u"EndTime", TaskEdit::timeText(m_endTime->time()));
    task.setValue(u"TaskDesc", m_taskDesc->toPlainText());
    task.setValue(u"priority", TaskEdit::atLeastOne(m_priority->value()));
    task.setValue(u"Status", m_status->currentText());
    task.setValue(u"PrgRate", m_prgRate->value());
    task.setValue(u"RmdNeed", m_rmdNeed->isChecked());
    task.setValue(u"RmdTime", m_rmdTime->value());
    task.setValue(u"RmdUnit", m_rmdUnit->currentText());
    task.setValue(u"CycNeed", m_cycNeed->isChecked());
    const QDate rngEnd = TaskWidgets::optionalDate(m_rngEndDate);
    // An empty range end is stored as a null value, not as an invalid date.
    task.setValue(u"RngEndDate", rngEnd.isValid() ? QVariant(rngEnd) : QVariant());
    task.setValue(u"TaskContacters", m_contacters->text());
    task.setValue(u"TaskGrpNames", m_taskGrp->value());
}

void TTaskItemFrm::showTimes()
{
    // Only type 1 shows the times; their labels are hidden with them so no empty row remains.
    const bool appointment = m_taskType->currentIndex() == AppointmentIndex;
    for (QWidget *widget : { static_cast<QWidget *>(m_begLabel), static_cast<QWidget *>(m_begTime),
             static_cast<QWidget *>(m_endLabel), static_cast<QWidget *>(m_endTime) })
        widget->setVisible(appointment);
}

void TTaskItemFrm::editRule()
{
    // The rule dialog works on the same row, so the editor's current values are stored first.
    storeToRow();
    TTaskCycFrm rule(m_data, this);
    LocalizeForm(&rule);
    rule.exec();
    // Whether the dialog was accepted or not, the range end is read back from the row and the
    // sentence is rebuilt.
    TaskWidgets::setOptionalDate(m_rngEndDate, m_data.Task->value(u"RngEndDate").toDate());
    showRule();
}

void TTaskItemFrm::showRule()
{
    // CycUnit and CycNums come from the row but the date comes from the editor, so a changed date
    // shows in the sentence before it is stored.
    const TGnTbl &task = *m_data.Task;
    m_ruleText->setText(m_cycNeed->isChecked() ? cycSentence(task.text(u"CycUnit"), task.text(u"CycNums"),
                            m_taskDate->date(), RuleWords::installed())
                                               : QString());
}

void TTaskItemFrm::pickContacts()
{
    TTaskContactFrm picker(m_data, m_contacters->text(), this);
    LocalizeForm(&picker);
    // The field changes only when the picker is accepted.
    if (picker.exec() == Accepted)
        m_contacters->setText(picker.contacters());
}

void TTaskItemFrm::accept()
{
    storeToRow();
    // Each check returns a language key that is empty when the input passes; any missing item puts
    // focus on the description.
    const QString missing = TaskEdit::missingInputKey(
        m_taskDesc->toPlainText(), m_taskType->currentIndex() + 1, TaskEdit::timeText(m_begTime->time()));
    if (!missing.isEmpty()) {
        ShowInfo(LangStr(missing));
        m_taskDesc->setFocus();
        return;
    }
    // Takes the type number, both times, the task date and the optional range end;
    // "EndTimeBeforeStart" focuses the end time and any other key focuses the range end.
    const QString misordered = TaskEdit::endBeforeStartKey(m_taskType->currentIndex() + 1, m_begTime->time(),
        m_endTime->time(), m_taskDate->date(), TaskWidgets::optionalDate(m_rngEndDate));
    if (!misordered.isEmpty()) {
        ShowInfo(LangStr(misordered));
        (misordered == u"EndTimeBeforeStart" ? static_cast<QWidget *>(m_endTime) : m_rngEndDate)->setFocus();
        return;
    }
    // A save that fails keeps the editor open; the user has been told why.
    if (!m_data.Task->post() || !m_data.Task->Save())
        return;
    // Reached only when post and then Save succeed; Save is not tried when post fails.
    QDialog::accept();
}

void TTaskItemFrm::reject()
{
    // With no undo object, Cancel closes without restoring anything.
    if (m_undo)
        m_undo->restore();
    QDialog::reject();
}
