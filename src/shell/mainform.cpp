/*
 * Builds the program's main window: a stacked centre that shows either a start page or an MDI area
 * holding one module window at a time, plus menus, a tool bar, a five-panel status bar and a tray
 * icon. Modules are plugged in from outside through setModuleFactory, setTrayCommand,
 * setMenuCommand and the other setters. m_moduleActions ties each module to its menu and tool bar
 * actions, which stay disabled until that module has a factory. Switching, creating or restoring a
 * user follows one pattern: guardUserChange, pauseTimers, a modal dialog, afterLogin, then
 * resumeTimers. The close button only hides to the tray; exitApplication sets m_exitRequested so
 * that closeEvent runs the ordered shutdown in runCloseHandler.
 */
#include "mainform.h"

#include "aboutbox.h"
#include "archiverestore.h"
#include "dialogs.h"
#include "help/showhelp.h"
#include "language/formstate.h"
#include "language/language.h"
#include "language/languagemenu.h"
#include "language/localize.h"
#include "language/messages.h"
#include "language/sysdef.h"
#include "login.h"
#include "session.h"
#include "startpage.h"
#include "storage/dates.h"
#include "storage/tdm.h"
#include "toneplayer.h"
#include "users.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

namespace {

QIcon icon(const QString &name)
{
    // Names map to the shell resource folder: "note" becomes ":/shell/note.svg".
    return QIcon(QStringLiteral(":/shell/%1.svg").arg(name));
}

// Processes events until `done` holds or `limitMs` passed (no limit when negative).
void waitWhile(const std::function<bool()> &busy, int limitMs = -1)
{
    QElapsedTimer clock;
    clock.start();
    // Polls about every 20 ms, pumping events in between. With limitMs 3000 it gives up after
    // roughly three seconds even if still busy.
    while (busy() && (limitMs < 0 || clock.elapsed() < limitMs)) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
}

} // namespace

// Resources of a static library are registered by hand, outside any namespace.
static void registerShellResources()
{
    Q_INIT_RESOURCE(shell);
}

TMainForm::TMainForm(Tdm &data, QWidget *parent)
    : QMainWindow(parent)
    , TaskTimer(new QTimer(this))
    , MailTimer(new QTimer(this))
    , m_data(data)
    , m_center(new QStackedWidget(this))
    , m_startPage(new TStartPage(m_center))
    , m_mdi(new QMdiArea(m_center))
{
    // Must run before the first icon() call below, since every icon is read from these resources.
    registerShellResources();
    setObjectName(QStringLiteral("MainForm"));
    // Every window of the program, the reminder window on the desktop too, carries its icon.
    QApplication::setWindowIcon(icon(QStringLiteral("orlipane")));
    setWindowIcon(icon(QStringLiteral("orlipane")));
    TaskTimer->setObjectName(QStringLiteral("outTaskTimer"));
    MailTimer->setObjectName(QStringLiteral("outMailTimer"));
    m_mdi->setObjectName(QStringLiteral("outMdiArea"));
    m_center->setObjectName(QStringLiteral("outCenter"));
    // Index order matters only for addWidget; the code switches pages with setCurrentWidget, never
    // by index.
    m_center->addWidget(m_startPage);
    m_center->addWidget(m_mdi);
    setCentralWidget(m_center);
    // The start page comes back once the last module window has gone.
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *active) {
        if (!active)
            QTimer::singleShot(0, this, &TMainForm::refreshStartPage);
    });
    m_filePath = new QLabel(this);
    m_filePath->setObjectName(QStringLiteral("gFilePath"));
    m_filePath->setProperty(HoldsDataProperty, true);
    m_filePath->hide();
    // "a:" stands for no backup folder chosen yet; backup() turns it into an empty default.
    m_dataPath = new QLabel(QStringLiteral("a:"), this);
    m_dataPath->setObjectName(QStringLiteral("outDataPath"));
    m_dataPath->hide();
    buildMenus();
    buildToolBar();
    buildStatusBar();
    buildTray();
    // Created after the menus, because the listed properties belong to actions that must already
    // exist. Restoring may override the default check set on mnPromptWin.
    m_formState = new FormState(this, AppDir() + QStringLiteral("Orlipane.ini"), QStringLiteral("000"),
                                {QStringLiteral("gFilePath.Caption"), QStringLiteral("mnPromptWin.Checked"),
                                 QStringLiteral("mnRestoreLogin.Checked"), QStringLiteral("mnBootLogin.Checked"),
                                 QStringLiteral("mnUseInnerMail.Checked"), QStringLiteral("mnHourAlarm.Checked"),
                                 QStringLiteral("mnSoundAlarm.Checked")});
    m_formState->restore();
    connect(&m_attention, &TrayAttention::frameChanged, this, &TMainForm::showFrame);
    // Applies the language and refreshes the title, status and start page; updateModuleCommands
    // then disables every module action, since no factory is registered yet.
    Button2Click();
    updateModuleCommands();
}

