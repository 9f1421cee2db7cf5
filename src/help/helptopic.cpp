/*
 * Resolves help URLs: the welcome page is Welcome.htm in the first registered namespace, and a
 * topic is looked up by identifier, then by keyword, then falls back to welcome.
 */
#include "helptopic.h"

#include <QHelpEngineCore>
#include <QHelpLink>

namespace HelpTopic {

QUrl welcomePage(const QHelpEngineCore &engine)
{
    const QStringList namespaces = engine.registeredDocumentations();
    if (namespaces.isEmpty())
        return {};
    // "doc" is the virtual folder of our help projects.
    return QUrl(QStringLiteral("qthelp://%1/doc/HTML/Welcome.htm").arg(namespaces.first()));
}

QUrl topicPage(const QHelpEngineCore &engine, const QString &keyword)
{
    if (!keyword.isEmpty()) {
        // An identifier match takes priority over a keyword match.
        for (const QList<QHelpLink> &links : {engine.documentsForIdentifier(keyword), engine.documentsForKeyword(keyword)}) {
            if (!links.isEmpty())
                return links.first().url;
        }
    }
    return welcomePage(engine);
}

} // namespace HelpTopic
