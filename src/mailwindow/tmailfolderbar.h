#pragma once

#include "mail/mailfolders.h"

#include <QListWidget>

#include <optional>

// The folder bar: inbox, sent, outbox, quarantine and recycle bin, named in
// the current language. Choosing one asks for that folder; a double click
// asks for every message.
class TMailFolderBar : public QListWidget
{
    Q_OBJECT

public:
    explicit TMailFolderBar(QWidget *parent = nullptr);

    // Names the folders in the current language.
    void caption();
    // Marks the folder shown, or none, without asking for it.
    void showFolder(std::optional<MailFolder> folder);

signals:
    void folderChosen(MailFolder folder);
    void allChosen();
};
