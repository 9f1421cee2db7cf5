/*
 * Builds the mail window: a tool bar of named actions, a folder bar beside the message list, a
 * message pane with attachments below the list, and a context menu for the list. Choosing a folder
 * or a filter reshapes the shared MailList dataset, jumps to its last row and refreshes which
 * commands are enabled, while m_quietMove keeps those moves from showing a message. Showing a row
 * loads its stored text into the browser and starts a single-shot timer that marks it read.
 * Fetcher signals toggle Receive and Stop, and each finished check restarts the background text
 * indexing.
 */
#include "mailwindow/temailfrm.h"

#include "mailwindow/mailtextupdater.h"
#include "mailwindow/mailrows.h"
#include "mailwindow/messageview.h"
#include "mailwindow/tattachpanel.h"
#include "mailwindow/tblacklistfrm.h"
#include "mailwindow/tmailbrowser.h"
#include "mailwindow/tmailfolderbar.h"
#include "mailwindow/tmailgrid.h"
#include "mailwindow/tmaillogfrm.h"
#include "mailwindow/tmailseekfrm.h"

#include "help/showhelp.h"
#include "language/formstate.h"
#include "language/language.h"
#include "language/localize.h"
#include "language/messages.h"
#include "mail/blacklist.h"
#include "mailaccounts/tmailactsfrm.h"
#include "mailaccounts/tmailwizfrm.h"
#include "mailfetch/mailfetcher.h"
#include "storage/tdm.h"

#include <QAction>
#include <QScopedValueRollback>
#include <QCloseEvent>
#include <QVBoxLayout>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

