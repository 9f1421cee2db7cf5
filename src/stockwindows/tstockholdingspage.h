#pragma once

#include <QWidget>

class QLabel;
class QTableView;
class StockBook;
class TStockGridModel;
class TValueChart;
class AccountSelection;
class Tdm;
struct SummaryLabels;

// "持仓情况": the twelve summary figures, the holdings grid with its editable
// prices, and below it the trades of the chosen code (the detail panel).
class TStockHoldingsPage : public QWidget
{
    Q_OBJECT

public:
    TStockHoldingsPage(Tdm &data, StockBook &book, QWidget *parent);

    [[nodiscard]] QTableView *grid() const { return m_grid; }
    [[nodiscard]] TStockGridModel *gridModel() const { return m_model; }
    [[nodiscard]] QWidget *detailPanel() const { return m_detail; }
    [[nodiscard]] QTableView *detailGrid() const { return m_detailGrid; }
    [[nodiscard]] QLabel *figure(const char *name) const;

    void showFigures(const SummaryLabels &labels);
    [[nodiscard]] TValueChart *chart() const { return m_chart; }

signals:
    // The trades of a held code are wanted in the detail panel.
    void codeChosen(const QString &code, const QString &name);
    // The detail grid's pop-up menu asks for a trade import.
    void importRequested();

private:
    void cellClicked();
    void toggleDetail();
    void leaveColumn();

    Tdm &m_data;
    StockBook &m_book;
    QTableView *m_grid;
    TStockGridModel *m_model = nullptr;
    QWidget *m_detail;
    QTableView *m_detailGrid;
    TValueChart *m_chart;
};