TMainForm::~TMainForm() = default;

// Object name and text start out the same. Without a slot, the action is only checkable or
// disabled, or it is wired later through setMenuCommand.
QAction *TMainForm::addCommand(QMenu *menu, const char *name, std::function<void()> slot)
{
    auto *action = new QAction(QString::fromLatin1(name), this);
    action->setObjectName(QString::fromLatin1(name));
    menu->addAction(action);
    if (slot)
        connect(action, &QAction::triggered, this, std::move(slot));
    return action;
}

void TMainForm::buildMenus()
{
    const auto menu = [this](const char *name) {
        QMenu *result = menuBar()->addMenu(QString::fromLatin1(name));
        result->setObjectName(QString::fromLatin1(name));
        return result;
    };
    QMenu *file = menu("mnFile");
    addCommand(file, "mnSwapUser", [this] { swapUser(); })->setShortcut(QKeySequence(Qt::ALT | Qt::Key_S));
    addCommand(file, "mnModiPass", [this] { changePassword(); });
    addCommand(file, "mnNewUser", [this] { newUser(); });
    addCommand(file, "mnBackDB", [this] { backup(); });
    addCommand(file, "mnRestoreDB", [this] { restore(); });
    file->addSeparator()->setObjectName(QStringLiteral("outN1"));
    addCommand(file, "MnExit", [this] { exitApplication(); })->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));

    QMenu *view = menu("mnView");
    for (const char *name : {"mnPromptWin", "mnRestoreLogin", "mnBootLogin", "mnUseInnerMail", "mnSoundAlarm",
                             "mnHourAlarm"})
        addCommand(view, name)->setCheckable(true);
    findChild<QAction *>(QStringLiteral("mnPromptWin"))->setChecked(true);
    QMenu *languages = view->addMenu(QStringLiteral("mnLanguage"));
    languages->setObjectName(QStringLiteral("mnLanguage"));
    // The form state is stored before the language changes so that checked menu items survive the
    // switch; Button2Click then reapplies texts and visibility.
    BuildLanguagesMenu(languages, icon(QStringLiteral("flag-cn")), icon(QStringLiteral("flag-en")),
                       [this](const QString &name) {
                           m_formState->store();
                           setCurLanguage(name);
                           SetSysDef(QStringLiteral("language"), name);
                           Button2Click();
                       });

    QMenu *tools = menu("mnTools");
    // With always set, the command calls OpenForm even when the module's window exists, which then
    // raises it. Otherwise an existing window makes the command do nothing.
    const auto module = [this, tools](const char *name, Module which, bool always) {
        QAction *action = addCommand(tools, name, [this, which, always] {
            if (always || !m_windows.value(which))
                OpenForm(which);
        });
        // Menu actions are added here before buildToolBar runs, so a module's tool bar button is
        // always the last entry of its list; missingModules relies on that.
        m_moduleActions[which] << action;
        return action;
    };
    module("mnTask", Module::Task, false);
    module("mnAddrBook", Module::AddrBook, false);
    module("mnIoBook", Module::Note, false);
    module("mnAccount", Module::IoBook, false);
    module("mnStock", Module::Stock, false);
    module("mnEmail", Module::Email, false);
    tools->addSeparator()->setObjectName(QStringLiteral("outN9"));
    module("mnZipCode", Module::ZipCode, true);
    module("mnComTel", Module::ComTel, true);

    QMenu *manage = menu("mnManage");
    addCommand(manage, "mnAuxUser")->setEnabled(false);
    addCommand(manage, "mnAssignRight")->setEnabled(false);
    addCommand(manage, "mnOption")->setEnabled(false);

    QMenu *help = menu("mnHelp");
    addCommand(help, "mnContent", [] { showHelpContents(); });
    addCommand(help, "mnKeyWord", [] { showHelpIndex(); });
    addCommand(help, "mnFullText", [] { showHelpSearch(); });
    addCommand(help, "mnSupport", [] { mailSupport(); });
    addCommand(help, "mnAbout", [this] { about(); });
}

