#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QTableView;
class StockBook;
class Tdm;
struct TradeFilter;

// "交易明细": the trade journal of the selection narrowed by stock, kind and
// period, with the totals of all rows and of the rows shown.
class TStockTradePage : public QWidget
{
    Q_OBJECT

public:
    TStockTradePage(Tdm &data, StockBook &book, QWidget *parent);

    [[nodiscard]] QTableView *grid() const { return m_grid; }
    [[nodiscard]] QComboBox *stockFilter() const { return m_stock; }
    [[nodiscard]] QComboBox *kindFilter() const { return m_kind; }

    // Narrows the journal as the filters say and shows the totals (showTrans).
    void showTrans();
    // Shows one code's trades of every kind, keeping the period.
    void showCode(const QString &code, const QString &name);
    // A double click on a row: that row's stock, or all stocks again.
    void toggleStock();

signals:
    void importRequested();

private:
    [[nodiscard]] TradeFilter filter() const;
    void fillStocks();

    Tdm &m_data;
    StockBook &m_book;
    QComboBox *m_stock;
    QComboBox *m_kind;
    QComboBox *m_period;
    QList<QLabel *> m_totals;
    QTableView *m_grid;
};