// The order of steps matters. Actions are built first because buildMenus and updateCommands look
// them up by object name through action(). buildMenus needs the m_browser that buildPanes makes.
// captionFolders needs the folder bar and grid, and it calls updateCommands, which needs the
// menu's actions.
TEmailFrm::TEmailFrm(Tdm &data, MessageStore store, QMainWindow *host, MailFetcher *fetcher, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
    , m_store(std::move(store))
    , m_host(host)
    , m_fetcher(fetcher)
    , m_toolBar(new QToolBar(this))
    , m_flagRead(new QTimer(this))
{
    setObjectName(QStringLiteral("EmailFrm"));
    setWindowTitle(QStringLiteral("Mail"));
    m_toolBar->setObjectName(QStringLiteral("outMailToolBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_flagRead->setObjectName(QStringLiteral("FlagRead"));
    m_flagRead->setSingleShot(true);
    // The timer restarts on each showCurrent and marks m_shownId only when it fires. If the user
    // moves through several rows within the delay, only the message still shown 2000 ms after the
    // last move is marked read.
    m_flagRead->setInterval(ReadDelayMs);
    connect(m_flagRead, &QTimer::timeout, this, &TEmailFrm::flagRead);
    m_data.MailList->Open();

    buildActions();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(buildPanes());
    buildMenus();
    // Any change of data or of the current row re-evaluates which commands fit the new row.
    connect(m_data.MailList, &TDataSet::dataChanged, this, &TEmailFrm::updateCommands);
    connect(m_data.MailList, &TDataSet::currentChanged, this, &TEmailFrm::updateCommands);
    captionFolders();
    // With a main window, the tool bar joins its top area, and the destructor must remove it from
    // there. Without one, it sits above the panes in this widget's own layout.
    if (host)
        host->addToolBar(Qt::TopToolBarArea, m_toolBar);
    else
        layout->insertWidget(0, m_toolBar);
    // The texts of new and older mail become searchable in the background.
    m_textUpdater = new MailTextUpdater(m_data, m_store, this);
    connect(m_textUpdater, &MailTextUpdater::progress, this, [this](int done, int total) {
        showStatus(LangStr(u"MailIndexing") + QStringLiteral("%1/%2").arg(done).arg(total));
    });
    connect(m_textUpdater, &MailTextUpdater::finished, this, [this] { showStatus({}); });
    // After each finished check, the indexer runs again so that newly fetched texts become
    // searchable.
    if (m_fetcher) {
        connect(m_fetcher, &MailFetcher::checkStarted, this, [this] { fetchRunning(true); });
        connect(m_fetcher, &MailFetcher::checkFinished, this, [this] {
            fetchRunning(false);
            m_textUpdater->start();
        });
    }
    // A fetch may already be running when the window opens. Without a fetcher, Receive and Stop
    // both stay disabled.
    fetchRunning(m_fetcher && m_fetcher->isRunning());
    // Starting with no composer disables Write, Send, Reply and Forward until setComposer supplies
    // one.
    setComposer({});
    // The keys name the folder bar and the grid by their object names, MailGrp and MailGrid, so
    // those names must stay as their constructors set them.
    new FormState(this, m_data.appDir() + QStringLiteral("Orlipane.ini"), objectName(),
                  {QStringLiteral("MailGrp.ItemIndex"), QStringLiteral("MailGrid.ColWidths"),
                   QStringLiteral("MailGrid.Height")});
    // The window opens on the inbox, so m_folder is set before any user action.
    selectFolder(MailFolder::Inbox);
    // After the window is up: finding what is not indexed yet reads the whole list.
    QTimer::singleShot(0, m_textUpdater, &MailTextUpdater::start);
}

// m_toolBar is a QPointer. If the main window already deleted the tool bar, data() is null and the
// delete does nothing.
TEmailFrm::~TEmailFrm()
{
    // The tool bar lives in the main window; it goes with this window.
    delete m_toolBar.data();
}

// Makes a window-owned tool bar action, named so that action() can find it later. With a null
// slot, the caller connects it itself, as the Send and compose buttons do with lambdas that carry
// a ComposeAction.
QAction *TEmailFrm::toolAction(const char *name, const QString &text, void (TEmailFrm::*slot)())
{
    auto *action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    if (slot)
        connect(action, &QAction::triggered, this, slot);
    m_toolBar->addAction(action);
    return action;
}

void TEmailFrm::buildActions()
{
    toolAction("btnReturn", QStringLiteral("Back"), &TEmailFrm::closeWindow);
    m_toolBar->addSeparator();
    toolAction("btnCheck", QStringLiteral("Receive"), &TEmailFrm::checkMail);
    connect(toolAction("btnSendOut", QStringLiteral("Send"), nullptr), &QAction::triggered, this,
            [this] { compose(ComposeAction::Send); });
    toolAction("btnStop", QStringLiteral("Stop"), &TEmailFrm::stopMail);
    m_toolBar->addSeparator();
    const struct
    {
        const char *name;
        const char *text;
        ComposeAction action;
    } composing[] = {{"btnWrite", "Write", ComposeAction::Write},
                     {"btnReply", "Reply", ComposeAction::Reply},
                     {"btnForward", "Forward", ComposeAction::Forward}};
    for (const auto &entry : composing) {
        QAction *action = toolAction(entry.name, QString::fromLatin1(entry.text), nullptr);
        // Each lambda captures its entry's kind by value, since the loop's entry does not outlive
        // the loop.
        connect(action, &QAction::triggered, this, [this, kind = entry.action] { compose(kind); });
    }
    // The Delete key triggers this action. buildMenus later puts this same action into the list
    // menu.
    toolAction("btnDel", QStringLiteral("Delete"), &TEmailFrm::deleteCurrent)->setShortcut(QKeySequence::Delete);
    m_toolBar->addSeparator();
    toolAction("btnFilter", QStringLiteral("Search"), &TEmailFrm::search);
    // Clicking Options itself opens the accounts, and its arrow opens the menu with accounts and
    // the wizard.
    QAction *option = toolAction("btnOption", QStringLiteral("Options"), &TEmailFrm::accounts);
    auto *options = new QMenu(this);
    options->setObjectName(QStringLiteral("pmOption"));
    connect(options->addAction(QStringLiteral("Mail accounts...")), &QAction::triggered, this, &TEmailFrm::accounts);
    connect(options->addAction(QStringLiteral("Setup wizard...")), &QAction::triggered, this, &TEmailFrm::wizard);
    // Indexes 0 and 1 follow the order of the two addAction calls above.
    options->actions()[0]->setObjectName(QStringLiteral("pmAccounts"));
    options->actions()[1]->setObjectName(QStringLiteral("pmWizard"));
    option->setMenu(options);
    if (auto *button = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(option)))
        button->setPopupMode(QToolButton::MenuButtonPopup);
    toolAction("btnLogs", QStringLiteral("Logs"), &TEmailFrm::showLogs);
    m_toolBar->addSeparator();
    toolAction("btnHelp", QStringLiteral("Help"), &TEmailFrm::help)->setShortcut(QKeySequence::HelpContents);
}

// findChild searches all descendants and returns the first match, so each action name used in this
// file must be unique among the window's actions.
QAction *TEmailFrm::action(const char *name) const
{
    return findChild<QAction *>(QString::fromLatin1(name));
}

QWidget *TEmailFrm::buildPanes()
{
    // The folder bar sits on the left. The right side is split vertically: the list on top, and
    // below it the message beside the attachments.
    auto *panes = new QSplitter(Qt::Horizontal, this);
    panes->setObjectName(QStringLiteral("outPanes"));
    m_folders = new TMailFolderBar(panes);
    connect(m_folders, &TMailFolderBar::folderChosen, this, &TEmailFrm::selectFolder);
    // Every message, whatever its folder.
    connect(m_folders, &TMailFolderBar::allChosen, this, [this] { applyFilter({}); });

    auto *right = new QSplitter(Qt::Vertical, panes);
    right->setObjectName(QStringLiteral("outListSplitter"));
    // The grid works on the same MailList dataset that this window filters, sorts and reads rows
    // from.
    m_grid = new TMailGrid(m_data.MailList, right);
    connect(m_grid, &TMailGrid::orderChosen, this, &TEmailFrm::sortBy);
    // A click on the row that is already current also calls showCurrent, which ignores the message
    // shown already.
    connect(m_grid, &QAbstractItemView::clicked, this, &TEmailFrm::showCurrent);
    // Moving through the list with the keyboard shows the message there; a move
    // the window makes itself (a new folder, a deleted row) shows nothing.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!m_quietMove)
            showCurrent();
    });
    connect(m_grid, &QWidget::customContextMenuRequested, this, &TEmailFrm::listMenu);

    auto *message = new QSplitter(Qt::Horizontal, right);
    message->setObjectName(QStringLiteral("outMessageSplitter"));
    m_browser = new TMailBrowser(message);
    m_browser->setObjectName(QStringLiteral("memo1"));
    m_attachments = new TAttachPanel(m_data.appDir(), message);
    // The message gets four parts of the width to one for the attachments, and the list gets one
    // part of the height to two for the message. The folder bar keeps its width when the window
    // grows.
    message->setStretchFactor(0, 4);
    message->setStretchFactor(1, 1);
    right->setStretchFactor(0, 1);
    right->setStretchFactor(1, 2);
    panes->setStretchFactor(0, 0);
    panes->setStretchFactor(1, 1);
    panes->setSizes({150, 900});
    message->setSizes({700, 200});
    return panes;
}