void TMainForm::buildToolBar()
{
    m_toolBar = addToolBar(QStringLiteral("ToolBar1"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    const struct
    {
        const char *name;
        const char *icon;
        Module module;
    } buttons[] = {
        {"btnTask", "task", Module::Task},       {"btnAddrBook", "addrbook", Module::AddrBook},
        {"btnNote", "note", Module::Note},       {"btnIoBook", "iobook", Module::IoBook},
        {"btnStock", "stock", Module::Stock},    {"btnEmail", "email", Module::Email},
    };
    for (const auto &button : buttons) {
        auto *action = new QAction(icon(QString::fromLatin1(button.icon)), QString::fromLatin1(button.name), this);
        action->setObjectName(QString::fromLatin1(button.name));
        const Module which = button.module;
        connect(action, &QAction::triggered, this, [this, which] {
            if (!m_windows.value(which))
                OpenForm(which);
        });
        m_toolBar->addAction(action);
        m_moduleActions[which] << action;
    }
}

void TMainForm::buildStatusBar()
{
    // Panel 0 stretches for messages; 1 to 4 show the date, weekday, lunar date and user name, as
    // refreshStatus fills them.
    static constexpr int Widths[] = {300, 75, 75, 95, 50};
    for (int i = 0; i < 5; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(QStringLiteral("outPanel%1").arg(i));
        m_panels[i]->setMinimumWidth(Widths[i]);
        if (i >= 1 && i <= 3)
            m_panels[i]->setAlignment(Qt::AlignCenter);
        if (i == 0)
            statusBar()->addWidget(m_panels[i], 1);
        else
            statusBar()->addPermanentWidget(m_panels[i]);
    }
    // Weekday names, Sunday first, as the language file gives them.
    m_weekNames = new QComboBox(this);
    m_weekNames->setObjectName(QStringLiteral("cbWeekNames"));
    // refreshStatus and refreshStartPage index this list with Session::dayDigit minus one.
    m_weekNames->addItems({QStringLiteral("Sunday"), QStringLiteral("Monday"), QStringLiteral("Tuesday"),
                           QStringLiteral("Wednesday"), QStringLiteral("Thursday"), QStringLiteral("Friday"),
                           QStringLiteral("Saturday")});
    m_weekNames->hide();
}

void TMainForm::buildTray()
{
    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("outTrayMenu"));
    addCommand(m_trayMenu, "pmOpenClose", [this] { toggleFromTray(); });
    addCommand(m_trayMenu, "pmEmail", [this] { OpenForm(Module::Email); });
    addCommand(m_trayMenu, "pmAboutPIM", [this] { about(); });
    // These need the window: a hidden one is restored first, and nothing more
    // happens when it stays hidden (password not passed).
    for (const char *name : {"pmAddCalc", "pmAddNote", "pmNewMail", "pmGoCalc", "pmSwap", "pmSeekCard", "pmPrompt"}) {
        const QString command = QString::fromLatin1(name);
        addCommand(m_trayMenu, name, [this, command] {
            if (m_hidden)
                toggleFromTray();
            if (m_hidden)
                return;
            if (command == u"pmSwap")
                swapUser();
            else if (command == u"pmAddNote")
                OpenForm(Module::Note);
            else if (command == u"pmGoCalc")
                OpenForm(Module::Task);
            else if (command == u"pmSeekCard")
                OpenForm(Module::AddrBook);
            else if (const auto run = m_trayCommands.value(command))
                run();
        });
    }
    addCommand(m_trayMenu, "pmExit", [this] { exitApplication(); });
    // The language is reloaded each time the menu opens, so the toggle reads Show or Hide
    // according to the current state.
    connect(m_trayMenu, &QMenu::aboutToShow, this, [this] {
        Language::load(CurLanguage());
        findChild<QAction *>(QStringLiteral("pmOpenClose"))
            ->setText(LangStr(m_hidden ? u"ShowOrlipane" : u"HideOrlipane"));
    });
    // Without a tray the menu is still built but never shown, and hideToTray minimizes instead.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_tray = new QSystemTrayIcon(icon(QStringLiteral("orlipane")), this);
    m_tray->setContextMenu(m_trayMenu);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            toggleFromTray();
    });
    m_tray->show();
}

