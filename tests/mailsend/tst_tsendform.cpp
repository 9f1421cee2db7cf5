/*
 * Drives the compose window through its actions, keys and widgets, then checks what reaches the
 * outgoing list, the outbox and the message store. Each test builds a FormFixture. The fixture
 * adds two mailboxes, routes message boxes into lists, and opens a TSendForm over the fixture's
 * data and the sender's outbox. Saving or closing destroys the form some time after the call, so
 * tests poll the QPointer until it turns null. Replies and forwards are built from a message
 * stored through FetchedMailSaver, the same way a fetch stores it.
 */
#include "sendfixture.h"

#include "mailsend/drafts.h"
#include "mailsend/sendtexts.h"
#include "mailsend/tsendform.h"

#include "language/languagefile.h"
#include "language/localize.h"
#include "language/messages.h"
#include "mailfetch/fetchedmailsaver.h"
#include "shell/session.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QToolBar>

namespace {

// Address of mailbox 2, the active mailbox with a display name, which the sender list is expected
// to show first.
const QString Box = QStringLiteral("wang@example.com");

// The fixture with a window over it, and message boxes that record what they would show.
struct FormFixture : SendFixture
{
    // Text of each question box, in the order asked; every question returns the current value of
    // answer.
    QStringList asked;
    bool answer = true;
    // Guarded pointer, so tests can see the form destroy itself and the destructor does not delete
    // it a second time.
    QPointer<TSendForm> form;

    // Construction order matters: mailboxes first, then message handlers, then the form, so the
    // form's sender list sees both mailboxes and any box raised while it is built is recorded.
    explicit FormFixture(const QString &language = QStringLiteral("English"))
        : SendFixture(language)
    {
        // Mailbox 1 gets false and no display name; the first test expects it second in the sender
        // list, shown by its bare address.
        addMailbox(1, QStringLiteral("old@example.com"), QStringLiteral("old"), QStringLiteral("pw"), {}, false);
        addMailbox(2, Box, QStringLiteral("wang"), QStringLiteral("pw"), QStringLiteral("王小明"));
        setMessageHandlers([this](const QString &, const QString &text) { shown << text; },
                           [this](const QString &, const QString &text) {
                               asked << text;
                               return answer;
                           });
        form = new TSendForm(*data, sender->outbox());
        form->show();
    }

    ~FormFixture()
    {
        // When the form has already gone, data() is null and deleting null does nothing.
        delete form.data();
        // The handlers capture this, so they are cleared only after the form is deleted, and never
        // left pointing at a dead fixture.
        setMessageHandlers({}, {});
    }

    void trigger(const char *name) const
    {
        // Actions are looked up by object name, so each name passed here must match an action
        // object name in the form.
        form->findChild<QAction *>(QString::fromLatin1(name))->trigger();
    }

    // Typed as a person would; key events carry Latin-1 only, so Chinese is put in as an input method does.
    void type(const QString &to, const QString &subject, const QString &body) const
    {
        QTest::keyClicks(form->recipients()->lineEdit(), to);
        form->subject()->insert(subject);
        form->body()->insertPlainText(body);
    }

    // Returns 0 unless the saver reports exactly one added message; otherwise the new row is taken
    // to be the one with the highest MailID.
    qint64 receive(const QByteArray &raw)
    {
        FetchedMessage message;
        message.header = FetchedHeader::parse(raw);
        message.size = raw.size();
        message.content = raw;
        if (FetchedMailSaver(*data, store()).save({message}).added != 1)
            return 0;
        SqlStmt last(data->handle(), QStringLiteral("SELECT max(MailID) FROM MailList"));
        return last.next() ? last.intValue(0) : 0;
    }
};

} // namespace

