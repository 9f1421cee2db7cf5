#pragma once

#include "notebook/notegroups.h"
#include "notebook/notesearch.h"

#include <QDialog>

class FormState;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;

// The note search: a part of the title (with the texts searched before), the
// notebook, and a first and a last date. Find is enabled while a title text or
// a date is set.
class TNoteSeekFrm : public QDialog
{
    Q_OBJECT

public:
    // `groups` are the notebooks of the list; `iniPath` keeps the title history.
    TNoteSeekFrm(const QList<NoteGroup> &groups, const QString &iniPath, QWidget *parent = nullptr);

    [[nodiscard]] NoteSearch criteria() const;

protected:
    void accept() override;

private:
    void updateSearchButton();

    QList<NoteGroup> m_groups;
    QComboBox *m_title;
    QComboBox *m_group;
    QCheckBox *m_useBegin;
    QDateEdit *m_begin;
    QCheckBox *m_useEnd;
    QDateEdit *m_end;
    QPushButton *m_search;
    FormState *m_state;
};
