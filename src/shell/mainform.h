#pragma once

#include "trayattention.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>

class FormState;
class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QMenu;
class QStackedWidget;
class QSystemTrayIcon;
class TStartPage;
class QToolBar;
class TPasswordDlg;
class Tdm;

// The main window: menus, tool bar, status bar, the area of the module windows
// (one at a time), and the tray icon it hides into.
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    enum class Module { Task, AddrBook, Note, IoBook, Stock, Email, ZipCode, ComTel };
    using Factory = std::function<QWidget *(QWidget *parent)>;

    explicit TMainForm(Tdm &data, QWidget *parent = nullptr);
    ~TMainForm() override;

    // Module windows come from their subsystems; a command without one stays disabled.
    void setModuleFactory(Module module, Factory factory);
    // Opens a module window, closing any other first; brings an open one to the front.
    QWidget *OpenForm(Module module);
    [[nodiscard]] QWidget *moduleWindow(Module module) const;
    [[nodiscard]] QMdiArea *mdiArea() const { return m_mdi; }

    // The tray icon's call for attention ("task", "mail", "stock").
    void ShowTrayAni(const QString &kind, bool on);
    [[nodiscard]] TrayAttention &trayAttention() { return m_attention; }
    // A section of the start page that a module fills: the language key of its title
    // and its lines; asked again whenever the page is shown.
    void addStartSection(const QString &titleKey, std::function<QStringList()> lines);
    // Shows the start page with today's content when no module window is open.
    void refreshStartPage();
    // A tray command that belongs to another subsystem (pmAddCalc, pmNewMail, pmPrompt ...).
    void setTrayCommand(const QString &name, std::function<void()> command);
    // A menu command that belongs to another subsystem (mnOption); it is disabled until given.
    void setMenuCommand(const QString &name, std::function<void()> command);

    // Start in the tray: the process was started with arguments.
    void startHidden();
    [[nodiscard]] bool isHiddenToTray() const { return m_hidden; }
    // A left click on the tray icon: show or hide the window.
    void toggleFromTray();
    // The window is behind its password: hidden in the tray with a password to
    // pass before it shows again, or asking for it now.
    [[nodiscard]] bool isLocked() const;
    // The tray icon's hint; empty gives the program's name back.
    void setTrayHint(const QString &hint);

    // Applies the current language to the data and every window, and refreshes the caption and status.
    void Button2Click();
    // Fills the status panels (date, weekday, lunar date, user).
    void refreshStatus();
    // The text of the lunar panel for a day (shown only in Chinese).
    void setLunarText(std::function<QString(QDate)> text);

    // The reminder pass and the mail check hook in here.
    QTimer *TaskTimer;
    QTimer *MailTimer;
    void setReminderPassRunning(bool running) { m_reminderPassRunning = running; }
    // What the shell asks of the mail subsystem: are checks running, stop them.
    void setMailControl(std::function<bool()> running, std::function<void()> stop);
    // What follows a login: the user's contact table and mail tables.
    void setAfterLogin(std::function<void()> afterLogin);
    void afterLogin();

    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] bool isClosing() const { return m_closing; }
    // The window caption: product, edition, version.
    [[nodiscard]] QString captionText() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    void buildTray();
    QAction *addCommand(QMenu *menu, const char *name, std::function<void()> slot = {});
    void hideToTray();
    [[nodiscard]] bool needsPassword() const;
    void restoreFromTray();
    bool guardUserChange(const QString &windowsKey, const QString &mailKey, bool stopMail);
    void pauseTimers();
    bool closeModuleWindows();
    // `archivePassword`: the one the logged-in user's archive was opened with.
    void returnToUser(const QString &archivePassword, const QString &dataKey);
    void resumeTimers();
    void swapUser();
    void newUser();
    void changePassword();
    void backup();
    void restore();
    void about();
    void exitApplication();
    void runCloseHandler();
    void updateModuleCommands();
    [[nodiscard]] QStringList missingModules() const;
    void showFrame(const QString &frame);

    Tdm &m_data;
    QStackedWidget *m_center;
    TStartPage *m_startPage;
    QMdiArea *m_mdi;
    QList<std::pair<QString, std::function<QStringList()>>> m_startSections;
    QToolBar *m_toolBar = nullptr;
    QHash<Module, Factory> m_factories;
    QHash<Module, QPointer<QWidget>> m_windows;
    QHash<Module, QList<QAction *>> m_moduleActions;
    QHash<QString, std::function<void()>> m_trayCommands;
    QLabel *m_panels[5] = {};
    QComboBox *m_weekNames = nullptr;
    QLabel *m_filePath = nullptr;
    QLabel *m_dataPath = nullptr;
    QSystemTrayIcon *m_tray = nullptr;
    QMenu *m_trayMenu = nullptr;
    TrayAttention m_attention;
    QPointer<TPasswordDlg> m_passwordDialog;
    FormState *m_formState = nullptr;
    std::function<QString(QDate)> m_lunarText;
    std::function<bool()> m_mailRunning;
    std::function<void()> m_stopMail;
    std::function<void()> m_afterLogin;
    bool m_hidden = false;
    bool m_closing = false;
    bool m_busy = false;
    bool m_exitRequested = false;
    bool m_reminderPassRunning = false;
    bool m_startedWithArguments = false;
};
