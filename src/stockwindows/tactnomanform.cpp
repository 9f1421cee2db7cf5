/*
 * A dialog for managing accounts and account groups on two tabs. The account page shows StkAct,
 * adds accounts with the next number and deletes only those that hasRows reports empty. The group
 * page shows StkGrp, and clicking a group fills a checkable list of every account. Each check is
 * written to StkGrpAct at once through StockAccounts. OK calls Save on the three tables. Widgets
 * carry object names, which also serve as the window title and tab texts.
 */
#include "tactnomanform.h"

#include "stockaccounts.h"
#include "stockmessages.h"

#include "help/showhelp.h"
#include "language/language.h"
#include "language/messages.h"
#include "language/namedbutton.h"
#include "storage/datasetmodel.h"
#include "storage/gridlink.h"
#include "storage/sqlstmt.h"
#include "storage/tdm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QTableView *tableGrid(const char *name, TGnTbl *table, const QStringList &hidden, QWidget *parent)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QString::fromLatin1(name));
    auto *model = new TDataSetModel(table, grid);
    grid->setModel(model);
    for (int column = 0; column < model->columnCount(); ++column)
        grid->setColumnHidden(column, hidden.contains(model->fieldName(column), Qt::CaseInsensitive));
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    // The link is made after the model is set, and is not kept by this function.
    new TGridLink(grid, table);
    return grid;
}

QLabel *note(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    return label;
}

} // namespace

TActNoManForm::TActNoManForm(Tdm &data, QWidget *parent) : QDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("ActNoManForm"));
    setWindowTitle(objectName());
    m_data.StkAct->setIndexFieldNames(QStringLiteral("ActNo"));
    auto *pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pcAccount"));
    // Building the account page also assigns m_delete and m_accountGrid, which accountChosen
    // reads.
    QWidget *accounts = buildAccountPage();
    QWidget *groups = buildGroupPage();
    pages->addTab(accounts, accounts->objectName());
    pages->addTab(groups, groups->objectName());

    auto *ok = namedButton("btnOk", this);
    auto *cancel = namedButton("btnCancel", this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TActNoManForm::accept);
    connect(cancel, &QPushButton::clicked, this, &TActNoManForm::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(buttons);
    auto *help = new QShortcut(QKeySequence::HelpContents, this);
    // The help key opens the StockAccounts help topic.
    connect(help, &QShortcut::activated, this, [] { ShowHelpTopic(QStringLiteral("StockAccounts")); });
    resize(560, 420);
}

QWidget *TActNoManForm::buildAccountPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsAccount"));
    auto *add = namedButton("btnAdd", page);
    m_delete = namedButton("btnDelete", page);
    connect(add, &QPushButton::clicked, this, &TActNoManForm::addAccount);
    connect(m_delete, &QPushButton::clicked, this, &TActNoManForm::deleteAccount);
    m_accountGrid = tableGrid("grdAccount", m_data.StkAct, {QStringLiteral("GrpNo")}, page);
    // Each change of current row decides again whether the delete button may be used.
    connect(m_accountGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TActNoManForm::accountChosen);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(note("lblAccountNote", page), 1);
    buttons->addWidget(add);
    buttons->addWidget(m_delete);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(buttons);
    layout->addWidget(m_accountGrid, 1);
    // Sets the delete button for the starting row, before any row change has been signalled. This
    // must follow the assignments of m_delete and m_accountGrid above.
    accountChosen();
    return page;
}

QWidget *TActNoManForm::buildGroupPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsGroup"));
    m_groupGrid = tableGrid("grdGroup", m_data.StkGrp, {}, page);
    m_members = new QListWidget(page);
    m_members->setObjectName(QStringLiteral("lstMembers"));
    m_members->setFlow(QListView::TopToBottom);
    m_members->setWrapping(true);
    m_members->setResizeMode(QListView::Adjust);
    // Only a click on the group grid refills the member list.
    connect(m_groupGrid, &QTableView::clicked, this, &TActNoManForm::fillMembers);
    // Checking or unchecking an item writes the membership at once. Fills made by fillMembers are
    // kept out by its signal blocker.
    connect(m_members, &QListWidget::itemChanged, this, &TActNoManForm::memberChanged);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_groupGrid, 1);
    layout->addWidget(note("lblMemberNote", page));
    layout->addWidget(m_members, 1);
    return page;
}

void TActNoManForm::addAccount()
{
    SqlStmt last(m_data.handle(), QStringLiteral("SELECT max(ActNo) FROM %1").arg(m_data.StkAct->sqlName()));
    // The next number is one above the highest ActNo, so numbers 1, 2 and 5 give 6.
    const qint64 next = last.next() ? last.intValue(0) + 1 : 1;
    TGnTbl &accounts = *m_data.StkAct;
    // A new account starts in group 1. The row is posted only when the append and both values
    // succeed.
    if (accounts.append() && accounts.setValue(u"ActNo", next) && accounts.setValue(u"GrpNo", 1))
        accounts.post();
    m_accountGrid->setFocus();
}

void TActNoManForm::accountChosen()
{
    const TGnTbl &accounts = *m_data.StkAct;
    // Delete is allowed only with a current account that has no trade or cash rows.
    m_delete->setEnabled(accounts.recNo() >= 0
                         && !StockAccounts::hasRows(m_data, accounts.value(u"ActNo").toInt()));
}

void TActNoManForm::deleteAccount()
{
    TGnTbl &accounts = *m_data.StkAct;
    if (accounts.recNo() < 0)
        return;
    const int actNo = accounts.value(u"ActNo").toInt();
    // Checked again at click time, so an account that has gained rows since the button was enabled
    // is kept.
    if (StockAccounts::hasRows(m_data, actNo)) {
        ShowInfo(stockMsg(u"AccountHasRows"));
        return;
    }
    if (!AskOkCancel(LangStr(u"RealDelete") + accounts.text(u"ActName").trimmed() + LangStr(u"RecordOf")))
        return;
    // Removes the account's memberships and holdings rows along with it, then re-evaluates the
    // button for whatever row is now current.
    StockAccounts::removeEmpty(m_data, actNo);
    accountChosen();
}

void TActNoManForm::fillMembers()
{
    // The blocker keeps itemChanged from writing memberships back while items are created and
    // checked.
    const QSignalBlocker blocker(m_members);
    m_members->clear();
    // With no current group the list stays empty.
    if (m_data.StkGrp->recNo() < 0)
        return;
    for (const StockAccounts::Member &account :
         StockAccounts::members(m_data, m_data.StkGrp->value(u"GrpNo").toInt())) {
        auto *item = new QListWidgetItem(account.name, m_members);
        // The account number rides in UserRole, so a check change is stored by number rather than
        // by list position.
        item->setData(Qt::UserRole, account.actNo);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(account.member ? Qt::Checked : Qt::Unchecked);
    }
}

void TActNoManForm::memberChanged(QListWidgetItem *item)
{
    // Without a current group there is no group number to store the change under.
    if (m_data.StkGrp->recNo() < 0)
        return;
    StockAccounts::setMember(m_data, m_data.StkGrp->value(u"GrpNo").toInt(), item->data(Qt::UserRole).toInt(),
                             item->checkState() == Qt::Checked);
}

void TActNoManForm::accept()
{
    // Tables are saved in order: groups, accounts, then memberships. Memberships changed in the
    // list were already written by SQL.
    for (TGnTbl *table : {m_data.StkGrp, m_data.StkAct, m_data.StkGrpAct})
        table->Save();
    QDialog::accept();
}
