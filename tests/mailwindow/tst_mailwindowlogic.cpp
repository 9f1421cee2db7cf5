/*
 * Tests the mail window's logic without widgets. It covers message decoding into MessageView, the
 * choice between HTML and plain display, attachment names and file permissions, LIKE escaping,
 * folder emptying, searches and filters, the blacklist quarantine, the body-text index built by
 * MailTextUpdater, and the list model's display rules. init() builds a fresh MailWindowFixture
 * before each test and cleanup() drops it, so no rows carry over between tests. fillFolders()
 * gives the folder and search tests a shared set of six rows.
 */
#include "mailwindowfixture.h"

#include "mail/blacklist.h"
#include "mail/mailparts.h"
#include "mailwindow/attachmentfiles.h"
#include "mailwindow/mailfilters.h"
#include "mailwindow/maillistmodel.h"
#include "mailwindow/mailrows.h"
#include "mailwindow/mailsearch.h"
#include "mailwindow/mailtextupdater.h"
#include "mailwindow/messageview.h"

#include "storage/datasetmodel.h"
#include "storage/likepattern.h"

#include <QFileInfo>
#include <QFont>
#include <QSignalSpy>
#include <QTest>

class TstMailWindowLogic : public QObject
{
    Q_OBJECT

private:
    // Rebuilt by init() for every test.
    std::unique_ptr<MailWindowFixture> fixture;

    // The condition is pasted into the SQL and binds fill its placeholders; rows come in MailID
    // order, which is insertion order here.
    [[nodiscard]] QStringList titlesWhere(const QString &condition, const QVariantList &binds = {}) const
    {
        SqlStmt select(fixture->data->handle(),
                       QStringLiteral("SELECT Title FROM MailList WHERE %1 ORDER BY MailID").arg(condition));
        select.bindAll(binds);
        QStringList titles;
        while (select.next())
            titles << select.value(0).toString();
        return titles;
    }

    // One message in each folder, with the sender or recipient "li@example.com"
    // for all but the last inbox message.
    void fillFolders()
    {
        // Rows in ID order: 收件 and 别人 in the inbox, 回收 in the recycle bin, 已发 sent, 待发 pending,
        // and 隔离 quarantined.
        fixture->receive(TestMail::plain("Li <li@example.com>", QStringLiteral("收件"), QStringLiteral("正文")));
        // The only message dated on the day that endDateIncludesTheWholeDay searches.
        fixture->receive(TestMail::plain("Wang <wang@example.com>", QStringLiteral("别人"), QStringLiteral("x"),
                                         "Mon, 08 Dec 2003 08:00:00 +0800"));
        const qint64 recycled = fixture->receive(TestMail::plain("li@example.com", QStringLiteral("回收"),
                                                                 QStringLiteral("y"), "Tue, 09 Dec 2003 08:00:00 +0800"));
        MailRows::moveToRecycleBin(*fixture->data, recycled);
        fixture->compose(QStringLiteral("li@example.com"), QStringLiteral("已发"), QStringLiteral("z"), true);
        fixture->compose(QStringLiteral("li@example.com"), QStringLiteral("待发"), QStringLiteral("w"), false);
        // Inserted directly with both Deleted and Blocked set, which is how the quarantined row is
        // made.
        fixture->data->ExecSql(fixture->data->MailQry,
                               QStringLiteral("INSERT INTO MailList (Deleted, Blocked, Sender, Title) "
                                              "VALUES (1, 1, 'spam@example.com', '隔离')"));
    }

private slots:
    void init() { fixture = std::make_unique<MailWindowFixture>(); }
    void cleanup() { fixture.reset(); }

    void gb2312HtmlWithAttachmentDecodes()
    {
        const QByteArray raw = TestMail::mixed("li@example.com", QStringLiteral("报价"), "text/html",
                                               QStringLiteral("<html><body><p>您好，请查收报价单。</p></body></html>"),
                                               {{"../../x", "application/octet-stream", "secret"}});
        // The view keeps the raw attachment name; reducing it to a safe name is left to
        // AttachmentFiles::safeName.
        const MessageView view = MessageView::ofStored(raw, false);
        QVERIFY(view.fromHtml);
        QVERIFY(view.html.contains(QStringLiteral("您好，请查收报价单。")));
        QCOMPARE(view.attachments.size(), 1);
        QCOMPARE(view.attachments[0].fileName, QStringLiteral("../../x"));
        QCOMPARE(view.attachments[0].content, QByteArray("secret"));
    }

