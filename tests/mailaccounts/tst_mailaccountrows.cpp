/*
 * Tests how wizard input becomes rows in the mailbox, server and proxy tables, and the helpers
 * around those rows: mailbox numbering, ports that follow the security choice, reading the
 * server's proxy box, fixed rows, delete questions and mailbox removal. Each test starts from a
 * fresh MailAccountsFixture archive. It writes rows through MailAccounts::writeWizardRows, or adds
 * bare mailboxes with addMailbox, and then reads the tables back. openData gives a second module
 * on the same archive, so a test can tell what reached disk apart from what is only held in
 * memory.
 */
#include "mailaccounts/accountrows.h"
#include "mailaccounts/accountwriter.h"
#include "mailaccounts/serverports.h"
#include "mailaccountsfixture.h"
#include "mailfetch/uidlrecord.h"
#include "storage/archivelock.h"

#include <QTest>

namespace {

int count(TGnTbl *table)
{
    return table->recordCount();
}

// Appends a mailbox row with only its number and address, bypassing the writer, so a test can
// choose any number, including 0 or negative ones. The appended row stays current afterwards,
// which the switch checks rely on.
void addMailbox(Tdm &data, int id, const QString &address)
{
    TGnTbl *box = data.MailAcnt;
    QVERIFY(box->append());
    box->setValue(u"AcntID", id);
    box->setValue(u"AcntName", address);
    QVERIFY(box->post());
}

// Saves one fetched-message id per mailbox, built from its number (mailbox 2 gets "uid-2"), so
// later checks can tell which mailbox's record survived.
void addRecord(Tdm &data, int acntId)
{
    UidlRecord record = UidlRecord::load(data, acntId);
    record.add({QByteArray("uid-") + QByteArray::number(acntId)});
    QVERIFY(!record.save(data).isError());
}

} // namespace

class TestMailAccountRows : public QObject
{
    Q_OBJECT

private slots:
    void sameAddressTwiceKeepsOneMailboxAndUpdatesTheServer();
    void secondMailboxOfADomainSharesTheServer();
    void sameProxyTwiceKeepsOneRowAndUpdatesItsLogin();
    void proxyGivenForAnExistingServerIsUsed();
    void mailboxNumbers_data();
    void mailboxNumbers();
    void changingAMailboxStartsFromItsRows();
    void portFollowsTheSecurityChoice_data();
    void portFollowsTheSecurityChoice();
    void proxyNumberFromTheServersBox_data();
    void proxyNumberFromTheServersBox();
    void fixedRowsAreNeitherSwitchedNorChanged();
    void deleteQuestionsNameTheRow();
    void deletedMailboxTakesItsRecordAlong();
    void mailboxStaysWhileItsRecordCannotBeDeleted();
};

// The second address differs only in letter case, yet it still updates mailbox 1 rather than
// adding one. The single server row takes the new POP3 host and SMTP login switch.
void TestMailAccountRows::sameAddressTwiceKeepsOneMailboxAndUpdatesTheServer()
{
    MailAccountsFixture f;
    MailWizardInput input = MailAccountsFixture::validInput();
    QVERIFY(MailAccounts::writeWizardRows(*f.data, input));
    input.address = QStringLiteral("Wang@Example.com");
    input.pop3Host = QStringLiteral("pop3.example.com");
    input.smtpLogin = true;
    input.password = QStringLiteral("new secret");
    QVERIFY(MailAccounts::writeWizardRows(*f.data, input));

    QCOMPARE(count(f.data->MailAcnt), 1);
    QVERIFY(f.data->MailAcnt->first());
    QCOMPARE(f.data->MailAcnt->value(u"AcntID").toInt(), 1);
    QCOMPARE(f.data->MailAcnt->text(u"Password"), QStringLiteral("new secret"));
    QCOMPARE(count(f.data->MailHost), 1);
    QVERIFY(f.data->MailHost->first());
    QCOMPARE(f.data->MailHost->text(u"Pop3Host"), QStringLiteral("pop3.example.com"));
    QCOMPARE(f.data->MailHost->value(u"SmtpLogin").toBool(), true);
}

// A new address on the same domain gets the next number, 2. Its HostName is the part after "@",
// "example.com", so it links to the existing server row and no second server row is written.
void TestMailAccountRows::secondMailboxOfADomainSharesTheServer()
{
    MailAccountsFixture f;
    MailWizardInput input = MailAccountsFixture::validInput();
    QVERIFY(MailAccounts::writeWizardRows(*f.data, input));
    input.address = QStringLiteral("li@example.com");
    QVERIFY(MailAccounts::writeWizardRows(*f.data, input));

    QCOMPARE(count(f.data->MailAcnt), 2);
    QVERIFY(f.data->MailAcnt->locate(QStringLiteral("AcntName"), QStringLiteral("li@example.com")));
    QCOMPARE(f.data->MailAcnt->value(u"AcntID").toInt(), 2);
    QCOMPARE(f.data->MailAcnt->text(u"HostName"), QStringLiteral("example.com"));
    QCOMPARE(count(f.data->MailHost), 1);
}

