/*
 * Drives the mail account wizard through its pages with simulated clicks and key presses, then
 * checks what it displays and what it writes. Each test builds a MailAccountsFixture, constructs
 * TMailWizFrm over the fixture's data with some starting input, localizes it and shows it. The
 * tests then step through the pages with the Next button, using the helpers in the anonymous
 * namespace. The fixture's `shown` list is compared against localized message texts to see what
 * the wizard reported. The fixture's MailAcnt, Proxy and MailHost tables are read back afterwards
 * to see which rows were posted.
 */
#include "language/localize.h"
#include "mailaccounts/tmailwizfrm.h"
#include "mailaccountsfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

// Replaces the text of a line edit or an editable combo box as a person would.
void type(QWidget *window, const QString &name, const QString &text)
{
    // A line edit is looked for first; an editable combo box is reached through its own line edit,
    // so one helper serves both kinds of box.
    auto *edit = window->findChild<QLineEdit *>(name);
    if (!edit) {
        auto *combo = window->findChild<QComboBox *>(name);
        // On an unknown name QVERIFY2 records the failure with the box name and returns from this
        // helper without typing.
        QVERIFY2(combo, qPrintable(name));
        edit = combo->lineEdit();
    }
    // Selecting all and sending one Backspace clears the box through key events, as a person
    // would; an empty `text` therefore just leaves the box empty, which the "no ..." rows rely on.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Key events carrying the text, so Chinese is typed too.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Next is the only way these tests move forward; on the last page the same button finishes the
// wizard.
void clickNext(QWidget *window)
{
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("btnNext")), Qt::LeftButton);
}

// The caption is compared with the localized Next or Finish text to tell whether the wizard is on
// its last page.
QString nextCaption(QWidget *window)
{
    return window->findChild<QPushButton *>(QStringLiteral("btnNext"))->text();
}

} // namespace

// Each slot builds its own fixture and wizard, so no state carries from one test to the next.
class TestMailWizard : public QObject
{
    Q_OBJECT

private slots:
    void badInputShowsItsMessageAndStays_data();
    void badInputShowsItsMessageAndStays();
    void pagesOfferTheAddressParts();
    void completedWizardWritesTheRows();
    void enterMovesToTheNextBox();
};

// Each row names the page to stop on, the box to fill there, the text to type and the message key
// expected; every other box keeps the valid starting input, so only the row's box can be refused.
void TestMailWizard::badInputShowsItsMessageAndStays_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("messageKey");

    // Thirty-one characters, which the wizard must refuse as too long for a POP3 host.
    const QString tooLong31(31, u'p');
    QTest::newRow("display name too long") << 0 << "edDispName" << QString(51, u'n') << "MailEntryTooLong";
    QTest::newRow("no address") << 1 << "edAddress"
                                << ""
                                << "AddressMustFill";
    QTest::newRow("blank address") << 1 << "edAddress"
                                   << "   "
                                   << "AddressMustFill";
    QTest::newRow("address without @") << 1 << "edAddress"
                                       << "wang.example.com"
                                       << "AddressInvalid";
    QTest::newRow("address beginning with @") << 1 << "edAddress"
                                              << "@example.com"
                                              << "AddressInvalid";
    QTest::newRow("address ending with @") << 1 << "edAddress"
                                           << "wang@"
                                           << "AddressInvalid";
    // The @ is in a valid place here, so it is the length of the part after it that has to produce
    // MailDomainTooLong.
    QTest::newRow("domain too long") << 1 << "edAddress"
                                     << "wang@mail.example-domain.com"
                                     << "MailDomainTooLong";
    // Empty text is typed into the server kind combo through its line edit, so this combo must be
    // editable or type() fails.
    QTest::newRow("no server kind") << 2 << "cbServerType"
                                    << ""
                                    << "ProxyTypeMustFill";
    QTest::newRow("no POP3 server") << 2 << "edPop3Host"
                                    << ""
                                    << "RecvHostMustFill";
    QTest::newRow("no SMTP server") << 2 << "edSmtpHost"
                                    << ""
                                    << "SendHostMustFill";
    QTest::newRow("POP3 server too long") << 2 << "edPop3Host" << tooLong31 << "MailEntryTooLong";
    QTest::newRow("no login name") << 3 << "edLoginName"
                                   << ""
                                   << "AcntNamePwdMustFill";
    QTest::newRow("no password") << 3 << "edPassword"
                                 << ""
                                 << "AcntNamePwdMustFill";
    QTest::newRow("password too long") << 3 << "edPassword" << QString(51, u'x') << "MailEntryTooLong";
    // The page 4 rows run with the proxy input that the test adds through withProxy; all four
    // share one message key.
    QTest::newRow("no proxy kind") << 4 << "cbProxyType"
                                   << ""
                                   << "ProxyInfoMustFill";
    QTest::newRow("no proxy host") << 4 << "edProxyHost"
                                   << ""
                                   << "ProxyInfoMustFill";
    QTest::newRow("no proxy port") << 4 << "edProxyPort"
                                   << ""
                                   << "ProxyInfoMustFill";
    // A non-numeric port and 70000, which is above the 65535 a TCP port can hold, are both
    // reported as missing proxy information.
    QTest::newRow("proxy port no number") << 4 << "edProxyPort"
                                          << "socks"
                                          << "ProxyInfoMustFill";
    QTest::newRow("proxy port too high") << 4 << "edProxyPort"
                                         << "70000"
                                         << "ProxyInfoMustFill";
}

