/*
 * Builds the five-page mail setup wizard as a stack of form pages and moves the user through them
 * with Back and Next. The boxes are the wizard's only state: input() reads them into a
 * MailWizardInput and setInput() writes one back, so showPage can pass a copy through
 * MailWizard::fillPageDefaults and refill the boxes before a page appears. Next asks
 * MailWizard::checkPage about the current page. A problem shows its message and focuses the box it
 * names. Otherwise the wizard moves on, or on the last page writes the rows through
 * MailAccounts::writeWizardRows and closes as accepted. An event filter installed on the boxes
 * turns Enter into a move to the next box.
 */
#include "tmailwizfrm.h"

#include "accountwriter.h"
#include "formwidgets.h"
#include "help/showhelp.h"
#include "language/language.h"
#include "language/localize.h"
#include "language/messages.h"
#include "serverportbox.h"
#include "storage/tdm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// A page with its explaining text on top; its boxes go into the form.
QFormLayout *newPage(QStackedWidget *pages, int number)
{
    auto *page = new QWidget(pages);
    page->setObjectName(QStringLiteral("pgStep%1").arg(number));
    auto *form = new QFormLayout(page);
    auto *info = new QLabel(page);
    info->setObjectName(QStringLiteral("lblStep%1").arg(number));
    info->setWordWrap(true);
    // The explaining label takes a full-width first row, so the boxes a build method adds always
    // come after it.
    form->addRow(info);
    // Pages join the stack in call order, so the constructor must call the build methods in the
    // order of MailWizard::Page; showPage and the focus list rely on a page's stack index
    // equalling its enum value.
    pages->addWidget(page);
    return form;
}

} // namespace

TMailWizFrm::TMailWizFrm(Tdm &data, const MailWizardInput &start, QWidget *parent)
    : QDialog(parent)
    , m_data(data)
    , m_limits(MailWizard::FieldLimits::of(data))
    , m_pages(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("MailWizFrm"));
    m_pages->setObjectName(QStringLiteral("nbPages"));
    buildDisplayNamePage();
    buildAddressPage();
    buildServerPage();
    buildLoginPage();
    buildProxyPage();

    // Made after the pages, so that Tab and Enter reach Next right after a page's boxes.
    m_next = MailForms::button("btnNext", this);
    m_back = MailForms::button("btnBack", this);
    // The program sets Next's caption (Next or Finish) from the page.
    m_next->setProperty(HoldsDataProperty, true);
    m_next->setDefault(true);
    auto *cancel = MailForms::button("btnCancel", this);
    auto *help = MailForms::button("btnHelp", this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);

    // Back cannot go below page 0, because showPage disables it there.
    connect(m_back, &QPushButton::clicked, this, [this] { showPage(page() - 1); });
    connect(m_next, &QPushButton::clicked, this, &TMailWizFrm::next);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("MailAccounts")); });

    // Must follow every build method and the creation of Back and Next: setInput dereferences all
    // box pointers, and showPage also uses m_back and m_next.
    setInput(start);
    showPage(MailWizard::DisplayNamePage);
}

QLineEdit *TMailWizFrm::addEdit(QWidget *page, const char *name, bool secret)
{
    // Relies on the page's layout being the QFormLayout made by newPage. The filter makes Enter in
    // this box act like Tab.
    QLineEdit *edit = MailForms::addEdit(qobject_cast<QFormLayout *>(page->layout()), name, page, secret);
    edit->installEventFilter(this);
    return edit;
}

void TMailWizFrm::buildDisplayNamePage()
{
    // The form was created on the page, so its parent widget is the page itself.
    QWidget *page = newPage(m_pages, 0)->parentWidget();
    m_displayName = addEdit(page, "edDispName");
}

void TMailWizFrm::buildAddressPage()
{
    QWidget *page = newPage(m_pages, 1)->parentWidget();
    m_address = addEdit(page, "edAddress");
}

