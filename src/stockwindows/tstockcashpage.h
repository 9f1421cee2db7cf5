#pragma once

#include <QWidget>

class QTableView;
class Tdm;

// "资金明细": the cash journal of the selection, editable in place, with its
// pop-up menu (delete the row, move loose rows to account 2).
class TStockCashPage : public QWidget
{
    Q_OBJECT

public:
    TStockCashPage(Tdm &data, QWidget *parent);

    [[nodiscard]] QTableView *grid() const { return m_grid; }
    void deleteCurrent();
    // Cash rows of no account, or of another account than 1, go to account 2.
    void moveLooseRows();

private:
    Tdm &m_data;
    QTableView *m_grid;
};
