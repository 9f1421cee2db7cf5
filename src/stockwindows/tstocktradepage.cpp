/*
 * Builds the trade journal page: filter boxes for stock, kind and period, seven total labels and
 * the read-only trade table. Activating any filter calls showTrans, which turns the boxes into a
 * TradeFilter, has the StockBook narrow the journal, and writes the six money totals and the
 * display line into m_totals in the order they were created. The stock box refills from the
 * holdings each time it drops down, and it keeps the chosen item even when that code is no longer
 * held. showCode and toggleStock narrow the journal to one code or widen it to all codes again.
 */
#include "tstocktradepage.h"

#include "gridcolumns.h"

#include "stocks/stockbook.h"
#include "stocks/stockkinds.h"

#include "storage/datasetmodel.h"
#include "storage/tdm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

#include <functional>

namespace {

// The kinds of the kind filter after "all", in its order.
const QList<QStringView> Kinds{StockKinds::Buy, StockKinds::Sale, StockKinds::Rights, StockKinds::Bonus,
                               StockKinds::Dividend};

// The stock filter's list follows the holdings each time it drops down.
class TStockCombo : public QComboBox
{
public:
    using QComboBox::QComboBox;
    // Runs just before the list opens; when it is empty, the list opens unchanged.
    std::function<void()> beforePopup;

    void showPopup() override
    {
        if (beforePopup)
            beforePopup();
        QComboBox::showPopup();
    }
};

// Every box is a TStockCombo holding placeholder items named after the box, for example SeleDate0
// to SeleDate6; only the count matters, because the index picks the kind (1 + 5 items) and the
// period (7 items).
QComboBox *filterBox(const char *name, int items, QWidget *parent)
{
    auto *box = new TStockCombo(parent);
    box->setObjectName(QString::fromLatin1(name));
    for (int i = 0; i < items; ++i)
        box->addItem(box->objectName() + QString::number(i));
    return box;
}

} // namespace