void TMainForm::setModuleFactory(Module module, Factory factory)
{
    // A second factory for the same module replaces the first.
    m_factories.insert(module, std::move(factory));
    updateModuleCommands();
    refreshStartPage();
}

void TMainForm::addStartSection(const QString &titleKey, std::function<QStringList()> lines)
{
    m_startSections.append({ titleKey, std::move(lines) });
    refreshStartPage();
}

QStringList TMainForm::missingModules() const
{
    // Looked up as the page is shown, so a module's line goes once its window is installed.
    QStringList missing;
    for (const Module module :
        { Module::Task, Module::AddrBook, Module::Note, Module::IoBook, Module::Stock, Module::Email }) {
        const QList<QAction *> commands = m_moduleActions.value(module);
        const QAction *button = commands.isEmpty() ? nullptr : commands.last(); // the tool bar's
        // QAction visibility: btnStock is visible only in Chinese, so Stock is listed as missing
        // only there.
        if (!m_factories.contains(module) && button && button->isVisible())
            missing << LangStr(u"ModuleNotYet").arg(button->text().remove(u'&'));
    }
    return missing;
}

void TMainForm::refreshStartPage()
{
    // Any visible subwindow keeps the MDI area on screen, and no start page is built.
    for (QMdiSubWindow *sub : m_mdi->subWindowList()) {
        if (!sub->isHidden()) { // a closed one waits to be deleted
            m_center->setCurrentWidget(m_mdi);
            return;
        }
    }
    const QDate today = QDate::currentDate();
    QList<TStartPage::Section> sections;
    // The modules' sections read the logged-in user's tables.
    for (const auto &[titleKey, lines] : std::as_const(m_startSections)) {
        // With nobody logged in, no module section is read, since their lines come from the user's
        // tables.
        if (CurUserName().isEmpty())
            break;
        const QStringList shown = lines();
        sections.append(
            { LangStr(titleKey), shown.isEmpty() ? QStringList { LangStr(u"StartNothing") } : shown });
    }
    if (const QStringList missing = missingModules(); !missing.isEmpty())
        sections.append({ LangStr(u"StartModules"), missing });
    m_startPage->showDay(
        Dates::toText(today) + QStringLiteral("  ") + m_weekNames->itemText(Session::dayDigit(today) - 1),
        Language::isChinese() && m_lunarText ? m_lunarText(today) : QString(), sections);
    m_center->setCurrentWidget(m_startPage);
}

