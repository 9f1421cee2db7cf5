#pragma once

#include "mailwindow/mailsearch.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class FormState;
class QPushButton;
class Tdm;

// The mail search window: part of the subject, part of an address, words of
// the message text, and the days the mail was sent, over every folder. The subject and address boxes
// keep their earlier entries, newest first. Search is enabled only while a
// criterion is set.
class TMailSeekFrm : public QDialog
{
    Q_OBJECT

public:
    TMailSeekFrm(Tdm &data, QWidget *parent = nullptr);

    [[nodiscard]] MailSearch criteria() const;
    // Runs the search; false (after telling the user) when nothing was found.
    bool search();
    void reset();

signals:
    void found(const QList<qint64> &ids);

private:
    void remember(QComboBox *box);
    void updateSearchButton();

    Tdm &m_data;
    QComboBox *m_title;
    QComboBox *m_mailbox;
    QLineEdit *m_words;
    QCheckBox *m_useBegDate;
    QDateEdit *m_begDate;
    QCheckBox *m_useEndDate;
    QDateEdit *m_endDate;
    QPushButton *m_search;
    FormState *m_history = nullptr;
};