TStockTradePage::TStockTradePage(Tdm &data, StockBook &book, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
    , m_book(book)
    , m_stock(filterBox("SeleStock", 1, this))
    , m_kind(filterBox("SeleTranType", 1 + int(Kinds.size()), this))
    , m_period(filterBox("SeleDate", 7, this))
    , m_grid(new QTableView(this))
{
    setObjectName(QStringLiteral("TranSheet"));
    auto *filters = new QHBoxLayout;
    for (QComboBox *box : {m_stock, m_kind, m_period}) {
        filters->addWidget(box);
        connect(box, &QComboBox::activated, this, &TStockTradePage::showTrans);
    }
    m_stock->setMinimumContentsLength(14);
    // The static_cast holds because filterBox always creates a TStockCombo.
    static_cast<TStockCombo *>(m_stock)->beforePopup = [this] { fillStocks(); };
    filters->addStretch();

    // Totals: all rows of the selection on the first line, the rows shown on the second.
    auto *totals = new QGridLayout;
    // The null entry ends the first line after three labels, so m_totals holds the totals of all
    // rows at 0 to 2, the totals of the rows shown at 3 to 5, and DispLine at 6, as showTrans
    // expects.
    const char *names[2][4] = {{"AllFeeSum", "AllTranFundSum", "AllIoSum", nullptr},
                               {"ThisYearFeeSum", "thisTranFundSum", "thisYearIoSum", "DispLine"}};
    for (int line = 0; line < 2; ++line) {
        for (int i = 0; i < 4 && names[line][i]; ++i) {
            auto *value = new QLabel(this);
            value->setObjectName(QStringLiteral("out") + QString::fromLatin1(names[line][i]));
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            value->setMinimumWidth(110);
            auto *caption = new QLabel(QString::fromLatin1(names[line][i]), this);
            caption->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(names[line][i]));
            totals->addWidget(caption, line, 2 * i);
            totals->addWidget(value, line, 2 * i + 1);
            m_totals << value;
        }
    }

    m_grid->setObjectName(QStringLiteral("DBGrid3"));
    showGrid(m_grid, new TDataSetModel(data.StkTrans, m_grid), TStockGridModel::Grid::Trade, tradeGridFields());
    makeReadOnly(m_grid);
    connect(m_grid, &QTableView::doubleClicked, this, &TStockTradePage::toggleStock);
    QMenu *menu = popupMenu(m_grid, "outTransMenu");
    menu->addAction(QStringLiteral("pmImportTrans"), this, &TStockTradePage::importRequested)
        ->setObjectName(QStringLiteral("pmImportTrans"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addLayout(totals);
    layout->addWidget(m_grid, 1);
}

TradeFilter TStockTradePage::filter() const
{
    TradeFilter narrowing;
    // Index 0 means all stocks; other items are the code, a space and the name, and the first six
    // characters are taken as the code.
    if (m_stock->currentIndex() > 0)
        narrowing.code = m_stock->currentText().left(6).trimmed();
    // Kind item k maps to Kinds[k - 1], so item 1 is Buy and item 5 is Dividend.
    if (m_kind->currentIndex() > 0)
        narrowing.tranType = Kinds.value(m_kind->currentIndex() - 1).toString();
    // The max turns -1, the index of an empty box, into period 0.
    narrowing.period = TradePeriod(std::max(m_period->currentIndex(), 0));
    return narrowing;
}

void TStockTradePage::fillStocks()
{
    // Remembers the chosen text before the rebuild removes it; "all" (index 0) is remembered as
    // empty.
    const QString chosen = m_stock->currentIndex() > 0 ? m_stock->currentText() : QString();
    const TGnTbl *held = m_book.holdingsGrid();
    // Item 0, "all", is kept and everything after it is rebuilt.
    while (m_stock->count() > 1)
        m_stock->removeItem(1);
    // Reads the stored rows by position, so the rebuild neither needs nor moves the table's
    // current record.
    for (int row = 0; row < held->recordCount(); ++row)
        m_stock->addItem(held->storedAt(row, held->fieldIndex(u"Code")).toString().trimmed() + u' '
                         + held->storedAt(row, held->fieldIndex(u"Name")).toString().trimmed());
    // A chosen code that is no longer held is added back at the end and selected, so the current
    // filter stays in force.
    const int index = chosen.isEmpty() ? 0 : m_stock->findText(chosen);
    if (index < 0)
        m_stock->addItem(chosen);
    m_stock->setCurrentIndex(index < 0 ? m_stock->count() - 1 : index);
}

void TStockTradePage::showTrans()
{
    const TradeTotals totals = m_book.showTrans(filter(), QDate::currentDate());
    // The order matches m_totals: the totals of all rows, then those of the rows shown.
    const QList<Money> amounts{totals.all.fee, totals.all.volume, totals.all.profit,
                               totals.shown.fee, totals.shown.volume, totals.shown.profit};
    for (int i = 0; i < amounts.size(); ++i)
        m_totals[i]->setText(amounts[i].toGroupedString(2));
    m_totals[6]->setText(totals.DispLine());
}

void TStockTradePage::showCode(const QString &code, const QString &name)
{
    // Refilling first means a held code is found in the list; any other code is added as its own
    // item.
    fillStocks();
    const QString item = code + u' ' + name;
    int index = m_stock->findText(item);
    if (index < 0) {
        m_stock->addItem(item);
        index = m_stock->count() - 1;
    }
    m_stock->setCurrentIndex(index);
    // The kind goes back to "all" while the period stays as it was.
    m_kind->setCurrentIndex(0);
    showTrans();
}

void TStockTradePage::toggleStock()
{
    const TGnTbl &trans = *m_data.StkTrans;
    // Narrows the journal to the current row's code only from the "all" state with a current
    // record; otherwise, and again on the next double click, it returns to all stocks.
    if (m_stock->currentIndex() == 0 && trans.recNo() >= 0) {
        showCode(trans.text(u"code").trimmed(), trans.text(u"name").trimmed());
        return;
    }
    m_stock->setCurrentIndex(0);
    m_kind->setCurrentIndex(0);
    showTrans();
}