// Steps to the row's page, replaces one box, and checks that Next refuses: exactly one message is
// shown, focus is on that box, the page is unchanged, the window stays open and no MailAcnt row
// exists.
void TestMailWizard::badInputShowsItsMessageAndStays()
{
    QFETCH(int, page);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, messageKey);
    MailAccountsFixture f;
    TMailWizFrm wizard(*f.data, MailAccountsFixture::withProxy(MailAccountsFixture::validInput()));
    LocalizeForm(&wizard);
    wizard.show();
    // The focus comparison below only holds once the window is active, so the test waits for that
    // first.
    QVERIFY(QTest::qWaitForWindowActive(&wizard));
    // Every earlier page holds valid input, so each click advances; the comparison after the loop
    // confirms that the wizard stopped on the right page.
    while (wizard.page() < page)
        clickNext(&wizard);
    QCOMPARE(wizard.page(), page);
    // Nothing may be shown while passing the valid pages, so the list below holds only the bad
    // box's message.
    QVERIFY(f.shown.isEmpty());

    type(&wizard, box, text);
    clickNext(&wizard);
    QCOMPARE(f.shown, QStringList { LangStr(messageKey) });
    QCOMPARE(QApplication::focusWidget(), wizard.findChild<QWidget *>(box));
    // Two empty strings would let the list comparison pass, so the localized message must have
    // some text.
    QVERIFY(!f.shown.constFirst().isEmpty());
    QCOMPARE(wizard.page(), page);
    QVERIFY(wizard.isVisible());
    QCOMPARE(f.data->MailAcnt->recordCount(), 0);
}

void TestMailWizard::pagesOfferTheAddressParts()
{
    MailAccountsFixture f;
    TMailWizFrm wizard(*f.data, {});
    LocalizeForm(&wizard);
    wizard.show();
    // On the first page there is no earlier page to go back to.
    QVERIFY(!wizard.findChild<QPushButton *>(QStringLiteral("btnBack"))->isEnabled());
    QCOMPARE(nextCaption(&wizard), LangStr(u"ButtonNext"));
    clickNext(&wizard);
    type(&wizard, QStringLiteral("edAddress"), QStringLiteral("Wang.Fang@Mail.Example.com"));
    clickNext(&wizard);
    QCOMPARE(wizard.page(), 2);
    QCOMPARE(
        wizard.findChild<QComboBox *>(QStringLiteral("cbServerType"))->currentText(), QStringLiteral("POP3"));
    QCOMPARE(wizard.findChild<QLineEdit *>(QStringLiteral("edPop3Host"))->text(),
        QStringLiteral("Mail.Example.com"));
    QCOMPARE(wizard.findChild<QLineEdit *>(QStringLiteral("edSmtpHost"))->text(),
        QStringLiteral("Mail.Example.com"));
    clickNext(&wizard);
    QCOMPARE(
        wizard.findChild<QLineEdit *>(QStringLiteral("edLoginName"))->text(), QStringLiteral("Wang.Fang"));
    QCOMPARE(wizard.findChild<QLineEdit *>(QStringLiteral("edPassword"))->echoMode(), QLineEdit::Password);
    // Only the password is typed, because the login name was already filled from the address; that
    // is enough for page 3 to pass.
    type(&wizard, QStringLiteral("edPassword"), QStringLiteral("secret"));
    clickNext(&wizard);
    QCOMPARE(wizard.page(), 4);
    QCOMPARE(nextCaption(&wizard), LangStr(u"ButtonFinish"));
    // With no proxy in the starting input, the proxy host box starts disabled.
    QVERIFY(!wizard.findChild<QLineEdit *>(QStringLiteral("edProxyHost"))->isEnabled());

    // Going back keeps what was typed; the hosts are not filled again.
    QTest::mouseClick(wizard.findChild<QPushButton *>(QStringLiteral("btnBack")), Qt::LeftButton);
    // Two Back clicks from page 4 reach the hosts page. One more Back and one Next then pass
    // through page 2 again, where refilled hosts would overwrite the typed POP3 host.
    QTest::mouseClick(wizard.findChild<QPushButton *>(QStringLiteral("btnBack")), Qt::LeftButton);
    type(&wizard, QStringLiteral("edPop3Host"), QStringLiteral("pop.example.com"));
    QTest::mouseClick(wizard.findChild<QPushButton *>(QStringLiteral("btnBack")), Qt::LeftButton);
    clickNext(&wizard);
    QCOMPARE(wizard.findChild<QLineEdit *>(QStringLiteral("edPop3Host"))->text(),
        QStringLiteral("pop.example.com"));
    // Away from the last page, the caption returns to Next.
    QCOMPARE(nextCaption(&wizard), LangStr(u"ButtonNext"));
}

