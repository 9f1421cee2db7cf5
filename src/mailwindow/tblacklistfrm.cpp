#include "mailwindow/tblacklistfrm.h"

#include "mailwindow/tablegrid.h"

#include "help/showhelp.h"
#include "language/namedbutton.h"
#include "storage/askfilename.h"
#include "storage/tdm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TBlackListFrm::TBlackListFrm(Tdm &data, QWidget *parent)
    : QDialog(parent)
    , m_data(data)
{
    setObjectName(QStringLiteral("BlackListFrm"));
    setWindowTitle(QStringLiteral("Black list"));
    resize(480, 320);
    m_data.BlackList->Open();
    m_grid = tableGrid("BlackGrid", m_data.BlackList,
                       {QStringLiteral("Sender"), QStringLiteral("AddTime"), QStringLiteral("Nums")}, this);
    QPushButton *remove = namedButton("btnDel", this);
    QPushButton *close = namedButton("btnClose", this);
    QPushButton *help = namedButton("btnHelp", this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(remove);
    buttons->addStretch(1);
    buttons->addWidget(close);
    buttons->addWidget(help);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    enableWhileNotEmpty(remove, m_data.BlackList);
    connect(remove, &QPushButton::clicked, this, &TBlackListFrm::removeCurrent);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("Mail")); });
    m_data.BlackList->first();
}

bool TBlackListFrm::removeCurrent()
{
    return !m_data.BlackList->isEmpty() && m_data.BlackList->remove() && m_data.BlackList->Save();
}
