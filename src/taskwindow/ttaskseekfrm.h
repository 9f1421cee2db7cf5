#pragma once

#include "taskwindow/tasksearch.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTimeEdit;

// The search window of the calendar: criteria on description, contacts, status,
// type, dates and times. Its search button is enabled only while a criterion is set.
class TTaskSeekFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TTaskSeekFrm(QWidget *parent = nullptr);

    [[nodiscard]] TaskSearch criteria() const;

private:
    QComboBox *matchBox(const char *name);
    void clear();
    void updateSearchButton();

    QLineEdit *m_desc;
    QComboBox *m_descMatch;
    QLineEdit *m_contacts;
    QComboBox *m_contactsMatch;
    QComboBox *m_status;
    QComboBox *m_type;
    QCheckBox *m_useBegDate;
    QDateEdit *m_begDate;
    QCheckBox *m_useEndDate;
    QDateEdit *m_endDate;
    QCheckBox *m_useBegTime;
    QTimeEdit *m_begTime;
    QCheckBox *m_useEndTime;
    QTimeEdit *m_endTime;
    QPushButton *m_search;
};