void TMainForm::setTrayCommand(const QString &name, std::function<void()> command)
{
    m_trayCommands.insert(name, std::move(command));
    updateModuleCommands();
}

void TMainForm::setMenuCommand(const QString &name, std::function<void()> command)
{
    auto *action = findChild<QAction *>(name);
    if (!action)
        return;
    // Each call adds one more connection, so calling it twice for a name runs both commands.
    // Unknown names are ignored.
    connect(action, &QAction::triggered, this, std::move(command));
    action->setEnabled(true);
}

void TMainForm::updateModuleCommands()
{
    // An action is enabled exactly when its module has a factory; tray entries below follow the
    // same rule, or depend on a registered tray command.
    for (auto it = m_moduleActions.cbegin(); it != m_moduleActions.cend(); ++it) {
        for (QAction *action : it.value())
            action->setEnabled(m_factories.contains(it.key()));
    }
    const auto enable = [this](const char *name, bool on) {
        if (auto *action = findChild<QAction *>(QString::fromLatin1(name)))
            action->setEnabled(on);
    };
    enable("pmEmail", m_factories.contains(Module::Email));
    enable("pmAddNote", m_factories.contains(Module::Note));
    enable("pmGoCalc", m_factories.contains(Module::Task));
    enable("pmSeekCard", m_factories.contains(Module::AddrBook));
    for (const char *name : {"pmAddCalc", "pmNewMail", "pmPrompt"})
        enable(name, m_trayCommands.contains(QString::fromLatin1(name)));
}

QWidget *TMainForm::moduleWindow(Module module) const
{
    return m_windows.value(module);
}

QWidget *TMainForm::OpenForm(Module module)
{
    // The reminder pass is waited out first. m_busy then keeps the events pumped while other
    // windows close from starting a second OpenForm.
    waitWhile([this] { return m_reminderPassRunning; });
    if (m_busy || !m_factories.contains(module))
        return nullptr;
    m_busy = true;
    m_mdi->setUpdatesEnabled(false);
    QWidget *window = m_windows.value(module);
    if (window) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget())) {
            sub->showMaximized();
            m_mdi->setActiveSubWindow(sub);
        }
        window->setFocus();
    } else {
        // One module window at a time: the others close first (and may refuse).
        for (QMdiSubWindow *sub : m_mdi->subWindowList()) {
            sub->close();
            // Lets the close take effect before the list is checked again.
            QApplication::processEvents();
        }
        if (m_mdi->subWindowList().isEmpty()) {
            m_center->setCurrentWidget(m_mdi);
            // Loaded before the factory runs, so the new window is built with texts available.
            if (!Language::isLoaded())
                Language::load(CurLanguage());
            window = m_factories.value(module)(m_mdi);
            window->setAttribute(Qt::WA_DeleteOnClose);
            QMdiSubWindow *sub = m_mdi->addSubWindow(window);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            m_windows.insert(module, window);
            sub->showMaximized();
            // Runs the language pass and the refreshes again now that the new window exists.
            Button2Click();
        }
    }
    m_mdi->setUpdatesEnabled(true);
    m_mdi->update();
    m_busy = false;
    return window;
}

void TMainForm::ShowTrayAni(const QString &kind, bool on)
{
    const bool started = m_attention.ShowTrayAni(kind, on);
    // The tone plays only when this call actually starts the animation and the sound alarm is
    // checked.
    if (started && findChild<QAction *>(QStringLiteral("mnSoundAlarm"))->isChecked())
        tonePlayer().play(Tones::Attention);
}

void TMainForm::showFrame(const QString &frame)
{
    if (m_tray)
        m_tray->setIcon(icon(frame == u"normal" ? QStringLiteral("orlipane") : QStringLiteral("tray-") + frame));
}

