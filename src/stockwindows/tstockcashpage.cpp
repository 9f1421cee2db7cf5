/*
 * Shows the StkCash table in a grid with the cash columns, editable by double-click or the edit
 * key. Its pop-up menu has two actions: delete the current row, or move rows of other accounts to
 * account 2. Deletion goes through the data set and is saved at once. The move runs one SQL update
 * and then refreshes the data set.
 */
#include "tstockcashpage.h"

#include "gridcolumns.h"
#include "stockmessages.h"

#include "language/messages.h"
#include "storage/datasetmodel.h"
#include "storage/sqlstmt.h"
#include "storage/tdm.h"

#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

TStockCashPage::TStockCashPage(Tdm &data, QWidget *parent) : QWidget(parent), m_data(data), m_grid(new QTableView(this))
{
    setObjectName(QStringLiteral("FundSheet"));
    auto *title = new QLabel(this);
    title->setObjectName(QStringLiteral("lblFundTitle"));
    title->setAlignment(Qt::AlignCenter);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    showGrid(m_grid, new TDataSetModel(data.StkCash, m_grid), TStockGridModel::Grid::Cash,
             {QStringLiteral("TranType"), QStringLiteral("TranDate"), QStringLiteral("DNum"), QStringLiteral("CNum"),
              QStringLiteral("TranDesc")});
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(m_grid, 1);

    QMenu *menu = popupMenu(m_grid, "outCashMenu");
    QAction *remove = menu->addAction(QStringLiteral("pmDelCash"), this, &TStockCashPage::deleteCurrent);
    remove->setObjectName(QStringLiteral("pmDelCash"));
    QAction *move = menu->addAction(QStringLiteral("pmImportCash"), this, &TStockCashPage::moveLooseRows);
    move->setObjectName(QStringLiteral("pmImportCash"));
}

void TStockCashPage::deleteCurrent()
{
    TGnTbl &cash = *m_data.StkCash;
    // Nothing is saved when there is no current record or the removal is refused.
    if (cash.recNo() >= 0 && cash.remove())
        cash.Save();
}

void TStockCashPage::moveLooseRows()
{
    if (!AskOkCancel(stockMsg(u"MoveLooseCash")))
        return;
    // The IS NULL test is needed because in SQL a NULL ActNo makes ActNo <> 1 unknown, not true,
    // so such rows would otherwise be missed.
    SqlStmt update(m_data.handle(), QStringLiteral("UPDATE %1 SET ActNo = ? WHERE ActNo <> ? OR ActNo IS NULL")
                                        .arg(m_data.StkCash->sqlName()));
    update.bindAll({2, 1});
    if (update.exec())
        m_data.StkCash->refresh();
}
