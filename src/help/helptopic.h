#pragma once

#include <QString>
#include <QUrl>

class QHelpEngineCore;

// The pages of help topics in a collection of our help files.
namespace HelpTopic {

// The page that starts the help: HTML/Welcome.htm. Empty when the collection
// holds no documentation.
[[nodiscard]] QUrl welcomePage(const QHelpEngineCore &engine);

// The page of a topic: the page named `keyword` ("Backup" for HTML/Backup.htm,
// the same in every language), else the first page with the index keyword
// `keyword`, else the welcome page.
[[nodiscard]] QUrl topicPage(const QHelpEngineCore &engine, const QString &keyword);

} // namespace HelpTopic
