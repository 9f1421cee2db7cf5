#pragma once

#include "mailsend/draft.h"

#include "language/moduletoolbar.h"

#include <QWidget>

#include <functional>

class Outbox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class Tdm;

// The compose window: recipients (checked into the valid addresses, picked
// from the address book), subject, sending mailbox, attachments and text.
// Save queues the message into the outbox; Send queues it and sends all
// queued mail at once. Closing a changed message asks first. The message
// belongs to the user who was logged in when the window opened: after a switch
// of user it is not queued into another user's mail. A window of its own that
// deletes itself when it closes.
class TSendForm : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MinFontSize = 6;
    static constexpr int MaxFontSize = 48;

    TSendForm(Tdm &data, Outbox &outbox, QWidget *parent = nullptr);

    // Fills the window from a draft; the sender box keeps its choice when the draft names none.
    void setDraft(const Draft &draft);
    // The message as the window holds it.
    [[nodiscard]] Draft draft() const;
    // What Send does after queuing: send the queued mail.
    void setSendQueued(std::function<void()> send) { m_sendQueued = std::move(send); }

    // The window's commands, as the tool bar calls them.
    // Queues the message; false (after telling the user why) when nothing was queued.
    bool sendClick();
    void btnImSendClick();
    // Rebuilds the recipients' list from the text; the valid addresses.
    QStringList HandleToList();
    void addAttachments(const QStringList &paths);
    void removeAttachment();
    void changeFontSize(int step);

    [[nodiscard]] QComboBox *recipients() const { return m_recvBoxs; }
    [[nodiscard]] QLineEdit *subject() const { return m_title; }
    [[nodiscard]] QComboBox *sender() const { return m_sender; }
    [[nodiscard]] QListWidget *attachments() const { return m_attachments; }
    [[nodiscard]] QPlainTextEdit *body() const { return m_body; }
    [[nodiscard]] QToolBar *toolBar() const { return m_tools.bar(); }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildActions();
    QWidget *buildFields();
    void fillSenders();
    void btnSetAthClick();
    void lbSendtoClick();
    void help();

    Tdm &m_data;
    Outbox &m_outbox;
    ModuleToolBar m_tools;
    QComboBox *m_recvBoxs = nullptr;
    QLineEdit *m_title = nullptr;
    QComboBox *m_sender = nullptr;
    QListWidget *m_attachments = nullptr;
    QPlainTextEdit *m_body = nullptr;
    QLabel *m_toLabel = nullptr;
    QLabel *m_attachLabel = nullptr;
    Draft m_carried; // what the draft carries that the boxes do not show
    QString m_user;
    std::function<void()> m_sendQueued;
    bool m_queued = false;
};
