#pragma once

#include "mail/mailparts.h"

#include <QListWidget>

class QAction;

// The attachments of the message shown, held in memory: listed with their
// sizes; saved only where the user chooses; opened from a private folder
// after a question for every type that can run code. Hidden when empty.
class TAttachPanel : public QListWidget
{
    Q_OBJECT

public:
    TAttachPanel(const QString &appDir, QWidget *parent = nullptr);

    void setAttachments(const QList<MailAttachment> &attachments);
    [[nodiscard]] const QList<MailAttachment> &attachments() const { return m_attachments; }
    // The list's caption of an attachment: "name (nK)".
    [[nodiscard]] static QString caption(const MailAttachment &attachment);

    // Writes the attachment into the folder; the path, or "" after telling the user why not.
    QString saveInto(int index, const QString &folder);
    // Asks where to save the current attachment.
    void saveCurrentAs();
    // Opens the attachment with its program; false when the user declined or it failed.
    bool open(int index);
    // Removes what opening attachments left in the private folder.
    void clearOpened();

private:
    void showMenu(const QPoint &position);
    QString write(const MailAttachment &attachment, const QString &folder, const QString &name);

    QString m_appDir;
    QList<MailAttachment> m_attachments;
    QAction *m_open;
    QAction *m_save;
};
