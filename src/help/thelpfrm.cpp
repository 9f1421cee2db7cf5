/*
 * A help window with a toolbar, navigation tabs (contents tree, keyword index, search panel) and a
 * browser. Every route to a page ends in showPage, which skips empty URLs and the page already
 * shown. The contents tree follows the browser's source, and the index filter runs again once the
 * index exists. The window owns the engine through Qt parenting and deletes itself on close. When
 * the contents or index are still being built, the destructor hands the engine to the application
 * until building ends.
 */
#include "thelpfrm.h"

#include "helptopic.h"
#include "thelpbrowser.h"
#include "thelpsearchpanel.h"

#include <QAction>
#include <QCoreApplication>
#include <QHelpContentModel>
#include <QHelpEngine>
#include <QHelpIndexModel>
#include <QHelpLink>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

QAction *addButton(QToolBar *toolBar, const char *icon, const char *name)
{
    // The text is left empty; the object name identifies the action.
    QAction *action = toolBar->addAction(QIcon::fromTheme(QString::fromLatin1(icon)), QString());
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

QUrl withoutAnchor(const QUrl &page)
{
    // Dropping the fragment lets "Page.htm#part" match a contents entry for "Page.htm".
    return page.adjusted(QUrl::RemoveFragment);
}

// The entry of the contents that leads to `page`, searched depth first.
QModelIndex contentsEntry(const QHelpContentModel *model, const QUrl &page, const QModelIndex &parent = {})
{
    // Pre-order search: the first matching entry wins, and an invalid index means the page is not
    // in the contents.
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex entry = model->index(row, 0, parent);
        const QHelpContentItem *item = model->contentItemAt(entry);
        if (item && withoutAnchor(item->url()) == withoutAnchor(page))
            return entry;
        if (const QModelIndex inside = contentsEntry(model, page, entry); inside.isValid())
            return inside;
    }
    return {};
}

bool isBuilding(const QHelpEngine *engine)
{
    // True while either model is still being built in the background.
    return engine->contentModel()->isCreatingContents() || engine->indexModel()->isCreatingIndex();
}

} // namespace

THelpFrm::THelpFrm(QHelpEngine *engine, QWidget *parent)
    : QWidget(parent)
    , m_engine(engine)
{
    // The window becomes the engine's Qt parent, so the engine is destroyed with it unless the
    // destructor reparents it.
    m_engine->setParent(this);
    setObjectName(QStringLiteral("HelpForm"));
    // Closing deletes the window, so the next help request makes a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(960, 680);

    m_browser = new THelpBrowser(m_engine, this);
    m_browser->setObjectName(QStringLiteral("outPage"));
    QToolBar *toolBar = makeToolBar();

    m_searchPage = new THelpSearchPanel(m_engine->searchEngine());
    m_searchPage->setObjectName(QStringLiteral("tsSearch"));
    // Search results open through showPage like every other route.
    connect(m_searchPage, &THelpSearchPanel::pageRequested, this, &THelpFrm::showPage);

    m_navigation = new QTabWidget(this);
    m_navigation->setObjectName(QStringLiteral("pcNavigation"));
    m_contentsPage = makeContentsPage();
    m_indexPage = makeIndexPage();
    // Each tab is first titled with its page's object name.
    for (QWidget *page : {m_contentsPage, m_indexPage, static_cast<QWidget *>(m_searchPage)})
        m_navigation->addTab(page, page->objectName());

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_navigation);
    splitter->addWidget(m_browser);
    // The browser takes any extra width when the window is resized.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({280, 680});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolBar);
    layout->addWidget(splitter, 1);
}

THelpFrm::~THelpFrm()
{
    // Qt 6.4's threads that build the contents and the index can still read the
    // engine after it is destroyed; an engine that is building lives on, kept by
    // the application, until they are done. It knows none of this window's widgets.
    if (!isBuilding(m_engine))
        return;
    // The pointer is copied because the lambda outlives the window and its members.
    QHelpEngine *engine = m_engine;
    engine->setParent(QCoreApplication::instance());
    // Each completion signal checks both models, so the engine is deleted only after the later of
    // the two finishes.
    const auto deleteWhenBuilt = [engine] {
        if (!isBuilding(engine))
            engine->deleteLater();
    };
    // The engine is the context object, so these connections end when it is deleted.
    connect(engine->contentModel(), &QHelpContentModel::contentsCreated, engine, deleteWhenBuilt);
    connect(engine->indexModel(), &QHelpIndexModel::indexCreated, engine, deleteWhenBuilt);
}

QToolBar *THelpFrm::makeToolBar()
{
    auto *toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction *back = addButton(toolBar, "go-previous", "btnBack");
    QAction *forward = addButton(toolBar, "go-next", "btnForward");
    QAction *home = addButton(toolBar, "go-home", "btnHome");
    // Both stay disabled until the browser reports history in that direction.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    connect(home, &QAction::triggered, this, [this] { showPage(HelpTopic::welcomePage(*m_engine)); });
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    return toolBar;
}

