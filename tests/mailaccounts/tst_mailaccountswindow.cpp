/*
 * Drives the mail accounts window and the mail wizard through simulated clicks and keys, then
 * checks the tables they edit. Each test writes rows with writeWizardRows, opens the window
 * through OpenWindow (localised, shown and active), and finds widgets by object name with child.
 * Results are read from the fixture's module for unsaved edits, or from a second module from
 * openData for what OK saved. Message boxes go to the fixture's handlers: f.answer sets the reply
 * to questions, and f.asked and f.shown collect the texts. Because opening the wizard blocks the
 * click, whenModalOpens acts inside it.
 */
#include "language/languagefile.h"
#include "language/localize.h"
#include "mailaccounts/accountwriter.h"
#include "mailaccounts/tmailactsfrm.h"
#include "mailaccounts/tmailwizfrm.h"
#include "mailaccountsfixture.h"
#include "mailfetch/uidlrecord.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// A missing name aborts the whole run with that name printed, instead of crashing later on a null
// pointer after a widget is renamed.
template <typename T> T *child(QWidget *window, const char *name)
{
    auto *found = window->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no widget %s", name);
    return found;
}

void click(QWidget *window, const char *button)
{
    QTest::mouseClick(child<QPushButton>(window, button), Qt::LeftButton);
}

// The window as the user gets it: localised and shown.
struct OpenWindow
{
    // Built from the module, so its grids edit the same tables the test reads afterwards.
    TMailActsFrm window;

    explicit OpenWindow(Tdm &data)
        : window(data)
    {
        // Captions are localised before showing. Waiting for activation makes sure the later key
        // clicks reach this window.
        LocalizeForm(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
};

// Switches the window's tab widget "pcMail" to the page with the given object name, such as
// "tsMailHost".
void chooseTab(QWidget *window, const char *page)
{
    auto *tabs = child<QTabWidget>(window, "pcMail");
    tabs->setCurrentWidget(child<QWidget>(window, page));
}

// Every text a grid shows, row by row.
QStringList gridTexts(QTableView *grid)
{
    // Reads the display role of every cell, so checks see what the grid shows, not the stored
    // value.
    QStringList texts;
    const QAbstractItemModel *model = grid->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column)
            texts << model->index(row, column).data().toString();
    }
    return texts;
}

// Finds a column by the field name kept in the header's UserRole + 1, which does not change with
// the language. It returns -1 when no column matches.
int columnOf(QTableView *grid, const QString &field)
{
    const QAbstractItemModel *model = grid->model();
    for (int column = 0; column < model->columnCount(); ++column) {
        if (model->headerData(column, Qt::Horizontal, Qt::UserRole + 1).toString() == field)
            return column;
    }
    return -1;
}

// Types into a box and leaves it with Tab, as a person moving on would.
void typeAndLeave(QLineEdit *edit, const QString &text)
{
    // Select-all followed by Backspace clears the old text. The final Tab moves focus away, which
    // is when the window takes the typed value.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
}

// Runs `act` on the modal window the next step opens.
void whenModalOpens(const std::function<void(QWidget *)> &act)
{
    // A click that opens a modal window does not return until that window closes, so this timer
    // polls every 10 ms and runs act inside the modal's event loop. It stops and frees itself at
    // the first modal it finds. act must close the modal, or the click never returns.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start();
}