void TMailWizFrm::buildServerPage()
{
    QFormLayout *form = newPage(m_pages, 2);
    QWidget *page = form->parentWidget();
    m_serverKind = MailForms::choiceBox("cbServerType", QStringLiteral("POP3"), page);
    form->addRow(MailForms::buddyLabel(m_serverKind, page), m_serverKind);
    // Each call adds a host edit and a port box for one protocol and returns both.
    const auto [pop3Host, pop3Port] = MailForms::addServerRows(form, MailProtocol::Pop3, page);
    const auto [smtpHost, smtpPort] = MailForms::addServerRows(form, MailProtocol::Smtp, page);
    m_pop3Host = pop3Host;
    m_pop3Port = pop3Port;
    m_smtpHost = smtpHost;
    m_smtpPort = smtpPort;
    m_smtpLogin = new QCheckBox(page);
    m_smtpLogin->setObjectName(QStringLiteral("chkSmtpLogin"));
    form->addRow(m_smtpLogin);
    // A port box holds two inner boxes (port and security), and each one gets the Enter filter.
    const QList<QWidget *> boxes { m_serverKind, m_pop3Host, m_smtpHost, m_pop3Port->portBox(),
        m_pop3Port->securityBox(), m_smtpPort->portBox(), m_smtpPort->securityBox(), m_smtpLogin };
    for (QWidget *box : boxes)
        box->installEventFilter(this);
}

void TMailWizFrm::buildLoginPage()
{
    QWidget *page = newPage(m_pages, 3)->parentWidget();
    m_loginName = addEdit(page, "edLoginName");
    m_password = addEdit(page, "edPassword", true);
}

void TMailWizFrm::buildProxyPage()
{
    QFormLayout *form = newPage(m_pages, 4);
    QWidget *page = form->parentWidget();
    m_useProxy = new QCheckBox(page);
    m_useProxy->setObjectName(QStringLiteral("chkUseProxy"));
    m_useProxy->installEventFilter(this);
    form->addRow(m_useProxy);
    m_proxyKind = MailForms::choiceBox("cbProxyType", QStringLiteral("socks5"), page);
    m_proxyKind->installEventFilter(this);
    form->addRow(MailForms::buddyLabel(m_proxyKind, page), m_proxyKind);
    m_proxyHost = addEdit(page, "edProxyHost");
    m_proxyPort = addEdit(page, "edProxyPort");
    m_proxyUser = addEdit(page, "edProxyUser");
    m_proxyPassword = addEdit(page, "edProxyPass", true);
    // The proxy boxes are usable only while Use proxy is checked.
    const auto enableProxyBoxes = [this](bool on) {
        const QList<QWidget *> boxes { m_proxyKind, m_proxyHost, m_proxyPort, m_proxyUser, m_proxyPassword };
        for (QWidget *box : boxes)
            box->setEnabled(on);
    };
    connect(m_useProxy, &QCheckBox::toggled, this, enableProxyBoxes);
    // Starts disabled because the check box starts unchecked. When setInput later checks it,
    // toggled fires and enables the boxes again.
    enableProxyBoxes(false);
}

int TMailWizFrm::page() const
{
    return m_pages->currentIndex();
}

MailWizardInput TMailWizFrm::input() const
{
    // Texts are taken untrimmed; trimming is left to the rules in MailWizard.
    MailWizardInput input;
    input.displayName = m_displayName->text();
    input.address = m_address->text();
    input.serverKind = m_serverKind->currentText();
    input.pop3Host = m_pop3Host->text();
    input.pop3Port = m_pop3Port->port();
    input.pop3Security = m_pop3Port->security();
    input.smtpHost = m_smtpHost->text();
    input.smtpPort = m_smtpPort->port();
    input.smtpSecurity = m_smtpPort->security();
    input.smtpLogin = m_smtpLogin->isChecked();
    input.loginName = m_loginName->text();
    input.password = m_password->text();
    input.useProxy = m_useProxy->isChecked();
    input.proxyKind = m_proxyKind->currentText();
    input.proxyHost = m_proxyHost->text();
    input.proxyPort = m_proxyPort->text();
    input.proxyUser = m_proxyUser->text();
    input.proxyPassword = m_proxyPassword->text();
    return input;
}

