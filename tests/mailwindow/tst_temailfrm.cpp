/*
 * Exercises the mail window end to end with real mouse clicks, key presses and action triggers
 * against a fixture-backed mail store, then checks the grid model, the browser text, stored mail
 * fields and the state of the dialogs. Each test slot gets a fresh MailWindowFixture from init,
 * fills it with received or composed mail, and only then calls openWindow, so the window is built
 * over data that already exists. The helpers turn folders and rows into on-screen points, so every
 * selection goes through the same view code a user's click would. cleanup tears down host, fetcher
 * and fixture in that order, so the window is gone before the fetcher and data it was built with.
 */
#include "mailwindowfixture.h"

#include "mailwindow/mailrows.h"
#include "mailwindow/tattachpanel.h"
#include "mailwindow/tblacklistfrm.h"
#include "mailwindow/temailfrm.h"
#include "mailwindow/tmailfolderbar.h"
#include "mailwindow/tmailgrid.h"
#include "mailwindow/tmailbrowser.h"
#include "mailwindow/tmaillogfrm.h"
#include "mailwindow/tmailseekfrm.h"

#include "language/localize.h"
#include "mail/blacklist.h"
#include "mailfetch/mailfetcher.h"
#include "mailfetch/maillogwriter.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFont>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

class TstTEmailFrm : public QObject
{
    Q_OBJECT

private:
    // Rebuilt in init for each test slot; chineseScreenshot replaces it with a Chinese-language
    // fixture before opening the window.
    std::unique_ptr<MailWindowFixture> fixture;
    // Takes ownership of the window through setCentralWidget, so resetting it in cleanup also
    // deletes the window.
    std::unique_ptr<QMainWindow> host;
    std::unique_ptr<MailFetcher> fetcher;
    // Non-owning; meaningful only between openWindow and cleanup.
    TEmailFrm *window = nullptr;
    // Counts calls of the callback installed with setReadNotice; init resets it to zero.
    int readNotices = 0;

    // The fetcher shares the fixture's data and store with the window. The host is shown and
    // exposed before returning, so visualRect and visualItemRect give real geometry for the clicks
    // that follow.
    void openWindow()
    {
        host = std::make_unique<QMainWindow>();
        fetcher = std::make_unique<MailFetcher>(*fixture->data, fixture->store());
        window = new TEmailFrm(*fixture->data, fixture->store(), host.get(), fetcher.get());
        window->setReadNotice([this] { ++readNotices; });
        host->setCentralWidget(window);
        // Localizes after the window is inside the host, so captions are in place before any test
        // reads action or header text.
        LocalizeForm(window);
        host->resize(1100, 700);
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
    }

    // Looks up the action by objectName among all of the window's descendants; an unknown name
    // yields null.
    [[nodiscard]] QAction *action(const char *name) const
    {
        return window->findChild<QAction *>(QString::fromLatin1(name));
    }

    void clickFolder(MailFolder folder)
    {
        // This list has to match the row order of the folder bar, because indexOf is used as the
        // row number: Quarantine gives 3, so item(3) is clicked.
        const QList<MailFolder> order{MailFolder::Inbox, MailFolder::Sent, MailFolder::Outbox, MailFolder::Quarantine,
                                      MailFolder::RecycleBin};
        QListWidget *bar = window->folderBar();
        const QRect rect = bar->visualItemRect(bar->item(int(order.indexOf(folder))));
        QTest::mouseClick(bar->viewport(), Qt::LeftButton, {}, rect.center());
        // Confirms the click actually switched the window's folder, not just the bar's selection.
        QCOMPARE(window->folder(), folder);
    }