void doubleClickRow(QTableView *grid, int row)
{
    // The single click makes the row current first, so the double click acts on that row.
    const QRect cell = grid->visualRect(grid->model()->index(row, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace

class TestMailAccountsWindow : public QObject
{
    Q_OBJECT

private slots:
    void everyCaptionComesFromTheLanguageFile_data();
    void everyCaptionComesFromTheLanguageFile();
    void serverPortAndSecurityLastAfterOk();
    void cancelLosesNothingSaved();
    void gridsNeverShowPasswords();
    void doubleClickSwitchesAMailbox();
    void fixedMailboxCannotBeChangedOrDeleted();
    void deletingAsksFirst_data();
    void deletingAsksFirst();
    void changeRunsTheWizardFilledFromTheMailbox();
    void serverProxyBoxTakesANumber();
    void addedProxiesGetTheirOwnNumbers();
};

// Both shipped language files are checked, English and Chinese.
void TestMailAccountsWindow::everyCaptionComesFromTheLanguageFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("English") << QStringLiteral("English.ini");
    QTest::newRow("Chinese") << QStringLiteral("中文(中国).ini");
}

// Every caption key of both forms must exist in the file. The wizard is built with empty options
// only to list its keys. The two length-error messages must be present too.
void TestMailAccountsWindow::everyCaptionComesFromTheLanguageFile()
{
    QFETCH(QString, file);
    MailAccountsFixture f;
    LanguageFile language;
    QVERIFY(language.load(QStringLiteral(ORLIPANE_SOURCE_DIR "/data/language/") + file));
    TMailActsFrm accounts(*f.data);
    TMailWizFrm wizard(*f.data, {});
    QCOMPARE(missingLanguageKeys(&accounts, language), QStringList());
    QCOMPARE(missingLanguageKeys(&wizard, language), QStringList());
    for (const char *key : { "MailEntryTooLong", "MailDomainTooLong" })
        QVERIFY(!language.value(u"Misc", QString::fromLatin1(key)).isEmpty());
    // The switch column is recognised by its title.
    QVERIFY(language.value(u"Misc", u"ValidStr").contains(language.value(u"MailActsFrm", u"Active.c")));
}

// The SMTP security box starts at "None". One Down key moves to STARTTLS, and the SMTP port
// follows to 587. After OK, the window is destroyed at the end of the block, and a fresh module
// must find the port, host and security choices in the archive.
void TestMailAccountsWindow::serverPortAndSecurityLastAfterOk()
{
    MailAccountsFixture f;
    QVERIFY(MailAccounts::writeWizardRows(*f.data, MailAccountsFixture::validInput()));
    {
        OpenWindow open(*f.data);
        QWidget *window = &open.window;
        chooseTab(window, "tsMailHost");
        auto *security = child<QComboBox>(window, "cbSmtpSecurity");
        QCOMPARE(security->currentText(), QStringLiteral("None"));
        security->setFocus();
        QTest::keyClick(security, Qt::Key_Down);
        QCOMPARE(child<QSpinBox>(window, "seSmtpPort")->value(), 587);
        auto *port = child<QSpinBox>(window, "sePop3Port");
        port->selectAll();
        // Select-all makes the typed digits replace the port. The spin box is left when the host
        // box takes focus next.
        QTest::keyClicks(port, QStringLiteral("1110"));
        typeAndLeave(child<QLineEdit>(window, "edPop3Host"), QStringLiteral("mail.example.com"));
        const QStringList shown = gridTexts(child<QTableView>(window, "grdMailHost"));
        QVERIFY(shown.contains(QStringLiteral("STARTTLS")));
        click(window, "btnOK");
        QCOMPARE(open.window.result(), int(QDialog::Accepted));
    }
    const auto next = f.openData();
    TGnTbl *server = next->MailHost;
    QCOMPARE(server->recordCount(), 1);
    QVERIFY(server->first());
    QCOMPARE(server->value(u"Pop3Port").toInt(), 1110);
    QCOMPARE(server->text(u"Pop3Host"), QStringLiteral("mail.example.com"));
    QCOMPARE(server->value(u"SmtpPort").toInt(), 587);
    QCOMPARE(server->value(u"SmtpSecurity").toInt(), int(TransportSecurity::StartTls));
    QCOMPARE(next->MailAcnt->recordCount(), 1);
}

// The first window's OK saves the written rows to the archive. The second window changes the
// server host and deletes the mailbox, answering yes, then cancels.
void TestMailAccountsWindow::cancelLosesNothingSaved()
{
    MailAccountsFixture f;
    QVERIFY(MailAccounts::writeWizardRows(*f.data, MailAccountsFixture::validInput()));
    {
        OpenWindow open(*f.data);
        click(&open.window, "btnOK");
    }
    {
        OpenWindow open(*f.data);
        QWidget *window = &open.window;
        chooseTab(window, "tsMailHost");
        typeAndLeave(child<QLineEdit>(window, "edPop3Host"), QStringLiteral("other.example.com"));
        chooseTab(window, "tsMailAcnt");
        f.answer = true;
        click(window, "btnDelAcnt");
        click(window, "btnCancel");
        QCOMPARE(open.window.result(), int(QDialog::Rejected));
    }
    // The edits stay in memory until the tables are saved next...
    QCOMPARE(f.data->MailAcnt->recordCount(), 0);
    QVERIFY(f.data->MailHost->first());
    QCOMPARE(f.data->MailHost->text(u"Pop3Host"), QStringLiteral("other.example.com"));
    // ...and the archive keeps what OK saved.
    const auto next = f.openData();
    QCOMPARE(next->MailAcnt->recordCount(), 1);
    QVERIFY(next->MailHost->first());
    QCOMPARE(next->MailHost->text(u"Pop3Host"), QStringLiteral("pop.example.com"));
}

// Every password in the fixture contains "secret", so no grid cell may show that word. The
// password column still shows a non-empty mask, and its edit value hides the password as well. The
// proxy password box echoes as a password.
void TestMailAccountsWindow::gridsNeverShowPasswords()
{
    MailAccountsFixture f;
    QVERIFY(MailAccounts::writeWizardRows(
        *f.data, MailAccountsFixture::withProxy(MailAccountsFixture::validInput())));
    OpenWindow open(*f.data);
    for (const char *grid : { "grdMailAcnt", "grdMailHost", "grdProxy" }) {
        const QStringList texts = gridTexts(child<QTableView>(&open.window, grid));
        QVERIFY(!texts.isEmpty());
        for (const QString &text : texts) {
            QVERIFY2(!text.contains(QStringLiteral("secret")), grid);
        }
    }
    auto *mailboxes = child<QTableView>(&open.window, "grdMailAcnt");
    const QModelIndex password
        = mailboxes->model()->index(0, columnOf(mailboxes, QStringLiteral("Password")));
    QVERIFY(!password.data().toString().isEmpty());
    QVERIFY(!password.data(Qt::EditRole).toString().contains(QStringLiteral("secret")));
    QCOMPARE(child<QLineEdit>(&open.window, "edProxyPass")->echoMode(), QLineEdit::Password);
}

// The Active column shows the language's YesStr for an active mailbox and nothing when it is off.
// Each double click flips the current row's switch.
void TestMailAccountsWindow::doubleClickSwitchesAMailbox()
{
    MailAccountsFixture f;
    QVERIFY(MailAccounts::writeWizardRows(*f.data, MailAccountsFixture::validInput()));
    OpenWindow open(*f.data);
    auto *grid = child<QTableView>(&open.window, "grdMailAcnt");
    const int active = columnOf(grid, QStringLiteral("Active"));
    QCOMPARE(grid->model()->index(0, active).data().toString(), LangStr(u"YesStr"));
    doubleClickRow(grid, 0);
    QCOMPARE(f.data->MailAcnt->value(u"Active").toBool(), false);
    QCOMPARE(grid->model()->index(0, active).data().toString(), QString());
    doubleClickRow(grid, 0);
    QCOMPARE(f.data->MailAcnt->value(u"Active").toBool(), true);
}

// The fixed row 0 is added before the writer runs, so wang gets number 1 and appears as grid row
// 1. Selecting row 0 disables the change and delete buttons, and double-clicking it leaves it off.
// Selecting row 1 enables both buttons again.
void TestMailAccountsWindow::fixedMailboxCannotBeChangedOrDeleted()
{
    MailAccountsFixture f;
    TGnTbl *box = f.data->MailAcnt;
    QVERIFY(box->append());
    box->setValue(u"AcntID", 0);
    box->setValue(u"AcntName", QStringLiteral("fixed@example.com"));
    QVERIFY(box->post());
    QVERIFY(MailAccounts::writeWizardRows(*f.data, MailAccountsFixture::validInput()));
    OpenWindow open(*f.data);
    auto *grid = child<QTableView>(&open.window, "grdMailAcnt");
    QTest::mouseClick(
        grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
    QCOMPARE(box->value(u"AcntID").toInt(), 0);
    QVERIFY(!child<QPushButton>(&open.window, "btnModiAcnt")->isEnabled());
    QVERIFY(!child<QPushButton>(&open.window, "btnDelAcnt")->isEnabled());
    doubleClickRow(grid, 0);
    QCOMPARE(box->value(u"Active").toBool(), false);
    QTest::mouseClick(
        grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
    QCOMPARE(box->value(u"AcntID").toInt(), 1);
    QVERIFY(child<QPushButton>(&open.window, "btnModiAcnt")->isEnabled());
    QVERIFY(child<QPushButton>(&open.window, "btnDelAcnt")->isEnabled());
}

// Each table is tried with both answers: no keeps the row, yes deletes it.
void TestMailAccountsWindow::deletingAsksFirst_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("answer");
    QTest::newRow("proxy kept") << "tsProxy"
                                << "btnDelProxy"
                                << "Proxy" << false;
    QTest::newRow("proxy deleted") << "tsProxy"
                                   << "btnDelProxy"
                                   << "Proxy" << true;
    QTest::newRow("server kept") << "tsMailHost"
                                 << "btnDelHost"
                                 << "MailHost" << false;
    QTest::newRow("server deleted") << "tsMailHost"
                                    << "btnDelHost"
                                    << "MailHost" << true;
    QTest::newRow("mailbox kept") << "tsMailAcnt"
                                  << "btnDelAcnt"
                                  << "MailAcnt" << false;
    QTest::newRow("mailbox deleted") << "tsMailAcnt"
                                     << "btnDelAcnt"
                                     << "MailAcnt" << true;
}

// After the writer, each table holds exactly one row, and mailbox 1 gets a saved record. Exactly
// one question must be asked, and the table must end with 0 or 1 rows to match the answer.
void TestMailAccountsWindow::deletingAsksFirst()
{
    QFETCH(QString, page);
    QFETCH(QString, button);
    QFETCH(QString, table);
    QFETCH(bool, answer);
    MailAccountsFixture f;
    QVERIFY(MailAccounts::writeWizardRows(
        *f.data, MailAccountsFixture::withProxy(MailAccountsFixture::validInput())));
    UidlRecord record = UidlRecord::load(*f.data, 1);
    record.add({ "uid-1" });
    QVERIFY(!record.save(*f.data).isError());
    OpenWindow open(*f.data);
    chooseTab(&open.window, page.toLatin1().constData());
    f.answer = answer;
    click(&open.window, button.toLatin1().constData());
    QCOMPARE(f.asked.size(), 1);
    QCOMPARE(f.data->table(table)->recordCount(), answer ? 0 : 1);
    // A deleted mailbox takes its record of fetched messages along.
    QCOMPARE(UidlRecord::load(*f.data, 1).exists(), !(answer && table == u"MailAcnt"));
}

// The hook is set before the click, because the click blocks while the wizard is open. The wizard
// must open filled from the mailbox, with SMTP security shown as "TLS". A changed password and
// five Next clicks carry it to the end, after which the one mailbox row holds the new password.
void TestMailAccountsWindow::changeRunsTheWizardFilledFromTheMailbox()
{
    MailAccountsFixture f;
    MailWizardInput input = MailAccountsFixture::validInput();
    input.smtpSecurity = TransportSecurity::Tls;
    input.smtpPort = 465;
    QVERIFY(MailAccounts::writeWizardRows(*f.data, input));
    OpenWindow open(*f.data);
    QStringList seen;
    whenModalOpens([&seen](QWidget *wizard) {
        for (const char *box :
            { "edDispName", "edAddress", "edLoginName", "edPassword", "edPop3Host", "edSmtpHost" })
            seen << child<QLineEdit>(wizard, box)->text();
        seen << child<QComboBox>(wizard, "cbSmtpSecurity")->currentText();
        auto *password = child<QLineEdit>(wizard, "edPassword");
        password->setText(QStringLiteral("changed secret"));
        for (int page = 0; page < 5; ++page)
            click(wizard, "btnNext");
    });
    click(&open.window, "btnModiAcnt");
    QCOMPARE(seen,
        (QStringList { input.displayName, input.address, input.loginName, input.password, input.pop3Host,
            input.smtpHost, QStringLiteral("TLS") }));
    QCOMPARE(f.data->MailAcnt->recordCount(), 1);
    QCOMPARE(f.data->MailAcnt->text(u"Password"), QStringLiteral("changed secret"));
}

// The server's proxy box lists the one proxy with its host and shows its number, 1. "socks" is
// refused with one PleaseInputValidNum message, and both the row and the box keep 1. Empty text
// clears the link. "7" is taken even though no proxy 7 exists.
void TestMailAccountsWindow::serverProxyBoxTakesANumber()
{
    MailAccountsFixture f;
    QVERIFY(MailAccounts::writeWizardRows(
        *f.data, MailAccountsFixture::withProxy(MailAccountsFixture::validInput())));
    OpenWindow open(*f.data);
    chooseTab(&open.window, "tsMailHost");
    auto *proxy = child<QComboBox>(&open.window, "cbProxyID");
    QCOMPARE(proxy->count(), 1);
    QVERIFY(proxy->itemText(0).contains(QStringLiteral("proxy.example.com")));
    QCOMPARE(proxy->currentText(), QStringLiteral("1"));

    const auto typeProxy = [proxy](const QString &text) { typeAndLeave(proxy->lineEdit(), text); };
    typeProxy(QStringLiteral("socks"));
    QCOMPARE(f.shown, QStringList { LangStr(u"PleaseInputValidNum") });
    QCOMPARE(f.data->MailHost->text(u"ProxyID"), QStringLiteral("1"));
    QCOMPARE(proxy->currentText(), QStringLiteral("1"));
    typeProxy(QString());
    QCOMPARE(f.data->MailHost->text(u"ProxyID"), QString());
    typeProxy(QStringLiteral("7"));
    QCOMPARE(f.data->MailHost->text(u"ProxyID"), QStringLiteral("7"));
}

// Three proxies are added to an empty archive, and the first is deleted. The next one added gets
// 4, not the freed 1, leaving 2, 3 and 4. The numbers are sorted because table order is not
// checked.
void TestMailAccountsWindow::addedProxiesGetTheirOwnNumbers()
{
    MailAccountsFixture f;
    OpenWindow open(*f.data);
    chooseTab(&open.window, "tsProxy");
    for (int i = 0; i < 3; ++i)
        click(&open.window, "btnAddProxy");
    f.answer = true;
    auto *grid = child<QTableView>(&open.window, "grdProxy");
    QTest::mouseClick(
        grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
    click(&open.window, "btnDelProxy");
    click(&open.window, "btnAddProxy");
    QList<int> numbers;
    TGnTbl *proxy = f.data->Proxy;
    for (bool more = proxy->first(); more; more = proxy->next())
        numbers << proxy->value(u"ProxyID").toInt();
    std::sort(numbers.begin(), numbers.end());
    QCOMPARE(numbers, (QList<int> { 2, 3, 4 }));
}

// The window tests need widgets, so a full application object is created.
QTEST_MAIN(TestMailAccountsWindow)
#include "tst_mailaccountswindow.moc"
