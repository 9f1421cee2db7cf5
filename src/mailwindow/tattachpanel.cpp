/*
 * Lists a message's attachments with theme icons and sizes, and hides the list when there are
 * none. It keeps its own copy of the attachments, so a row number indexes m_attachments. Opening
 * writes an attachment into the private folder under m_appDir and hands it to the desktop, asking
 * first when the type may run code. Saving writes it into a folder the caller or the user names.
 * Files written for opening stay until clearOpened empties the private folder.
 */
#include "mailwindow/tattachpanel.h"

#include "mailwindow/attachmentfiles.h"

#include "language/language.h"
#include "language/messages.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QUrl>

TAttachPanel::TAttachPanel(const QString &appDir, QWidget *parent)
    : QListWidget(parent)
    , m_appDir(appDir)
    , m_open(new QAction(QStringLiteral("Open"), this))
    , m_save(new QAction(QStringLiteral("Save as..."), this))
{
    setObjectName(QStringLiteral("AttachList"));
    m_open->setObjectName(QStringLiteral("pmOpenAttach"));
    m_save->setObjectName(QStringLiteral("pmSaveAttach"));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &TAttachPanel::showMenu);
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) { open(row(item)); });
    connect(m_open, &QAction::triggered, this, [this] { open(currentRow()); });
    connect(m_save, &QAction::triggered, this, &TAttachPanel::saveCurrentAs);
    hide();
}

QString TAttachPanel::caption(const MailAttachment &attachment)
{
    // The size is in whole kilobytes rounded down, so 1500 bytes shows "1K" and anything under
    // 1024 bytes shows "0K".
    return QStringLiteral("%1 (%2K)").arg(AttachmentFiles::safeName(attachment.fileName)).arg(attachment.content.size() / 1024);
}

void TAttachPanel::setAttachments(const QList<MailAttachment> &attachments)
{
    m_attachments = attachments;
    clear();
    const QMimeDatabase types;
    for (const MailAttachment &attachment : attachments) {
        // The icon is chosen from the safe name's extension alone; the content is not examined.
        const QMimeType type = types.mimeTypeForFile(AttachmentFiles::safeName(attachment.fileName),
                                                     QMimeDatabase::MatchExtension);
        addItem(new QListWidgetItem(QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName())),
                                    caption(attachment)));
    }
    // Hidden when empty, so the panel takes no space for a message without attachments.
    setVisible(!attachments.isEmpty());
}

QString TAttachPanel::saveInto(int index, const QString &folder)
{
    // An index out of range returns "" without any message to the user.
    if (index < 0 || index >= m_attachments.size())
        return {};
    // The name exactly as the message gives it is passed on; AttachmentFiles::saveInto reduces it
    // with safeName.
    return write(m_attachments[index], folder, m_attachments[index].fileName);
}

QString TAttachPanel::write(const MailAttachment &attachment, const QString &folder, const QString &name)
{
    QString error;
    const QString path = AttachmentFiles::saveInto(folder, name, attachment.content, &error);
    if (path.isEmpty())
        ShowInfo(LangStr(u"AttachSaveErr") + error);
    return path;
}

void TAttachPanel::saveCurrentAs()
{
    const int index = currentRow();
    if (index < 0 || index >= m_attachments.size())
        return;
    // The dialog starts in the user's Documents folder with the safe name, so it never proposes a
    // path taken from the message.
    const QString start = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                              .filePath(AttachmentFiles::safeName(m_attachments[index].fileName));
    const QString chosen = QFileDialog::getSaveFileName(this, LangStr(u"SaveAttachAs"), start);
    if (!chosen.isEmpty()) {
        const QFileInfo target(chosen);
        // The chosen path is split into folder and name, so the name the user typed also goes
        // through safeName. A cancelled dialog writes nothing.
        write(m_attachments[index], target.absolutePath(), target.fileName());
    }
}

bool TAttachPanel::open(int index)
{
    if (index < 0 || index >= m_attachments.size())
        return false;
    const MailAttachment &attachment = m_attachments[index];
    // The question comes before anything is written, so a declined attachment never reaches the
    // disk.
    if (AttachmentFiles::mayRunCode(attachment.fileName)
        && !AskOkCancel(LangStr(u"MailSuffixIs") + AttachmentFiles::extension(attachment.fileName)
                        + LangStr(u"RealExeAttach")))
        return false;
    QString error;
    const QString path = AttachmentFiles::writeForOpening(m_appDir, attachment.fileName, attachment.content, &error);
    if (path.isEmpty()) {
        ShowInfo(LangStr(u"AttachSaveErr") + error);
        return false;
    }
    // Returns openUrl's result for the file written into the private folder.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void TAttachPanel::clearOpened()
{
    AttachmentFiles::clearPrivateFolder(m_appDir);
}

void TAttachPanel::showMenu(const QPoint &position)
{
    // Both actions are disabled when the click lands on empty space.
    const bool onItem = itemAt(position) != nullptr;
    m_open->setEnabled(onItem);
    m_save->setEnabled(onItem);
    QMenu menu(this);
    menu.addAction(m_open);
    menu.addAction(m_save);
    // exec blocks until the menu closes. The actions belong to the panel, so they outlive this
    // local menu.
    menu.exec(viewport()->mapToGlobal(position));
}
