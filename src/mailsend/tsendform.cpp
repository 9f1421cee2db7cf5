/*
 * Builds and runs the compose window. The constructor lays out the tool bar and fields and fills
 * the sender box. setDraft and draft() move a Draft in and out, and m_carried keeps the forwarded
 * attachments. Those attachments sit by name at the head of the attachment list, with chosen files
 * after them by path. Save checks the recipients, hands draft() to the outbox and closes on
 * success; Send does the same and then calls the send callback. closeEvent asks before dropping a
 * changed body, and the event filter makes the To and Attachments labels clickable and lets Delete
 * remove an attachment.
 */
#include "mailsend/tsendform.h"

#include "mailsend/outbox.h"
#include "mailsend/recipients.h"
#include "mailsend/sendermailboxes.h"
#include "mailsend/sendtexts.h"

#include "help/showhelp.h"
#include "language/formstate.h"
#include "language/language.h"
#include "language/localize.h"
#include "language/messages.h"
#include "language/namedbutton.h"
#include "shell/session.h"
#include "storage/tdm.h"
#include "tasks/ttaskcontactfrm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// The label's "&" letter moves focus to the field given as buddy.
QLabel *fieldLabel(const char *name, const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = withName(new QLabel(text, parent), name);
    label->setBuddy(buddy);
    return label;
}

} // namespace