// Fills every page by hand, proxy included, then reads back the account, proxy and server rows the
// finished wizard wrote.
void TestMailWizard::completedWizardWritesTheRows()
{
    MailAccountsFixture f;
    TMailWizFrm wizard(*f.data, {});
    LocalizeForm(&wizard);
    wizard.show();
    // A non-Latin display name checks that both the typing by key events and the stored text keep
    // such characters.
    type(&wizard, QStringLiteral("edDispName"), QStringLiteral("王芳"));
    clickNext(&wizard);
    type(&wizard, QStringLiteral("edAddress"), QStringLiteral("Wang@Example.com"));
    clickNext(&wizard);
    type(&wizard, QStringLiteral("edPop3Host"), QStringLiteral("pop.example.com"));
    auto *security = wizard.findChild<QComboBox *>(QStringLiteral("cbPop3Security"));
    security->setFocus();
    // Two steps down the security list select the choice stored below as TransportSecurity::Tls,
    // and the wizard moves the port to 995 by itself.
    QTest::keyClick(security, Qt::Key_Down);
    QTest::keyClick(security, Qt::Key_Down);
    QCOMPARE(wizard.findChild<QSpinBox *>(QStringLiteral("sePop3Port"))->value(), 995);
    type(&wizard, QStringLiteral("edSmtpHost"), QStringLiteral("smtp.example.com"));
    // One click leads to SmtpLogin being true below, so the box starts unchecked.
    QTest::mouseClick(wizard.findChild<QCheckBox *>(QStringLiteral("chkSmtpLogin")), Qt::LeftButton);
    clickNext(&wizard);
    // The login name was filled as Wang from the address, so only the password is needed here.
    type(&wizard, QStringLiteral("edPassword"), QStringLiteral("pop secret"));
    clickNext(&wizard);
    // Checking the proxy box enables the proxy fields before they are typed into.
    QTest::mouseClick(wizard.findChild<QCheckBox *>(QStringLiteral("chkUseProxy")), Qt::LeftButton);
    type(&wizard, QStringLiteral("edProxyHost"), QStringLiteral("proxy.example.com"));
    type(&wizard, QStringLiteral("edProxyPort"), QStringLiteral("1080"));
    type(&wizard, QStringLiteral("edProxyUser"), QStringLiteral("pxuser"));
    type(&wizard, QStringLiteral("edProxyPass"), QStringLiteral("proxy secret"));
    // Next on the last page finishes: no message is shown and the dialog ends accepted.
    clickNext(&wizard);
    QVERIFY(f.shown.isEmpty());
    QCOMPARE(wizard.result(), int(QDialog::Accepted));

    TGnTbl *box = f.data->MailAcnt;
    QCOMPARE(box->recordCount(), 1);
    QVERIFY(box->first());
    // On empty tables, the first account number and the first proxy number are both 1.
    QCOMPARE(box->value(u"AcntID").toInt(), 1);
    QCOMPARE(box->text(u"AcntName"), QStringLiteral("wang@example.com"));
    QCOMPARE(box->text(u"UserName"), QStringLiteral("Wang"));
    QCOMPARE(box->text(u"Password"), QStringLiteral("pop secret"));
    QCOMPARE(box->text(u"HostName"), QStringLiteral("example.com"));
    QCOMPARE(box->value(u"Active").toBool(), true);
    QCOMPARE(box->text(u"dispname"), QStringLiteral("王芳"));

    TGnTbl *proxy = f.data->Proxy;
    QCOMPARE(proxy->recordCount(), 1);
    QVERIFY(proxy->first());
    QCOMPARE(proxy->value(u"ProxyID").toInt(), 1);
    QCOMPARE(proxy->text(u"Host"), QStringLiteral("proxy.example.com"));
    QCOMPARE(proxy->value(u"port").toInt(), 1080);
    QCOMPARE(proxy->text(u"UserID"), QStringLiteral("pxuser"));
    QCOMPARE(proxy->text(u"password"), QStringLiteral("proxy secret"));
    // The proxy kind was never chosen, so socks5 is what the wizard writes without a choice.
    QCOMPARE(proxy->text(u"ProxyType"), QStringLiteral("socks5"));
    QCOMPARE(proxy->value(u"Active").toBool(), true);

    TGnTbl *server = f.data->MailHost;
    QCOMPARE(server->recordCount(), 1);
    QVERIFY(server->first());
    QCOMPARE(server->text(u"HostName"), QStringLiteral("example.com"));
    QCOMPARE(server->text(u"UseType"), QStringLiteral("POP3"));
    QCOMPARE(server->text(u"Pop3Host"), QStringLiteral("pop.example.com"));
    QCOMPARE(server->value(u"Pop3Port").toInt(), 995);
    QCOMPARE(server->value(u"Pop3Security").toInt(), int(TransportSecurity::Tls));
    QCOMPARE(server->text(u"SmtpHost"), QStringLiteral("smtp.example.com"));
    // The SMTP port and security were left as they came, giving port 25 with no security.
    QCOMPARE(server->value(u"SmtpPort").toInt(), 25);
    QCOMPARE(server->value(u"SmtpSecurity").toInt(), int(TransportSecurity::None));
    QCOMPARE(server->value(u"SmtpLogin").toBool(), true);
    // The server row links to the proxy by the proxy row's number written as text.
    QCOMPARE(server->text(u"ProxyID"), QStringLiteral("1"));
    QCOMPARE(server->value(u"Active").toBool(), true);
    // Every field the wizard does not fill must stay an empty string.
    for (const char16_t *unused : { u"HtmlHost", u"UserFlag", u"PassFlag", u"NewFlag", u"ToFlag",
             u"TitleFlag", u"BodyFlag", u"SendFlag", u"NextNew", u"MainMenu", u"Logout" })
        QCOMPARE(server->text(unused), QString());
}