QWidget *THelpFrm::makeContentsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsContents"));
    QHelpContentModel *model = m_engine->contentModel();
    m_contents = new QTreeView(page);
    m_contents->setObjectName(QStringLiteral("tvContents"));
    m_contents->setHeaderHidden(true);
    m_contents->setModel(model);
    (new QVBoxLayout(page))->addWidget(m_contents);

    // Entries with no content item are ignored.
    const auto showEntry = [this, model](const QModelIndex &entry) {
        if (const QHelpContentItem *item = model->contentItemAt(entry))
            showPage(item->url());
    };
    connect(m_contents, &QTreeView::clicked, this, showEntry);
    connect(m_contents, &QTreeView::activated, this, showEntry);
    // The contents are built in the background: mark the page shown once they are there.
    const auto markShownPage = [this, model] { m_contents->setCurrentIndex(contentsEntry(model, currentPage())); };
    // An invalid index from contentsEntry clears the selection when the shown page is not in the
    // contents.
    connect(m_browser, &QTextBrowser::sourceChanged, m_contents, markShownPage);
    connect(model, &QHelpContentModel::contentsCreated, m_contents, markShownPage);
    return page;
}

QWidget *THelpFrm::makeIndexPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsIndex"));
    auto *label = new QLabel(page);
    label->setObjectName(QStringLiteral("lbKeyword"));
    m_keyword = new QLineEdit(page);
    m_keyword->setObjectName(QStringLiteral("edKeyword"));
    label->setBuddy(m_keyword);
    QHelpIndexModel *model = m_engine->indexModel();
    m_index = new QListView(page);
    m_index->setObjectName(QStringLiteral("lvIndex"));
    m_index->setModel(model);
    // Index rows are read-only.
    m_index->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *display = new QPushButton(page);
    display->setObjectName(QStringLiteral("btnDisplay"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(label);
    layout->addWidget(m_keyword);
    layout->addWidget(m_index, 1);
    layout->addWidget(display, 0, Qt::AlignRight);

    // The keywords that contain the text typed, the best one chosen. The index is
    // built in the background: filter again once it is there.
    const auto filter = [this, model] { m_index->setCurrentIndex(model->filter(m_keyword->text())); };
    // model->filter narrows the list to keywords containing the text and returns the best match,
    // which becomes the current row.
    connect(m_keyword, &QLineEdit::textChanged, m_index, filter);
    connect(model, &QHelpIndexModel::indexCreated, m_index, filter);
    // Enter and the button both act on the current row, not on the typed text.
    const auto showChosen = [this] { showKeyword(m_index->currentIndex()); };
    connect(m_keyword, &QLineEdit::returnPressed, this, showChosen);
    connect(display, &QPushButton::clicked, this, showChosen);
    connect(m_index, &QListView::activated, this, &THelpFrm::showKeyword);
    return page;
}

void THelpFrm::showKeyword(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // The lookup uses the displayed keyword text. With no documents nothing happens, with one the
    // page opens, and with several a menu lets the user choose.
    const QList<QHelpLink> documents = m_engine->documentsForKeyword(index.data().toString());
    if (documents.size() == 1)
        showPage(documents.first().url);
    else if (documents.size() > 1)
        chooseDocument(documents);
}

// Several pages have the keyword: the person picks one.
void THelpFrm::chooseDocument(const QList<QHelpLink> &documents)
{
    // The menu deletes itself on close.
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const QHelpLink &document : documents)
        menu->addAction(document.title, this, [this, page = document.url] { showPage(page); });
    // The menu pops up at the bottom-left corner of the current index row.
    menu->popup(m_index->viewport()->mapToGlobal(m_index->visualRect(m_index->currentIndex()).bottomLeft()));
}

void THelpFrm::showTopic(const QString &keyword)
{
    // An empty URL from topicPage is ignored by showPage.
    showPage(HelpTopic::topicPage(*m_engine, keyword));
}

void THelpFrm::showContents()
{
    showNavigation(m_contentsPage);
}

void THelpFrm::showIndex()
{
    showNavigation(m_indexPage);
    // Focus is set after the tab switch, so typing goes straight into the keyword field.
    m_keyword->setFocus();
}

void THelpFrm::showSearch()
{
    showNavigation(m_searchPage);
    m_searchPage->focusWords();
}

void THelpFrm::showNavigation(QWidget *page)
{
    m_navigation->setCurrentWidget(page);
    // A window opened through a navigation tab still gets a page, the welcome page.
    if (currentPage().isEmpty())
        showPage(HelpTopic::welcomePage(*m_engine));
}

void THelpFrm::showPage(const QUrl &page)
{
    // A request for the page already shown is ignored.
    if (!page.isEmpty() && page != currentPage())
        m_browser->setSource(page);
}

QUrl THelpFrm::currentPage() const
{
    return m_browser->source();
}

QString THelpFrm::collectionFile() const
{
    return m_engine->collectionFile();
}