class TstTSendForm : public QObject
{
    Q_OBJECT

private slots:
    void savePutsTheMessageIntoTheOutbox()
    {
        FormFixture f;
        // Active mailboxes first, each with its display name.
        QCOMPARE(f.form->sender()->itemText(0), QStringLiteral("王小明 <wang@example.com>"));
        QCOMPARE(f.form->sender()->itemText(1), QStringLiteral("old@example.com"));
        f.type(QStringLiteral("li@x.org; li@x.org;nobody;@x.org;zhao@x.org"), QStringLiteral("周报"),
               QStringLiteral("本周完成了三件事。"));
        f.trigger("btnCheck");
        QCOMPARE(f.form->recipients()->count(), 2);
        QCOMPARE(f.form->recipients()->itemText(1), QStringLiteral("zhao@x.org"));
        const QString file = f.file(QStringLiteral("附件.txt"), "x");
        f.form->addAttachments({file});
        // The attachment list shows only the file name, not the full temporary path.
        QCOMPARE(f.form->attachments()->item(0)->text(), QStringLiteral("附件.txt"));

        // Saving with valid recipients asks no question and closes the window.
        f.trigger("btnSave");
        QTRY_VERIFY(!f.form);
        QVERIFY(f.asked.isEmpty());
        QCOMPARE(f.outgoing(), (QStringList{QStringLiteral("li@x.org|周报|queued"), QStringLiteral("zhao@x.org|周报|queued")}));
        // Two recipients give two outgoing rows but only one pending job, sent from mailbox 2, the
        // first sender entry.
        const QList<SendJob> jobs = f.sender->outbox().pending();
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs[0].acntId, 2);
        // The stored attachment list for the first mail keeps the original path.
        QCOMPARE(f.store().attachmentList(jobs[0].mails[0].key), QStringList{file});
    }

    void aRefusalKeepsTheWindowAndItsText()
    {
        FormFixture f;
        // nobody is not an address, so saving must refuse.
        f.type(QStringLiteral("nobody"), QStringLiteral("s"), QStringLiteral("text"));
        f.trigger("btnSave");
        // Exactly one box is shown, and it is the localized recipient error; the window and typed
        // body survive, and nothing is queued.
        QCOMPARE(f.shown, QStringList{LangStr(u"RecvBoxNotFile")});
        QVERIFY(f.form && f.form->isVisible());
        QCOMPARE(f.form->body()->toPlainText(), QStringLiteral("text"));
        QCOMPARE(f.outgoing(), QStringList());
    }

    void sendQueuesThenSendsTheOutbox()
    {
        FormFixture f;
        int sends = 0;
        // The callback counts how often the form asks for the outbox to be sent.
        f.form->setSendQueued([&sends] { ++sends; });
        f.type(QStringLiteral("li@x.org"), QStringLiteral("s"), QStringLiteral("text"));
        // Window shortcuts fire only in the active window, so the test waits for activation before
        // sending Ctrl+Return.
        f.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.form));
        QTest::keyClick(f.form->body(), Qt::Key_Return, Qt::ControlModifier);
        // Ctrl+Return both queues the message and asks once for a send; then the window closes.
        QCOMPARE(sends, 1);
        QCOMPARE(f.outgoing(), QStringList{QStringLiteral("li@x.org|s|queued")});
        QTRY_VERIFY(!f.form);
    }

    void closingAChangedMessageAsksFirst()
    {
        FormFixture f;
        // Typing marks the message as changed, so closing must ask first.
        QTest::keyClicks(f.form->body(), QStringLiteral("draft"));
        f.answer = false;
        // With the answer false, close() returns false, the window stays up, and one question has
        // been asked.
        QVERIFY(!f.form->close());
        QCOMPARE(f.asked.size(), 1);
        // The question text is trimmed before comparison, so surrounding whitespace does not
        // matter.
        QCOMPARE(f.asked.first().trimmed(), LangStr(u"MailNotSend"));
        QVERIFY(f.form->isVisible());
        f.answer = true;
        f.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.form));
        // Escape closes the window too; it asks again, and the answer true lets it go.
        QTest::keyClick(f.form->body(), Qt::Key_Escape);
        QTRY_VERIFY(!f.form);
        QCOMPARE(f.asked.size(), 2);

        // A form with nothing typed closes without asking.
        FormFixture untouched;
        QVERIFY(untouched.form->close());
        QVERIFY(untouched.asked.isEmpty());
    }

    void fontButtonsChangeTheTextSize()
    {
        FormFixture f;
        // Worked case: each big-font press adds one point and each small-font press takes one off,
        // so a size s goes s+2, then s+1, then a hundred small presses clamp at MinFontSize.
        const int size = f.form->body()->font().pointSize();
        f.trigger("btnBigFont");
        f.trigger("btnBigFont");
        QCOMPARE(f.form->body()->font().pointSize(), size + 2);
        f.trigger("btnSmallFont");
        QCOMPARE(f.form->body()->font().pointSize(), size + 1);
        for (int i = 0; i < 100; ++i)
            f.trigger("btnSmallFont");
        QCOMPARE(f.form->body()->font().pointSize(), TSendForm::MinFontSize);
    }

    void replyAndForwardFillTheWindow()
    {
        FormFixture f;
        const QByteArray raw = "From: li@example.org\r\nTo: wang@example.com\r\nSubject: plan\r\n"
                               "Date: Mon, 06 May 2024 08:00:00 +0800\r\nMessage-ID: <m1@example.org>\r\n"
                               "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\n"
                               "Content-Type: text/plain\r\n\r\nline one\r\n--b\r\n"
                               "Content-Type: application/octet-stream\r\n"
                               "Content-Disposition: attachment; filename=\"a.bin\"\r\n\r\nAAAA\r\n--b--\r\n";
        // The raw message has a text part and one attachment, a.bin.
        const qint64 id = f.receive(raw);
        QVERIFY(id > 0);

        // A reply is expected to address the original sender, prefix the subject with "Re: ",
        // quote body lines with "> ", and carry no attachments.
        f.form->setDraft(Drafts::replyTo(*f.data, f.store(), id));
        QCOMPARE(f.form->recipients()->currentText(), QStringLiteral("li@example.org"));
        QCOMPARE(f.form->subject()->text(), QStringLiteral("Re: plan"));
        QVERIFY(f.form->body()->toPlainText().contains(QStringLiteral("> line one")));
        QCOMPARE(f.form->attachments()->count(), 0);
        // Nothing typed yet: closing does not ask.
        QVERIFY(f.form->close());
        QVERIFY(f.asked.isEmpty());

        // A second fixture, so the forward starts in a fresh window and database.
        FormFixture g;
        const qint64 forwarded = g.receive(raw);
        // A forward is expected to prefix "Fw: ", leave recipients empty, and carry the attachment
        // both in the list and in draft().forwarded.
        g.form->setDraft(Drafts::forwardOf(*g.data, g.store(), forwarded));
        QCOMPARE(g.form->subject()->text(), QStringLiteral("Fw: plan"));
        QVERIFY(g.form->recipients()->currentText().isEmpty());
        QCOMPARE(g.form->attachments()->count(), 1);
        QCOMPARE(g.form->attachments()->item(0)->text(), QStringLiteral("a.bin"));
        QCOMPARE(g.form->draft().forwarded.size(), 1);
        g.form->attachments()->setCurrentRow(0);
        // Deleting the selected row removes the entry from the list and from the draft's forwarded
        // parts.
        QTest::keyClick(g.form->attachments(), Qt::Key_Delete);
        QCOMPARE(g.form->attachments()->count(), 0);
        QVERIFY(g.form->draft().forwarded.isEmpty());
    }

    void anotherUsersMessageIsNotQueued()
    {
        FormFixture f;
        f.type(QStringLiteral("li@x.org"), QStringLiteral("s"), QStringLiteral("text"));
        // Changing the user name between typing and saving makes saving refuse with UserChanged;
        // the name is reset at once so the change does not outlast this test.
        setCurUserName(QStringLiteral("somebody else"));
        f.trigger("btnSave");
        setCurUserName({});
        QCOMPARE(f.shown, QStringList{SendText(u"UserChanged")});
        QVERIFY(f.form);
        QCOMPARE(f.outgoing(), QStringList());
    }

    void aLanguageSwitchKeepsTheMessage()
    {
        FormFixture f;
        f.type(QStringLiteral("li@x.org"), QStringLiteral("s"), QStringLiteral("text"));
        // Switching the language, loading its file and retranslating every window must change
        // captions but keep typed fields and the chosen sender.
        setCurLanguage(QStringLiteral("中文(中国)"));
        QVERIFY(Language::load(CurLanguage()));
        localizeAllWindows();
        QCOMPARE(f.form->windowTitle(), QStringLiteral("写邮件"));
        QCOMPARE(f.form->findChild<QAction *>(QStringLiteral("btnSave"))->text(), QStringLiteral("保存"));
        QCOMPARE(f.form->recipients()->currentText(), QStringLiteral("li@x.org"));
        QCOMPARE(f.form->body()->toPlainText(), QStringLiteral("text"));
        QCOMPARE(f.form->sender()->currentText(), QStringLiteral("王小明 <wang@example.com>"));
    }

    // Runs the caption test once for each shipped language.
    void captionsInBothLanguages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QStringLiteral("English");
        QTest::newRow("Chinese") << QStringLiteral("中文(中国)");
    }

    void captionsInBothLanguages()
    {
        QFETCH(QString, language);
        FormFixture f(language);
        LanguageFile file;
        QVERIFY(file.load(Language::folder() + u'/' + language + QStringLiteral(".ini")));
        // Every localizable text in the form needs a key in the language file, and none may be in
        // the wrong script for that language.
        QCOMPARE(missingLanguageKeys(f.form, file), QStringList());
        QCOMPARE(wrongScriptTexts(f.form, file), QStringList());
        // Only the Chinese run goes on to fill a window and capture it.
        if (language == u"English")
            return;
        QCOMPARE(f.form->windowTitle(), QStringLiteral("写邮件"));
        f.type(QStringLiteral("li@example.org;zhao@example.org"), QStringLiteral("关于下周的安排"),
               QStringLiteral("各位好：\n下周一上午九点开会，请准时参加。\n\n王小明"));
        f.form->addAttachments({QStringLiteral("/tmp/会议议程.pdf")});
        f.form->resize(800, 600);
        // The picture is saved next to the test binary and its path printed.
        const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/mailsend-compose-zh.png");
        QVERIFY(f.form->grab().save(path));
        qInfo("screenshot: %s", qPrintable(path));
    }
};

// QTEST_MAIN supplies main and an application object, which the shown widgets need.
QTEST_MAIN(TstTSendForm)
#include "tst_tsendform.moc"
