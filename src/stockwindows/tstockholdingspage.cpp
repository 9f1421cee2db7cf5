/*
 * Builds the holdings page: twelve caption and value label pairs in a four-wide grid, the holdings
 * table over the book's holdings grid, a hidden detail panel with the trade table, and the value
 * chart, stacked in a vertical splitter. Value labels are found again by object name ("out" plus
 * the figure name), so showFigures depends on the constructor having made one for every entry of
 * Figures. A click on a held row emits codeChosen only while the detail panel is shown, and a
 * double click toggles that panel. Moving the current cell to another column recomputes through
 * leaveHoldingsColumn and refreshes the figures.
 */
#include "tstockholdingspage.h"

#include "gridcolumns.h"
#include "holdingsedit.h"
#include "tvaluechart.h"

#include "stocks/stockbook.h"

#include "storage/datasetmodel.h"
#include "storage/tdm.h"

#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The figures, as SummaryLabels names them, in the order the page shows them.
const char *const Figures[] = {"FloatIoSum", "RealizedIo", "IoSum", "CurRealizedIo", "StkValueSum", "CurCash",
                               "NetValue", "TotalFundIn", "IoCurRate", "IoOldRate", "CurStockVal", "StockRate"};

} // namespace

TStockHoldingsPage::TStockHoldingsPage(Tdm &data, StockBook &book, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
    , m_book(book)
    , m_grid(new QTableView(this))
    , m_detail(new QWidget(this))
    , m_detailGrid(new QTableView(m_detail))
    , m_chart(new TValueChart(this))
{
    setObjectName(QStringLiteral("StockSheet"));
    auto *figures = new QGridLayout;
    int index = 0;
    // Each figure takes a caption column and a value column: index 5 lands on row 5 / 4 = 1,
    // caption column (5 % 4) * 2 = 2 and value column 3, so the twelve figures fill three rows of
    // four.
    for (const char *name : Figures) {
        auto *caption = new QLabel(QString::fromLatin1(name), this);
        caption->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(name));
        auto *value = new QLabel(this);
        value->setObjectName(QStringLiteral("out") + QString::fromLatin1(name));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(100);
        value->setFrameShape(QFrame::StyledPanel);
        figures->addWidget(caption, index / 4, (index % 4) * 2);
        figures->addWidget(value, index / 4, (index % 4) * 2 + 1);
        ++index;
    }

    m_grid->setObjectName(QStringLiteral("DBGrid4"));
    book.holdingsGrid()->Open(); // the grid takes its columns from the open table
    m_model = showGrid(m_grid, new TDataSetModel(book.holdingsGrid(), m_grid), TStockGridModel::Grid::Holdings,
                       {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Vol"), QStringLiteral("StkRate"),
                        QStringLiteral("UsedFund"), QStringLiteral("MeanPrice"), QStringLiteral("CurPrice"),
                        QStringLiteral("TargetPrice"), QStringLiteral("StopPrice"), QStringLiteral("FloatIO"),
                        QStringLiteral("FloatPercent"), QStringLiteral("NetVal")});
    // The holdings grid stays editable, and any key press starts editing; the detail grid below is
    // made read-only instead.
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    connect(m_grid, &QTableView::clicked, this, &TStockHoldingsPage::cellClicked);
    connect(m_grid, &QTableView::doubleClicked, this, &TStockHoldingsPage::toggleDetail);
    // Only a move to another column with a valid previous cell recomputes: moving down the same
    // column, or the first current cell (previous invalid), does not call leaveColumn.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                if (previous.isValid() && current.column() != previous.column())
                    leaveColumn();
            });

    m_detail->setObjectName(QStringLiteral("clspanel"));
    m_detailGrid->setObjectName(QStringLiteral("DbGrid5"));
    showGrid(m_detailGrid, new TDataSetModel(data.StkTrans, m_detailGrid), TStockGridModel::Grid::Trade,
             tradeGridFields());
    makeReadOnly(m_detailGrid);
    // The action emits importRequested and does no import itself; its object name lets it be found
    // by that name.
    QMenu *menu = popupMenu(m_detailGrid, "outDetailMenu");
    menu->addAction(QStringLiteral("pmImportDetail"), this, &TStockHoldingsPage::importRequested)
        ->setObjectName(QStringLiteral("pmImportDetail"));
    auto *detailLayout = new QVBoxLayout(m_detail);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->addWidget(m_detailGrid);
    // The panel starts hidden, and cellClicked emits nothing while it stays hidden.
    m_detail->hide();

    auto *split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("splDetail"));
    split->addWidget(m_grid);
    split->addWidget(m_detail);
    split->addWidget(m_chart);
    // With stretch 3, 2 and 2, the holdings grid gets three sevenths of the spare height and the
    // detail panel and chart two sevenths each.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    split->setStretchFactor(2, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(figures);
    layout->addWidget(split, 1);
}

QLabel *TStockHoldingsPage::figure(const char *name) const
{
    // findChild searches all descendants; a name not in Figures finds no label and gives nullptr.
    return findChild<QLabel *>(QStringLiteral("out") + QString::fromLatin1(name));
}

void TStockHoldingsPage::showFigures(const SummaryLabels &labels)
{
    // The order here must match Figures, because index pairs each text with the name at the same
    // position.
    const QString texts[] = {labels.FloatIoSum,  labels.RealizedIo, labels.IoSum,     labels.CurRealizedIo,
                             labels.StkValueSum, labels.CurCash,    labels.NetValue,  labels.TotalFundIn,
                             labels.IoCurRate,   labels.IoOldRate,  labels.CurStockVal, labels.StockRate};
    int index = 0;
    for (const char *name : Figures)
        figure(name)->setText(texts[index++]);
}

void TStockHoldingsPage::cellClicked()
{
    const TGnTbl &row = *m_book.holdingsGrid();
    // Reads the current record of the holdings table rather than the clicked index; nothing is
    // emitted with the panel hidden, with no current record (recNo below 0), or for a row whose
    // Vol is 0.
    if (!m_detail->isVisible() || row.recNo() < 0 || row.value(u"Vol").toLongLong() == 0)
        return;
    emit codeChosen(row.text(u"Code").trimmed(), row.text(u"Name").trimmed());
}

void TStockHoldingsPage::toggleDetail()
{
    // When the toggle opens the panel, cellClicked fills it at once for the current row; closing
    // it emits nothing.
    m_detail->setVisible(!m_detail->isVisible());
    if (m_detail->isVisible())
        cellClicked();
}

void TStockHoldingsPage::leaveColumn()
{
    // The current date and time go to the recomputation, and the book's updated labels are then
    // shown.
    leaveHoldingsColumn(m_data, m_book, QDateTime::currentDateTime());
    showFigures(m_book.labels());
}