// Host and port stay the same while the user and kind change. The writer updates the one existing
// proxy row instead of adding another.
void TestMailAccountRows::sameProxyTwiceKeepsOneRowAndUpdatesItsLogin()
{
    MailAccountsFixture f;
    MailWizardInput input = MailAccountsFixture::withProxy(MailAccountsFixture::validInput());
    QVERIFY(MailAccounts::writeWizardRows(*f.data, input));
    input.proxyUser = QStringLiteral("other");
    input.proxyKind = QStringLiteral("socks4");
    QVERIFY(MailAccounts::writeWizardRows(*f.data, input));

    QCOMPARE(count(f.data->Proxy), 1);
    QVERIFY(f.data->Proxy->first());
    QCOMPARE(f.data->Proxy->text(u"UserID"), QStringLiteral("other"));
    QCOMPARE(f.data->Proxy->text(u"ProxyType"), QStringLiteral("socks4"));
    // The proxy table is written at once; the others wait for the accounts window's OK.
    const auto next = f.openData();
    QCOMPARE(next->Proxy->recordCount(), 1);
    QCOMPARE(next->MailAcnt->recordCount(), 0);
}

// A server written without a proxy has ProxyID "0". Writing again with a proxy links it to the new
// proxy row, number 1.
void TestMailAccountRows::proxyGivenForAnExistingServerIsUsed()
{
    MailAccountsFixture f;
    MailWizardInput input = MailAccountsFixture::validInput();
    QVERIFY(MailAccounts::writeWizardRows(*f.data, input));
    QVERIFY(f.data->MailHost->first());
    QCOMPARE(f.data->MailHost->text(u"ProxyID"), QStringLiteral("0"));

    QVERIFY(MailAccounts::writeWizardRows(*f.data, MailAccountsFixture::withProxy(input)));
    QVERIFY(f.data->MailHost->first());
    QCOMPARE(f.data->MailHost->text(u"ProxyID"), QStringLiteral("1"));

    // Without the switch the server keeps its proxy.
    QVERIFY(MailAccounts::writeWizardRows(*f.data, input));
    QVERIFY(f.data->MailHost->first());
    QCOMPARE(f.data->MailHost->text(u"ProxyID"), QStringLiteral("1"));
}

// Two existing numbers 1 and 5 give 6, so gaps are not filled. A lone row numbered -2 still gives
// 1.
void TestMailAccountRows::mailboxNumbers_data()
{
    QTest::addColumn<QList<int>>("existing");
    QTest::addColumn<int>("expected");
    QTest::newRow("first mailbox") << QList<int> {} << 1;
    QTest::newRow("after 1 and 5") << QList<int> { 1, 5 } << 6;
    QTest::newRow("only fixed rows") << QList<int> { -2 } << 1;
}

// Checks that nextMailboxId and the number the writer actually assigns agree for the same existing
// rows.
void TestMailAccountRows::mailboxNumbers()
{
    QFETCH(QList<int>, existing);
    QFETCH(int, expected);
    MailAccountsFixture f;
    for (int id : existing)
        addMailbox(*f.data, id, QStringLiteral("box%1@example.com").arg(id));
    QCOMPARE(MailAccounts::nextMailboxId(*f.data), expected);
    QVERIFY(MailAccounts::writeWizardRows(*f.data, MailAccountsFixture::validInput()));
    QVERIFY(f.data->MailAcnt->locate(QStringLiteral("AcntName"), QStringLiteral("wang@example.com")));
    QCOMPARE(f.data->MailAcnt->value(u"AcntID").toInt(), expected);
}