    void clickRow(int row)
    {
        QTableView *grid = window->grid();
        // Clicks the centre of the Title cell; fieldIndex maps the dataset field name to the grid
        // column.
        const int column = fixture->data->MailList->fieldIndex(u"Title");
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, column)).center());
        // Lets handlers queued by the click, such as loading the message, run before the caller
        // asserts.
        QCoreApplication::processEvents();
    }

    // Linear scan of the Title column; returns -1 when no row matches.
    [[nodiscard]] int rowWithTitle(const QString &title) const
    {
        const QAbstractItemModel *model = window->grid()->model();
        const int column = fixture->data->MailList->fieldIndex(u"Title");
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, column).data().toString() == title)
                return row;
        }
        return -1;
    }

    // Counts the rows of the grid's model after the current folder filter.
    [[nodiscard]] int rows() const { return window->grid()->model()->rowCount(); }

    // Answers the next modal window with `check` and closes it.
    static void whenModal(std::function<void(QWidget *)> check)
    {
        // The zero-delay timer is queued before the action that opens the modal; it fires inside
        // the modal's own event loop, so activeModalWidget is that dialog. check receives null if
        // nothing modal is open, and close is skipped then.
        QTimer::singleShot(0, [check] {
            QWidget *modal = QApplication::activeModalWidget();
            check(modal);
            if (modal)
                modal->close();
        });
    }