void TEmailFrm::buildMenus()
{
    m_listMenu = new QMenu(this);
    m_listMenu->setObjectName(QStringLiteral("ListPopMenu"));
    const struct
    {
        const char *name;
        const char *text;
        void (TEmailFrm::*slot)();
    } entries[] = {
        {"pmViewSource", "View source", &TEmailFrm::viewSource},
        {"pmSenderMail", "All mail of this sender", nullptr},
        {"pmAddressMail", "All mail to and from this address", nullptr},
        {"pmOnlyUnread", "Only unread mail", nullptr},
        {"pmBlackList", "Add sender to black list", &TEmailFrm::blackListSender},
        {"pmShowBlackList", "Black list...", &TEmailFrm::showBlackList},
        {"pmRestore", "Restore", &TEmailFrm::restoreCurrent},
        {"pmClearAll", "", &TEmailFrm::emptyFolder},
        {"pmRemoteImages", "Load remote pictures", nullptr},
    };
    // Each entry becomes a window-owned action named for action() lookups. Its caption comes from
    // the table, except pmClearAll, whose empty text updateCommands replaces.
    for (const auto &entry : entries) {
        auto *item = new QAction(QString::fromLatin1(entry.text), this);
        item->setObjectName(QString::fromLatin1(entry.name));
        if (entry.slot)
            connect(item, &QAction::triggered, this, entry.slot);
        m_listMenu->addAction(item);
    }
    // The tool bar's Delete action is shared, placed before the black list entry, so one enabled
    // state serves both places.
    m_listMenu->insertAction(action("pmBlackList"), action("btnDel"));
    // The caption names the folder; it is made from the language texts.
    action("pmClearAll")->setProperty(HoldsDataProperty, true);
    // Both filters read the current row's Sender when triggered. updateCommands enables the sender
    // filter only for received mail.
    connect(action("pmSenderMail"), &QAction::triggered, this,
            [this] { applyFilter(MailFilter::fromSender(m_data.MailList->text(u"Sender"))); });
    connect(action("pmAddressMail"), &QAction::triggered, this,
            [this] { applyFilter(MailFilter::toAndFrom(m_data.MailList->text(u"Sender"))); });
    connect(action("pmOnlyUnread"), &QAction::triggered, this, [this] { applyFilter(MailFilter::onlyUnread()); });
    connect(action("pmRemoteImages"), &QAction::triggered, m_browser, &TMailBrowser::loadRemoteImages);
    // The browser reports how many remote pictures it held back. The entry is enabled only when
    // there are some, and it starts disabled before any message is shown.
    connect(m_browser, &TMailBrowser::remoteImagesBlocked, this,
            [this](int count) { action("pmRemoteImages")->setEnabled(count > 0); });
    action("pmRemoteImages")->setEnabled(false);
}

