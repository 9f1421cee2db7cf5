#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTableView;
class Tdm;

// The options window's page of the user's contact fields: their order, and the
// title, width, alignment and list flag of each. Changes are posted at once and
// saved when the window closes; the contact table takes them at the next login.
class TFieldsPage : public QWidget
{
    Q_OBJECT

public:
    TFieldsPage(Tdm &data, QWidget *parent);

    [[nodiscard]] QTableView *grid() const { return m_grid; }

private:
    void showRecord();
    void store(const QString &field, const QVariant &value);
    void storeTitle();
    void moveUp();
    void moveDown();

    Tdm &m_data;
    QTableView *m_grid;
    QSpinBox *m_length;
    QCheckBox *m_list;
    QLineEdit *m_title;
    QRadioButton *m_left;
    QRadioButton *m_middle;
    bool m_showing = false;
};