// Checks that Return in a box moves focus to the next box instead of pressing Next. From the
// page's last box, Return lands on Next.
void TestMailWizard::enterMovesToTheNextBox()
{
    MailAccountsFixture f;
    TMailWizFrm wizard(*f.data, MailAccountsFixture::validInput());
    LocalizeForm(&wizard);
    wizard.show();
    QVERIFY(QTest::qWaitForWindowActive(&wizard));
    clickNext(&wizard);
    clickNext(&wizard);
    QCOMPARE(wizard.page(), 2);
    auto *pop3 = wizard.findChild<QLineEdit *>(QStringLiteral("edPop3Host"));
    // Arriving on page 2 puts the focus on the POP3 host box.
    QCOMPARE(QApplication::focusWidget(), pop3);
    QTest::keyClick(pop3, Qt::Key_Return);
    QCOMPARE(wizard.page(), 2);
    // Return only moved the focus, from the host to the port spin box, without leaving the page.
    QCOMPARE(QApplication::focusWidget(), wizard.findChild<QSpinBox *>(QStringLiteral("sePop3Port")));

    // From the page's last box Enter reaches Next, and Enter there goes on.
    auto *login = wizard.findChild<QCheckBox *>(QStringLiteral("chkSmtpLogin"));
    login->setFocus();
    QTest::keyClick(login, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), wizard.findChild<QPushButton *>(QStringLiteral("btnNext")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(wizard.page(), 3);
}

// QTEST_MAIN supplies a main function with an application object, which the widgets and focus
// checks need.
QTEST_MAIN(TestMailWizard)
#include "tst_mailwizard.moc"