// Retitles the folders and, when a folder is shown, the grid's Sender column. Sent and Outbox get
// the recipient title, the recycle bin gets the mixed title, and the other folders get the sender
// title. Filters set their own title in applyFilter.
void TEmailFrm::captionFolders()
{
    m_folders->caption();
    if (m_folder) {
        const char16_t *key = *m_folder == MailFolder::Sent || *m_folder == MailFolder::Outbox ? u"Recver"
                              : *m_folder == MailFolder::RecycleBin                           ? u"RecvSender"
                                                                                               : u"Sender";
        m_grid->setSenderTitle(LangStr(key));
    }
    updateCommands();
}

// m_folders is still null while the constructor's setWindowTitle sends its title change, before
// buildPanes has run.
void TEmailFrm::changeEvent(QEvent *event)
{
    // The language file retitles the window when the language changes; the
    // folder names and the sender column follow from the language texts.
    if (event->type() == QEvent::WindowTitleChange && m_folders)
        captionFolders();
    QWidget::changeEvent(event);
}

void TEmailFrm::selectFolder(MailFolder folder)
{
    // The rollback keeps m_quietMove true only until return, so the row moves made by selecting
    // and by afterListChange show no message.
    const QScopedValueRollback<bool> quiet(m_quietMove, true);
    m_folder = folder;
    // The bar updates with its signals blocked, so this does not come back through folderChosen.
    m_folders->showFolder(folder);
    MailFolders::select(m_data.MailList, folder);
    captionFolders();
    afterListChange();
}

void TEmailFrm::applyFilter(const MailFilter &filter)
{
    const QScopedValueRollback<bool> quiet(m_quietMove, true);
    m_folder.reset();
    m_folders->showFolder({});
    // Filtering is switched off before the new condition is set, and back on only for a non-empty
    // condition. The empty filter sent by a double click on the folder bar shows every row.
    m_data.MailList->setFiltered(false);
    m_data.MailList->setFilter(filter.condition, filter.binds);
    m_data.MailList->setFiltered(!filter.condition.isEmpty());
    // A filter can mix sent and received mail, so the column gets the mixed title.
    m_grid->setSenderTitle(LangStr(u"RecvSender"));
    afterListChange();
}

void TEmailFrm::showFound(const QList<qint64> &ids)
{
    applyFilter(MailFilter::ofIds(ids));
}

void TEmailFrm::afterListChange()
{
    // Another choice shows the next click's message again.
    m_shownId = 0;
    // All callers hold m_quietMove, so this jump to the last row shows nothing.
    m_data.MailList->last();
    m_grid->setFocus();
    updateCommands();
}

// Reorders by the clicked field and returns to the last row without showing it. m_shownId is kept,
// so the message shown is not reloaded when its row becomes current again.
void TEmailFrm::sortBy(const QString &field)
{
    const QScopedValueRollback<bool> quiet(m_quietMove, true);
    m_data.MailList->setIndexFieldNames(field);
    m_data.MailList->last();
}

