/*
 * Opens the black list table and shows its Sender, AddTime and Nums fields in a grid with one
 * remove button, which is enabled only while the list has rows. Removing deletes the current row
 * and saves the table at once.
 */
#include "mailwindow/tblacklistfrm.h"

#include "mailwindow/tablegrid.h"

#include "language/namedbutton.h"
#include "storage/askfilename.h"
#include "storage/tdm.h"

#include <QPushButton>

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
    layOutGridDialog(this, m_grid, remove, QStringLiteral("Mail"));
    enableWhileNotEmpty(remove, m_data.BlackList);
    connect(remove, &QPushButton::clicked, this, &TBlackListFrm::removeCurrent);
    m_data.BlackList->first();
}

bool TBlackListFrm::removeCurrent()
{
    // Evaluation stops early: an empty list removes nothing, and Save runs only after remove
    // succeeded, so false means that a step failed or that there was nothing to remove.
    return !m_data.BlackList->isEmpty() && m_data.BlackList->remove() && m_data.BlackList->Save();
}
