#pragma once

#include <QDialog>

class QTabWidget;
class StockSettingsHost;
class TCategoryPage;
class TFieldsPage;
class TStockOptionsPage;
class Tdm;

// The options window: the user's income and expense categories and his contact
// fields, and while the stock window is open its settings and the fee table.
// Whatever way it is closed, categories, fields and fees are saved; the stock
// settings go back to the stock window by the close button only.
class TSetOptionFrm : public QDialog
{
    Q_OBJECT

public:
    // `stock`: the open stock window, or none.
    TSetOptionFrm(Tdm &data, QWidget *parent, StockSettingsHost *stock = nullptr);

    [[nodiscard]] TCategoryPage *categoryPage() const { return m_categories; }
    [[nodiscard]] TFieldsPage *fieldsPage() const { return m_fields; }
    [[nodiscard]] TStockOptionsPage *stockPage() const { return m_stock; }

    void done(int result) override;

private:
    Tdm &m_data;
    QTabWidget *m_pages;
    // Selecting the field lists of the language closes the categories: the
    // fields page is made first.
    TFieldsPage *m_fields;
    TCategoryPage *m_categories;
    TStockOptionsPage *m_stock = nullptr;
};