void TMainForm::startHidden()
{
    // Recorded so that needsPassword can ask for a password when the window is first brought back.
    m_startedWithArguments = true;
    hideToTray();
}

void TMainForm::hideToTray()
{
    m_hidden = true;
    if (m_tray)
        hide();
    else
        showMinimized(); // without a tray there would be no way back
}

void TMainForm::restoreFromTray()
{
    showMaximized();
    raise();
    activateWindow();
    m_attention.clear();
    m_hidden = false;
}

bool TMainForm::needsPassword() const
{
    const bool bootLogin = findChild<QAction *>(QStringLiteral("mnBootLogin"))->isChecked();
    const bool restoreLogin = findChild<QAction *>(QStringLiteral("mnRestoreLogin"))->isChecked();
    // Restore-login checked always asks. Otherwise a password is asked only when the program
    // started hidden and boot-login is unchecked.
    return (!bootLogin && m_startedWithArguments) || restoreLogin;
}

bool TMainForm::isLocked() const
{
    // Locked while the password dialog is open, or while hidden with a password required.
    return m_passwordDialog || (m_hidden && needsPassword());
}

void TMainForm::setTrayHint(const QString &hint)
{
    if (m_tray)
        m_tray->setToolTip(hint.isEmpty() ? LangStr(u"SoftName") : hint);
}

void TMainForm::toggleFromTray()
{
    // A click while the password dialog is open only brings that dialog forward rather than
    // opening another.
    if (m_passwordDialog) {
        m_passwordDialog->activateWindow();
        return;
    }
    if (m_hidden) {
        bool passed = true;
        if (needsPassword()) {
            auto *dialog = new TPasswordDlg(m_data, CurUserName(), this);
            m_passwordDialog = dialog;
            LocalizeForm(dialog);
            dialog->exec();
            passed = dialog->passed();
            delete dialog;
        }
        if (passed)
            restoreFromTray();
    } else {
        hideToTray();
    }
    // Any attention animation stops, whichever way the window went.
    m_attention.stop();
}

void TMainForm::Button2Click()
{
    applyLanguage(m_data);
    const bool chinese = Language::isChinese();
    // Stock, the zip code and phone tools and their separator are shown only in Chinese.
    for (const char *name : {"btnStock", "mnStock", "mnZipCode", "mnComTel", "outN9"}) {
        if (auto *action = findChild<QAction *>(QString::fromLatin1(name)))
            action->setVisible(chinese);
    }
    setWindowTitle(captionText());
    if (m_tray)
        m_tray->setToolTip(LangStr(u"SoftName"));
    refreshStatus();
    refreshStartPage();
}

QString TMainForm::captionText() const
{
    // Version "2.5.13" gives "2.5" followed by the release text with %d replaced by 13; a version
    // without a third part uses "0".
    const QStringList version = QApplication::applicationVersion().split(u'.');
    const QString release = LangStr(u"Release").replace(QStringLiteral("%d"), version.value(2, QStringLiteral("0")));
    return LangStr(u"SoftName") + QStringLiteral(" [") + LangStr(u"cqname") + QStringLiteral("] ")
           + version.value(0) + u'.' + version.value(1) + release;
}

void TMainForm::setLunarText(std::function<QString(QDate)> text)
{
    m_lunarText = std::move(text);
    refreshStatus();
}

void TMainForm::refreshStatus()
{
    const QDate today = QDate::currentDate();
    m_panels[1]->setText(Dates::toText(today));
    m_panels[2]->setText(m_weekNames->itemText(Session::dayDigit(today) - 1));
    // The lunar date is for Chinese only; its panel goes rather than leave a gap.
    m_panels[3]->setVisible(Language::isChinese());
    m_panels[3]->setText(Language::isChinese() && m_lunarText ? m_lunarText(today) : QString());
    m_panels[4]->setText(CurUserName());
    // The whole name: a long one widens its panel rather than being cut.
    m_panels[4]->setMinimumWidth(
        std::max(50, m_panels[4]->fontMetrics().horizontalAdvance(CurUserName()) + 12));
}

void TMainForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Panel 0 gets the width beyond 363 pixels and never less than zero: a 1000-pixel window gives
    // 637.
    m_panels[0]->setMinimumWidth(std::max(0, width() - 363));
    refreshStatus();
}

void TMainForm::setMailControl(std::function<bool()> running, std::function<void()> stop)
{
    m_mailRunning = std::move(running);
    m_stopMail = std::move(stop);
}

void TMainForm::setAfterLogin(std::function<void()> afterLogin)
{
    m_afterLogin = std::move(afterLogin);
}

void TMainForm::afterLogin()
{
    if (m_afterLogin)
        m_afterLogin();
    refreshStatus();
    refreshStartPage();
}

bool TMainForm::guardUserChange(const QString &windowsKey, const QString &mailKey, bool stopMail)
{
    // Refused with four or more open subwindows; three still pass.
    if (m_mdi->subWindowList().size() + 1 >= 5) {
        ShowInfo(LangStr(windowsKey));
        return false;
    }
    // swapUser also stops the mail check, but still refuses this time; the user has to try again.
    if (m_mailRunning && m_mailRunning()) {
        if (stopMail && m_stopMail)
            m_stopMail();
        ShowInfo(LangStr(mailKey));
        return false;
    }
    return true;
}

void TMainForm::pauseTimers()
{
    // Mail stops first; the task timer stops only after any running reminder pass has finished.
    MailTimer->stop();
    waitWhile([this] { return m_reminderPassRunning; });
    TaskTimer->stop();
}

void TMainForm::resumeTimers()
{
    TaskTimer->start();
    MailTimer->start();
}

void TMainForm::swapUser()
{
    if (!guardUserChange(QStringLiteral("CloseWinBeforeSwapUser"), QStringLiteral("StopMailRefreshSwapUser"), true))
        return;
    pauseTimers();
    LoginController login(m_data);
    // Module windows hold this user's tables: they close once another login is tried, not before.
    login.setLeaving([this] { return closeModuleWindows(); });
    // Kept before the dialog, because a failed login leaves another archive selected; returnToUser
    // restores both values.
    const QString archivePassword = m_data.UserDB->password();
    const QString dataKey = m_data.userDataKey();
    TAboutBox box(m_data, login, Users::names(m_data), CurUserName(), this);
    LocalizeForm(&box);
    box.exec();
    // A successful login reloads for the new user; a failed one after the tables were let go
    // returns to the old user; otherwise nothing changed.
    if (box.loggedIn())
        afterLogin();
    else if (login.leftUser())
        returnToUser(archivePassword, dataKey);
    resumeTimers();
}

bool TMainForm::closeModuleWindows()
{
    // Stops at the first window that refuses; windows closed before it are already deleted.
    for (QMdiSubWindow *sub : m_mdi->subWindowList()) {
        if (!sub->close())
            return false;
        // At once: a deferred delete would wait for the dialog that asked, and the
        // window's tool bar would stay behind until then.
        delete sub;
    }
    return true;
}

void TMainForm::returnToUser(const QString &archivePassword, const QString &dataKey)
{
    // A failed login let go of the logged-in user's tables and pointed at another archive.
    m_data.closeUserTables();
    m_data.User->Close();
    // Reopens the archive of the still-current user name, which a failed login did not change.
    SetUserDb(m_data, CurUserName());
    // His own data key, which only his password gave.
    m_data.UserDB->setPassword(archivePassword);
    m_data.setUserDataKey(dataKey);
    afterLogin();
}

