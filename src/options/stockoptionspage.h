#pragma once

#include "stockwindows/stocksettings.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QSpinBox;
class QTableView;
class StockSettingsHost;
class Tdm;

// The options window's page of the open stock window's settings: the quote program and
// its folder, the cost method, the fee and reminder switches, and the fee table, whose
// edits are posted at once. The settings go back to the stock window with take().
class TStockOptionsPage : public QWidget
{
    Q_OBJECT

public:
    TStockOptionsPage(Tdm &data, StockSettingsHost &host, QWidget *parent);

    [[nodiscard]] QTableView *feeGrid() const { return m_fees; }
    // The window's settings with the page's values.
    [[nodiscard]] StockSettings settings() const;
    // Gives the page's values to the stock window.
    void take();

private:
    void showSettings(const StockSettings &settings);
    void typeChosen(int index);
    void findOnThisMachine();
    void browseFolder();

    StockSettingsHost &m_host;
    QComboBox *m_type;
    QComboBox *m_path;
    QRadioButton *m_avgCost;
    QRadioButton *m_sumCost;
    QList<QCheckBox *> m_switches;
    QSpinBox *m_backSpan;
    QSpinBox *m_restartSpan;
    QTableView *m_fees;
};
