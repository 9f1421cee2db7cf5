#pragma once

#include <QDialog>

class QTabWidget;
class TCategoryPage;
class TFieldsPage;
class Tdm;

// The options window: the user's income and expense categories and his contact
// fields. Whatever way it is closed, what was changed is saved.
class TSetOptionFrm : public QDialog
{
    Q_OBJECT

public:
    TSetOptionFrm(Tdm &data, QWidget *parent);

    [[nodiscard]] TCategoryPage *categoryPage() const { return m_categories; }
    [[nodiscard]] TFieldsPage *fieldsPage() const { return m_fields; }

    void done(int result) override;

private:
    Tdm &m_data;
    QTabWidget *m_pages;
    // Selecting the field lists of the language closes the categories: the
    // fields page is made first.
    TFieldsPage *m_fields;
    TCategoryPage *m_categories;
};
