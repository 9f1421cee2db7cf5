#pragma once

#include <QUrl>
#include <QWidget>

class QHelpEngine;
class QHelpLink;
class QLineEdit;
class QListView;
class QTabWidget;
class QToolBar;
class QTreeView;
class THelpBrowser;
class THelpSearchPanel;

// The help window ("HelpForm"): contents, index and full-text search beside the
// page shown, with back and forward. It closes itself for good when closed.
class THelpFrm : public QWidget
{
    Q_OBJECT

public:
    // A window on a help engine whose data is set up; the window takes the engine over.
    explicit THelpFrm(QHelpEngine *engine, QWidget *parent = nullptr);
    ~THelpFrm() override;

    // Shows the page of a topic (see HelpTopic::topicPage).
    void showTopic(const QString &keyword);
    // Shows the contents, the index or the search page, and the welcome page when no page is shown yet.
    void showContents();
    void showIndex();
    void showSearch();
    void showPage(const QUrl &page);

    [[nodiscard]] QUrl currentPage() const;
    // The collection file the window shows.
    [[nodiscard]] QString collectionFile() const;

private:
    QToolBar *makeToolBar();
    QWidget *makeContentsPage();
    QWidget *makeIndexPage();
    void showNavigation(QWidget *page);
    void showKeyword(const QModelIndex &index);
    void chooseDocument(const QList<QHelpLink> &documents);

    QHelpEngine *m_engine;
    THelpBrowser *m_browser = nullptr;
    QTabWidget *m_navigation = nullptr;
    QWidget *m_contentsPage = nullptr;
    QWidget *m_indexPage = nullptr;
    QTreeView *m_contents = nullptr;
    QListView *m_index = nullptr;
    QLineEdit *m_keyword = nullptr;
    THelpSearchPanel *m_searchPage = nullptr;
};
