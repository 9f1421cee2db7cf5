/*
 * Dialog to edit the selected account's yearly results in the shared YearRec table. The
 * constructor narrows that table to the account's filter, sorted by yyyy, and the destructor calls
 * checkBrowseMode and turns the filter off again, leaving the table unfiltered for other users.
 * addYear appends a zeroed row for the current year and deleteYear removes the current row after
 * confirmation.
 */
#include "tyearrecform.h"

#include "gridcolumns.h"

#include "stocks/accountselection.h"

#include "help/showhelp.h"
#include "language/enterastab.h"
#include "language/language.h"
#include "language/messages.h"
#include "language/namedbutton.h"
#include "storage/datasetmodel.h"
#include "storage/money.h"
#include "storage/tdm.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

TYearRecForm::TYearRecForm(Tdm &data, const AccountSelection &selection, QWidget *parent)
    : QDialog(parent), m_data(data), m_actNo(selection.CurActNo()), m_grid(new QTableView(this))
{
    setObjectName(QStringLiteral("YearRecForm"));
    setWindowTitle(objectName());
    TGnTbl &years = *m_data.YearRec;
    // The filter is switched off while the index and filter expression change, then switched on
    // with the new expression.
    years.setFiltered(false);
    years.setIndexFieldNames(QStringLiteral("yyyy"));
    years.setFilter(selection.CurActFilter());
    years.setFiltered(true);

    auto *note = new QLabel(this);
    note->setObjectName(QStringLiteral("lblYearNote"));
    note->setWordWrap(true);
    auto *add = namedButton("btnAdd", this);
    auto *remove = namedButton("btnDelete", this);
    connect(add, &QPushButton::clicked, this, &TYearRecForm::addYear);
    connect(remove, &QPushButton::clicked, this, &TYearRecForm::deleteYear);
    m_grid->setObjectName(QStringLiteral("grdYear"));
    showGrid(m_grid, new TDataSetModel(&years, m_grid), TStockGridModel::Grid::Year,
             {QStringLiteral("yyyy"), QStringLiteral("InitNum"), QStringLiteral("EndNum"), QStringLiteral("IoSum"),
              QStringLiteral("IoRate")});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    auto *ok = namedButton("btnOk", this);
    auto *cancel = namedButton("btnCancel", this);
    connect(ok, &QPushButton::clicked, this, &TYearRecForm::accept);
    connect(cancel, &QPushButton::clicked, this, &TYearRecForm::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(note, 1);
    top->addWidget(add);
    top->addWidget(remove);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);
    installEnterAsTab(this);
    auto *help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, [] { ShowHelpTopic(QStringLiteral("StockAccounts")); });
    resize(560, 360);
}

TYearRecForm::~TYearRecForm()
{
    m_data.YearRec->checkBrowseMode();
    m_data.YearRec->setFiltered(false);
}

void TYearRecForm::addYear()
{
    TGnTbl &years = *m_data.YearRec;
    // If the append fails, no field is set and nothing is posted.
    if (!years.append())
        return;
    const Money zero;
    // Setting ActNo lets the new row pass the account filter and stay visible in the grid.
    years.setValue(u"ActNo", m_actNo);
    years.setValue(u"yyyy", QDate::currentDate().year());
    // A default-constructed Money is zero; each of the six amount fields starts from it.
    for (const auto field : {u"InitNum", u"DNum", u"cNum", u"IoSum", u"EndNum", u"IoRate"})
        years.setValue(field, QVariant::fromValue(zero));
    years.post();
}

void TYearRecForm::deleteYear()
{
    TGnTbl &years = *m_data.YearRec;
    // With no current record there is nothing to delete and no question is asked.
    if (years.recNo() < 0)
        return;
    // The question names the year of the current row; the row is removed only when the user
    // confirms.
    if (AskOkCancel(u'\r' + LangStr(u"RealDelete") + years.text(u"yyyy") + LangStr(u"RecordOf") + QStringLiteral("\r ")))
        years.remove();
}