void TMainForm::newUser()
{
    if (!guardUserChange(QStringLiteral("CloseWinBeforeNewUser"), QStringLiteral("StopMailRefreshNewUser"), false))
        return;
    pauseTimers();
    TNewUserFrm window(m_data, false, this);
    window.setLeaving([this] { return closeModuleWindows(); });
    LocalizeForm(&window);
    if (window.exec() == QDialog::Accepted)
        afterLogin();
    resumeTimers();
}

void TMainForm::changePassword()
{
    // A new key moves his stored mail: no check may store any meanwhile.
    if (m_mailRunning && m_mailRunning()) {
        ShowInfo(LangStr(u"StopMailRefreshPassword"));
        return;
    }
    pauseTimers();
    TPassWordFrm window(m_data, this);
    LocalizeForm(&window);
    window.exec();
    resumeTimers();
}

void TMainForm::backup()
{
    // The "a:" marker means no folder yet, so the dialog starts empty; its chosen folder is kept
    // for next time.
    const QString last = m_dataPath->text() == u"a:" ? QString() : m_dataPath->text();
    TBackDataForm window(UserDataDir() + CurUserName() + QStringLiteral(".gdb"), last, this);
    LocalizeForm(&window);
    window.exec();
    m_dataPath->setText(window.folder());
}

void TMainForm::restore()
{
    if (!guardUserChange(QStringLiteral("CloseWinBeforeDbRestore"), QStringLiteral("StopMailRefreshRestore"), false))
        return;
    const QString archive = UserDataDir() + CurUserName() + QStringLiteral(".gdb");
    TRestoreDataForm window(AppDir(), CurUserName(), m_data.UserDB->password(), this);
    LocalizeForm(&window);
    if (window.exec() != QDialog::Accepted)
        return;
    pauseTimers();
    // Module windows and tables hold the archive's content: all of it is put away
    // before the file changes, and nothing is replaced when one of them refuses.
    bool restored = false;
    // Short-circuits: the archive is replaced only after the windows, the user tables and User
    // have all closed.
    if (closeModuleWindows() && m_data.closeUserTables() && m_data.User->Close())
        restored = ArchiveRestore::replace(archive, window.chosen(), ArchiveRestore::keptAsidePath(AppDir(), CurUserName()));
    // Runs whether or not the restore succeeded, so the user's data is reopened either way.
    afterLogin();
    resumeTimers();
    ShowInfo(LangStr(restored ? u"RestoreEnd" : u"RestoreErr"));
}

void TMainForm::about()
{
    TAboutBox box(this);
    LocalizeForm(&box);
    // Its language caption greets a user who logs in; here it is the about box.
    box.setWindowTitle(LangStr(u"AboutTitle"));
    box.exec();
}

void TMainForm::exitApplication()
{
    // Ignored once shutdown has begun, so a second exit does not close again.
    if (m_closing)
        return;
    m_exitRequested = true;
    close();
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    if (!m_exitRequested) {
        // The close button keeps the program running in the tray.
        event->ignore();
        hideToTray();
        return;
    }
    // The handler runs once, even if closeEvent comes again.
    if (!m_closing)
        runCloseHandler();
    event->accept();
    QApplication::quit();
}

void TMainForm::runCloseHandler()
{
    m_closing = true;
    m_formState->store();
    // Module windows close before the shared tables they read are closed.
    m_mdi->closeAllSubWindows();
    for (TGnTbl *table : {m_data.Users, m_data.User, m_data.AddrBook, m_data.AddrFld})
        table->Close();
    if (m_stopMail)
        m_stopMail();
    MailTimer->stop();
    waitWhile([this] { return m_reminderPassRunning; });
    TaskTimer->stop();
    // Mail gets at most three seconds to finish, then 200 ms more of event processing before the
    // mail log closes.
    waitWhile([this] { return m_mailRunning && m_mailRunning(); }, 3000);
    waitWhile([] { return true; }, 200);
    m_data.MailLog->Close();
    closeAllHelpWindows();
    if (m_tray)
        m_tray->hide();
}