// Round trip: everything the wizard wrote, including non-default ports, both security choices and
// the linked proxy's details, must come back from the current mailbox row. first() makes wang's
// row current before reading.
void TestMailAccountRows::changingAMailboxStartsFromItsRows()
{
    MailAccountsFixture f;
    MailWizardInput written = MailAccountsFixture::withProxy(MailAccountsFixture::validInput());
    written.pop3Port = 995;
    written.pop3Security = TransportSecurity::Tls;
    written.smtpSecurity = TransportSecurity::StartTls;
    written.smtpPort = 587;
    QVERIFY(MailAccounts::writeWizardRows(*f.data, written));
    QVERIFY(f.data->MailAcnt->first());

    const MailWizardInput read = MailAccounts::inputForCurrentMailbox(*f.data);
    QCOMPARE(read.displayName, written.displayName);
    QCOMPARE(read.address, written.address);
    QCOMPARE(read.loginName, written.loginName);
    QCOMPARE(read.password, written.password);
    QCOMPARE(read.serverKind, written.serverKind);
    QCOMPARE(read.pop3Host, written.pop3Host);
    QCOMPARE(read.pop3Port, 995);
    QCOMPARE(read.pop3Security, TransportSecurity::Tls);
    QCOMPARE(read.smtpPort, 587);
    QCOMPARE(read.smtpSecurity, TransportSecurity::StartTls);
    QCOMPARE(read.useProxy, true);
    QCOMPARE(read.proxyHost, written.proxyHost);
    QCOMPARE(read.proxyPort, written.proxyPort);
    QCOMPARE(read.proxyPassword, written.proxyPassword);
}

// Standard ports swap with the security choice. POP3 moves 110 to 995 for TLS and back again,
// while STARTTLS keeps 110. SMTP moves 25 to 587 for STARTTLS and 587 to 465 for TLS. A port that
// is none of these, 2525, is left alone.
void TestMailAccountRows::portFollowsTheSecurityChoice_data()
{
    QTest::addColumn<MailProtocol>("protocol");
    QTest::addColumn<int>("port");
    QTest::addColumn<TransportSecurity>("from");
    QTest::addColumn<TransportSecurity>("to");
    QTest::addColumn<int>("expected");
    QTest::newRow("pop3 to tls") << MailProtocol::Pop3 << 110 << TransportSecurity::None
                                 << TransportSecurity::Tls << 995;
    QTest::newRow("pop3 back") << MailProtocol::Pop3 << 995 << TransportSecurity::Tls
                               << TransportSecurity::None << 110;
    QTest::newRow("pop3 starttls") << MailProtocol::Pop3 << 110 << TransportSecurity::None
                                   << TransportSecurity::StartTls << 110;
    QTest::newRow("smtp starttls") << MailProtocol::Smtp << 25 << TransportSecurity::None
                                   << TransportSecurity::StartTls << 587;
    QTest::newRow("smtp tls") << MailProtocol::Smtp << 587 << TransportSecurity::StartTls
                              << TransportSecurity::Tls << 465;
    QTest::newRow("own port stays") << MailProtocol::Smtp << 2525 << TransportSecurity::None
                                    << TransportSecurity::Tls << 2525;
}

void TestMailAccountRows::portFollowsTheSecurityChoice()
{
    QFETCH(MailProtocol, protocol);
    QFETCH(int, port);
    QFETCH(TransportSecurity, from);
    QFETCH(TransportSecurity, to);
    QFETCH(int, expected);
    QCOMPARE(ServerPorts::portAfterSecurityChange(protocol, port, from, to), expected);
}

// Blank text (spaces only) is valid and means no proxy, giving an empty id. A number is taken as
// typed. A combo entry built by proxyChoice yields its number, 12. A word and the three-digit
// "123" are rejected.
void TestMailAccountRows::proxyNumberFromTheServersBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("expected");
    QTest::newRow("blank") << QStringLiteral("  ") << true << QString();
    QTest::newRow("typed") << QStringLiteral("3") << true << QStringLiteral("3");
    QTest::newRow("chosen") << MailAccounts::proxyChoice(
        QStringLiteral("12"), QStringLiteral("p.example.com"))
                            << true << QStringLiteral("12");
    QTest::newRow("word") << QStringLiteral("proxy") << false << QString();
    QTest::newRow("too many digits") << QStringLiteral("123") << false << QString();
}

void TestMailAccountRows::proxyNumberFromTheServersBox()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, expected);
    const std::optional<QString> id = MailAccounts::proxyIdFromText(text);
    QCOMPARE(id.has_value(), valid);
    if (valid)
        QCOMPARE(*id, expected);
}

// A mailbox numbered 0 counts as fixed: it is not changeable and its switch refuses to toggle,
// staying off. Mailbox 4 toggles on and off again.
void TestMailAccountRows::fixedRowsAreNeitherSwitchedNorChanged()
{
    MailAccountsFixture f;
    addMailbox(*f.data, 0, QStringLiteral("fixed@example.com"));
    TGnTbl &box = *f.data->MailAcnt;
    QVERIFY(!MailAccounts::isChangeable(box, u"AcntID"));
    QVERIFY(!MailAccounts::toggleActive(box, u"AcntID"));
    QCOMPARE(box.value(u"Active").toBool(), false);

    addMailbox(*f.data, 4, QStringLiteral("four@example.com"));
    QVERIFY(MailAccounts::isChangeable(box, u"AcntID"));
    QVERIFY(MailAccounts::toggleActive(box, u"AcntID"));
    QCOMPARE(box.value(u"Active").toBool(), true);
    QVERIFY(MailAccounts::toggleActive(box, u"AcntID"));
    QCOMPARE(box.value(u"Active").toBool(), false);
}

