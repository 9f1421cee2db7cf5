#pragma once

#include "stocksettings.h"
#include "stocksettingshost.h"

#include "stocks/stockbook.h"

#include "storage/money.h"

#include <QLabel>
#include <QPointer>
#include <QToolBar>
#include <QWidget>

#include <memory>
#include <optional>

class FormState;
class QAction;
class QListWidget;
class QMainWindow;
class QTabWidget;
class QuoteRefresher;
class QuoteWriter;
class TStockCashPage;
class TStockHoldingsPage;
class TStockTradePage;
class Tdm;
struct ModifyPrefill;

// "证券理财", the portfolio book's module window: the accounts and groups on the
// left, the cash, trade and holdings pages of the selection beside them, the
// entry windows behind the tool bar (which sits in `host`'s tool bar area), and
// the quote refresh every 30 seconds. The options window reads and writes its settings.
class TStockFrm : public QWidget, public StockSettingsHost
{
    Q_OBJECT

public:
    // `iniPath` keeps the settings and the window state; `userName` names the
    // account a new user is given.
    TStockFrm(Tdm &data, QMainWindow *host, const QString &iniPath, const QString &userName, QWidget *parent = nullptr);
    ~TStockFrm() override;

    [[nodiscard]] StockBook &book() { return m_book; }
    [[nodiscard]] QListWidget *accountList() const { return m_accounts; }
    [[nodiscard]] QTabWidget *pages() const { return m_pages; }
    [[nodiscard]] TStockCashPage *cashPage() const { return m_cash; }
    [[nodiscard]] TStockTradePage *tradePage() const { return m_trade; }
    [[nodiscard]] TStockHoldingsPage *holdingsPage() const { return m_holdings; }
    [[nodiscard]] QToolBar *toolBar() const { return m_toolBar; }
    [[nodiscard]] QuoteRefresher *refresher() const { return m_refresher; }

    [[nodiscard]] StockSettings stockSettings() const override { return m_settings; }
    void setStockSettings(const StockSettings &settings) override;
    [[nodiscard]] QString findQuoteSource() const override;
    void quoteSourceChanged() override;

    // Selects the list item of that caption.
    void selectItem(const QString &name);
    // Replaces the selected account's trades by the file's; the user is told
    // what went wrong, and then nothing changes.
    bool importTrades(const QString &path);
    // The grid of the page shown, as it shows it; the holdings page as PDF.
    bool exportGrid(const QString &path);
    bool printHoldings(const QString &path);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildToolBar();
    void buildMenus();
    QAction *toolAction(const char *name, void (TStockFrm::*slot)());
    void closeWindow();
    void btnOptionClick();
    void help();
    void HandleStkAct();
    void itemSelected();
    void afterChange();
    void showFigures();
    void btnRefreshClick();
    void btnBuyInClick();
    void btnSaleOutClick();
    void btnInsStkClick();
    void btnAppStkClick();
    void btnCashStkClick();
    void btnIncCashClick();
    void btnDecCashClick();
    void btnModifyClick();
    void btnUndoClick();
    void manageAccounts();
    void yearRecords();
    void askImport();
    void btnExportClick();
    void btnPdfClick();
    // Shows the entry window modally, below the tool button of `below` when given.
    template <typename Form>
    bool runEntry(std::optional<ModifyPrefill> modify = std::nullopt, const char *below = nullptr);
    void TranSheetShow();

    Tdm &m_data;
    QPointer<QMainWindow> m_host;
    QPointer<QToolBar> m_toolBar;
    QString m_iniPath;
    QString m_userName;
    StockSettings m_settings;
    StockBook m_book;
    std::unique_ptr<QuoteWriter> m_quoteWriter;
    QuoteRefresher *m_refresher = nullptr;
    FormState *m_state = nullptr;
    QListWidget *m_accounts = nullptr;
    QLabel *m_name = nullptr;
    QPointer<QLabel> m_status;
    QTabWidget *m_pages = nullptr;
    TStockCashPage *m_cash = nullptr;
    TStockTradePage *m_trade = nullptr;
    TStockHoldingsPage *m_holdings = nullptr;
    QList<QAction *> m_entryActions;
    QAction *m_yearRec = nullptr;
    bool m_entryOpen = false;
    bool m_chartStale = true; // the journals or the selection changed since the chart was drawn
};
