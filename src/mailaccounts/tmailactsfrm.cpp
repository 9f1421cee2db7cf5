/*
 * A dialog with one tab each for the proxy, server and mailbox tables of Tdm. Each tab shows its
 * table in a read-only grid linked to the table's current record. The proxy and server tabs add
 * edit boxes whose changes a TFieldBinder posts at once; mailboxes change only through the mail
 * wizard. Buttons add and delete rows, and a double click switches a proxy's or mailbox's Active.
 * OK saves the three tables before closing; Cancel closes without saving them.
 */
#include "tmailactsfrm.h"

#include "accountrows.h"
#include "accountwriter.h"
#include "formwidgets.h"
#include "help/showhelp.h"
#include "language/language.h"
#include "language/localize.h"
#include "language/messages.h"
#include "mailgridmodel.h"
#include "serverportbox.h"
#include "storage/askfilename.h"
#include "storage/datasetmodel.h"
#include "storage/fieldbinder.h"
#include "storage/gridlink.h"
#include "storage/tdm.h"
#include "tmailwizfrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Server fields that no operation reads; the grid leaves them out.
const QStringList UnusedServerFields { QStringLiteral("UserFlag"), QStringLiteral("PassFlag"),
    QStringLiteral("NewFlag"), QStringLiteral("ToFlag"), QStringLiteral("TitleFlag"),
    QStringLiteral("BodyFlag"), QStringLiteral("SendFlag"), QStringLiteral("NextNew"),
    QStringLiteral("MainMenu"), QStringLiteral("Logout") };

// The texts of a combo box's items, in order, for the grid's choice texts.
QStringList itemTexts(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// The edit boxes of a page make sense only while there is a row to edit.
void enableWhileRows(QWidget *boxes, TDataSet *table)
{
    // Run once now as well as on dataChanged, so the boxes start in the right state.
    const auto update = [boxes, table] { boxes->setEnabled(!table->isEmpty()); };
    QObject::connect(table, &TDataSet::dataChanged, boxes, update);
    update();
}

} // namespace