// m_user records the user logged in as the window opens; sendClick compares the current user
// against it.
TSendForm::TSendForm(Tdm &data, Outbox &outbox, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_data(data)
    , m_outbox(outbox)
    , m_tools(this, QStringLiteral("outSendToolBar"))
    , m_user(CurUserName())
{
    setObjectName(QStringLiteral("SendForm"));
    setWindowTitle(QStringLiteral("Write mail"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    buildActions();
    m_tools.place(nullptr, layout);
    layout->addWidget(buildFields(), 1);
    // The sender box is filled once here; setDraft only selects among these entries.
    fillSenders();
    // Escape goes through close(), so closeEvent's question about unsent text still applies.
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);
    // The window's width and height are kept under these keys in the settings file of the
    // application folder.
    new FormState(this, m_data.appDir() + QStringLiteral("Orlipane.ini"), objectName(),
                  {QStringLiteral("SendForm.Width"), QStringLiteral("SendForm.Height")});
    resize(720, 560);
    LocalizeForm(this);
}

void TSendForm::buildActions()
{
    m_tools.add("btnSave", QStringLiteral("Save"), this, &TSendForm::sendClick)->setShortcut(QKeySequence::Save);
    m_tools.add("btnImSend", QStringLiteral("Send"), this, &TSendForm::btnImSendClick)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    m_tools.bar()->addSeparator();
    m_tools.add("btnSetAth", QStringLiteral("Attach"), this, &TSendForm::btnSetAthClick);
    // Check rebuilds the recipients' drop-down and discards the result; it only shows the user
    // which addresses survive.
    m_tools.add("btnCheck", QStringLiteral("Check"), this, [this] { (void)HandleToList(); });
    m_tools.add("btnBigFont", QStringLiteral("Larger"), this, [this] { changeFontSize(1); });
    m_tools.add("btnSmallFont", QStringLiteral("Smaller"), this, [this] { changeFontSize(-1); });
    m_tools.bar()->addSeparator();
    m_tools.add("btnHelp", QStringLiteral("Help"), this, &TSendForm::help)->setShortcut(QKeySequence::HelpContents);
}

QWidget *TSendForm::buildFields()
{
    auto *fields = new QWidget(this);
    auto *form = new QFormLayout;
    m_recvBoxs = withName(new QComboBox(fields), "RecvBoxs");
    // Editable so addresses can be typed; NoInsert keeps Enter from adding the typed text as an
    // item and leaves the list to HandleToList.
    m_recvBoxs->setEditable(true);
    m_recvBoxs->setInsertPolicy(QComboBox::NoInsert);
    auto *pick = namedButton("btnSendto", fields);
    // Wide enough for "...." plus 24 pixels.
    pick->setFixedWidth(pick->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 24);
    auto *toRow = new QHBoxLayout;
    toRow->addWidget(m_recvBoxs, 1);
    toRow->addWidget(pick);
    m_toLabel = fieldLabel("lbSendto", QStringLiteral("&To:"), m_recvBoxs, fields);
    form->addRow(m_toLabel, toRow);
    m_title = withName(new QLineEdit(fields), "MailTitle");
    form->addRow(fieldLabel("lblTitle", QStringLiteral("&Subject:"), m_title, fields), m_title);
    m_sender = withName(new QComboBox(fields), "mailSender");
    form->addRow(fieldLabel("lblSender", QStringLiteral("&From:"), m_sender, fields), m_sender);
    m_attachments = withName(new QListWidget(fields), "AttachFiles");
    // About four text lines tall, leaving the rest of the room to the body.
    m_attachments->setMaximumHeight(m_attachments->fontMetrics().height() * 4);
    m_attachLabel = fieldLabel("lblAttach", QStringLiteral("&Attachments:"), m_attachments, fields);
    form->addRow(m_attachLabel, m_attachments);
    m_body = withName(new QPlainTextEdit(fields), "Memo1");
    // Addresses, mailboxes and file names are the user's, in whatever script.
    for (QWidget *data : {static_cast<QWidget *>(m_recvBoxs), static_cast<QWidget *>(m_sender),
                          static_cast<QWidget *>(m_attachments)})
        data->setProperty(HoldsDataProperty, true);

    auto *layout = new QVBoxLayout(fields);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(form);
    layout->addWidget(m_body, 1);

    connect(pick, &QPushButton::clicked, this, &TSendForm::lbSendtoClick);
    // The labels reach this window's eventFilter as clicks, and the attachment list reaches it
    // with Delete.
    for (QWidget *clickable : {static_cast<QWidget *>(m_toLabel), static_cast<QWidget *>(m_attachLabel)})
        clickable->installEventFilter(this);
    m_attachments->installEventFilter(this);
    return fields;
}

void TSendForm::fillSenders()
{
    for (const SenderMailbox &mailbox : senderMailboxes(m_data))
        m_sender->addItem(mailbox.caption(), mailbox.address);
}

void TSendForm::setDraft(const Draft &draft)
{
    // Kept whole so that draft() returns what the boxes do not show, and so forwarded attachments
    // can be matched to rows.
    m_carried = draft;
    m_recvBoxs->setCurrentText(draft.to);
    m_title->setText(draft.subject);
    // An empty or unknown sender leaves the current choice as it is, which is the first mailbox
    // right after fillSenders.
    if (const int index = m_sender->findData(draft.sender); !draft.sender.isEmpty() && index >= 0)
        m_sender->setCurrentIndex(index);
    // Forwarded files come first, by name and without path data, and chosen files follow with
    // their paths; draft() relies on this order.
    m_attachments->clear();
    for (const MailAttachment &file : draft.forwarded)
        m_attachments->addItem(file.fileName);
    addAttachments(draft.attachmentPaths);
    m_body->setPlainText(draft.body);
    // The loaded text counts as unchanged, so closing right away asks nothing.
    m_body->document()->setModified(false);
    m_body->moveCursor(QTextCursor::Start);
}

Draft TSendForm::draft() const
{
    Draft draft = m_carried;
    draft.to = m_recvBoxs->currentText();
    draft.subject = m_title->text();
    draft.sender = m_sender->currentData().toString();
    draft.body = m_body->toPlainText();
    draft.attachmentPaths.clear();
    draft.forwarded.clear();
    // The list shows the carried attachments by name first, then the chosen files by path.
    for (int row = 0; row < m_attachments->count(); ++row) {
        // A row with a path is a chosen file; a row without one takes the forwarded file of the
        // same index. Example: with forwarded [a, b] and chosen c, removing row 0 leaves carried
        // [b] and rows b, c, so row 0 still maps to b.
        const QString path = m_attachments->item(row)->data(Qt::UserRole).toString();
        if (!path.isEmpty())
            draft.attachmentPaths << path;
        else if (row < m_carried.forwarded.size())
            draft.forwarded << m_carried.forwarded[row];
    }
    return draft;
}

QStringList TSendForm::HandleToList()
{
    const QString text = m_recvBoxs->currentText();
    const QStringList valid = Recipients::HandleToList(text);
    // clear() also empties the edit text, so the typed text is put back; the drop-down then offers
    // only the valid addresses.
    m_recvBoxs->clear();
    m_recvBoxs->addItems(valid);
    m_recvBoxs->setCurrentText(text);
    return valid;
}

bool TSendForm::sendClick()
{
    if (CurUserName() != m_user) {
        ShowInfo(SendText(u"UserChanged"));
        return false;
    }
    (void)HandleToList();
    const Outbox::Queued queued = m_outbox.queue(draft());
    if (!queued.ok()) {
        ShowInfo(queued.error);
        return false;
    }
    // Set before close() so closeEvent lets the window go without asking.
    m_queued = true;
    close();
    return true;
}

void TSendForm::btnImSendClick()
{
    // Sending runs only when queuing succeeded; close() under WA_DeleteOnClose only schedules
    // deletion, so m_sendQueued is still there to call.
    if (sendClick() && m_sendQueued)
        m_sendQueued();
}

void TSendForm::btnSetAthClick()
{
    QSettings settings(m_data.appDir() + QStringLiteral("Orlipane.ini"), QSettings::IniFormat);
    // The folder of the last chosen file is remembered under the window's name and offered next
    // time; cancelling leaves it unchanged.
    const QString folderKey = objectName() + QStringLiteral("/AttachFolder");
    const QStringList paths
        = QFileDialog::getOpenFileNames(this, SendText(u"AttachTitle"), settings.value(folderKey).toString());
    if (paths.isEmpty())
        return;
    settings.setValue(folderKey, QFileInfo(paths.last()).absolutePath());
    addAttachments(paths);
}

void TSendForm::addAttachments(const QStringList &paths)
{
    for (const QString &path : paths) {
        // The list shows the file name; the full path sits in the item's data, which is how
        // draft() tells chosen files from forwarded ones.
        auto *item = new QListWidgetItem(QFileInfo(path).fileName(), m_attachments);
        item->setData(Qt::UserRole, path);
        item->setToolTip(path);
    }
}

void TSendForm::removeAttachment()
{
    const int row = m_attachments->currentRow();
    if (row < 0)
        return;
    // For a forwarded row, the carried entry at the same index is dropped too, so rows and
    // m_carried.forwarded stay aligned.
    if (m_attachments->item(row)->data(Qt::UserRole).toString().isEmpty() && row < m_carried.forwarded.size())
        m_carried.forwarded.removeAt(row);
    // takeItem hands the item over, so it is deleted here.
    delete m_attachments->takeItem(row);
}

void TSendForm::lbSendtoClick()
{
    // The picker starts from the current text; on accept, its contacters() text replaces the
    // recipients' text wholesale.
    TTaskContactFrm picker(m_data, m_recvBoxs->currentText(), this, TTaskContactFrm::Case::Compose);
    LocalizeForm(&picker);
    if (picker.exec() == QDialog::Accepted)
        m_recvBoxs->setCurrentText(picker.contacters());
}

void TSendForm::changeFontSize(int step)
{
    QFont font = m_body->font();
    font.setPointSize(std::clamp(font.pointSize() + step, MinFontSize, MaxFontSize));
    m_body->setFont(font);
}

void TSendForm::help()
{
    ShowHelpTopic(QStringLiteral("MailCompose"));
}

void TSendForm::closeEvent(QCloseEvent *event)
{
    // Only a body that was changed and is not empty counts; edits to the other fields alone never
    // ask.
    const bool edited = m_body->document()->isModified() && !m_body->toPlainText().isEmpty();
    if (!m_queued && edited && !AskOkCancel(LangStr(u"MailNotSend"))) {
        // Declining keeps the window open.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

bool TSendForm::eventFilter(QObject *watched, QEvent *event)
{
    // A mouse button release on a label acts as its click.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_toLabel)
            lbSendtoClick();
        else if (watched == m_attachLabel)
            btnSetAthClick();
    } else if (watched == m_attachments && event->type() == QEvent::KeyPress
               && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        removeAttachment();
        // Delete is consumed so the list does not handle it as well.
        return true;
    }
    // Every other event, the label releases included, goes on to normal handling.
    return QWidget::eventFilter(watched, event);
}
