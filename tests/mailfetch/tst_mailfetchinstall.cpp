/*
 * Checks that installMailFetch hooks a MailFetcher into the main window: the fetcher is found by
 * its object name, the mail timer's first interval is shortened, and switching user during a check
 * is refused with a message, stops the check and starts the timer again. FakePop3 goes silent in
 * the middle of a message, so the check is still running when the user switch is triggered.
 */
#include "../shell/shellfixture.h"
#include "fakepop3.h"
#include "testmails.h"

#include "mailfetch/mailfetcher.h"
#include "mailfetch/mailfetchinstall.h"
#include "mailfetch/mailtimerhook.h"

#include "shell/mainform.h"

#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

class TestMailFetchInstall : public QObject
{
    Q_OBJECT

private slots:
    void mainWindowDrivesTheCheck();
};

void TestMailFetchInstall::mainWindowDrivesTheCheck()
{
    ShellFixture f;
    // The user database gets a file and a password before the tables are opened.
    f.data->UserDB->setDatabaseFile(f.path(QStringLiteral("dat/user")));
    f.data->UserDB->setPassword(QStringLiteral("x"));
    for (TGnTbl *table : {f.data->MailAcnt, f.data->MailHost, f.data->Proxy, f.data->MailList})
        QVERIFY(table->Open());
    TMainForm main(*f.data);
    MailFetcher *fetcher = installMailFetch(main, *f.data);
    QCOMPARE(main.findChild<MailFetcher *>(QStringLiteral("MailFetcher")), fetcher);

    // The shell starts the timer after login; the first check comes after three seconds.
    main.MailTimer->start(MailTimerHook::CheckIntervalMs);
    QCOMPARE(main.MailTimer->interval(), MailTimerHook::FirstCheckMs);
    main.MailTimer->stop();

    // A server that goes silent in the middle of a message keeps the check running.
    FakePop3 server(TestMails::large(400000).raw);
    server.retrFailures = 1;
    server.stallInstead = true;
    TGnTbl *host = f.data->MailHost;
    host->append();
    host->setValue(u"HostName", QStringLiteral("example.com"));
    host->setValue(u"Pop3Host", QStringLiteral("127.0.0.1"));
    host->setValue(u"Pop3Port", server.port());
    host->post();
    TGnTbl *account = f.data->MailAcnt;
    account->append();
    account->setValue(u"AcntID", 1);
    account->setValue(u"UserName", QStringLiteral("someone"));
    account->setValue(u"Password", QStringLiteral("secret"));
    account->setValue(u"HostName", QStringLiteral("example.com"));
    account->setValue(u"Active", true);
    account->post();
    QSignalSpy brokeOff(&server, &FakePop3::brokeOff);
    QSignalSpy finished(fetcher, &MailFetcher::checkFinished);
    fetcher->checkMail();
    // checkMail returns at once; waiting for brokeOff leaves the check stuck inside the download.
    QVERIFY(brokeOff.wait());
    QVERIFY(fetcher->isRunning());

    // Switching user now is refused, and the check is stopped.
    auto *swapUser = main.findChild<QAction *>(QStringLiteral("mnSwapUser"));
    QVERIFY(swapUser);
    swapUser->trigger();
    QCOMPARE(f.shown, QStringList{LangStr(u"StopMailRefreshSwapUser")});
    QVERIFY(finished.wait());
    QVERIFY(!fetcher->isRunning());
    // Filtering is turned off so recordCount covers every folder; zero shows that the stopped
    // download stored no row.
    f.data->MailList->setFiltered(false);
    QCOMPARE(f.data->MailList->recordCount(), 0);
    // The timer is back for the next check.
    QVERIFY(main.MailTimer->isActive());
    QCOMPARE(main.MailTimer->interval(), MailTimerHook::CheckIntervalMs);
}

// QTEST_MAIN creates a QApplication, which the main window's widgets need.
QTEST_MAIN(TestMailFetchInstall)
#include "tst_mailfetchinstall.moc"
