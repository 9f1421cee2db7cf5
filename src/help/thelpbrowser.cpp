/*
 * Limits a text browser to one help collection: only qthelp URLs load, with their data taken from
 * the engine.
 */
#include "thelpbrowser.h"

#include <QHelpEngineCore>

namespace {

bool inCollection(const QUrl &url)
{
    return url.scheme() == u"qthelp";
}

} // namespace

THelpBrowser::THelpBrowser(const QHelpEngineCore *engine, QWidget *parent)
    : QTextBrowser(parent)
    , m_engine(engine)
{
}

QVariant THelpBrowser::loadResource(int, const QUrl &name)
{
    // Any other scheme gives an empty variant, so nothing is loaded.
    if (!inCollection(name))
        return {};
    return m_engine->fileData(name);
}

void THelpBrowser::doSetSource(const QUrl &name, QTextDocument::ResourceType type)
{
    if (inCollection(name))
        QTextBrowser::doSetSource(name, type);
}