private slots:
    // QTest runs this before every test slot, so no mail, answer or notice count leaks between
    // tests.
    void init()
    {
        fixture = std::make_unique<MailWindowFixture>();
        readNotices = 0;
    }

    // Runs after every test slot; host goes first so the window is destroyed while the fetcher and
    // fixture it references still exist.
    void cleanup()
    {
        host.reset();
        fetcher.reset();
        fixture.reset();
    }

    // Before any row is chosen, all four compose actions are disabled while btnCheck is enabled
    // and btnStop is not. After a row is selected they fire in order; Write and Send pass id 0,
    // while Reply and Forward pass the selected mail's id.
    void toolBarDockedAndComposeHook()
    {
        const qint64 id = fixture->receive(TestMail::plain("li@example.com", QStringLiteral("问候"), QStringLiteral("x")));
        openWindow();
        QCOMPARE(host->toolBarArea(window->toolBar()), Qt::TopToolBarArea);
        for (const char *name : {"btnSendOut", "btnWrite", "btnReply", "btnForward"})
            QVERIFY2(!action(name)->isEnabled(), name);
        QVERIFY(action("btnCheck")->isEnabled());
        QVERIFY(!action("btnStop")->isEnabled());
        QList<QPair<ComposeAction, qint64>> calls;
        window->setComposer([&calls](ComposeAction kind, qint64 mailId) { calls.append({kind, mailId}); });
        clickRow(0);
        for (const char *name : {"btnWrite", "btnReply", "btnForward", "btnSendOut"}) {
            QVERIFY2(action(name)->isEnabled(), name);
            action(name)->trigger();
        }
        QCOMPARE(calls, (QList<QPair<ComposeAction, qint64>>{{ComposeAction::Write, 0},
                                                              {ComposeAction::Reply, id},
                                                              {ComposeAction::Forward, id},
                                                              {ComposeAction::Send, 0}}));
    }

    // One received mail, one composed and marked sent (true), one composed and left unsent
    // (false); each folder should show exactly its own row.
    void foldersFilterTheList()
    {
        fixture->receive(TestMail::plain("li@example.com", QStringLiteral("收件"), QStringLiteral("x")));
        fixture->compose(QStringLiteral("wang@example.com"), QStringLiteral("已发"), QStringLiteral("y"), true);
        fixture->compose(QStringLiteral("wang@example.com"), QStringLiteral("待发"), QStringLiteral("z"), false);
        openWindow();
        QCOMPARE(rows(), 1);
        clickFolder(MailFolder::Sent);
        QCOMPARE(rows(), 1);
        // MailList's current record follows the filter, so the dataset cursor sits on the only
        // Sent row.
        QCOMPARE(fixture->data->MailList->text(u"Title"), QStringLiteral("已发"));
        const int sender = fixture->data->MailList->fieldIndex(u"Sender");
        // In Sent the Sender column is relabelled with the Recver caption.
        QCOMPARE(window->grid()->model()->headerData(sender, Qt::Horizontal).toString(), LangStr(u"Recver"));
        clickFolder(MailFolder::Outbox);
        QCOMPARE(fixture->data->MailList->text(u"Title"), QStringLiteral("待发"));
        clickFolder(MailFolder::RecycleBin);
        QCOMPARE(rows(), 0);
        // An empty recycle bin leaves nothing to delete, so btnDel is disabled.
        QVERIFY(!action("btnDel")->isEnabled());
        // A double click shows every message.
        QListWidget *bar = window->folderBar();
        const QPoint inbox = bar->visualItemRect(bar->item(0)).center();
        QTest::mouseClick(bar->viewport(), Qt::LeftButton, {}, inbox);
        // The single click selects Inbox first, so the double click lands on an already-selected
        // item; the result is no folder filter and all three rows.
        QTest::mouseDClick(bar->viewport(), Qt::LeftButton, {}, inbox);
        QCOMPARE(rows(), 3);
        QVERIFY(!window->folder());
    }

    // messageLoaded fires once per newly chosen message: the second click on the same row does not
    // reload it. After leaving and returning to Inbox the same row loads again, bringing the count
    // to 2.
    void clickingTheSameMessageLoadsItOnce()
    {
        fixture->receive(TestMail::plain("li@example.com", QStringLiteral("一"), QStringLiteral("第一封")));
        openWindow();
        QSignalSpy loaded(window, &TEmailFrm::messageLoaded);
        QCoreApplication::processEvents();
        // Opening the window alone must not load a message.
        QCOMPARE(loaded.count(), 0); // opening shows nothing until a message is chosen
        clickRow(0);
        clickRow(0);
        QCOMPARE(loaded.count(), 1);
        QVERIFY(window->browser()->toPlainText().contains(QStringLiteral("第一封")));
        clickFolder(MailFolder::Sent);
        clickFolder(MailFolder::Inbox);
        clickRow(0);
        QCOMPARE(loaded.count(), 2);
    }

    // Two received mails: the second carries an explicit date header, the first does not.
    void keyboardAndSorting()
    {
        fixture->receive(TestMail::plain("li@example.com", QStringLiteral("乙"), QStringLiteral("第一封")));
        fixture->receive(TestMail::plain("li@example.com", QStringLiteral("甲"), QStringLiteral("第二封"),
                                         "Mon, 08 Dec 2003 08:00:00 +0800"));
        openWindow();
        QSignalSpy loaded(window, &TEmailFrm::messageLoaded);
        // Clicking row 1 loads one message and Key_Up loads a second. The expected id, lastId() -
        // 1, shows that row 0 holds the first-received mail.
        clickRow(1);
        QTest::keyClick(window->grid(), Qt::Key_Up);
        QCOMPARE(loaded.count(), 2);
        QCOMPARE(window->shownMailId(), fixture->lastId() - 1);
        // A column title orders the list by its field.
        QHeaderView *header = window->grid()->horizontalHeader();
        const int title = fixture->data->MailList->fieldIndex(u"Title");
        // Clicks 5 pixels inside the Title header section, vertically centred, so the press lands
        // on that section and not on a border.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(title) + 5, header->height() / 2));
        // The header click becomes the dataset's order field, and the grid reflects the new order
        // in row 0.
        QCOMPARE(fixture->data->MailList->orderFields(), QStringList{QStringLiteral("Title")});
        QCOMPARE(window->grid()->model()->index(0, title).data().toString(), QStringLiteral("乙"));
    }

    // A local TCP server detects whether the browser ever fetches the remote image URL.
    void scriptsAndRemotePicturesStayOut()
    {
        QTcpServer remote;
        QVERIFY(remote.listen(QHostAddress::LocalHost));
        const QString url = QStringLiteral("http://127.0.0.1:%1/pixel.png").arg(remote.serverPort());
        fixture->receive(TestMail::html(
            "li@example.com", QStringLiteral("广告"),
            QStringLiteral("<html><head><script>document.write('EVIL')</script></head><body><p>正文</p>"
                           "<script>alert('EVIL2')</script><img src=\"%1\"><img src=\"file:///etc/hostname\"></body></html>")
                .arg(url)));
        openWindow();
        clickRow(0);
        const QString shown = window->browser()->toPlainText();
        // Body text survives while the script text, the alert call and the document.write call are
        // all absent from what is shown.
        QVERIFY(shown.contains(QStringLiteral("正文")));
        QVERIFY(!shown.contains(QStringLiteral("EVIL")));
        QVERIFY(!shown.contains(QStringLiteral("alert")));
        QVERIFY(!shown.contains(QStringLiteral("document.write")));
        // Two img tags are present but only the http one counts as blocked remote; the file: URL
        // is handled separately and loadResource returns a null variant for it.
        QCOMPARE(window->browser()->blockedRemoteCount(), 1);
        QVERIFY(window->browser()->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("file:///etc/hostname")))
                    .isNull());
        // No connection may arrive within 300 ms of showing the message.
        QVERIFY(!remote.waitForNewConnection(300));
        // Only on request, for this message.
        QVERIFY(action("pmRemoteImages")->isEnabled());
        action("pmRemoteImages")->trigger();
        // After pmRemoteImages is triggered, a connection must arrive; QTRY_VERIFY polls until its
        // default timeout.
        QTRY_VERIFY(remote.hasPendingConnections() || remote.waitForNewConnection(50));
    }

    // Plain text keeps its line break, and the bare URL becomes an anchor with a matching href in
    // the HTML.
    void plainTextShowsLinks()
    {
        fixture->receive(TestMail::plain("li@example.com", QStringLiteral("链接"),
                                         QStringLiteral("第一行\n请看 https://example.com/x 谢谢")));
        openWindow();
        clickRow(0);
        QTextDocument *document = window->browser()->document();
        QVERIFY(document->toPlainText().contains(QStringLiteral("第一行\n请看")));
        QVERIFY(window->browser()->toHtml().contains(QStringLiteral("href=\"https://example.com/x\"")));
    }

    // The unread title is bold at first. The read flag is still 0 right after the click and must
    // become 1 within 5 s. The read callback fires exactly once, and the bold font role is then
    // cleared.
    void readAfterTwoSeconds()
    {
        const qint64 id = fixture->receive(TestMail::plain("li@example.com", QStringLiteral("未读"), QStringLiteral("x")));
        openWindow();
        const QModelIndex title = window->grid()->model()->index(0, fixture->data->MailList->fieldIndex(u"Title"));
        QVERIFY(title.data(Qt::FontRole).value<QFont>().bold());
        clickRow(0);
        QCOMPARE(fixture->field(id, QStringLiteral("read")).toInt(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(fixture->field(id, QStringLiteral("read")).toInt(), 1, 5000);
        QCOMPARE(readNotices, 1);
        QVERIFY(!window->grid()->model()->index(0, title.column()).data(Qt::FontRole).isValid());
    }

    // Deleting moves the row to the recycle bin rather than removing it. Restoring sets Deleted
    // back to 0, drops the row from the bin view and returns it to Inbox.
    void deleteToRecycleBinAndRestore()
    {
        const qint64 id = fixture->receive(TestMail::plain("li@example.com", QStringLiteral("删除"), QStringLiteral("x")));
        openWindow();
        clickRow(0);
        action("btnDel")->trigger();
        QCOMPARE(rows(), 0);
        clickFolder(MailFolder::RecycleBin);
        QCOMPARE(rows(), 1);
        clickRow(0);
        QVERIFY(action("pmRestore")->isEnabled());
        action("pmRestore")->trigger();
        QCOMPARE(rows(), 0);
        QCOMPARE(fixture->field(id, QStringLiteral("Deleted")).toInt(), 0);
        clickFolder(MailFolder::Inbox);
        QCOMPARE(rows(), 1);
    }

    // Two inbox mails and one sent mail. pmClearAll names the current folder. With answer false
    // nothing moves; with answer true the prompt text is built from Realempty, RecvBoxName and
    // Really, and only the two inbox rows go to the recycle bin.
    void emptyingTheInboxMovesOnlyItsRows()
    {
        fixture->receive(TestMail::plain("li@example.com", QStringLiteral("一"), QStringLiteral("x")));
        fixture->receive(TestMail::plain("li@example.com", QStringLiteral("二"), QStringLiteral("x"),
                                         "Mon, 08 Dec 2003 08:00:00 +0800"));
        const qint64 sent = fixture->compose(QStringLiteral("w@example.com"), QStringLiteral("发"), QStringLiteral("y"), true);
        openWindow();
        QVERIFY(action("pmClearAll")->text().contains(LangStr(u"RecvBoxName")));
        fixture->answer = false;
        action("pmClearAll")->trigger();
        QCOMPARE(rows(), 2);
        fixture->answer = true;
        action("pmClearAll")->trigger();
        QVERIFY(fixture->asked.last().contains(LangStr(u"Realempty") + LangStr(u"RecvBoxName") + LangStr(u"Really")));
        QCOMPARE(rows(), 0);
        clickFolder(MailFolder::RecycleBin);
        QCOMPARE(rows(), 2);
        // Emptying the recycle bin removes its two rows, while the sent mail's Deleted field stays
        // 0.
        action("pmClearAll")->trigger();
        QCOMPARE(rows(), 0);
        QCOMPARE(fixture->field(sent, QStringLiteral("Deleted")).toInt(), 0);
        // MailList is still filtered to the recycle bin, so this counts the bin's records.
        QCOMPARE(fixture->data->MailList->recordCount(), 0);
    }

    // The attachment name "../../x" is listed as "x". Its 3000 bytes are shown as 2K, so 3000 /
    // 1024 = 2.93 is rounded down.
    void attachmentSavedInsideTheChosenFolder()
    {
        fixture->receive(TestMail::mixed("li@example.com", QStringLiteral("报价"), "text/html",
                                         QStringLiteral("<html><body>请查收</body></html>"),
                                         {{"../../x", "application/octet-stream", QByteArray(3000, 'a')}}));
        openWindow();
        clickRow(0);
        TAttachPanel *panel = window->attachPanel();
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->count(), 1);
        QCOMPARE(panel->item(0)->text(), QStringLiteral("x (2K)"));
        QVERIFY(window->browser()->toPlainText().contains(QStringLiteral("请查收")));
        QTemporaryDir target;
        const QString chosen = target.filePath(QStringLiteral("a/b"));
        QDir().mkpath(chosen);
        // Saving returns a path inside the chosen folder a/b. The check that follows shows nothing
        // was written two levels up at target/x, where "../../x" would have landed.
        QCOMPARE(panel->saveInto(0, chosen), QDir(chosen).filePath(QStringLiteral("x")));
        QVERIFY(!QFileInfo::exists(target.filePath(QStringLiteral("x"))));
    }

    // Without a body part, a lone text/plain attachment is shown as the body, and the attachment
    // panel stays hidden.
    void attachmentWithoutBodyIsTheBody()
    {
        fixture->receive(TestMail::mixed("li@example.com", QStringLiteral("纪要"), {}, {},
                                         {{"minutes.txt", "text/plain", "minutes of the meeting"}}));
        openWindow();
        clickRow(0);
        QVERIFY(window->browser()->toPlainText().contains(QStringLiteral("minutes of the meeting")));
        QVERIFY(!window->attachPanel()->isVisible());
    }

    // Opening a shell-script attachment asks first. Answering no makes open return false after
    // exactly one question mentioning ".sh", and the temporary attachment folder stays empty.
    void riskyAttachmentAsksBeforeOpening()
    {
        fixture->receive(TestMail::mixed("li@example.com", QStringLiteral("脚本"), "text/plain", QStringLiteral("看附件"),
                                         {{"../setup.sh", "application/x-sh", "rm -rf ~"}}));
        openWindow();
        clickRow(0);
        fixture->answer = false;
        QVERIFY(!window->attachPanel()->open(0));
        QCOMPARE(fixture->asked.size(), 1);
        QVERIFY(fixture->asked[0].contains(QStringLiteral(".sh")));
        QVERIFY(QDir(fixture->appDir() + QStringLiteral("tmp/attach")).isEmpty());
    }

    // The sender is given with a display name, yet the listing is stored under the bare address.
    // The blacklisted message leaves the inbox view.
    void blackListFromTheMenu()
    {
        fixture->receive(TestMail::plain("Spam <spam@example.com>", QStringLiteral("广告"), QStringLiteral("x")));
        openWindow();
        clickRow(0);
        action("pmBlackList")->trigger();
        QCOMPARE(rows(), 0);
        QVERIFY(BlackList::isListed(*fixture->data, QStringLiteral("spam@example.com")));
        // Mail arriving later from the listed address is stored with Blocked set to 1 and appears
        // under Quarantine.
        const qint64 again = fixture->receive(TestMail::plain("spam@example.com", QStringLiteral("又来"),
                                                              QStringLiteral("x"), "Mon, 08 Dec 2003 08:00:00 +0800"));
        QCOMPARE(fixture->field(again, QStringLiteral("Blocked")).toInt(), 1);
        clickFolder(MailFolder::Quarantine);
        QCOMPARE(rows(), 1);
    }

    void rawSourceView()
    {
        fixture->receive(TestMail::plain("li@example.com", QStringLiteral("源码"), QStringLiteral("x")));
        openWindow();
        clickRow(0);
        action("pmViewSource")->trigger();
        // The source view shows the raw message, beginning with its From header.
        QVERIFY(window->browser()->toPlainText().startsWith(QStringLiteral("From: li@example.com")));
    }

    // Four mails: an inbox mail from li, a second one moved to the recycle bin, a sent mail to li
    // and a sent mail to wang. Before the search only one row is visible in the inbox.
    void searchWindowFindsEveryFolder()
    {
        fixture->receive(TestMail::plain("Li <li@example.com>", QStringLiteral("收"), QStringLiteral("x")));
        const qint64 deleted = fixture->receive(TestMail::plain("li@example.com", QStringLiteral("删"), QStringLiteral("x"),
                                                                "Mon, 08 Dec 2003 08:00:00 +0800"));
        MailRows::moveToRecycleBin(*fixture->data, deleted);
        fixture->compose(QStringLiteral("li@example.com"), QStringLiteral("发"), QStringLiteral("y"), true);
        fixture->compose(QStringLiteral("wang@example.com"), QStringLiteral("别"), QStringLiteral("y"), true);
        openWindow();
        TMailSeekFrm dialog(*fixture->data, window);
        LocalizeForm(&dialog);
        // The test itself wires the dialog's results to the window.
        connect(&dialog, &TMailSeekFrm::found, window, &TEmailFrm::showFound);
        auto *seek = dialog.findChild<QPushButton *>(QStringLiteral("btnSeek"));
        // btnSeek stays disabled until the mailbox field has text.
        QVERIFY(!seek->isEnabled());
        auto *mailbox = dialog.findChild<QComboBox *>(QStringLiteral("mailbox"));
        QTest::keyClicks(mailbox->lineEdit(), QStringLiteral("nobody@"));
        QVERIFY(seek->isEnabled());
        // A search with no match returns false, shows the NoneMailFound message and leaves the
        // list unchanged.
        QVERIFY(!dialog.search());
        QCOMPARE(fixture->shown, QStringList{LangStr(u"NoneMailFound")});
        QCOMPARE(rows(), 1);
        mailbox->setCurrentText(QString());
        QTest::keyClicks(mailbox->lineEdit(), QStringLiteral("li@example"));
        QTest::mouseClick(seek, Qt::LeftButton);
        // "li@example" matches three mails across inbox, recycle bin and sent, but not the mail to
        // wang. The folder filter is cleared to show them.
        QCOMPARE(rows(), 3);
        QVERIFY(!window->folder());
        dialog.search();
        // The repeated search keeps the combo history at two entries, with the latest term first.
        QCOMPARE(mailbox->count(), 2);
        QCOMPARE(mailbox->itemText(0), QStringLiteral("li@example"));
    }

    // Two log entries are saved, and clearing empties the dialog's grid.
    void clearingTheLogEmptiesTheArchive()
    {
        MailLogWriter::AddMailLog(*fixture->data, LangStr(u"CheckMail"), LangStr(u"SendBegin"));
        MailLogWriter::AddMailLog(*fixture->data, LangStr(u"CheckMail"), LangStr(u"EndStr"));
        QVERIFY(fixture->data->MailLog->Save());
        TMailLogFrm dialog(*fixture->data);
        LocalizeForm(&dialog);
        QCOMPARE(dialog.grid()->model()->rowCount(), 2);
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnClear")), Qt::LeftButton);
        QCOMPARE(dialog.grid()->model()->rowCount(), 0);
        // A separate Tdm opened on the same app directory and user database reads zero log
        // records, so the clear reached stored data and not just the model.
        Tdm next(fixture->appDir());
        next.UserDB->setDatabaseFile(fixture->dir.filePath(QStringLiteral("dat/user")));
        next.UserDB->setPassword(QStringLiteral("user secret"));
        QVERIFY(next.MailLog->Open());
        QCOMPARE(next.MailLog->recordCount(), 0);
    }

    // Each whenModal is queued just before its trigger, because triggering blocks inside the
    // modal's event loop until the timer closes it. The recorded object names show which dialog
    // each action opens.
    void optionReachesAccountsAndWizard()
    {
        openWindow();
        QStringList opened;
        whenModal([&opened](QWidget *modal) { opened << (modal ? modal->objectName() : QString()); });
        action("btnOption")->trigger();
        whenModal([&opened](QWidget *modal) { opened << (modal ? modal->objectName() : QString()); });
        action("pmWizard")->trigger();
        QCOMPARE(opened, (QStringList{QStringLiteral("MailActsFrm"), QStringLiteral("MailWizFrm")}));
    }

    // For each language, the three dialogs are built after the language is loaded, and each form
    // is checked alongside the open window for captions missing a language key. On failure, the
    // missing keys are printed.
    void everyCaptionInBothLanguages()
    {
        openWindow();
        for (const QString &language : {QStringLiteral("English"), QStringLiteral("中文(中国)")}) {
            Language::load(language);
            TMailSeekFrm seek(*fixture->data);
            TMailLogFrm log(*fixture->data);
            TBlackListFrm blackList(*fixture->data);
            for (QWidget *form : std::initializer_list<QWidget *>{window, &seek, &log, &blackList})
                QVERIFY2(missingLanguageKeys(form, Language::current()).isEmpty(),
                         qPrintable(missingLanguageKeys(form, Language::current()).join(u' ')));
        }
    }

    // After switching language and re-localizing the open window, the folder bar, actions, Sender
    // header and pmClearAll caption use the new texts. The shown message and MailList's current
    // record stay the same.
    void languageSwitchWhileOpen()
    {
        fixture->receive(TestMail::plain("li@example.com", QStringLiteral("切换"), QStringLiteral("x")));
        openWindow();
        clickRow(0);
        Language::load(QStringLiteral("中文(中国)"));
        LocalizeForm(window);
        QCOMPARE(window->folderBar()->item(0)->text(), QStringLiteral("收件箱"));
        QCOMPARE(action("btnDel")->text(), QStringLiteral("删除"));
        const int sender = fixture->data->MailList->fieldIndex(u"Sender");
        QCOMPARE(window->grid()->model()->headerData(sender, Qt::Horizontal).toString(), LangStr(u"Sender"));
        QVERIFY(action("pmClearAll")->text().startsWith(LangStr(u"EmptyStr")));
        QCOMPARE(window->shownMailId(), fixture->lastId());
        QCOMPARE(fixture->data->MailList->text(u"Title"), QStringLiteral("切换"));
    }

    // The same address is added twice, once with a display name. It yields one row whose Nums is
    // 2, and btnDel removes the listing entirely.
    void blackListWindowShowsCountsAndRemoves()
    {
        BlackList::add(*fixture->data, QStringLiteral("a@example.com"));
        BlackList::add(*fixture->data, QStringLiteral("A <a@example.com>"));
        TBlackListFrm dialog(*fixture->data);
        LocalizeForm(&dialog);
        QAbstractItemModel *model = dialog.grid()->model();
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->index(0, fixture->data->BlackList->fieldIndex(u"Nums")).data().toString(), QStringLiteral("2"));
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnDel")), Qt::LeftButton);
        QCOMPARE(model->rowCount(), 0);
        QVERIFY(!BlackList::isListed(*fixture->data, QStringLiteral("a@example.com")));
    }

    // The fixture is rebuilt in Chinese before any mail arrives. Sender names are RFC 2047 gb2312
    // base64 encoded-words. rowWithTitle is used because the row of the quotation mail depends on
    // sort order.
    void chineseScreenshot()
    {
        fixture = std::make_unique<MailWindowFixture>(QStringLiteral("中文(中国)"));
        fixture->receive(TestMail::plain("=?gb2312?B?" + TestMail::gb(QStringLiteral("王芳")).toBase64()
                                             + "?= <wang@example.com>",
                                         QStringLiteral("周末聚会"), QStringLiteral("周六晚上七点见。"),
                                         "Fri, 05 Dec 2003 18:00:00 +0800"));
        fixture->receive(TestMail::mixed(
            "=?gb2312?B?" + TestMail::gb(QStringLiteral("李明")).toBase64() + "?= <li@example.com>",
            QStringLiteral("二〇〇四年报价单"), "text/html",
            QStringLiteral("<html><body><h2>报价单</h2><p>王经理：您好！</p><p>附件是我们最新的报价，"
                           "请查收。如有疑问，请随时与我联系。</p><table border=1><tr><th>产品</th><th>单价</th>"
                           "</tr><tr><td>打印机</td><td>1,280 元</td></tr></table><p>李明 敬上</p></body></html>"),
            {{"报价单.xls", "application/vnd.ms-excel", QByteArray(5120, 'x')}}));
        openWindow();
        QCOMPARE(window->folderBar()->item(0)->text(), QStringLiteral("收件箱"));
        clickRow(rowWithTitle(QStringLiteral("二〇〇四年报价单")));
        QVERIFY(window->browser()->toPlainText().contains(QStringLiteral("王经理：您好！")));
        // 5120 bytes is exactly 5 × 1024, so the size reads 5K.
        QCOMPARE(window->attachPanel()->item(0)->text(), QStringLiteral("报价单.xls (5K)"));
        const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/mailwindow-zh.png");
        // The host window is grabbed and saved next to the test executable, and the path is
        // logged.
        QVERIFY(host->grab().save(path));
        qInfo("screenshot: %s", qPrintable(path));
    }
};

// Generates main for the test class; the moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(TstTEmailFrm)
#include "tst_temailfrm.moc"