// Returns 0 when there is no row, that is when the list is not open or recNo is below zero.
qint64 TEmailFrm::currentMailId() const
{
    return hasCurrent() ? m_data.MailList->value(u"MailID").toLongLong() : 0;
}

bool TEmailFrm::hasCurrent() const
{
    return m_data.MailList->isActive() && m_data.MailList->recNo() >= 0;
}

void TEmailFrm::showCurrent()
{
    const qint64 id = currentMailId();
    // Skips when there is no row, when the message is already shown, or when a call arrives while
    // another is still loading.
    if (id == 0 || id == m_shownId || m_showing)
        return;
    // m_shownId is set before loading, and the read timer starts either way. A row without stored
    // text therefore counts as shown: it is not retried on the next click and can still be marked
    // read.
    m_shownId = id;
    m_showing = true;
    m_flagRead->start();
    const MessageKey key = MessageKey::fromRow(*m_data.MailList);
    QByteArray stored;
    // A row without a stored text shows nothing new.
    if (m_store.load(key, &stored)) {
        const MessageView view = MessageView::ofStored(stored, key.outgoing);
        m_browser->showMessage(view);
        m_attachments->setAttachments(view.attachments);
        // The signal fires only when the store delivered the text.
        emit messageLoaded(id);
    }
    m_showing = false;
}

// Marks the message that was shown when the timer fired, which may differ from the current row. A
// value of 0, set after list changes and deletions, means there is nothing to mark.
void TEmailFrm::flagRead()
{
    if (m_shownId == 0)
        return;
    MailRows::markRead(m_data, m_shownId);
    if (m_readNotice)
        m_readNotice();
}

// Replaces the rendered view with the raw stored text and empties the attachments. m_shownId is
// kept, so clicking the same row does not switch back to the rendered view.
void TEmailFrm::viewSource()
{
    if (!hasCurrent())
        return;
    QByteArray stored;
    if (m_store.load(MessageKey::fromRow(*m_data.MailList), &stored)) {
        m_browser->showSource(MessageViews::rawText(stored));
        m_attachments->setAttachments({});
    }
}

void TEmailFrm::deleteCurrent()
{
    const qint64 id = currentMailId();
    if (id == 0)
        return;
    const QScopedValueRollback<bool> quiet(m_quietMove, true);
    // Under a filter there is no folder, and the delete is handled as in the inbox.
    MailRows::deleteIn(m_data, m_folder.value_or(MailFolder::Inbox), id);
    if (id == m_shownId) {
        m_browser->clearMessage();
        m_attachments->setAttachments({});
    }
    // The reset happens even when another message was shown, so the next current row is shown
    // again. A different message already on screen stays there.
    m_shownId = 0;
}

// Restores only in the recycle bin or quarantine. Comparing the empty optional with a folder is
// false, so nothing happens under a filter.
void TEmailFrm::restoreCurrent()
{
    const QScopedValueRollback<bool> quiet(m_quietMove, true);
    if (m_folder == MailFolder::RecycleBin || m_folder == MailFolder::Quarantine)
        MailRows::restore(m_data, currentMailId());
}

// Only a folder, never a filter, can be emptied. The question puts the folder's caption between
// two language texts.
void TEmailFrm::emptyFolder()
{
    if (!m_folder)
        return;
    const QString caption = MailFolders::caption(*m_folder);
    if (!AskOkCancel(LangStr(u"Realempty") + caption + LangStr(u"Really")))
        return;
    const QScopedValueRollback<bool> quiet(m_quietMove, true);
    MailRows::emptyFolder(m_data, *m_folder);
    m_browser->clearMessage();
    m_attachments->setAttachments({});
    afterListChange();
}

// Sent rows are skipped. The message is deleted only when BlackList::add reports success.
void TEmailFrm::blackListSender()
{
    if (!hasCurrent() || m_data.MailList->value(u"OutMail").toBool())
        return;
    if (BlackList::add(m_data, m_data.MailList->text(u"Sender")))
        deleteCurrent();
}

