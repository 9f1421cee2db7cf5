/*
 * Lists five folders in a fixed order, one row each, so a row number maps to its folder through
 * Order. Selecting a row emits that folder, a double click asks for all mail, and showFolder marks
 * a row silently.
 */
#include "mailwindow/tmailfolderbar.h"

#include <QSignalBlocker>

#include <algorithm>
#include <iterator>

namespace {

constexpr MailFolder Order[] = {MailFolder::Inbox, MailFolder::Sent, MailFolder::Outbox, MailFolder::Quarantine,
                                MailFolder::RecycleBin};

} // namespace

TMailFolderBar::TMailFolderBar(QWidget *parent)
    : QListWidget(parent)
{
    setObjectName(QStringLiteral("MailGrp"));
    for (int i = 0; i < int(std::size(Order)); ++i)
        addItem(QString());
    caption();
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        // The range check drops row -1, which means there is no current row.
        if (row >= 0 && row < int(std::size(Order)))
            emit folderChosen(Order[row]);
    });
    connect(this, &QListWidget::itemDoubleClicked, this, &TMailFolderBar::allChosen);
}

void TMailFolderBar::caption()
{
    for (int i = 0; i < int(std::size(Order)); ++i)
        item(i)->setText(MailFolders::caption(Order[i]));
}

void TMailFolderBar::showFolder(std::optional<MailFolder> folder)
{
    // With signals blocked, marking a folder does not emit folderChosen back to the window. With
    // no folder, row -1 clears the mark.
    const QSignalBlocker blocker(this);
    setCurrentRow(folder ? int(std::find(std::begin(Order), std::end(Order), *folder) - std::begin(Order)) : -1);
}