TMailActsFrm::TMailActsFrm(Tdm &data, QWidget *parent)
    : QDialog(parent)
    , m_data(data)
{
    setObjectName(QStringLiteral("MailActsFrm"));
    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("pcMail"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    // The pages are built first, then found by object name to become tabs, whose text starts as
    // that name.
    buildProxyPage();
    buildServerPage();
    buildMailboxPage();
    for (const char *name : { "tsProxy", "tsMailHost", "tsMailAcnt" }) {
        auto *page = findChild<QWidget *>(QString::fromLatin1(name));
        tabs->addTab(page, QString::fromLatin1(name));
    }
    // The mailbox tab is the one shown first.
    tabs->setCurrentWidget(findChild<QWidget *>(QStringLiteral("tsMailAcnt")));

    auto *help = MailForms::button("btnHelp", this);
    auto *ok = MailForms::button("btnOK", this);
    auto *cancel = MailForms::button("btnCancel", this);
    // Default, so Enter triggers OK; addButton keeps the page buttons from taking that role.
    ok->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("MailAccounts")); });
    connect(ok, &QPushButton::clicked, this, &TMailActsFrm::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TMailActsFrm::Page TMailActsFrm::addPage(
    const char *name, const char *gridName, TGnTbl *table, bool withBoxes)
{
    auto *widget = new QWidget(this);
    widget->setObjectName(QString::fromLatin1(name));
    auto *grid = new QTableView(widget);
    grid->setObjectName(QString::fromLatin1(gridName));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Both models are children of the grid and go with it.
    auto *model = new TMailGridModel(new TDataSetModel(table, grid), grid);
    grid->setModel(model);
    new TGridLink(grid, table);
    auto *layout = new QVBoxLayout(widget);
    layout->addWidget(grid, 1);
    // Stays null on a page without boxes, so such a page must not use page.form.
    QFormLayout *form = nullptr;
    if (withBoxes) {
        auto *boxes = new QWidget(widget);
        form = new QFormLayout(boxes);
        enableWhileRows(boxes, table);
        layout->addWidget(boxes);
    }
    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    return Page { widget, form, buttons, grid, model };
}

QPushButton *TMailActsFrm::addButton(const Page &page, const char *name)
{
    auto *created = MailForms::button(name, page.widget);
    // An auto-default button would take Enter while it has focus; this leaves Enter to OK.
    created->setAutoDefault(false);
    page.buttons->addWidget(created);
    return created;
}

void TMailActsFrm::buildProxyPage()
{
    TGnTbl *table = m_data.Proxy;
    const Page page = addPage("tsProxy", "grdProxy", table, true);
    page.model->setMaskedFields({ QStringLiteral("password") });
    auto *fields = new TFieldBinder(table, page.widget);
    QLineEdit *host = MailForms::addEdit(page.form, "edProxyHost", page.widget);
    fields->bind(host, QStringLiteral("Host"));
    auto *port = new QSpinBox(page.widget);
    port->setObjectName(QStringLiteral("seProxyPort"));
    // Unlike the server port boxes, a proxy port of 0 is allowed.
    port->setRange(0, 65535);
    page.form->addRow(MailForms::buddyLabel(port, page.widget), port);
    fields->bind(port, QStringLiteral("port"));
    fields->bind(MailForms::addEdit(page.form, "edProxyUser", page.widget), QStringLiteral("UserID"));
    fields->bind(MailForms::addEdit(page.form, "edProxyPass", page.widget, true), QStringLiteral("password"));
    QComboBox *kind = MailForms::choiceBox("cbProxyType", QStringLiteral("socks5"), page.widget);
    page.form->addRow(MailForms::buddyLabel(kind, page.widget), kind);
    fields->bindText(kind, QStringLiteral("ProxyType"));

    addRowCommands(page, table, host, "btnAddProxy", "btnDelProxy", &MailAccounts::deleteProxyQuestion);
    // Fixed rows, with a ProxyID below 1, are not switched.
    connect(page.grid, &QTableView::doubleClicked, this,
        [table] { MailAccounts::toggleActive(*table, u"ProxyID"); });
}

void TMailActsFrm::buildServerPage()
{
    TGnTbl *table = m_data.MailHost;
    const Page page = addPage("tsMailHost", "grdMailHost", table, true);
    // Kept so showChoiceTexts can give the security columns their texts.
    m_serverGrid = page.model;
    for (const QString &field : UnusedServerFields)
        page.grid->setColumnHidden(table->fieldIndex(field), true);
    m_serverFields = new TFieldBinder(table, page.widget);
    QLineEdit *name = MailForms::addEdit(page.form, "edHostName", page.widget);
    m_serverFields->bind(name, QStringLiteral("HostName"));
    QComboBox *kind = MailForms::choiceBox("cbUseType", QStringLiteral("POP3/SMTP"), page.widget);
    kind->addItem(QStringLiteral("HTML"));
    page.form->addRow(MailForms::buddyLabel(kind, page.widget), kind);
    m_serverFields->bindText(kind, QStringLiteral("UseType"));
    m_pop3Port = bindServerRows(page, MailProtocol::Pop3);
    m_smtpPort = bindServerRows(page, MailProtocol::Smtp);
    auto *login = new QCheckBox(page.widget);
    login->setObjectName(QStringLiteral("chkSmtpLogin"));
    page.form->addRow(login);
    m_serverFields->bind(login, QStringLiteral("SmtpLogin"));
    m_serverFields->bind(
        MailForms::addEdit(page.form, "edHtmlHost", page.widget), QStringLiteral("HtmlHost"));
    m_serverProxy = new QComboBox(page.widget);
    m_serverProxy->setObjectName(QStringLiteral("cbProxyID"));
    m_serverProxy->setEditable(true);
    m_serverProxy->setInsertPolicy(QComboBox::NoInsert);
    page.form->addRow(MailForms::buddyLabel(m_serverProxy, page.widget), m_serverProxy);
    // The edit text shows the stored ProxyID, which the list items show followed by a host.
    m_serverFields->addLoader([this, table] { m_serverProxy->setEditText(table->text(u"ProxyID")); });
    // A chosen item stores its data, the bare ProxyID, not its shown text.
    connect(m_serverProxy, &QComboBox::activated, this, [this](int index) {
        m_serverFields->store(QStringLiteral("ProxyID"), m_serverProxy->itemData(index));
    });
    // Typed text is taken when editing ends, through proxyTyped.
    connect(m_serverProxy->lineEdit(), &QLineEdit::editingFinished, this, &TMailActsFrm::proxyTyped);
    // Keeps the proxy list in step with the proxy table.
    connect(m_data.Proxy, &TDataSet::dataChanged, this, &TMailActsFrm::fillProxyChoices);
    fillProxyChoices();

    addRowCommands(page, table, name, "btnAddHost", "btnDelHost", &MailAccounts::deleteServerQuestion);
}

TServerPortBox *TMailActsFrm::bindServerRows(const Page &page, MailProtocol protocol)
{
    const bool pop3 = protocol == MailProtocol::Pop3;
    const auto [host, port] = MailForms::addServerRows(page.form, protocol, page.widget);
    m_serverFields->bind(host, pop3 ? QStringLiteral("Pop3Host") : QStringLiteral("SmtpHost"));
    bindServerPort(*m_serverFields, port, protocol, pop3 ? QStringLiteral("Pop3Port") : QStringLiteral("SmtpPort"),
        pop3 ? QStringLiteral("Pop3Security") : QStringLiteral("SmtpSecurity"));
    return port;
}

void TMailActsFrm::addRowCommands(const Page &page, TGnTbl *table, QWidget *focus, const char *addName,
    const char *deleteName, QString (*question)(const TDataSet &))
{
    // After adding, focus goes to the page's first box, host or server name, for the new row's
    // values.
    connect(addButton(page, addName), &QPushButton::clicked, this,
        [this, table, focus] { addRow(table, focus); });
    QPushButton *remove = addButton(page, deleteName);
    enableWhileNotEmpty(remove, table);
    // The question is built at click time from the row then current.
    connect(
        remove, &QPushButton::clicked, this, [this, table, question] { deleteRow(table, question(*table)); });
}

void TMailActsFrm::buildMailboxPage()
{
    TGnTbl *table = m_data.MailAcnt;
    // Mailboxes change through the wizard, so the page has no edit boxes.
    const Page page = addPage("tsMailAcnt", "grdMailAcnt", table, false);
    page.model->setMaskedFields({ QStringLiteral("Password") });
    connect(
        addButton(page, "btnAddAcnt"), &QPushButton::clicked, this, [this] { runMailWizard(m_data, this); });
    QPushButton *change = addButton(page, "btnModiAcnt");
    QPushButton *remove = addButton(page, "btnDelAcnt");
    connect(change, &QPushButton::clicked, this, &TMailActsFrm::changeMailbox);
    connect(remove, &QPushButton::clicked, this, [this, table] {
        // Fixed rows are refused before asking; removeMailbox's result is dropped, as it reports a
        // failed record deletion itself.
        if (MailAccounts::isChangeable(*table, u"AcntID")
            && AskOkCancel(MailAccounts::deleteMailboxQuestion(*table)))
            (void)MailAccounts::removeMailbox(m_data);
    });
    const auto enableCommands = [table, change, remove] {
        const bool changeable = MailAccounts::isChangeable(*table, u"AcntID");
        change->setEnabled(changeable);
        remove->setEnabled(changeable);
    };
    // Both signals are needed: moving to another row and changing the table's data can each change
    // isChangeable.
    connect(table, &TDataSet::currentChanged, this, enableCommands);
    connect(table, &TDataSet::dataChanged, this, enableCommands);
    enableCommands();
    connect(page.grid, &QTableView::doubleClicked, this,
        [table] { MailAccounts::toggleActive(*table, u"AcntID"); });
}

void TMailActsFrm::showEvent(QShowEvent *event)
{
    // The security texts come from the language file, which is applied after creation.
    showChoiceTexts();
    QDialog::showEvent(event);
}

void TMailActsFrm::showChoiceTexts()
{
    // The grid shows each stored security index by the text of the matching item in the edit box.
    m_serverGrid->setChoiceTexts(QStringLiteral("Pop3Security"), itemTexts(m_pop3Port->securityBox()));
    m_serverGrid->setChoiceTexts(QStringLiteral("SmtpSecurity"), itemTexts(m_smtpPort->securityBox()));
}

void TMailActsFrm::btnOKClick()
{
    // A table that could not be saved keeps the window open; the store has said why.
    if (m_data.Proxy->Save() && m_data.MailHost->Save() && m_data.MailAcnt->Save())
        accept();
}

void TMailActsFrm::addRow(TGnTbl *table, QWidget *focus)
{
    // Posted at once, so the row has its number and shows in the grid.
    if (!table->append() || !table->post()) {
        table->cancel();
        return;
    }
    focus->setFocus();
}

void TMailActsFrm::deleteRow(TGnTbl *table, const QString &question)
{
    // The question is asked only when there is a row to delete.
    if (!table->isEmpty() && AskOkCancel(question))
        table->remove();
}

void TMailActsFrm::changeMailbox()
{
    // Only a changeable mailbox opens the wizard, filled with its current values.
    if (MailAccounts::isChangeable(*m_data.MailAcnt, u"AcntID"))
        runMailWizard(m_data, this, MailAccounts::inputForCurrentMailbox(m_data));
}

void TMailActsFrm::fillProxyChoices()
{
    {
        // Blocked so clearing and refilling emit no signals from the box.
        const QSignalBlocker blocker(m_serverProxy);
        m_serverProxy->clear();
        TGnQuery proxies(QStringLiteral("MailActsProxies"), m_data.handle(), { m_data.Proxy });
        proxies.setSql(
            QStringLiteral("SELECT ProxyID, Host FROM %1 ORDER BY ProxyID").arg(m_data.Proxy->sqlName()));
        if (proxies.Open()) {
            // Each item shows "id  host" and carries the bare ProxyID as data.
            for (bool more = proxies.first(); more; more = proxies.next())
                m_serverProxy->addItem(
                    MailAccounts::proxyChoice(proxies.text(u"ProxyID"), proxies.text(u"Host")),
                    proxies.text(u"ProxyID"));
        }
    }
    // Refilling clears the edit text, so the loaders show the current server's ProxyID again.
    m_serverFields->load();
}

void TMailActsFrm::proxyTyped()
{
    const std::optional<QString> id = MailAccounts::proxyIdFromText(m_serverProxy->currentText());
    // Unusable text brings a message, and the stored value returns to the box.
    if (!id) {
        ShowInfo(LangStr(u"PleaseInputValidNum"));
        m_serverFields->load();
        return;
    }
    // Example: typing "3" or choosing "3  proxy.example" gives "3"; nothing is stored when the row
    // already holds "3", and a blank box stores "".
    if (*id != m_data.MailHost->text(u"ProxyID"))
        m_serverFields->store(QStringLiteral("ProxyID"), *id);
}

void showMailAccounts(Tdm &data, QWidget *parent)
{
    // If any table fails to open, no window is shown.
    if (!data.MailAcnt->Open() || !data.MailHost->Open() || !data.Proxy->Open())
        return;
    TMailActsFrm window(data, parent);
    // Localized before exec, so showEvent reads security texts already set.
    LocalizeForm(&window);
    window.exec();
}
