#pragma once

#include "calendar/cycletext.h"

#include <QDialog>
#include <QHash>
#include <QVariant>

#include <array>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QLabel;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class Tdm;

// The recurrence dialog for the `Task` row being edited: the unit, every N units or
// N units after completion, the weekdays or day of the period, and the range. Each
// change writes the rule text into `CycNums`; Cancel puts the rule fields back.
class TTaskCycFrm : public QDialog
{
    Q_OBJECT

public:
    TTaskCycFrm(Tdm &data, QWidget *parent = nullptr);

    // The rule as the dialog shows it.
    [[nodiscard]] CycRule rule() const;

    // Refuses a rule that lacks its weekday or day, with a message.
    void accept() override;
    void reject() override;

private:
    void buildWidgets();
    QWidget *buildWeekPage();
    QWidget *buildDayOptionPage(CycUnit unit);
    void readRow();
    void showUnit(CycUnit unit);
    void preselectStartDay(CycUnit unit);
    void keepCycNums();

    Tdm &m_data;
    RuleWords m_rules; // what a stored rule is read with
    const TaskWords &m_words; // what the dialog shows and writes
    QDate m_taskDate;
    QHash<QString, QVariant> m_before; // the rule fields when the dialog opened
    bool m_reading = false;

    QButtonGroup *m_unit;
    QButtonGroup *m_kind;
    QSpinBox *m_everyN;
    QSpinBox *m_afterN;
    QLabel *m_everyUnit;
    QLabel *m_afterUnit;
    QStackedWidget *m_pages;
    std::array<QCheckBox *, 7> m_weekdays {};
    QButtonGroup *m_monthDay = nullptr;
    QButtonGroup *m_yearDay = nullptr;
    QDateEdit *m_rngBegDate;
    QButtonGroup *m_rngEndType;
    QSpinBox *m_rngRepeat;
    QDateEdit *m_rngEndDate;
};
