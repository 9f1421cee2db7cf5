/*
 * Tests the sending module as it is wired into the main window. installMailSend returns hooks that
 * other modules call to open the compose window, and that window's Send button queues a message
 * and starts a sending. Each test sets up a data folder through SendFixture, points the
 * application folder at it and installs the modules. It then drives their actions as a user would
 * and checks the compose form that opens and what the local SMTP server receives.
 */
#include "sendfixture.h"
#include "testpeers.h"

#include "mailsend/mailsendinstall.h"
#include "mailsend/tsendform.h"

#include "language/messages.h"
#include "mailfetch/fetchedmailsaver.h"
#include "mailfetch/mailfetchinstall.h"
#include "mailwindow/mailwindowinstall.h"
#include "mailwindow/temailfrm.h"
#include "mailwindow/tmailgrid.h"
#include "notebook/notebookinstall.h"
#include "notebook/tnotefrm.h"
#include "shell/mainform.h"
#include "shell/session.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTest>

// Composing and sending as the main window, the mail window, the address book and the tray reach them.
class TstMailSendInstall : public QObject
{
    Q_OBJECT

private:
    static TSendForm *onlyForm(const TMainForm &main)
    {
        const QList<TSendForm *> forms = main.findChildren<TSendForm *>();
        // Null both when no form is open and when several are, so a check on it also asserts
        // exactly one compose window.
        return forms.size() == 1 ? forms.first() : nullptr;
    }

    static void closeForm(const TMainForm &main)
    {
        if (TSendForm *form = onlyForm(main))
            form->close();
        // QTRY_VERIFY runs the event loop until the form is gone, which also covers a removal that
        // completes after close() returns.
        QTRY_VERIFY(main.findChildren<TSendForm *>().isEmpty());
    }

private slots:
    void theHooksOpenTheComposeWindowAndSend()
    {
        TestPeers::SmtpServer server;
        QVERIFY2(server.start(), qPrintable(server.output()));
        SendFixture f;
        // Messages meant for the user are swallowed and the second handler returns true, so no
        // dialog can hold up the test.
        setMessageHandlers([](const QString &, const QString &) {}, [](const QString &, const QString &) { return true; });
        setAppDir(f.dir.path());
        Session::makeWorkingFolders(AppDir(), QDate::currentDate());
        f.addServer(QStringLiteral("example.com"), server.port(), 0, false);
        f.addMailbox(1, QStringLiteral("wang@example.com"), QStringLiteral("wang"), QStringLiteral("pw"));
        const QByteArray raw = "From: li@example.org\r\nTo: wang@example.com\r\nSubject: plan\r\n"
                               "Date: Mon, 06 May 2024 08:00:00 +0800\r\nMessage-ID: <m1@example.org>\r\n\r\nline one\r\n";
        FetchedMessage message;
        message.header = FetchedHeader::parse(raw);
        message.size = raw.size();
        message.content = raw;
        // A saved incoming message gives the mail window a row to select and reply to.
        QCOMPARE(FetchedMailSaver(*f.data, f.store()).save({message}).added, 1);

        TMainForm main(*f.data);
        installMailFetch(main, *f.data);
        const MailSendHooks hooks = installMailSend(main, *f.data);
        // The mail window gets the composer hook, which is how its Write and Reply actions reach
        // the compose form.
        installMailWindow(main, *f.data, hooks.composer);
        main.resize(1024, 768);
        main.show();

        // The tray's new mail, without the notebook open, is an empty message.
        auto *newMail = main.findChild<QAction *>(QStringLiteral("pmNewMail"));
        QVERIFY(newMail->isEnabled());
        newMail->trigger();
        QVERIFY(onlyForm(main));
        QVERIFY(onlyForm(main)->subject()->text().isEmpty());
        closeForm(main);

        // The address book's contacts become the recipients.
        hooks.writeTo({{QStringLiteral("张三"), QStringLiteral("zs@example.org")}, {{}, QStringLiteral("ls@example.org")}});
        // Names are dropped and every address is followed by ';', the last one included.
        QCOMPARE(onlyForm(main)->recipients()->currentText(), QStringLiteral("zs@example.org;ls@example.org;"));
        closeForm(main);

        auto *window = qobject_cast<TEmailFrm *>(main.OpenForm(TMainForm::Module::Email));
        QVERIFY(window);
        const auto action = [window](const char *name) { return window->findChild<QAction *>(QString::fromLatin1(name)); };
        QVERIFY(action("btnWrite")->isEnabled());
        window->grid()->selectRow(0);
        window->showCurrent();
        action("btnReply")->trigger();
        TSendForm *reply = onlyForm(main);
        QVERIFY(reply);
        QCOMPARE(reply->subject()->text(), QStringLiteral("Re: plan"));
        // "Re: " is put in front of the subject, and the reply goes to the original From address.
        QCOMPARE(reply->recipients()->currentText(), QStringLiteral("li@example.org"));

        // Send from the window: queued, sent, the Send button back when the sending ends.
        reply->findChild<QAction *>(QStringLiteral("btnImSend"))->trigger();
        QTRY_VERIFY(main.findChildren<TSendForm *>().isEmpty());
        // Once the message is sent from the form, the window shows the Outbox folder.
        QCOMPARE(window->folder(), MailFolder::Outbox);
        QTRY_COMPARE_WITH_TIMEOUT(server.received().size(), 1, 20000);
        // btnSendOut is enabled again when the sending ends, so waiting on it waits for the whole
        // run before the row is checked.
        QTRY_VERIFY(action("btnSendOut")->isEnabled());
        QCOMPARE(f.outgoing(), QStringList{QStringLiteral("li@example.org|Re: plan|sent")});
        // Clears the handlers set at the start of this test.
        setMessageHandlers({}, {});
    }

    void theTraysNewMailTakesTheNoteShown()
    {
        SendFixture f(QStringLiteral("中文(中国)"));
        setAppDir(f.dir.path());
        // A current user name is set for the notebook and cleared at the end, since it is global
        // state.
        setCurUserName(QStringLiteral("alice"));
        Session::makeWorkingFolders(AppDir(), QDate::currentDate());
        TMainForm main(*f.data);
        installMailFetch(main, *f.data);
        installNotebook(main, *f.data);
        (void)installMailSend(main, *f.data);
        main.resize(1280, 800);
        main.show();
        auto *notebook = qobject_cast<TNoteFrm *>(main.OpenForm(TMainForm::Module::Note));
        QVERIFY(notebook);
        notebook->groupList()->setCurrentRow(0);
        // A new note with a title and text, which New mail should pick up.
        notebook->newNote();
        notebook->titleEdit()->setText(QStringLiteral("会议纪要"));
        notebook->editor()->insertPlainText(QStringLiteral("第一项：预算\n第二项：人员"));

        main.findChild<QAction *>(QStringLiteral("pmNewMail"))->trigger();
        TSendForm *form = onlyForm(main);
        QVERIFY(form);
        QCOMPARE(form->subject()->text(), QStringLiteral("会议纪要"));
        // The note's title becomes the subject and its text becomes the body, with the line break
        // kept.
        QCOMPARE(form->body()->toPlainText(), QStringLiteral("第一项：预算\n第二项：人员"));
        closeForm(main);
        setCurUserName({});
    }
};

QTEST_MAIN(TstMailSendInstall)
#include "tst_mailsendinstall.moc"
