#pragma once

#include <QWidget>

class QHelpSearchEngine;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The full-text search page of the help window: the words to look for, and the
// pages that contain them. The search index is brought up to date when the page
// is made; a search asked for meanwhile runs once the index is ready.
class THelpSearchPanel : public QWidget
{
    Q_OBJECT

public:
    explicit THelpSearchPanel(QHelpSearchEngine *engine, QWidget *parent = nullptr);

    // Looks for the words typed; does nothing when none are typed.
    void search();
    // Puts the cursor into the box of the words.
    void focusWords();
    [[nodiscard]] bool isIndexing() const { return m_indexing; }

signals:
    void pageRequested(const QUrl &page);

private:
    void indexingFinished();
    void showResults(int count);

    QHelpSearchEngine *m_engine;
    QLineEdit *m_words;
    QPushButton *m_searchButton;
    QLabel *m_state;
    QListWidget *m_results;
    bool m_indexing = true;
    bool m_searchWaiting = false;
};