// Each question is the language prefix, the row's name and the IsntIt suffix. A proxy is named by
// host, "(" and port; a server by its domain; a mailbox by its address.
void TestMailAccountRows::deleteQuestionsNameTheRow()
{
    MailAccountsFixture f;
    QVERIFY(MailAccounts::writeWizardRows(
        *f.data, MailAccountsFixture::withProxy(MailAccountsFixture::validInput())));
    QVERIFY(f.data->Proxy->first());
    QCOMPARE(MailAccounts::deleteProxyQuestion(*f.data->Proxy),
        LangStr(u"RealDelProxy") + QStringLiteral("proxy.example.com(1080") + LangStr(u"IsntIt"));
    QVERIFY(f.data->MailHost->first());
    QCOMPARE(MailAccounts::deleteServerQuestion(*f.data->MailHost),
        LangStr(u"RealDelMailHost") + QStringLiteral("example.com") + LangStr(u"IsntIt"));
    QVERIFY(f.data->MailAcnt->first());
    QCOMPARE(MailAccounts::deleteMailboxQuestion(*f.data->MailAcnt),
        LangStr(u"RealDelMailBox") + QStringLiteral("wang@example.com") + LangStr(u"IsntIt"));
}

// Both mailboxes hold records, and mailbox 2 is removed. Mailbox 1's record must still hold
// exactly "uid-1".
void TestMailAccountRows::deletedMailboxTakesItsRecordAlong()
{
    MailAccountsFixture f;
    for (int id : {1, 2}) {
        addMailbox(*f.data, id, QStringLiteral("box%1@example.com").arg(id));
        addRecord(*f.data, id);
    }
    QVERIFY(f.data->MailAcnt->locate(QStringLiteral("AcntID"), 2));
    QVERIFY(MailAccounts::removeMailbox(*f.data));

    QCOMPARE(f.data->MailAcnt->recordCount(), 1);
    QCOMPARE(UidlRecord::load(*f.data, 1).ids(), QSet<QByteArray>{"uid-1"});
    // The next mailbox gets number 2 again: it starts without the deleted one's record.
    QCOMPARE(MailAccounts::nextMailboxId(*f.data), 2);
    // The record for the reused number 2 must be readable yet absent, so the new mailbox does not
    // inherit the deleted one's fetched ids.
    const UidlRecord reused = UidlRecord::load(*f.data, 2);
    QVERIFY(reused.isReadable());
    QVERIFY(!reused.exists());
    // A mailbox that never had a record is deleted all the same.
    addMailbox(*f.data, 3, QStringLiteral("box3@example.com"));
    QVERIFY(MailAccounts::removeMailbox(*f.data));
    QCOMPARE(f.data->MailAcnt->recordCount(), 1);
}

// While the archive is locked elsewhere, removal must fail as a whole. One Busy error is reported,
// and both the mailbox row and its record stay.
void TestMailAccountRows::mailboxStaysWhileItsRecordCannotBeDeleted()
{
    MailAccountsFixture f;
    addMailbox(*f.data, 1, QStringLiteral("box1@example.com"));
    addRecord(*f.data, 1);
    QList<StoreError> reported;
    setStoreErrorHandler([&reported](const StoreError &error) { reported << error; });
    // One quick retry makes the busy archive fail fast instead of waiting through the longer
    // policy.
    TGnDb::setRetryPolicy(1, 50);
    {
        // The archive is busy: another operation holds it.
        const ArchiveLock held(0);
        QVERIFY(held.owns());
        QVERIFY(!MailAccounts::removeMailbox(*f.data));
    }
    // The policy and handler are reset before any comparison, so a failing check cannot leave them
    // changed for the tests that follow.
    TGnDb::setRetryPolicy(3, 30000);
    setStoreErrorHandler({});
    QCOMPARE(reported.size(), 1);
    QCOMPARE(reported.first().kind, StoreError::Busy);
    QCOMPARE(f.data->MailAcnt->recordCount(), 1);
    QVERIFY(UidlRecord::load(*f.data, 1).exists());
}

// No widgets are used here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestMailAccountRows)
#include "tst_mailaccountrows.moc"
