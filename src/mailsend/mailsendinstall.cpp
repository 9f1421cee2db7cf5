/*
 * Wires mail sending into the main window. It creates a MailSender owned by the main form and
 * connects it to the status bar, to the mail window's send action and to a box listing the
 * failures. Switching user must wait for, and can stop, both fetching and sending. Two closures
 * are built: sendQueued shows the outbox folder and sends, and open shows a compose form with a
 * draft. The returned hooks route the mail window's compose actions and the address book's
 * recipients to these closures.
 */
#include "mailsend/mailsendinstall.h"

#include "mailsend/drafts.h"
#include "mailsend/mailsender.h"
#include "mailsend/tsendform.h"

#include "language/language.h"
#include "language/messages.h"
#include "language/sysdef.h"
#include "mailfetch/mailfetcher.h"
#include "mailwindow/temailfrm.h"
#include "notebook/tnotefrm.h"
#include "shell/mainform.h"
#include "storage/tdm.h"

#include <QAction>
#include <QLineEdit>
#include <QStatusBar>
#include <QTextEdit>

namespace {

TEmailFrm *mailWindow(const TMainForm &main)
{
    // Null when the mail module's window is absent or of another type; the callers check for it.
    return qobject_cast<TEmailFrm *>(main.moduleWindow(TMainForm::Module::Email));
}

void enableSendButton(const TMainForm &main, bool enabled)
{
    if (TEmailFrm *window = mailWindow(main)) {
        // The action is found by object name; if there is no window or no such action, nothing
        // changes.
        if (auto *send = window->findChild<QAction *>(QStringLiteral("btnSendOut")))
            send->setEnabled(enabled);
    }
}

// The note the notebook shows, as a message's subject and text.
Draft noteDraft(const TMainForm &main)
{
    Draft draft;
    // Without a notebook window the draft stays empty.
    if (auto *notebook = qobject_cast<TNoteFrm *>(main.moduleWindow(TMainForm::Module::Note))) {
        draft.subject = notebook->titleEdit()->text();
        draft.body = notebook->editor()->toPlainText();
    }
    return draft;
}

} // namespace

MailSendHooks installMailSend(TMainForm &main, Tdm &data)
{
    // Owned by the main form, so it lives as long as the main window.
    auto *sender = new MailSender(data, MessageStore(MessageContainers::ofUser(data)), &main);
    sender->setObjectName(QStringLiteral("MailSender"));
    // Certificate authorities to trust instead of the system's, as for fetching.
    sender->setCaFile(GetSysDef(QStringLiteral("MailCaFile")));
    // Tracing is turned on only when the environment variable is set, and each SMTP line goes to
    // the info log.
    if (qEnvironmentVariableIsSet("ORLIPANE_MAIL_TRACE")) {
        sender->setTrace(true);
        QObject::connect(sender, &MailSender::traceLine, sender,
                         [](const QByteArray &line) { qInfo("smtp %s", line.constData()); });
    }
    // Switching user waits for sending as it waits for fetching: the rows belong to this user.
    auto *fetcher = main.findChild<MailFetcher *>(QStringLiteral("MailFetcher"));
    // The first closure reports whether mail is being moved; the second stops fetching and
    // sending.
    main.setMailControl([fetcher, sender] { return (fetcher && fetcher->isRunning()) || sender->isRunning(); },
                        [fetcher, sender] {
                            if (fetcher)
                                fetcher->StopMailGet();
                            sender->stop();
                        });
    QObject::connect(sender, &MailSender::statusText, main.statusBar(),
                     [&main](const QString &text) { main.statusBar()->showMessage(text); });
    QObject::connect(sender, &MailSender::sendStarted, &main, [&main] { enableSendButton(main, false); });
    QObject::connect(sender, &MailSender::sendFinished, &main, [&main](const QStringList &failures) {
        enableSendButton(main, true);
        if (!failures.isEmpty())
            ShowInfo(LangStr(u"SendErr") + failures.join(u'\n'));
    });

    // Selecting the outbox first lets the user watch the queued rows being sent.
    const auto sendQueued = [&main, sender] {
        if (TEmailFrm *window = mailWindow(main))
            window->selectFolder(MailFolder::Outbox);
        sender->send();
    };
    // Main and data are captured by reference, so they must outlive every hook that holds this
    // closure.
    const auto open = [&main, &data, sender, sendQueued](const Draft &draft) {
        // Each call creates a new form, parented to the main window.
        auto *form = new TSendForm(data, sender->outbox(), &main);
        form->setDraft(draft);
        form->setSendQueued(sendQueued);
        form->show();
        form->activateWindow();
    };
    main.setTrayCommand(QStringLiteral("pmNewMail"), [&main, open] { open(noteDraft(main)); });

    // A store for reading the originals of replies and forwards, over the same user containers as
    // the sender's.
    const MessageStore store(MessageContainers::ofUser(data));
    MailSendHooks hooks;
    hooks.composer = [&data, store, open, sendQueued](ComposeAction action, qint64 mailId) {
        switch (action) {
        case ComposeAction::Send:
            sendQueued();
            break;
        case ComposeAction::Write:
            open({});
            break;
        case ComposeAction::Reply:
            open(Drafts::replyTo(data, store, mailId));
            break;
        case ComposeAction::Forward:
            open(Drafts::forwardOf(data, store, mailId));
            break;
        }
    };
    hooks.writeTo = [open](const QList<ContactLinks::Recipient> &to) {
        Draft draft;
        for (const ContactLinks::Recipient &recipient : to)
            draft.to += recipient.address + u';';
        open(draft);
    };
    return hooks;
}
