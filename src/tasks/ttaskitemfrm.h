#pragma once

#include <QDate>
#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTimeEdit;
class TaskUndo;
class Tdm;

// The task editor: every field of one `Task` row. It works on the current row of
// the shared table; OK saves the table, Cancel puts back what the table held when
// the editor opened (a row added for it disappears). One exists at a time.
class TTaskItemFrm : public QDialog
{
    Q_OBJECT

public:
    // Edits the Task row with this TaskID; true when the user saved.
    static bool editTask(Tdm &data, qint64 taskId, QWidget *parent);
    // A new task starting on `day`; its TaskID, or 0 when the user cancelled.
    static qint64 addTask(Tdm &data, QDate day, QWidget *parent);

    // An editor is open; callers and the reminder pass wait.
    [[nodiscard]] static bool isOpen();

    TTaskItemFrm(Tdm &data, std::unique_ptr<TaskUndo> undo, QWidget *parent = nullptr);
    ~TTaskItemFrm() override;

    void accept() override;
    void reject() override;

private:
    void buildWidgets();
    void loadFromRow();
    void storeToRow();
    void showTimes();
    void editRule();
    // The rule as a sentence beside its button.
    void showRule();
    void pickContacts();

    Tdm &m_data;
    std::unique_ptr<TaskUndo> m_undo;
    QDateEdit *m_taskDate;
    QComboBox *m_taskType;
    QLabel *m_begLabel;
    QTimeEdit *m_begTime;
    QLabel *m_endLabel;
    QTimeEdit *m_endTime;
    QPlainTextEdit *m_taskDesc;
    QSpinBox *m_priority;
    QComboBox *m_status;
    QSpinBox *m_prgRate;
    QCheckBox *m_rmdNeed;
    QSpinBox *m_rmdTime;
    QComboBox *m_rmdUnit;
    QCheckBox *m_cycNeed;
    QPushButton *m_cyc;
    QLabel *m_ruleText;
    QDateEdit *m_rngEndDate;
    QLineEdit *m_contacters;
    QSpinBox *m_taskGrp;
    QLineEdit *m_rmdType;
    QLineEdit *m_runCommand;
};
