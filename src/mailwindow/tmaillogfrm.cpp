/*
 * Shows the mail log in a grid sorted by log time and moves to its last row. A button and a
 * context-menu action both run clearLogs. clearLogs deletes every row with one SQL statement tied
 * to the MailLog table, then saves that table.
 */
#include "mailwindow/tmaillogfrm.h"

#include "mailwindow/tablegrid.h"

#include "language/namedbutton.h"
#include "storage/tdm.h"

#include <QAction>
#include <QPushButton>
#include <QTableView>

TMailLogFrm::TMailLogFrm(Tdm &data, QWidget *parent)
    : QDialog(parent)
    , m_data(data)
{
    setObjectName(QStringLiteral("MailLogFrm"));
    setWindowTitle(QStringLiteral("Mail log"));
    resize(640, 400);
    // The table is opened and ordered by log time before the grid is built over it.
    m_data.MailLog->Open();
    m_data.MailLog->setIndexFieldNames(QStringLiteral("logtime"));
    m_grid = tableGrid("LogGrid", m_data.MailLog,
                       {QStringLiteral("logtime"), QStringLiteral("logname"), QStringLiteral("logstr")}, this);
    auto *clearAction = new QAction(QStringLiteral("Clear logs"), this);
    clearAction->setObjectName(QStringLiteral("pmClearLogs"));
    connect(clearAction, &QAction::triggered, this, &TMailLogFrm::clearLogs);
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_grid->addAction(clearAction);

    QPushButton *clear = namedButton("btnClear", this);
    layOutGridDialog(this, m_grid, clear, QStringLiteral("MailSearch"));
    connect(clear, &QPushButton::clicked, this, &TMailLogFrm::clearLogs);
    // With the logtime order, the last row is the latest entry.
    m_data.MailLog->last();
}

bool TMailLogFrm::clearLogs()
{
    // The result is true only when both the delete and the save succeed; the save is skipped when
    // the delete fails.
    TGnQuery clear(QStringLiteral("MailLogClear"), m_data.handle(), {m_data.MailLog});
    clear.setSql(QStringLiteral("DELETE FROM %1").arg(m_data.MailLog->sqlName()));
    return clear.exec() && m_data.MailLog->Save();
}
