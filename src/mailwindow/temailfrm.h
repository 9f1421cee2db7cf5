#pragma once

#include "mailwindow/mailcomposer.h"
#include "mailwindow/mailfilters.h"

#include "mail/mailfolders.h"
#include "mail/messagestore.h"

#include <QPointer>
#include <QToolBar>
#include <QWidget>

#include <functional>
#include <optional>

class MailFetcher;
class QAction;
class QMainWindow;
class QMenu;
class QTimer;
class TAttachPanel;
class MailTextUpdater;
class TMailBrowser;
class TMailFolderBar;
class TMailGrid;
class Tdm;

// The mail module window: the folders, the messages of the chosen folder or
// filter, and the message chosen, with its attachments. Its tool bar sits in
// `host`'s tool bar area while it lives. Fetching goes through `fetcher`
// (may be null: Recv and Stop stay disabled), composing and sending through
// the composer.
class TEmailFrm : public QWidget
{
    Q_OBJECT

public:
    static constexpr int ReadDelayMs = 2000;

    TEmailFrm(Tdm &data, MessageStore store, QMainWindow *host, MailFetcher *fetcher, QWidget *parent = nullptr);
    ~TEmailFrm() override;

    void setComposer(MailComposer composer);
    // Called when a shown message is marked read: the tray stops calling for attention.
    void setReadNotice(std::function<void()> notice) { m_readNotice = std::move(notice); }

    [[nodiscard]] QToolBar *toolBar() const { return m_toolBar; }
    [[nodiscard]] TMailFolderBar *folderBar() const { return m_folders; }
    [[nodiscard]] TMailGrid *grid() const { return m_grid; }
    [[nodiscard]] TMailBrowser *browser() const { return m_browser; }
    [[nodiscard]] TAttachPanel *attachPanel() const { return m_attachments; }
    [[nodiscard]] std::optional<MailFolder> folder() const { return m_folder; }
    [[nodiscard]] qint64 shownMailId() const { return m_shownId; }
    [[nodiscard]] MailTextUpdater *textUpdater() const { return m_textUpdater; }

    void selectFolder(MailFolder folder);
    // Shows the rows of a filter instead of a folder.
    void applyFilter(const MailFilter &filter);
    // Shows exactly these messages, as the search found them.
    void showFound(const QList<qint64> &ids);
    // Shows the list's current row, unless it is the message shown already.
    void showCurrent();

    void deleteCurrent();
    void restoreCurrent();
    void emptyFolder();
    void blackListSender();
    void viewSource();

signals:
    // A message was read from the store and shown.
    void messageLoaded(qint64 mailId);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildActions();
    void buildMenus();
    QWidget *buildPanes();
    QAction *toolAction(const char *name, const QString &text, void (TEmailFrm::*slot)());
    [[nodiscard]] QAction *action(const char *name) const;
    void captionFolders();
    void afterListChange();
    void updateCommands();
    [[nodiscard]] qint64 currentMailId() const;
    [[nodiscard]] bool hasCurrent() const;
    void flagRead();
    void compose(ComposeAction action);
    void sortBy(const QString &field);
    void closeWindow();
    void checkMail();
    void stopMail();
    void search();
    void showLogs();
    void showBlackList();
    void accounts();
    void wizard();
    void help();
    void listMenu(const QPoint &position);
    void fetchRunning(bool running);
    void showStatus(const QString &text);

    Tdm &m_data;
    MessageStore m_store;
    QPointer<QMainWindow> m_host;
    QPointer<MailFetcher> m_fetcher;
    MailComposer m_composer;
    std::function<void()> m_readNotice;
    QPointer<QToolBar> m_toolBar;
    TMailFolderBar *m_folders = nullptr;
    TMailGrid *m_grid = nullptr;
    TMailBrowser *m_browser = nullptr;
    TAttachPanel *m_attachments = nullptr;
    QTimer *m_flagRead = nullptr;
    MailTextUpdater *m_textUpdater = nullptr;
    QMenu *m_listMenu = nullptr;
    std::optional<MailFolder> m_folder;
    qint64 m_shownId = 0;
    bool m_showing = false;
    bool m_quietMove = false;
};
