#pragma once

#include <QList>
#include <QString>

class THelpFrm;

// The program's help: the collection of the current language (Help::collectionFile)
// in a help window of our own, one at a time. When the collection is missing or
// cannot be opened the user is told so and no window opens.

// Shows the page of a topic: the page named `keyword` ("Backup"), else the page
// with that index keyword, else the welcome page.
void ShowHelpTopic(const QString &keyword);

// Closes every help window, then shows the table of contents.
void showHelpContents();
// Shows the index, ready for a keyword.
void showHelpIndex();
// Shows the full-text search page, ready for words; no search is run.
void showHelpSearch();

void closeAllHelpWindows();
// The help windows that are open (closed ones may linger until deleted; they do not count).
[[nodiscard]] QList<THelpFrm *> openHelpWindows();
