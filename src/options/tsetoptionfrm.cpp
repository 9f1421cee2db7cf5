/*
 * Builds the modal options window. It has a tab for categories, a tab for contact fields and, when
 * a stock host is given, a stock tab. The close button pushes the stock page's values to its host
 * before accepting. done() runs on every way of closing and saves the category, field and fee
 * tables.
 */
#include "tsetoptionfrm.h"

#include "categorypage.h"
#include "fieldspage.h"
#include "stockoptionspage.h"

#include "help/showhelp.h"
#include "language/namedbutton.h"
#include "storage/tdm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

TSetOptionFrm::TSetOptionFrm(Tdm &data, QWidget *parent, StockSettingsHost *stock)
    : QDialog(parent)
    , m_data(data)
    , m_pages(new QTabWidget(this))
    , m_fields(new TFieldsPage(data, m_pages))
    , m_categories(new TCategoryPage(data, m_pages))
{
    setObjectName(QStringLiteral("SetOptionFrm"));
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->addTab(m_categories, m_categories->objectName());
    m_pages->addTab(m_fields, m_fields->objectName());
    if (stock) {
        m_stock = new TStockOptionsPage(data, *stock, m_pages);
        m_pages->addTab(m_stock, m_stock->objectName());
    }

    QPushButton *help = namedButton("btnHelp", this);
    QPushButton *close = namedButton("btnClose", this);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("Options")); });
    // Only this button hands the stock settings back. Closing any other way drops them.
    connect(close, &QPushButton::clicked, this, [this] {
        if (m_stock)
            m_stock->take();
        accept();
    });
    auto *shortcut = new QShortcut(QKeySequence::HelpContents, this);
    connect(shortcut, &QShortcut::activated, help, &QPushButton::click);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);
    resize(720, 480);
}

void TSetOptionFrm::done(int result)
{
    m_categories->save();
    // IoItem is closed here, while the field tables are only saved and stay open.
    m_data.IoItem->Close();
    // The field lists stay open: the contact table and the address book read them.
    m_data.UAddrFld->Save();
    // AddrFld is saved only when it is open.
    if (m_data.AddrFld->isActive())
        m_data.AddrFld->Save();
    // The fee table is saved only when the stock page exists, since only that page opens it.
    if (m_stock)
        m_data.FeeLists->Save();
    QDialog::done(result);
}