    void charsetLabelsIgnoreLetterCase_data()
    {
        QTest::addColumn<QByteArray>("charset");
        // Each label, in any letter case, must decode the same GB18030 bytes.
        for (const char *label : {"gb2312", "GB2312", "Gb2312", "gbk", "GBK", "GB18030"})
            QTest::newRow(label) << QByteArray(label);
    }

    void charsetLabelsIgnoreLetterCase()
    {
        QFETCH(QByteArray, charset);
        const QByteArray raw = "From: li@example.com\r\nSubject: x\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; "
                               "charset=" + charset + "\r\n\r\n" + TestMail::gb(QStringLiteral("中文正文")) + "\r\n";
        QVERIFY(MessageView::ofStored(raw, false).html.contains(QStringLiteral("中文正文")));
    }

    void bodylessMessage_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<bool>("becomesBody");
        QTest::newRow("text attachment is the body") << QByteArray("text/plain") << true;
        QTest::newRow("a document stays an attachment") << QByteArray("application/pdf") << false;
    }

    void bodylessMessage()
    {
        QFETCH(QByteArray, type);
        QFETCH(bool, becomesBody);
        // No body part: a text/plain attachment becomes the body and leaves the attachment list,
        // while a PDF stays an attachment.
        const QByteArray raw = TestMail::mixed("li@example.com", QStringLiteral("附件"), {}, {},
                                               {{"notes.txt", type, "meeting at nine"}});
        const MessageView view = MessageView::ofStored(raw, false);
        QCOMPARE(view.html.contains(QStringLiteral("meeting at nine")), becomesBody);
        QCOMPARE(view.attachments.size(), becomesBody ? 0 : 1);
    }

    void contentIdPicturesAreResources()
    {
        const QByteArray raw = "From: li@example.com\r\nSubject: pic\r\nMIME-Version: 1.0\r\n"
                               "Content-Type: multipart/related; boundary=\"r\"\r\n\r\n"
                               "--r\r\nContent-Type: text/html\r\n\r\n<img src=\"cid:logo@x\">\r\n"
                               "--r\r\nContent-Type: image/png\r\nContent-ID: <logo@x>\r\n"
                               "Content-Transfer-Encoding: base64\r\n\r\nUE5H\r\n--r--\r\n";
        const MessageView view = MessageView::ofStored(raw, false);
        // A part with a Content-ID is a resource keyed by the ID without angle brackets, not an
        // attachment.
        QVERIFY(view.attachments.isEmpty());
        QCOMPARE(view.byContentId.value(QStringLiteral("logo@x")), QByteArray("PNG"));
        // contentIdOf drops the cid: scheme.
        QCOMPARE(MessageViews::contentIdOf(QUrl(QStringLiteral("cid:logo@x"))), QStringLiteral("logo@x"));
    }

    void htmlViewChoice_data()
    {
        QTest::addColumn<QByteArray>("mimeType");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("html");
        // A declared text/html wins outright; with no declaration, an <HTML> tag on the second
        // line is enough.
        QTest::newRow("declared html") << QByteArray("text/html") << QStringLiteral("plain words") << true;
        QTest::newRow("html tag on line 2") << QByteArray() << QStringLiteral("\n<HTML><body>") << true;
        // With a text type declared, text that starts with < after leading spaces counts as HTML;
        // undeclared text starting with < does not.
        QTest::newRow("starts with < and declared") << QByteArray("text/plain") << QStringLiteral(" <b>x</b>") << true;
        QTest::newRow("starts with < undeclared") << QByteArray() << QStringLiteral("<not html>") << false;
        QTest::newRow("plain") << QByteArray("text/plain") << QStringLiteral("hello") << false;
    }

    void htmlViewChoice()
    {
        QFETCH(QByteArray, mimeType);
        QFETCH(QString, text);
        QFETCH(bool, html);
        QCOMPARE(MessageViews::isHtml(mimeType, text), html);
    }

    void plainTextKeepsLinesAndLinks()
    {
        // Worked case: the URL becomes a link with & escaped as &amp;, the trailing period stays
        // outside it, the address becomes a mailto link, and the script tag is escaped.
        const QString html = MessageViews::plainToHtml(
            QStringLiteral("见 https://example.com/a?b=1&c=2.\n邮件 li@example.com\n<script>x</script>"));
        QVERIFY(html.contains(QStringLiteral("<a href=\"https://example.com/a?b=1&amp;c=2\">")));
        QVERIFY(html.contains(QStringLiteral("</a>.\n")));
        QVERIFY(html.contains(QStringLiteral("href=\"mailto:li@example.com\"")));
        QVERIFY(html.contains(QStringLiteral("&lt;script&gt;")));
        // Line breaks are kept through the pre-wrap style.
        QVERIFY(html.contains(QStringLiteral("white-space: pre-wrap")));
    }

    void safeNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        QTest::newRow("plain") << QStringLiteral("报价.xls") << QStringLiteral("报价.xls");
        QTest::newRow("parent folders") << QStringLiteral("../../x") << QStringLiteral("x");
        QTest::newRow("absolute") << QStringLiteral("/etc/passwd") << QStringLiteral("passwd");
        QTest::newRow("backslashes") << QStringLiteral("..\\..\\boot.ini") << QStringLiteral("boot.ini");
        QTest::newRow("only dots") << QStringLiteral("a/..") << QStringLiteral("attachment");
        QTest::newRow("empty") << QString() << QStringLiteral("attachment");
        QTest::newRow("control characters") << QStringLiteral("a\nb\x01.txt") << QStringLiteral("ab.txt");
    }

    void safeNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QCOMPARE(AttachmentFiles::safeName(name), safe);
    }

    void typesThatRunCode_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("asks");
        // Extensions match in any letter case (EXE, AppImage), and document types such as .doc
        // count; a name with no extension does not.
        for (const char *name : {"setup.EXE", "report.doc", "run.sh", "a.desktop", "x.js", "y.jar", "z.py",
                                 "b.bat", "c.cmd", "d.msi", "e.vbs", "f.ps1", "g.lnk", "h.AppImage"})
            QTest::newRow(name) << QString::fromLatin1(name) << true;
        for (const char *name : {"notes.txt", "photo.jpg", "sheet.pdf", "noextension"})
            QTest::newRow(name) << QString::fromLatin1(name) << false;
    }

    void typesThatRunCode()
    {
        QFETCH(QString, name);
        QFETCH(bool, asks);
        QCOMPARE(AttachmentFiles::mayRunCode(name), asks);
    }

    void saveStaysInChosenFolder()
    {
        QTemporaryDir target;
        const QString chosen = target.filePath(QStringLiteral("in/deeper"));
        QDir().mkpath(chosen);
        // "../../x" lands as x inside the chosen folder, never two levels up, and the saved file
        // has no execute bits.
        const QString path = AttachmentFiles::saveInto(chosen, QStringLiteral("../../x"), "data");
        QCOMPARE(path, QDir(chosen).filePath(QStringLiteral("x")));
        QVERIFY(!QFileInfo::exists(target.filePath(QStringLiteral("x"))));
        QVERIFY(!(QFileInfo(path).permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther)));
    }

    void openedFilesArePrivate()
    {
        const QString path = AttachmentFiles::writeForOpening(fixture->appDir(), QStringLiteral("/tmp/run.sh"),
                                                              "#!/bin/sh\n");
        QCOMPARE(QFileInfo(path).absolutePath(), AttachmentFiles::privateFolder(fixture->appDir()));
        // The 0x7777 mask keeps every owner, user, group and other bit in Qt's permission flags,
        // so exactly owner and user read and write may be set.
        QCOMPARE(QFileInfo(path).permissions() & 0x7777, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
                                                              | QFile::WriteUser);
        // The 0x0077 mask keeps the group and other bits; the private folder must have none of
        // them.
        QCOMPARE(QFileInfo(QFileInfo(path).absolutePath()).permissions() & 0x0077, QFile::Permissions());
        AttachmentFiles::clearPrivateFolder(fixture->appDir());
        QVERIFY(!QFileInfo::exists(path));
    }

    void likeWildcardsAreLiteral()
    {
        // Worked case: "50%_off\" becomes "%50\%\_off\\%", with % and _ escaped, the backslash
        // doubled, and the whole wrapped in %.
        QCOMPARE(LikePattern::containing(QStringLiteral("50%_off\\")), QStringLiteral("%50\\%\\_off\\\\%"));
        fixture->receive(TestMail::plain("li@example.com", QStringLiteral("50% off"), QStringLiteral("x")));
        fixture->receive(TestMail::plain("li@example.com", QStringLiteral("500 off"), QStringLiteral("x"),
                                         "Mon, 08 Dec 2003 08:00:00 +0800"));
        MailSearch search;
        // If % were a wildcard, "0%" would match both titles; escaped, it matches only "50% off".
        search.title = QStringLiteral("0%");
        QCOMPARE(search.find(*fixture->data).size(), 1);
    }

    void emptyingTouchesOnlyThatFolder()
    {
        fillFolders();
        // Emptying the inbox moves its two rows to the recycle bin, which then holds three, and
        // leaves Sent alone.
        QCOMPARE(MailRows::emptyFolder(*fixture->data, MailFolder::Inbox), 2);
        QCOMPARE(titlesWhere(MailFolders::filter(MailFolder::RecycleBin)),
                 (QStringList{QStringLiteral("收件"), QStringLiteral("别人"), QStringLiteral("回收")}));
        QCOMPARE(titlesWhere(MailFolders::filter(MailFolder::Sent)), QStringList{QStringLiteral("已发")});
        // Emptying the recycle bin removes its three rows; sent, pending and quarantined rows
        // remain.
        QCOMPARE(MailRows::emptyFolder(*fixture->data, MailFolder::RecycleBin), 3);
        QCOMPARE(titlesWhere(QStringLiteral("1")),
                 (QStringList{QStringLiteral("已发"), QStringLiteral("待发"), QStringLiteral("隔离")}));
        // Saved at once: the next run sees the same.
        fixture->data->MailList->Close();
        fixture->data->MailList->Open();
        QCOMPARE(fixture->data->MailList->recordCount(), 3);
    }

    void searchByAddressFindsEveryFolder()
    {
        fillFolders();
        MailSearch search;
        search.address = QStringLiteral("li@example.com");
        const QList<qint64> ids = search.find(*fixture->data);
        // Four rows match across inbox, recycle bin, sent and pending; 别人 and 隔离 do not.
        QCOMPARE(ids.size(), 4);
        const MailFilter filter = MailFilter::ofIds(ids);
        // All IDs go into a single bind value.
        QCOMPARE(filter.binds.size(), 1);
        QCOMPARE(titlesWhere(filter.condition, filter.binds),
                 (QStringList{QStringLiteral("收件"), QStringLiteral("回收"), QStringLiteral("已发"),
                              QStringLiteral("待发")}));
    }

    void endDateIncludesTheWholeDay()
    {
        fillFolders();
        MailSearch search;
        search.begin = QDate(2003, 12, 8);
        search.end = QDate(2003, 12, 8);
        // An end date on the same day as the begin date still finds that day's message, while the
        // day before finds none.
        QCOMPARE(search.find(*fixture->data).size(), 1);
        search.end = QDate(2003, 12, 7);
        QVERIFY(search.find(*fixture->data).isEmpty());
    }

    void senderFilters()
    {
        fillFolders();
        const QString sender = QStringLiteral("Li <li@example.com>");
        MailFilter filter = MailFilter::fromSender(sender);
        // fromSender matches only the received 收件.
        QCOMPARE(titlesWhere(filter.condition, filter.binds), QStringList{QStringLiteral("收件")});
        filter = MailFilter::toAndFrom(sender);
        // toAndFrom adds the sent and pending rows written to the address.
        QCOMPARE(titlesWhere(filter.condition, filter.binds),
                 (QStringList{QStringLiteral("收件"), QStringLiteral("已发"), QStringLiteral("待发")}));
        // Six rows were added, so with consecutive IDs lastId() - 5 is 收件; once it is read,
        // onlyUnread leaves only 别人.
        MailRows::markRead(*fixture->data, fixture->lastId() - 5);
        filter = MailFilter::onlyUnread();
        QCOMPARE(titlesWhere(filter.condition, filter.binds), QStringList{QStringLiteral("别人")});
    }

    void blackListCountsAndQuarantines()
    {
        // The address is the part inside angle brackets, with its letter case kept.
        QCOMPARE(BlackList::addressOf(QStringLiteral("Spam King <Spam@Example.com>")),
                 QStringLiteral("Spam@Example.com"));
        QVERIFY(BlackList::add(*fixture->data, QStringLiteral("Spam King <Spam@Example.com>")));
        // A second add that differs only in case and display name gives no new row; instead Nums
        // on the existing row rises to 2.
        QVERIFY(BlackList::add(*fixture->data, QStringLiteral("spam@example.com")));
        TGnTbl *list = fixture->data->BlackList;
        QCOMPARE(list->recordCount(), 1);
        list->first();
        QCOMPARE(list->value(u"Nums").toInt(), 2);
        // Mail from a blacklisted address, in any letter case, goes to quarantine and not to the
        // inbox.
        const qint64 blocked = fixture->receive(TestMail::plain("SPAM@example.com", QStringLiteral("广告"),
                                                                QStringLiteral("x")));
        QVERIFY(blocked > 0);
        QCOMPARE(titlesWhere(MailFolders::filter(MailFolder::Quarantine)), QStringList{QStringLiteral("广告")});
        QVERIFY(titlesWhere(MailFolders::filter(MailFolder::Inbox)).isEmpty());
        // Restored mail goes to the inbox.
        MailRows::restore(*fixture->data, blocked);
        QCOMPARE(titlesWhere(MailFolders::filter(MailFolder::Inbox)), QStringList{QStringLiteral("广告")});
    }

    void bodyTextSearchFindsChineseWords()
    {
        const qint64 html = fixture->receive(TestMail::mixed(
            "li@example.com", QStringLiteral("报价"), "text/html",
            QStringLiteral("<html><body><p>附件是第三季度报价单，请查收。</p><script>var 隐藏词;</script></body></html>"),
            {}));
        fixture->receive(TestMail::plain("wang@example.com", QStringLiteral("会议"), QStringLiteral("明天下午开会。"),
                                         "Mon, 08 Dec 2003 08:00:00 +0800"));
        const qint64 sent = fixture->compose(QStringLiteral("li@example.com"), QStringLiteral("回复"),
                                             QStringLiteral("报价单已收到"), true);
        MailTextUpdater updater(*fixture->data, fixture->store());
        QSignalSpy finished(&updater, &MailTextUpdater::finished);
        // The updater indexes in the background; the test waits for finished.
        QVERIFY(updater.start());
        QVERIFY(finished.wait(10000));
        MailSearch search;
        search.words = QStringLiteral("报价单");
        // Text from the HTML body and from the sent message is found, in ID order; words inside
        // the script block are not.
        QCOMPARE(search.find(*fixture->data), (QList<qint64>{html, sent}));
        search.words = QStringLiteral("开会");
        QCOMPARE(search.find(*fixture->data).size(), 1);
        search.words = QStringLiteral("隐藏词");
        QVERIFY(search.find(*fixture->data).isEmpty());
        // Every space-separated word must match, alongside the address filter.
        search.words = QStringLiteral("季度 查收");
        search.address = QStringLiteral("li@");
        QCOMPARE(search.find(*fixture->data), QList<qint64>{html});

        // Kept in the archive; deleted mail leaves the index at the next update.
        MailRows::remove(*fixture->data, sent);
        QVERIFY(fixture->data->MailList->Save());
        QVERIFY(updater.start());
        QTRY_COMPARE(finished.count(), 2);
        // The index lives in an attached mailtext database.
        SqlStmt indexed(fixture->data->handle(), QStringLiteral("SELECT count(*) FROM mailtext.MailText"));
        QVERIFY(indexed.next());
        QCOMPARE(indexed.intValue(0), 2);
        // A second Tdm over the same folder stands for the next run, which must still find the
        // indexed HTML message.
        Tdm next(fixture->appDir());
        next.UserDB->setDatabaseFile(fixture->dir.filePath(QStringLiteral("dat/user")));
        next.UserDB->setPassword(QStringLiteral("user secret"));
        QVERIFY(next.MailList->Open());
        search = {};
        search.words = QStringLiteral("报价单");
        QCOMPARE(search.find(next), QList<qint64>{html});
    }

    void listDrawingRules()
    {
        // Sizes are grouped by thousands with commas, followed by a trailing space.
        QCOMPARE(TMailListModel::sizeText(1234567), QStringLiteral("1,234,567 "));
        QCOMPARE(TMailListModel::sizeText(999), QStringLiteral("999 "));
        QCOMPARE(TMailListModel::displayText(QStringLiteral("HaveAttach"), 1), QStringLiteral("."));
        QCOMPARE(TMailListModel::displayText(QStringLiteral("HaveAttach"), 0), QString());
        QCOMPARE(TMailListModel::displayText(QStringLiteral("reply"), 1), QStringLiteral(">>"));
        fixture->receive(TestMail::plain("li@example.com", QStringLiteral("粗体"), QStringLiteral("x")));
        TDataSetModel source(fixture->data->MailList);
        TMailListModel model(&source);
        const int title = fixture->data->MailList->fieldIndex(u"Title");
        // An unread row's title is bold, and the read column shows no check box.
        QVERIFY(model.data(model.index(0, title), Qt::FontRole).value<QFont>().bold());
        QVERIFY(!model.data(model.index(0, fixture->data->MailList->fieldIndex(u"read")), Qt::CheckStateRole).isValid());
        MailRows::markRead(*fixture->data, fixture->lastId());
        // After the row is marked read, the title no longer has a font of its own.
        QVERIFY(!model.data(model.index(0, title), Qt::FontRole).isValid());
    }
};

QTEST_MAIN(TstMailWindowLogic)
#include "tst_mailwindowlogic.moc"