void TMailWizFrm::setInput(const MailWizardInput &input)
{
    m_displayName->setText(input.displayName);
    m_address->setText(input.address);
    m_serverKind->setEditText(input.serverKind);
    m_pop3Host->setText(input.pop3Host);
    m_pop3Port->setValues(input.pop3Port, input.pop3Security);
    m_smtpHost->setText(input.smtpHost);
    m_smtpPort->setValues(input.smtpPort, input.smtpSecurity);
    m_smtpLogin->setChecked(input.smtpLogin);
    m_loginName->setText(input.loginName);
    m_password->setText(input.password);
    m_useProxy->setChecked(input.useProxy);
    m_proxyKind->setEditText(input.proxyKind);
    m_proxyHost->setText(input.proxyHost);
    m_proxyPort->setText(input.proxyPort);
    m_proxyUser->setText(input.proxyUser);
    m_proxyPassword->setText(input.proxyPassword);
}

void TMailWizFrm::showPage(int page)
{
    MailWizardInput current = input();
    MailWizard::fillPageDefaults(page, current);
    setInput(current);
    m_pages->setCurrentIndex(page);
    m_back->setEnabled(page > 0);
    // On the last page, index 4, Next reads Finish.
    m_next->setText(LangStr(page == MailWizard::PageCount - 1 ? u"ButtonFinish" : u"ButtonNext"));
    // Indexed by page number, so this list must keep the page order and have one entry per page.
    // The page index is not range-checked here.
    const QList<QWidget *> focus { m_displayName, m_address, m_pop3Host, m_password, m_useProxy };
    focus[page]->setFocus();
}

void TMailWizFrm::next()
{
    const MailWizardInput current = input();
    // m_limits was read once, in the constructor, from the table definitions.
    if (const auto problem = MailWizard::checkPage(page(), current, m_limits)) {
        ShowInfo(LangStr(problem->messageKey));
        box(problem->box)->setFocus();
        return;
    }
    // When writing the rows fails, the wizard stays open on the last page so the user can retry or
    // cancel.
    if (page() < MailWizard::PageCount - 1)
        showPage(page() + 1);
    else if (MailAccounts::writeWizardRows(m_data, current))
        accept();
}

QWidget *TMailWizFrm::box(MailWizard::Box box) const
{
    switch (box) {
    case MailWizard::Box::DisplayName:
        return m_displayName;
    case MailWizard::Box::Address:
        return m_address;
    case MailWizard::Box::ServerKind:
        return m_serverKind;
    case MailWizard::Box::Pop3Host:
        return m_pop3Host;
    case MailWizard::Box::SmtpHost:
        return m_smtpHost;
    case MailWizard::Box::LoginName:
        return m_loginName;
    case MailWizard::Box::Password:
        return m_password;
    case MailWizard::Box::ProxyKind:
        return m_proxyKind;
    case MailWizard::Box::ProxyHost:
        return m_proxyHost;
    case MailWizard::Box::ProxyPort:
        return m_proxyPort;
    case MailWizard::Box::ProxyUser:
        return m_proxyUser;
    case MailWizard::Box::ProxyPassword:
        return m_proxyPassword;
    }
    // Reached only for a value outside the enum; it falls back to the first box.
    return m_displayName;
}

bool TMailWizFrm::eventFilter(QObject *watched, QEvent *event)
{
    // Enter moves on to the next box, as Tab does.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            // Returning true swallows the key, so Enter in a box never presses the default Next
            // button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool runMailWizard(Tdm &data, QWidget *parent, const MailWizardInput &start)
{
    // Opens all three tables before building the wizard, whose constructor reads their field
    // sizes. If any table fails to open, the function returns false and nothing is shown.
    if (!data.MailAcnt->Open() || !data.MailHost->Open() || !data.Proxy->Open())
        return false;
    TMailWizFrm wizard(data, start, parent);
    LocalizeForm(&wizard);
    return wizard.exec() == QDialog::Accepted;
}