// "received" means a current row that is not outgoing. Reply needs received mail, Forward needs
// any row, and both need a composer.
void TEmailFrm::updateCommands()
{
    const bool onRow = hasCurrent();
    const bool received = onRow && !m_data.MailList->value(u"OutMail").toBool();
    const bool inBin = m_folder == MailFolder::RecycleBin || m_folder == MailFolder::Quarantine;
    action("btnDel")->setEnabled(onRow);
    action("pmViewSource")->setEnabled(onRow);
    action("pmSenderMail")->setEnabled(received);
    action("pmAddressMail")->setEnabled(onRow);
    action("pmBlackList")->setEnabled(received);
    action("pmRestore")->setEnabled(onRow && inBin);
    QAction *clearAll = action("pmClearAll");
    clearAll->setEnabled(m_folder.has_value());
    // The caption is the EmptyStr text followed by the folder's name. Under a filter it is the
    // text alone, and the entry is then disabled.
    clearAll->setText(LangStr(u"EmptyStr") + (m_folder ? MailFolders::caption(*m_folder) : QString()));
    const bool composing = bool(m_composer);
    action("btnReply")->setEnabled(composing && received);
    action("btnForward")->setEnabled(composing && onRow);
}

// Write and Send depend only on having a composer. Reply and Forward also depend on the row,
// through updateCommands.
void TEmailFrm::setComposer(MailComposer composer)
{
    m_composer = std::move(composer);
    action("btnWrite")->setEnabled(bool(m_composer));
    action("btnSendOut")->setEnabled(bool(m_composer));
    updateCommands();
}

// Reply and Forward pass the current mail's id, which is 0 without a row. Write and Send always
// pass 0.
void TEmailFrm::compose(ComposeAction kind)
{
    if (!m_composer)
        return;
    const bool withMessage = kind == ComposeAction::Reply || kind == ComposeAction::Forward;
    m_composer(kind, withMessage ? currentMailId() : 0);
}

// Receive is enabled while idle and Stop while running, and neither without a fetcher. As a
// QPointer, m_fetcher becomes null once the fetcher is deleted.
void TEmailFrm::fetchRunning(bool running)
{
    action("btnCheck")->setEnabled(m_fetcher && !running);
    action("btnStop")->setEnabled(m_fetcher && running);
}

// Without a main window, indexing progress and search counts are not shown.
void TEmailFrm::showStatus(const QString &text)
{
    if (m_host)
        m_host->statusBar()->showMessage(text);
}

void TEmailFrm::checkMail()
{
    if (m_fetcher)
        m_fetcher->checkMail();
}

void TEmailFrm::stopMail()
{
    if (m_fetcher)
        m_fetcher->StopMailGet();
}

// Refreshes enabled states for the current row before showing the menu. The position comes in the
// grid viewport's coordinates.
void TEmailFrm::listMenu(const QPoint &position)
{
    updateCommands();
    m_listMenu->exec(m_grid->viewport()->mapToGlobal(position));
}

// The dialog is modal. Each found signal replaces the list with exactly those ids and reports
// their count in the status bar.
void TEmailFrm::search()
{
    TMailSeekFrm dialog(m_data, this);
    LocalizeForm(&dialog);
    connect(&dialog, &TMailSeekFrm::found, this, [this](const QList<qint64> &ids) {
        showFound(ids);
        showStatus(LangStr(u"FoundMailNum") + QString::number(ids.size()));
    });
    dialog.exec();
}

void TEmailFrm::showLogs()
{
    TMailLogFrm dialog(m_data, this);
    LocalizeForm(&dialog);
    dialog.exec();
}

void TEmailFrm::showBlackList()
{
    TBlackListFrm dialog(m_data, this);
    LocalizeForm(&dialog);
    dialog.exec();
}

void TEmailFrm::accounts()
{
    showMailAccounts(m_data, this);
}

void TEmailFrm::wizard()
{
    runMailWizard(m_data, this);
}

void TEmailFrm::help()
{
    ShowHelpTopic(QStringLiteral("Mail"));
}

void TEmailFrm::closeWindow()
{
    // An MDI child closes through its frame.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->close();
    else
        close();
}

// The timer stops so that no message is marked read after closing. The result of Save is ignored,
// so a failed save does not stop the close.
void TEmailFrm::closeEvent(QCloseEvent *event)
{
    m_flagRead->stop();
    m_attachments->clearOpened();
    (void)m_data.MailList->Save();
    // The other windows see every message again.
    MailFolders::prepareList(m_data.MailList);
    QWidget::closeEvent(event);
}
