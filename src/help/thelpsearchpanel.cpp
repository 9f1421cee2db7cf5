/*
 * Builds the full-text search page of the help window and drives a QHelpSearchEngine through it.
 * The constructor lays out the word box, the button, the state label and the result list, wires
 * them to search(), and starts indexing. Until the engine reports that indexing has finished,
 * search() only records that a search is waiting; indexingFinished() then runs it. Each finished
 * search refills the list from the engine, and activating an entry emits pageRequested with the
 * page URL stored in that item.
 */
#include "thelpsearchpanel.h"

#include "hantext.h"

#include "language/language.h"

#include <QHBoxLayout>
#include <QHelpSearchEngine>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

THelpSearchPanel::THelpSearchPanel(QHelpSearchEngine *engine, QWidget *parent)
    : QWidget(parent)
    , m_engine(engine)
    , m_words(new QLineEdit(this))
    , m_searchButton(new QPushButton(this))
    , m_state(new QLabel(this))
    , m_results(new QListWidget(this))
{
    auto *label = new QLabel(this);
    label->setObjectName(QStringLiteral("lbSearch"));
    // The label names the word box as its buddy, so the label's shortcut moves the focus into the
    // box.
    label->setBuddy(m_words);
    m_words->setObjectName(QStringLiteral("edSearch"));
    m_searchButton->setObjectName(QStringLiteral("btnSearch"));
    m_state->setObjectName(QStringLiteral("outSearchState"));
    m_state->setWordWrap(true);
    m_results->setObjectName(QStringLiteral("lvResults"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    auto *row = new QHBoxLayout;
    row->addWidget(m_words, 1);
    row->addWidget(m_searchButton);
    layout->addLayout(row);
    layout->addWidget(m_state);
    layout->addWidget(m_results, 1);

    connect(m_words, &QLineEdit::returnPressed, this, &THelpSearchPanel::search);
    connect(m_searchButton, &QPushButton::clicked, this, &THelpSearchPanel::search);
    connect(m_results, &QListWidget::itemActivated, this,
            [this](const QListWidgetItem *item) { emit pageRequested(item->data(Qt::UserRole).toUrl()); });
    connect(m_engine, &QHelpSearchEngine::indexingFinished, this, &THelpSearchPanel::indexingFinished);
    connect(m_engine, &QHelpSearchEngine::searchingFinished, this, &THelpSearchPanel::showResults);

    // The state label shows the indexing text until indexingFinished() clears it.
    m_state->setText(LangStr(u"HelpIndexing"));
    m_engine->scheduleIndexDocumentation();
}

void THelpSearchPanel::search()
{
    if (m_words->text().trimmed().isEmpty())
        return;
    if (m_indexing) {
        // Only the latest words count, because the waiting search reads the box again when it
        // finally runs.
        m_searchWaiting = true;
        return;
    }
    m_engine->search(HanText::searchInput(m_words->text()));
}

void THelpSearchPanel::focusWords()
{
    m_words->setFocus();
    m_words->selectAll();
}

void THelpSearchPanel::indexingFinished()
{
    m_indexing = false;
    m_state->clear();
    if (m_searchWaiting) {
        m_searchWaiting = false;
        search();
    }
}

void THelpSearchPanel::showResults(int count)
{
    m_results->clear();
    // Asking for results from 0 to count fetches every hit of the search at once.
    for (const QHelpSearchResult &result : m_engine->searchResults(0, count)) {
        // The index keeps titles as HTML text.
        auto *item = new QListWidgetItem(QTextDocumentFragment::fromHtml(result.title()).toPlainText(), m_results);
        item->setData(Qt::UserRole, result.url());
    }
    // The count is appended directly after the translated text, for example the text followed by
    // "12".
    m_state->setText(LangStr(u"HelpTopicsFound") + QString::number(count));
}
